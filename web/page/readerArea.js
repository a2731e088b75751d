// The tape reader's window as an area of the page: the tape bed with the 50 rows under the
// reading light, the tape's name, and the panel with its four buttons, painted in one canvas
// from the reader model in the module. Places and colours are those of tapeunit's window.
'use strict';

window.readerArea = (() => {
  const colours = {
    grey10: 'rgb(26,26,26)', grey20: 'rgb(51,51,51)', grey65: 'rgb(166,166,166)', grey83: 'rgb(212,212,212)',
    khaki: 'rgb(240,230,140)', tomato: 'rgb(255,99,71)', white: 'rgb(255,255,255)', black: 'rgb(0,0,0)',
  };
  const width = 90;
  const height = 640;
  const paper = { x: 22, y: 20, w: 48, h: 300 }; // the paper tape canvas on the tape bed
  const panelTop = 330;
  const buttons = [
    { y: 40, name: 'pty', fault: 'ptybuttonFault' },
    { y: 90, name: 'load' },
    { y: 140, name: 'alloc' },
    { y: 190, name: 'run' },
  ];
  const images = {};
  let canvas = null;
  let shown = null;

  const call = (op, args) => window.tavikModule.call(op, args);

  function loadImage(name) {
    return new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => resolve(null); // a missing image shows as nothing, as in tapeunit
      image.src = `images/${name}.gif`;
    });
  }

  async function build(area) {
    canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.className = 'readerCanvas';
    area.append(canvas);
    for (const b of buttons) {
      for (const look of [`${b.name}buttonOff`, `${b.name}buttonOn`, b.fault].filter(Boolean)) {
        images[look] = await loadImage(look);
      }
    }
    canvas.addEventListener('pointerdown', pointerDown);
    paint(call('reader.snapshot'));
  }

  function hole(ctx, x, y, fill, outline) {
    ctx.beginPath();
    ctx.ellipse(x + 1.5, y + 1.5, 1.5, 1.5, 0, 0, 2 * Math.PI);
    ctx.fillStyle = fill;
    ctx.fill();
    ctx.strokeStyle = outline;
    ctx.lineWidth = 1;
    ctx.stroke();
  }

  function paint(snapshot) {
    shown = snapshot;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = colours.grey83;
    ctx.fillRect(0, 0, width, height);
    ctx.fillStyle = colours.grey10;
    ctx.fillRect(0, 0, width, panelTop);
    // The reading light behind the paper, seen as a white rim around the head row.
    ctx.fillStyle = colours.white;
    ctx.fillRect(19, 19, 54, 11);

    ctx.save();
    ctx.translate(paper.x, paper.y);
    ctx.beginPath();
    ctx.rect(0, 0, paper.w, paper.h);
    ctx.clip();
    ctx.fillStyle = colours.khaki;
    ctx.fillRect(0, 0, paper.w, paper.h);
    ctx.strokeStyle = colours.black;
    ctx.lineWidth = 1;
    ctx.strokeRect(-1.5, 1.5, 52, 7);
    snapshot.rows.forEach((row, i) => {
      const y = 3 + 6 * i;
      const value = Math.abs(row) & 0xff;
      const fill = i === 0 ? colours.white : colours.grey65;
      for (let k = 0; k < 8; k++) {
        const place = k < 5 ? k : k + 1; // place 5 is the sprocket's
        if ((value >> (7 - k)) & 1) hole(ctx, 2 + 5 * place, y, fill, colours.grey20);
      }
      ctx.fillStyle = colours.black;
      ctx.fillRect(2 + 26, y + 1, 1, 1);
    });
    ctx.font = 'italic 24pt Courier, "Courier New", monospace';
    ctx.fillStyle = colours.tomato;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    [...snapshot.name].slice(0, 30).forEach((c, i) => {
      const letter = c === '_' || c === '-' ? '|' : c;
      ctx.fillText(letter, 25, 30 + 20 * i - snapshot.rise);
    });
    ctx.restore();

    ctx.fillStyle = colours.grey83;
    ctx.fillRect(0, panelTop, width, 290);
    ctx.fillStyle = colours.black;
    ctx.font = '9pt Courier, "Courier New", monospace';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'top';
    ctx.fillText('TAPEUNIT', 28, panelTop + 250);
    buttons.forEach((b, i) => {
      const lamp = snapshot.lamps[i];
      const look = lamp === 0 ? `${b.name}buttonOff` : lamp === 2 && b.fault ? b.fault : `${b.name}buttonOn`;
      if (images[look]) ctx.drawImage(images[look], 21, panelTop + b.y);
    });
    for (const line of snapshot.reports) window.pageMessage(line);
  }

  function isText(bytes) {
    if (bytes.includes(0)) return false;
    try {
      new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      return true;
    } catch {
      return false;
    }
  }

  async function chooseTape() {
    const chosen = await window.fileChooser.choose({
      title: 'Open PTR File', filter: '8 BIT (*.vx8), PTR (*.ptr), 7 BIT (*.vx7)', extensions: ['.vx8', '.ptr', '.vx7'],
    });
    if (!chosen) return null;
    const name = chosen.name.replace(/^.*[\\/]/, '');
    // A file that is not text at all is no tape: said, and the reader left as it was.
    if (!isText(chosen.bytes)) {
      window.pageMessage(`${name} is not a tape image (it is not text); nothing was loaded.`);
      return { refused: true };
    }
    const path = `/tavik/${chosen.stored ? 'programs' : 'upload'}/${name}`;
    window.tavikModule.fs().writeFile(path, chosen.bytes);
    return { path, name };
  }

  async function press(command) {
    if (command === 'load' && call('reader.wouldChoose').choose) {
      const tape = await chooseTape();
      if (tape && tape.refused) return;
      const snapshot = call('reader.press', { command, path: tape ? tape.path : null });
      paint(snapshot);
      if (tape && snapshot.status === 6) {
        window.pageMessage(`${tape.name}: some rows are not tape rows (eight places of O or -); the reader shows a bad character.`);
      }
      return;
    }
    paint(call('reader.press', { command }));
  }

  function pointerDown(e) {
    if (e.button !== 0) return;
    const rect = canvas.getBoundingClientRect();
    const { command } = call('reader.pointer', { x: e.clientX - rect.left, y: e.clientY - rect.top });
    if (command) press(command);
  }

  // A reader request as tapeunit's service answers it, for the machine's page glue: the reply's
  // bytes and whether tapeunit would end after it ("die"; the page's reader stays).
  function request(word) {
    const answer = call('reader.request', { word });
    paint(answer);
    return { bytes: Uint8Array.from(answer.bytes), endProgram: answer.endProgram };
  }

  return { build, request, snapshot: () => shown };
})();
