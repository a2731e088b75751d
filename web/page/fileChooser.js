// The page's file dialog: the programs folder's files that fit, or one from the computer.
// Answers the chosen file as {name, bytes}, or null when cancelled.
'use strict';

window.fileChooser = (() => {
  function choose({ title, filter, extensions, fromComputer = true }) {
    return new Promise(async (resolve) => {
      const shade = document.createElement('div');
      shade.className = 'chooser';
      const box = document.createElement('div');
      box.className = 'chooserBox';
      box.setAttribute('role', 'dialog');
      box.setAttribute('aria-label', title);
      const heading = document.createElement('div');
      heading.className = 'chooserTitle';
      heading.textContent = `${title}: ${filter}`;
      box.append(heading);
      const list = document.createElement('div');
      list.className = 'chooserList';
      const end = (answer) => {
        shade.remove();
        resolve(answer);
      };
      const names = (await window.programsFolder.names()).filter(
        (n) => !extensions || extensions.some((e) => n.toLowerCase().endsWith(e)));
      for (const name of names) {
        const item = document.createElement('button');
        item.className = 'chooserItem';
        item.textContent = name;
        item.onclick = async () => end({ name, bytes: await window.programsFolder.read(name), stored: true });
        list.append(item);
      }
      box.append(list);
      const buttons = document.createElement('div');
      buttons.className = 'chooserButtons';
      if (fromComputer) {
        const input = document.createElement('input');
        input.type = 'file';
        input.className = 'chooserFile';
        if (extensions) input.accept = extensions.join(',');
        input.onchange = async () => {
          const file = input.files[0];
          if (file) end({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), stored: false });
        };
        const label = document.createElement('label');
        label.textContent = 'From this computer... ';
        label.append(input);
        buttons.append(label);
      }
      const cancel = document.createElement('button');
      cancel.textContent = 'Cancel';
      cancel.className = 'chooserCancel';
      cancel.onclick = () => end(null);
      buttons.append(cancel);
      box.append(buttons);
      shade.append(box);
      document.body.append(shade);
    });
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  return { choose, download };
})();
