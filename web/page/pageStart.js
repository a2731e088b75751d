// Puts the page together: the module, the programs folder, the five areas and the links.
'use strict';

// A one-line message for the whole page (a damaged link, a file that is not a tape).
window.pageMessage = (line) => {
  document.getElementById('message').textContent = line;
};

// What the editor and the links hand to the machine.
window.tavikHooks = {
  loadProgram: (path) => window.machineArea.loadProgram(path),
  loadHexLink: (name, text) => window.machineArea.loadHexLink(name, text),
};

(async () => {
  const setTitle = (id) => (title) => {
    document.querySelector(`[data-title-of="${id}"]`).textContent = title;
  };
  try {
    await window.tavikModule.start();
    await window.programsFolder.open(window.tavikSamples);
  } catch (error) {
    window.pageMessage(`The page cannot start: ${error.message || error}`);
    return;
  }
  window.editorArea.build(document.getElementById('editor'), setTitle('editor'));
  await window.readerArea.build(document.getElementById('reader'));
  window.gradeArea.build(document.getElementById('grade'));
  await window.machineArea.build(document.getElementById('panel'), document.getElementById('memory'),
    document.getElementById('oper'));
  await window.machineArea.boot();

  // A link's program: opened when the page opens and whenever the address's fragment changes.
  // A damaged one is said in one line and changes nothing.
  const openLink = async () => {
    const link = window.programLinks.parse(location.hash);
    if (!link) return;
    if (link.error) {
      window.pageMessage(link.error);
      return;
    }
    if (link.kind === 'vxs') {
      const checked = window.tavikModule.call('editor.newName', { typed: link.name });
      if (checked.reason || checked.name !== link.name) {
        window.pageMessage(window.programLinks.damaged);
        return;
      }
      await window.editorArea.showSource(link.name, link.text, 'utf-8');
      window.pageMessage(`Opened ${link.name} from the link.`);
    } else {
      const checked = window.tavikModule.call('hex.check', { text: link.text });
      if (checked.corrupt || link.name.includes('/')) {
        window.pageMessage(window.programLinks.damaged);
        return;
      }
      window.tavikHooks.loadHexLink(link.name, link.text);
    }
  };
  window.addEventListener('hashchange', openLink);
  await openLink();
  document.body.dataset.ready = 'true';
})();
