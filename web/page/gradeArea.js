// "Check my program": the program in the editor graded against a teacher's case file by the
// grader of `taviksim --grade`, running in the page in a module of its own (loaded when the
// first case file is opened), one case at a time so that the page stays live and each case
// shows as soon as it is graded.
'use strict';

window.gradeArea = (() => {
  const folderDir = '/grade/folder';
  const studentDir = '/grade/student';
  let grader = null; // the grader's module, once loaded
  let session = 0;
  let el = {};
  let casesFile = null; // {name, bytes, stored}: stored ones are read from the folder at each check
  let busy = false;
  let lastLine = null;

  const call = (op, args = {}) => {
    const reply = JSON.parse(grader.ccall('tavik_grade_call', 'string', ['number', 'string'],
      [session, JSON.stringify({ op, ...args })]));
    if (reply.error) throw new Error(reply.error);
    return reply;
  };

  // The grader's scripts, from the page's own folder like every other (never fetched, so a
  // page opened from the disk grades too).
  function script(src) {
    return new Promise((resolve, reject) => {
      const element = document.createElement('script');
      element.src = src;
      element.onload = resolve;
      element.onerror = () => reject(new Error(`${src} could not be loaded`));
      document.body.append(element);
    });
  }

  async function loadGrader() {
    if (grader) return;
    await script('tavikGradeWasm.js');
    await script('tavikGrade.js');
    const wasmBinary = Uint8Array.from(atob(window.tavikGradeWasm), (c) => c.charCodeAt(0));
    const made = await window.createTavikGradeModule({ wasmBinary });
    session = made.ccall('tavik_grade_open', 'number', [], []);
    grader = made;
  }

  function build(area) {
    area.innerHTML = `
      <div class="gradeBar">
        <button type="button" class="gradeChoose">Case File...</button>
        <span class="gradeCasesName">No case file</span>
        <button type="button" class="gradeCheck" disabled>Check my program</button>
      </div>
      <div class="gradeStatus" role="status"></div>
      <ol class="gradeCases"></ol>
      <div class="gradeTotal"></div>
      <pre class="gradeNotes"></pre>`;
    el = {
      choose: area.querySelector('.gradeChoose'),
      name: area.querySelector('.gradeCasesName'),
      check: area.querySelector('.gradeCheck'),
      status: area.querySelector('.gradeStatus'),
      cases: area.querySelector('.gradeCases'),
      total: area.querySelector('.gradeTotal'),
      notes: area.querySelector('.gradeNotes'),
    };
    el.choose.addEventListener('click', chooseCases);
    el.check.addEventListener('click', check);
  }

  async function chooseCases() {
    if (busy) return;
    const chosen = await window.fileChooser.choose({
      title: 'Case File', filter: 'Case files (*.toml)', extensions: ['.toml'],
    });
    if (!chosen) return;
    casesFile = { name: chosen.name.replace(/^.*[\\/]/, ''), bytes: chosen.bytes, stored: chosen.stored };
    el.name.textContent = casesFile.name;
    el.check.disabled = false;
    await check();
  }

  // The module's copy of the programs folder, where the case file's tapes are looked for, with
  // the case file in it; and the editor's source, alone in a folder of its own.
  async function prepareFiles(sourceName, source) {
    const fs = grader.FS;
    for (const dir of [folderDir, studentDir]) {
      fs.mkdirTree(dir);
      for (const file of fs.readdir(dir)) {
        if (file !== '.' && file !== '..') fs.unlink(`${dir}/${file}`);
      }
    }
    for (const record of await window.programsFolder.readAll()) {
      if (!record.name.includes('/')) fs.writeFile(`${folderDir}/${record.name}`, record.bytes);
    }
    if (!casesFile.stored) fs.writeFile(`${folderDir}/${casesFile.name}`, casesFile.bytes);
    fs.writeFile(`${studentDir}/${sourceName}`, new TextEncoder().encode(source));
  }

  function clearResults() {
    el.cases.replaceChildren();
    el.total.textContent = '';
    el.notes.textContent = '';
    el.status.textContent = '';
    el.status.classList.remove('gradeRefused');
  }

  function showCase(result, of) {
    const item = document.createElement('li');
    item.className = result.passed ? 'gradeCase passed' : 'gradeCase failed';
    const head = document.createElement('div');
    head.className = 'gradeCaseHead';
    const verdict = result.passed ? 'passed' : 'failed';
    head.textContent = result.hidden
      ? `${result.name} (hidden): ${result.points} of ${of} points, ${verdict}`
      : `${result.name}: ${result.points} of ${of} points, ${verdict}`
        + ` (${result.stop} after ${result.instructions} instructions)`;
    item.append(head);
    if (result.hidden) {
      const note = document.createElement('div');
      note.className = 'gradeHidden';
      note.textContent = '(what it feeds your program and expects back is not shown)';
      item.append(note);
    }
    if (result.met) {
      const met = document.createElement('div');
      met.className = 'gradeMet';
      met.textContent = result.met.length ? `met: ${result.met.join(', ')}` : 'met: none';
      item.append(met);
    }
    if (result.failures && result.failures.length) {
      const list = document.createElement('ul');
      list.className = 'gradeFailures';
      for (const sentence of result.failures) {
        const line = document.createElement('li');
        line.textContent = sentence;
        list.append(line);
      }
      item.append(list);
    }
    el.cases.append(item);
  }

  // Grades the editor's source as it stands, saved or not, under the editor's file name.
  async function check() {
    if (busy || !casesFile) return;
    busy = true;
    el.check.disabled = true;
    el.choose.disabled = true;
    lastLine = null;
    clearResults();
    try {
      if (!grader) {
        el.status.textContent = 'Loading the grader...';
        await loadGrader();
      }
      const sourceName = window.editorArea.currentName();
      await prepareFiles(sourceName, window.editorArea.text());
      const opened = call('grade.open', {
        cases: `${folderDir}/${casesFile.name}`, name: casesFile.name, workingDir: studentDir, file: sourceName,
      });
      if (opened.refused) {
        el.status.textContent = opened.refused;
        el.status.classList.add('gradeRefused');
        return;
      }
      el.name.textContent = opened.title ? `${casesFile.name}: ${opened.title}` : casesFile.name;
      for (const [index, c] of opened.cases.entries()) {
        el.status.textContent = `Checking ${sourceName}: case ${index + 1} of ${opened.cases.length}...`;
        // A moment for the page between cases: what came so far is drawn, the page answers.
        await new Promise((resolve) => setTimeout(resolve, 0));
        showCase(call('grade.case', { index }), c.points);
      }
      lastLine = call('grade.line').line;
      const graded = JSON.parse(lastLine);
      el.status.textContent = `${sourceName} checked against ${casesFile.name}.`;
      el.total.textContent = `Total: ${graded.points} of ${graded.max_points} points`;
      const notes = [...(graded.assembler || [])];
      if (graded.warning) notes.push(graded.warning);
      if (graded.error) notes.push(graded.error);
      el.notes.textContent = notes.join('\n');
    } catch (error) {
      el.status.textContent = `The program cannot be checked: ${error.message || error}`;
      el.status.classList.add('gradeRefused');
    } finally {
      busy = false;
      el.check.disabled = false;
      el.choose.disabled = false;
    }
  }

  return {
    build, check,
    // The last check's line, as `taviksim --grade` writes it for the same file (null before
    // one has finished, or when the case file was refused).
    lastLine: () => lastLine,
    busy: () => busy,
  };
})();
