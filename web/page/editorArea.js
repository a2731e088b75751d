// The editor window as an area of the page: the source text with its typing hints and label
// map, the console, and the menus. The rules come from the module, called where the desktop
// editor calls them; only the widgets are the page's.
'use strict';

window.editorArea = (() => {
  const lines = 29; // 31 lines plus the editor's font step of -2
  const fontSize = 10; // 12 plus the same step, in points; the hint's place counts it as pixels
  const linePx = 16;
  const frame = 4; // the text areas' 2 px border and 2 px margin
  const marginWidth = 12; // the strip of the source lines' marks, left of the text

  const state = {
    currentfilename: 'untitled.vxs',
    savedfilename: '',
    encoding: 'utf-8',
    tapetype: '0',
    marks: new Set(),
    clip: '',
    pcLine: null, // the source line of the word under the PC
    breakLines: [],
    sentText: null, // the text as the module last had it
  };
  let el = {};
  let charWidth = 8;

  const call = (op, args) => window.tavikModule.call(op, args);
  const folder = () => window.programsFolder;

  function build(area, setTitle) {
    el.setTitle = setTitle;
    area.innerHTML = `
      <div class="labelMap" id="labelMap" role="list"></div>
      <div class="menuBar" role="menubar"></div>
      <div class="sourceFrame">
        <div class="sourceBack"><pre class="sourceLines"></pre></div>
        <canvas id="sourceMargin" class="sourceMargin" aria-label="break strip"></canvas>
        <textarea id="source" class="source" wrap="off" spellcheck="false" autocomplete="off"
          aria-label="source text"></textarea>
        <div id="hint" class="hint" hidden>hint</div>
      </div>
      <div id="console" class="console" tabindex="0" aria-label="console"></div>`;
    el.area = area;
    el.map = area.querySelector('#labelMap');
    el.menuBar = area.querySelector('.menuBar');
    el.source = area.querySelector('#source');
    el.back = area.querySelector('.sourceLines');
    el.margin = area.querySelector('#sourceMargin');
    el.hint = area.querySelector('#hint');
    el.console = area.querySelector('#console');
    el.source.style.height = `${lines * linePx + 2 * frame}px`;
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = getComputedStyle(el.source).font;
    charWidth = measure.measureText('M').width;
    el.source.addEventListener('keydown', keyDown);
    el.source.addEventListener('input', paintLines);
    el.source.addEventListener('scroll', paintLines);
    el.margin.addEventListener('pointerdown', marginPressed);
    area.addEventListener('keydown', debugKey);
    buildMenus();
    setTitle(state.currentfilename);
    paintLines();
  }

  // ---- menus --------------------------------------------------------------------------------

  function buildMenus() {
    const radio = (group, set) => ({ radio: group, action: set });
    const menus = [
      ['File', [
        ['New...', newFile], ['Open...', opn], ['SaveAs...', saveas], ['Save...', save],
        ['Save&Assemble...', assemble], ['Load...', load, 'load'], null,
        ['Download...', downloadFile], ['Copy Link', copyLink],
      ]],
      ['Edit', [
        ['Copy', copy], ['Paste', paste], null, ['UnDo', undo], ['ReDo', redo], null,
        ['Clear Selection', clear], ['Clear All', clearall],
      ]],
      ['Tape', [['None', radio('tape', () => { state.tapetype = '0'; })],
        ['PTR8', radio('tape', () => { state.tapetype = '8'; })]]],
      ['Hints', [['Off', radio('hints', () => call('editor.hints', { on: false }))],
        ['On', radio('hints', () => call('editor.hints', { on: true }))]]],
      ['Assembler', [['tavika', radio('assembler', () => {})]]],
      ['Debug', [['Break at Line', breakAtLine, 'breakAtLine', 'Ctrl+B'],
        ['Run to Line', runToLine, 'runToLine', 'Ctrl+R']]],
    ];
    for (const [title, items] of menus) {
      const menu = document.createElement('div');
      menu.className = 'menu';
      const head = document.createElement('button');
      head.className = 'menuTitle';
      head.textContent = title;
      const list = document.createElement('div');
      list.className = 'menuList';
      list.hidden = true;
      list.setAttribute('role', 'menu');
      head.onclick = () => {
        const wasOpen = !list.hidden;
        closeMenus();
        list.hidden = wasOpen;
      };
      for (const item of items) {
        if (!item) {
          list.append(Object.assign(document.createElement('hr'), { className: 'menuSeparator' }));
          continue;
        }
        const [text, action, id, shortcut] = item;
        const entry = document.createElement('button');
        entry.className = 'menuItem';
        entry.textContent = text;
        if (shortcut) {
          entry.append(Object.assign(document.createElement('span'), { className: 'shortcut', textContent: shortcut }));
        }
        entry.setAttribute('role', action.radio ? 'menuitemradio' : 'menuitem');
        if (action.radio) {
          entry.dataset.group = action.radio;
          entry.setAttribute('aria-checked', 'false');
        }
        if (id) el[id] = entry;
        entry.onclick = () => {
          closeMenus();
          if (action.radio) {
            for (const other of el.menuBar.querySelectorAll(`[data-group="${action.radio}"]`)) {
              other.setAttribute('aria-checked', String(other === entry));
            }
            action.action();
          } else {
            action();
          }
        };
        list.append(entry);
      }
      menu.append(head, list);
      el.menuBar.append(menu);
    }
    el.load.disabled = true;
    document.addEventListener('pointerdown', (e) => {
      if (!el.menuBar.contains(e.target)) closeMenus();
    });
  }

  function closeMenus() {
    for (const list of el.menuBar.querySelectorAll('.menuList')) list.hidden = true;
  }

  function setLoadEnabled(on) {
    el.load.disabled = !on;
  }

  // ---- the source text ------------------------------------------------------------------

  function text() {
    return el.source.value;
  }

  // The text drawn behind the transparent text area, line by line, with the marked lines in
  // their colours. A changed text goes to the module first, which may take marks away.
  function paintLines() {
    if (text() !== state.sentText) {
      state.sentText = text();
      const reply = call('lines.text', { text: state.sentText });
      if (reply.sourceLines) takeMarks(reply.sourceLines, { scroll: false });
    }
    const shown = text().split('\n');
    el.back.replaceChildren(...shown.map((line) => {
      const row = document.createElement('div');
      row.textContent = line.length ? line : '\u200b';
      return row;
    }));
    el.back.style.transform = `translate(${-el.source.scrollLeft}px, ${-el.source.scrollTop}px)`;
    paintMarks();
  }

  // A line's colour: the PC's over a failing line's over a break's, as on the desktop.
  function lineClass(n) {
    if (state.pcLine === n) return 'line pc';
    if (state.marks.has(n)) return 'line search';
    if (state.breakLines.includes(n)) return 'line break';
    return 'line';
  }

  function paintMarks() {
    [...el.back.children].forEach((row, i) => {
      row.className = lineClass(i + 1);
    });
    paintMargin();
  }

  // The strip left of the text: a red dot on each break line, a light green arrow on the PC's.
  function paintMargin() {
    const height = el.source.clientHeight;
    const ratio = window.devicePixelRatio || 1;
    if (el.margin.height !== Math.round(height * ratio) || el.margin.width !== Math.round(marginWidth * ratio)) {
      el.margin.width = Math.round(marginWidth * ratio);
      el.margin.height = Math.round(height * ratio);
      el.margin.style.height = `${height}px`;
    }
    const ctx = el.margin.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.fillStyle = 'navy';
    ctx.fillRect(0, 0, marginWidth, height);
    const top = (n) => frame - 2 + (n - 1) * linePx - el.source.scrollTop + (linePx - 8) / 2;
    for (const n of state.breakLines) {
      ctx.fillStyle = 'red';
      ctx.beginPath();
      ctx.arc(6, top(n) + 4, 4, 0, 2 * Math.PI);
      ctx.fill();
    }
    if (state.pcLine !== null) {
      const y = top(state.pcLine);
      ctx.beginPath();
      ctx.moveTo(2, y);
      ctx.lineTo(11, y + 4);
      ctx.lineTo(2, y + 8);
      ctx.closePath();
      ctx.fillStyle = 'lightgreen';
      ctx.fill();
      ctx.strokeStyle = 'black';
      ctx.lineWidth = 1;
      ctx.stroke();
    }
  }

  // The module's marks; a PC line that moved out of sight is scrolled to a third of the way
  // down the text, the text cursor left where it is.
  function takeMarks(marks, { scroll = true } = {}) {
    const moved = marks.pc !== state.pcLine;
    state.pcLine = marks.pc;
    state.breakLines = marks.breaks;
    if (moved && scroll && state.pcLine !== null && !lineInView(state.pcLine)) {
      el.source.scrollTop = Math.max(0, (state.pcLine - 1 - Math.floor(lines / 3)) * linePx);
      el.back.style.transform = `translate(${-el.source.scrollLeft}px, ${-el.source.scrollTop}px)`;
    }
    paintMarks();
  }

  function lineInView(n) {
    const top = (n - 1) * linePx - el.source.scrollTop;
    return top >= 0 && top + linePx <= el.source.clientHeight - 2 * (frame - 2);
  }

  // The line of the text cursor (the moving end of a selection), from 1.
  function cursorLine() {
    const at = el.source.selectionDirection === 'backward' ? el.source.selectionStart : el.source.selectionEnd;
    return text().slice(0, at).split('\n').length;
  }

  function byLine(op, line) {
    const reply = call(op, { line });
    window.machineArea.applyChanges(reply);
    if (reply.editorLine) consoleLine(reply.editorLine);
  }

  function breakAtLine() {
    byLine('lines.break', cursorLine());
  }

  function runToLine() {
    byLine('lines.runTo', cursorLine());
  }

  // A press in the strip sets or clears the break of the line beside it.
  function marginPressed(e) {
    if (e.button !== 0) return;
    e.preventDefault();
    const y = e.clientY - el.margin.getBoundingClientRect().top;
    const line = Math.floor((y - (frame - 2) + el.source.scrollTop) / linePx) + 1;
    if (line >= 1 && line <= text().split('\n').length) byLine('lines.break', line);
  }

  // Ctrl+B and Ctrl+R anywhere in the editor area; neither types into the text (nor reloads
  // the page).
  function debugKey(e) {
    if (!e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return;
    const key = e.key.toLowerCase();
    if (key !== 'b' && key !== 'r') return;
    e.preventDefault();
    if (key === 'b') breakAtLine();
    else runToLine();
  }

  function setText(value) {
    el.source.value = value; // a new text starts a history of its own
    el.source.setSelectionRange(0, 0);
    paintLines();
  }

  function keyName(e) {
    if (e.key === 'Enter') return 'Return';
    if (e.key === 'Tab') return 'Tab';
    if (e.key === 'Backspace') return 'BackSpace';
    return 'Other';
  }

  // The one character a key puts in, as the desktop's key text gives it.
  function keyCharacter(e) {
    if (e.key === 'Enter') return '\r';
    if (e.key === 'Tab') return '\t';
    if (e.ctrlKey || e.metaKey) return '';
    return [...e.key].length === 1 ? e.key : '';
  }

  function keyDown(e) {
    if (e.isComposing) return;
    apply(call('editor.click', { key: keyName(e), character: keyCharacter(e) }).effects);
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      // A tab goes into the text, as on the desktop, rather than moving the focus.
      e.preventDefault();
      document.execCommand('insertText', false, '\t');
    }
  }

  function apply(effects) {
    for (const effect of effects) {
      if ('showHint' in effect) showHint(effect.showHint);
      else if ('hideHint' in effect) hideHint();
      else if ('append' in effect) appendToMap(effect.append);
      else if ('console' in effect) consoleLine(effect.console);
    }
  }

  function appendToMap(entry) {
    const item = document.createElement('div');
    item.className = 'labelEntry';
    item.setAttribute('role', 'listitem');
    item.textContent = entry;
    el.map.append(item);
  }

  function labelMap() {
    return [...el.map.children].map((c) => c.textContent);
  }

  // The insertion cursor's box in the text area's pixels, or null when out of sight.
  function cursorBox() {
    const before = text().slice(0, el.source.selectionStart).split('\n');
    let column = 0;
    for (const c of before[before.length - 1]) column = c === '\t' ? (Math.floor(column / 8) + 1) * 8 : column + 1;
    const box = {
      x: Math.round(frame + marginWidth + column * charWidth - el.source.scrollLeft),
      y: Math.round(frame + (before.length - 1) * linePx - el.source.scrollTop),
      w: 1,
      h: linePx,
    };
    const view = visibleArea();
    const inside = box.x < view.x + view.w && box.x + box.w > view.x && box.y < view.y + view.h && box.y + box.h > view.y;
    return inside ? box : null;
  }

  function visibleArea() {
    return { x: 2 + marginWidth, y: 2, w: el.source.clientWidth - marginWidth, h: el.source.clientHeight };
  }

  function showHint(hintText) {
    el.hint.textContent = hintText;
    el.hint.hidden = false;
    const size = { w: el.hint.offsetWidth, h: el.hint.offsetHeight };
    const place = call('editor.hintPlace', {
      cursor: cursorBox(), lines, fontSize, hint: size, area: visibleArea(),
    }).at;
    // Out of sight, the cursor gives no place: the hint stays where it last was.
    if (place) {
      el.hint.style.left = `${place.x}px`;
      el.hint.style.top = `${place.y}px`;
    }
  }

  function hideHint() {
    el.hint.hidden = true;
  }

  // ---- the console --------------------------------------------------------------------------

  function consoleLine(line) {
    const span = document.createElement('span');
    span.textContent = `${line}\n`;
    el.console.append(span);
    el.console.scrollTop = el.console.scrollHeight;
  }

  function appendRed(output) {
    if (!output) return;
    const span = document.createElement('span');
    span.className = 'red';
    span.textContent = output;
    el.console.append(span);
    el.console.scrollTop = el.console.scrollHeight;
  }

  function consoleText() {
    return el.console.textContent;
  }

  // ---- files --------------------------------------------------------------------------------

  // Asks for a new name and creates its empty file, or says in the console why it cannot.
  async function takeNewName() {
    const typed = window.prompt('New File\n\nName');
    if (typed === null) return { answered: false };
    const checked = call('editor.newName', { typed });
    if (checked.reason) {
      consoleLine(checked.reason);
      return { answered: true };
    }
    const name = checked.name;
    if (await folder().exists(name)) {
      consoleLine(`File ${name} already exists`);
      return { answered: true };
    }
    try {
      await folder().write({ [name]: new Uint8Array() }, { createOnly: true });
    } catch (error) {
      consoleLine(`Cannot create programs/${name}: ${folder().reason(error)}`);
      return { answered: true };
    }
    return { answered: true, name };
  }

  async function newFile() {
    const { name } = await takeNewName();
    if (!name) return;
    state.currentfilename = name;
    setLoadEnabled(false);
    clearall();
    state.encoding = 'utf-8';
    setText('');
    el.setTitle(name);
  }

  async function writeSource(name) {
    const encoded = window.sourceText.encode(`${text()}\n`, state.encoding);
    try {
      await folder().write({ [name]: encoded.bytes });
    } catch (error) {
      return { failure: folder().reason(error) };
    }
    return { encoding: encoded.encoding };
  }

  async function save() {
    if (!state.currentfilename) return;
    state.savedfilename = '';
    const written = await writeSource(state.currentfilename);
    if (written.failure) {
      consoleLine(`Cannot write programs/${state.currentfilename}: ${written.failure}`);
      return;
    }
    state.encoding = written.encoding;
    state.savedfilename = state.currentfilename;
  }

  async function saveas() {
    const { name } = await takeNewName();
    if (!name) return;
    const written = await writeSource(name);
    if (written.failure) {
      consoleLine(`Cannot write programs/${name}: ${written.failure}`);
      await folder().remove(name);
      return;
    }
    state.currentfilename = name;
    state.encoding = written.encoding;
    state.savedfilename = name;
    el.setTitle(name);
    setLoadEnabled(false);
  }

  // Shows a source as Open... does: the editor cleared, the text under its name, the label
  // map filled from the names file of that name in the programs folder.
  async function showSource(name, source, encoding) {
    clearall();
    state.currentfilename = name;
    state.encoding = encoding;
    el.setTitle(name);
    setText(source);
    await fillLabelMap();
  }

  async function opn() {
    setLoadEnabled(false);
    const chosen = await window.fileChooser.choose({
      title: 'Open File', filter: 'Source files (*.vxs)', extensions: ['.vxs'],
    });
    if (!chosen) return;
    const decoded = window.sourceText.decode(chosen.bytes);
    await showSource(chosen.name.replace(/^.*[\\/]/, ''), decoded.text, decoded.encoding);
  }

  async function fillLabelMap() {
    const names = call('editor.withExtension', { name: state.currentfilename, extension: '.vxm' }).name;
    const bytes = await folder().read(names);
    if (!bytes) return;
    apply(call('editor.fillMap', { names: window.sourceText.decode(bytes).text }).effects);
  }

  // ---- edit menu ---------------------------------------------------------------------------

  async function copy() {
    state.clip = el.source.value.slice(el.source.selectionStart, el.source.selectionEnd);
    try {
      await navigator.clipboard.writeText(state.clip);
    } catch {
      // The page's own clipboard still has it for Paste.
    }
  }

  async function paste() {
    let clip = state.clip;
    try {
      clip = await navigator.clipboard.readText();
    } catch {
      // The browser keeps its clipboard to itself: the page's own clipboard is used.
    }
    if (!clip) return;
    // In at the insertion cursor (the end of a selection the cursor moved to); a selection
    // stays as it is.
    const at = el.source.selectionDirection === 'backward' ? el.source.selectionStart : el.source.selectionEnd;
    el.source.focus();
    el.source.setSelectionRange(at, at);
    document.execCommand('insertText', false, clip.replace(/\r\n?|\u2028/g, '\n'));
    paintLines();
  }

  function undo() {
    el.source.focus();
    document.execCommand('undo');
    paintLines();
  }

  function redo() {
    el.source.focus();
    document.execCommand('redo');
    paintLines();
  }

  function clear() {
    if (el.source.selectionStart === el.source.selectionEnd) return;
    el.source.focus();
    document.execCommand('delete');
    paintLines();
  }

  function clearall() {
    // Through the editing commands, so that Clear All can be undone like any edit.
    if (text().length) {
      el.source.focus();
      el.source.select();
      document.execCommand('delete');
    }
    hideHint();
    el.map.replaceChildren();
    call('editor.clearMap');
    paintLines();
  }

  // ---- assembling ------------------------------------------------------------------------

  function markLines(sourceLines) {
    const count = text().split('\n').length;
    const named = sourceLines.filter((n) => n >= 1 && n <= count);
    for (const n of named) state.marks.add(n);
    if (named.length) {
      // A mark out of view would go unseen: the cursor goes to the topmost marked line.
      const top = Math.min(...named);
      const at = text().split('\n').slice(0, top - 1).reduce((sum, line) => sum + line.length + 1, 0);
      el.source.setSelectionRange(at, at);
      el.source.scrollTop = Math.max(0, (top - 1) * linePx - (lines - 1) * linePx / 2);
    }
    paintLines();
  }

  function markedLines() {
    return [...state.marks].sort((a, b) => a - b);
  }

  // The module's file system gets the programs folder as it is stored; what the assembler
  // leaves there that differs from storage is stored back, all in one write.
  async function runAssembler(name) {
    const fs = window.tavikModule.fs();
    for (const file of fs.readdir('/tavik/programs')) {
      if (file !== '.' && file !== '..') fs.unlink(`/tavik/programs/${file}`);
    }
    const stored = new Map();
    for (const record of await folder().readAll()) {
      stored.set(record.name, record.bytes);
      if (!record.name.includes('/')) fs.writeFile(`/tavik/programs/${record.name}`, record.bytes);
    }
    const result = call('asm.run', { name, tapetype: state.tapetype });
    const changed = {};
    for (const file of fs.readdir('/tavik/programs')) {
      if (file === '.' || file === '..') continue;
      const bytes = fs.readFile(`/tavik/programs/${file}`);
      const before = stored.get(file);
      if (!before || before.length !== bytes.length || before.some((b, i) => b !== bytes[i])) changed[file] = bytes;
    }
    return { result, changed };
  }

  async function assemble() {
    el.console.replaceChildren();
    state.marks.clear();
    paintLines();
    await save();
    if (!state.savedfilename) return;
    const name = state.savedfilename;
    consoleLine(`Assembling ${name} Using tavika`);
    const { result, changed } = await runAssembler(name);
    state.savedfilename = '';
    appendRed(result.out);
    appendRed(result.err);
    let stored = true;
    if (Object.keys(changed).length) {
      try {
        await folder().write(changed);
      } catch (error) {
        stored = false;
        consoleLine(`Cannot write programs/${Object.keys(changed).join(', ')}: ${folder().reason(error)}`);
      }
    }
    const verdict = call('editor.verdict', { text: consoleText() });
    if (verdict.failed) markLines(verdict.lines);
    else if (stored) setLoadEnabled(true);
  }

  // The program goes into memory; then its listing, as the assembler left it in the module's
  // programs folder, goes to the source lines' rules.
  async function load() {
    const name = state.currentfilename;
    await window.tavikHooks.loadProgram(`programs/${name}`);
    const listingFile = `/tavik/programs/${call('editor.withExtension', { name, extension: '.vxl' }).name}`;
    const fs = window.tavikModule.fs();
    const listing = fs.analyzePath(listingFile).exists ? window.sourceText.decode(fs.readFile(listingFile)).text : null;
    takeMarks(call('lines.loaded', { name, listing }).sourceLines);
  }

  // ---- the page's own additions -----------------------------------------------------------

  async function downloadFile() {
    const chosen = await window.fileChooser.choose({ title: 'Download File', filter: 'All files', fromComputer: false });
    if (chosen) window.fileChooser.download(chosen.name, chosen.bytes);
  }

  async function copyLink() {
    const link = window.programLinks.linkFor(location.href, text(), state.currentfilename);
    state.link = link;
    try {
      await navigator.clipboard.writeText(link);
      window.pageMessage(`The link for ${state.currentfilename} is on the clipboard.`);
    } catch {
      window.pageMessage(`Link for ${state.currentfilename}: ${link}`);
    }
  }

  return {
    build, showSource, takeMarks,
    sourceMarks: () => ({ pc: state.pcLine, breaks: [...state.breakLines] }), labelMap, markedLines, consoleText, consoleLine,
    currentName: () => state.currentfilename, text, lastLink: () => state.link,
    loadEnabled: () => !el.load.disabled,
  };
})();
