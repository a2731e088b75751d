// The machine in the page: the lamp and key panels, the memory map (its cells pressed as on the
// desktop) and the OPER console with its keypad, painted from the module's display lists; its
// tones handed to the tone player; and the run's ticks scheduled by the page's timer as the
// machine asks for them (16 ms apart, 500 ms with SLOW down). Nothing ever waits: a keypad
// read leaves the machine waiting while the page goes on.
'use strict';

window.machineArea = (() => {
  const call = (op, args) => window.tavikModule.call(op, args);
  let lamps = null;
  let memory = null;
  let keys = null;
  let consoleView = null;
  let pad = null;
  let timer = null;

  const setTitle = (id, title) => {
    document.querySelector(`[data-title-of="${id}"]`).textContent = title;
  };

  // What a call to the machine left to do: paint what changed, schedule or call off the next
  // tick, retitle the windows.
  function apply(changes) {
    lamps.apply(changes.lamps);
    memory.apply(changes.memory);
    keys.apply(changes.keys);
    consoleView.apply(changes.console);
    pad.apply(changes.pad);
    if ('tick' in changes) {
      clearTimeout(timer);
      timer = changes.tick === null ? null : setTimeout(tick, changes.tick);
    }
    for (const { note, seconds } of changes.notes || []) window.tonePlayer.play(note, seconds);
    if ('memoryTitle' in changes) setTitle('memory', changes.memoryTitle);
    if ('operTitle' in changes) setTitle('oper', changes.operTitle);
    if (changes.sourceLines) window.editorArea.takeMarks(changes.sourceLines);
  }

  function tick() {
    timer = null;
    apply(call('machine.tick'));
  }

  // The module's programs folder made the stored one, as the loader reads it.
  async function mirrorFolder() {
    const fs = window.tavikModule.fs();
    for (const file of fs.readdir('/tavik/programs')) {
      if (file !== '.' && file !== '..') fs.unlink(`/tavik/programs/${file}`);
    }
    for (const record of await window.programsFolder.readAll()) {
      if (!record.name.includes('/')) fs.writeFile(`/tavik/programs/${record.name}`, record.bytes);
    }
  }

  // Load... of the editor: programs/{name}, whose .vxh (and .vxm) the loader takes.
  async function loadProgram(path) {
    await mirrorFolder();
    apply(call('machine.load', { path }));
  }

  // A #vxh= link's program, loaded as LOAD PRG loads a file of that name, without running it;
  // the link carries no names file, so none of the folder's is taken with it.
  async function loadHexLink(name, text) {
    await mirrorFolder();
    const fs = window.tavikModule.fs();
    fs.writeFile(`/tavik/programs/${name}`, new TextEncoder().encode(text));
    const names = `/tavik/programs/${name.replace(/\.[^.]*$/, '')}.vxm`;
    if (fs.analyzePath(names).exists) fs.unlink(names);
    apply(call('machine.load', { path: `programs/${name}` }));
    window.pageMessage(`Loaded ${name} from the link.`);
  }

  // The pointer on a canvas: its pixel, and the button numbered as the desktop numbers it.
  // What the reply leaves to the page (a box to ask) goes to `then`.
  function pointerOn(canvas, op, press, then = () => {}) {
    canvas.addEventListener(press ? 'pointerdown' : 'pointerup', (event) => {
      const box = canvas.getBoundingClientRect();
      const x = Math.floor(event.clientX - box.left), y = Math.floor(event.clientY - box.top);
      const button = [1, 2, 3][event.button] || 0;
      if (press) canvas.closest('.area').focus();
      const reply = call(op, { press, x, y, button });
      apply(reply);
      event.preventDefault();
      then(reply);
    });
    // The other buttons are the map's and the keys' own: no menu of the browser's.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // A replacement offered on the memory map: the yellow cell and line are painted before the
  // box opens, and stay until it is answered.
  async function askOffer(reply) {
    if (!reply.offer) return;
    const replace = await window.askBox.ask(reply.offer.title, reply.offer.question);
    apply(call('machine.answerOffer', { replace }));
  }

  // The function keys wherever the panel, the memory map, the OPER area or the editor has the
  // focus, as in their windows; F2-F4 bring an area into sight and give it the focus. The
  // editor's source area takes the focus itself, the others as a whole.
  function functionKeysOn(area, { focusable = true } = {}) {
    if (focusable) area.tabIndex = 0;
    area.addEventListener('keydown', (event) => {
      if (!/^F\d+$/.test(event.key)) return;
      const name = event.shiftKey ? `Shift+${event.key}` : event.key;
      const reply = call('machine.key', { name, repeated: event.repeat });
      apply(reply);
      if (reply.list) window.pageMessage(reply.list.trim().split('\n').map((l) => l.replace('\t', ' ')).join('; '));
      if (reply.toFront) {
        const shown = document.getElementById(reply.toFront);
        shown.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        const focusable = shown.tabIndex >= 0 ? shown : shown.querySelector('textarea, [tabindex]');
        if (focusable) focusable.focus();
      }
      if (reply.taken) event.preventDefault();
    });
  }

  async function build(panelArea, memoryArea, operArea) {
    const pictures = await window.canvasPainter.loadPictures();
    const made = call('machine.open', { pictures });
    lamps = window.canvasPainter.create(panelArea, made.lamps);
    keys = window.canvasPainter.create(panelArea, made.keys, { top: 330 });
    memory = window.canvasPainter.create(memoryArea, made.memory);
    // The keypad side lies over the console's last ten pixels, as in the OPER window.
    consoleView = window.canvasPainter.create(operArea, made.console);
    pad = window.canvasPainter.create(operArea, made.pad, { left: 520 });
    for (const press of [true, false]) {
      pointerOn(keys.canvas, 'machine.pointer', press);
      pointerOn(pad.canvas, 'machine.keypadPointer', press);
      pointerOn(memory.canvas, 'machine.memoryPointer', press, askOffer);
    }
    for (const area of [panelArea, memoryArea, operArea]) functionKeysOn(area);
    functionKeysOn(document.getElementById('editor'), { focusable: false });
    apply(made.changes);
  }

  // The boot program, programs/programb.vxh, loaded and run as the desktop boots its own.
  async function boot() {
    await mirrorFolder();
    apply(call('machine.boot'));
  }

  return {
    build, boot, loadProgram, loadHexLink, applyChanges: apply,
    state: () => call('machine.state'),
    canvases: () => ({ lamps: lamps.canvas, memory: memory.canvas, keys: keys.canvas, console: consoleView.canvas, pad: pad.canvas }),
    keyItems: () => keys.items(),
    padItems: () => pad.items(),
    ticking: () => timer !== null,
    paintedAfresh: () => ({ lamps: lamps.paintedAfresh(), memory: memory.paintedAfresh(), keys: keys.paintedAfresh() }),
  };
})();
