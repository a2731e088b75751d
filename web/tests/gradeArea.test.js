// "Check my program": the editor's program graded in the page against a case file opened with
// the pointer gives the very line `taviksim --grade` of the desktop build writes for the same
// program and case file, and a case file with an error the same one-line message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { pageSession, openPage, desktopAssembly, menu, site } from './pageHarness.js';

const taviksim = path.resolve(site, '../run/taviksim');
const session = pageSession({ scratch: 'tavik-grade-' });

// The desktop's grader on the same files, in a folder of its own: its stdout line and its
// error line.
function nativeGrade(casesName, casesText, programName, source, extraFiles = {}) {
  const dir = mkdtempSync(path.join(session.scratch, 'native-'));
  writeFileSync(path.join(dir, casesName), casesText);
  writeFileSync(path.join(dir, programName), source);
  for (const [name, bytes] of Object.entries(extraFiles)) writeFileSync(path.join(dir, name), bytes);
  const run = spawnSync(taviksim, ['--grade', casesName, programName], {
    cwd: dir, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
  rmSync(dir, { recursive: true, force: true });
  return { line: run.stdout.trim(), error: run.stderr.trim(), status: run.status };
}

const tape = () => desktopAssembly('tapemsg.vxs',
  readFileSync(path.resolve(site, '../../programs/tapemsg.vxs'), 'utf8'), '8').files['tapemsg.vx8'];

// Two keypad words, their sum written and left in REG-3; a case that reads the tape reader's
// status, 1 (running) only when the tape the case file names was found in the programs folder
// (0 with no tape); a case with no expectations; an efficiency case no program here meets.
const labCases = `title = "Add two keypad words"
max_instructions = 1000

[[case]]
name = "small"
points = 5
keypad = ["0005", "0007"]
[case.expect]
stop = "Halt"
registers = { 3 = "000C" }
console = ["->$0005", "->$0007", "$000C\\t12\\t\\f"]

[[case]]
name = "wraps"
points = 3
keypad = ["FFFF", "0002"]
[case.expect]
registers = { 3 = "0001" }
console_contains = ["$0001"]

[[case]]
name = "loads"
points = 1
keypad = ["0000", "0000"]

[[case]]
name = "tape"
points = 2
keypad = ["0001", "0002"]
tape = "tapemsg.vx8"
[case.expect]
stop = "Halt"
registers = { 4 = "0001" }

[[case]]
name = "quick"
points = 2
keypad = ["0001", "0001"]
[case.expect]
max_instructions = 4
`;

const program = (operation) => `%c
        sys $101            ; REG-1 := the first word
        sys $201            ; REG-2 := the second
        ${operation}
        sys $302            ; write REG-3
        sys $409            ; REG-4 := the tape reader's status
        hlt
`;

const programs = [
  { name: 'adds', file: 'sum.vxs', source: program('add r3, r1, r2'), points: 11 },
  { name: 'subtracts', file: 'diff.vxs', source: program('sub r3, r1, r2') },
  { name: 'does not assemble', file: 'typo.vxs', source: program('ad r3, r1, r2'), points: 0 },
  { name: 'halts at once', file: 'empty.vxs', source: '%c\n        hlt\n' },
];

// Types the program into the editor under its name, as a student does.
async function typeProgram(page, file, source) {
  await page.locator('#editor .source').fill(source);
  page.once('dialog', (dialog) => dialog.accept(file));
  await menu(page, 'File', 'SaveAs...');
  await page.waitForFunction((n) => window.editorArea.currentName() === n, file);
}

// Opens the case file with the pointer, from the computer or from the programs folder; the
// page checks the program as soon as the case file is open.
async function openCases(page, { file, stored }) {
  await page.locator('#grade .gradeChoose').click();
  if (stored) await page.locator('.chooserItem', { hasText: stored }).click();
  else await page.locator('.chooserFile').setInputFiles(file);
  await page.waitForSelector('.chooser', { state: 'detached' });
}

async function checked(page) {
  await page.waitForFunction(() => !window.gradeArea.busy());
  return page.evaluate(() => window.gradeArea.lastLine());
}

const gradeText = (page) => page.locator('#grade').innerText();

test('each program gets the points and sentences taviksim --grade gives it, case by case and in total', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await page.evaluate(async (bytes) => {
    await window.programsFolder.write({ 'tapemsg.vx8': Uint8Array.from(bytes) });
  }, [...tape()]);
  const casesFile = path.join(session.scratch, 'lab3.toml');
  writeFileSync(casesFile, labCases);
  let first = true;
  for (const p of programs) {
    await typeProgram(page, p.file, p.source);
    if (first) await openCases(page, { file: casesFile });
    else await page.locator('#grade .gradeCheck').click();
    first = false;
    const line = await checked(page);
    const native = nativeGrade('lab3.toml', labCases, p.file, p.source, { 'tapemsg.vx8': tape() });
    assert.equal(native.error, '', p.name);
    assert.equal(line, native.line, p.name);
    const graded = JSON.parse(line);
    if (p.points !== undefined) assert.equal(graded.points, p.points, p.name);
    // What the area shows: every case's points and sentences, and the total.
    const shown = await gradeText(page);
    for (const c of graded.cases) {
      assert.ok(shown.includes(`${c.name}: ${c.points} of `), `${p.name}: ${c.name} in ${shown}`);
      for (const sentence of c.failures) assert.ok(shown.includes(sentence), `${p.name}: ${sentence}`);
    }
    assert.ok(shown.includes(`Total: ${graded.points} of ${graded.max_points} points`), shown);
  }
  assert.deepEqual(errors, []);
});

test('a case file kept in the programs folder is opened from the page\'s file dialog', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const basic = '[[case]]\nname = "runs"\npoints = 4\n\n[[case]]\nname = "halts"\npoints = 6\n[case.expect]\nstop = "Halt"\n';
  await page.evaluate(async (text) => {
    await window.programsFolder.write({ 'basic.toml': new TextEncoder().encode(text) });
  }, basic);
  const source = '%c\n        lda r1, 5\n        hlt\n';
  await typeProgram(page, 'five.vxs', source);
  await openCases(page, { stored: 'basic.toml' });
  const line = await checked(page);
  assert.equal(line, nativeGrade('basic.toml', basic, 'five.vxs', source).line);
  assert.deepEqual([JSON.parse(line).points, JSON.parse(line).max_points], [10, 10]);
  assert.match(await gradeText(page), /Total: 10 of 10 points/);
  assert.deepEqual(errors, []);
});

test('a hidden case shows only its points, shared points say what was met, and random starts agree with --grade', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const cases = `fill = "random"

[[case]]
name = "shared"
points = { stop = 1, registers = 2 }
[case.expect]
stop = "Halt"
registers = { 1 = "0005", 2 = "0000" }

[[case]]
name = "secret"
points = 3
hidden = true
[case.expect]
registers = { 1 = "0006" }
`;
  const casesFile = path.join(session.scratch, 'hidden.toml');
  writeFileSync(casesFile, cases);
  // REG-2 is never written: from a random start it holds whatever the fill put there.
  const source = '%c\n        lda r1, 5\n        hlt\n';
  await typeProgram(page, 'relies.vxs', source);
  await openCases(page, { file: casesFile });
  const line = await checked(page);
  assert.equal(line, nativeGrade('hidden.toml', cases, 'relies.vxs', source).line);
  const graded = JSON.parse(line);
  const secret = graded.cases.find((c) => c.name === 'secret');
  assert.equal(secret.passed, false);
  assert.ok(secret.failures.length > 0);
  const shown = await gradeText(page);
  assert.match(shown, /secret \(hidden\): 0 of 3 points, failed/);
  for (const sentence of secret.failures) assert.ok(!shown.includes(sentence), `${sentence} shown in ${shown}`);
  assert.match(shown, /shared: 1 of 3 points, failed/);
  assert.match(shown, /met: stop\b/);
  assert.deepEqual(errors, []);
});

const faulty = [
  { name: 'a misspelt key', text: '[[case]]\nname = "a"\npionts = 3\n' },
  { name: 'a TOML syntax error', text: '[[case]]\nname = "a\npoints = 3\n' },
  { name: 'no case at all', text: 'title = "nothing"\n' },
  { name: 'a tape that is not there', text: '[[case]]\nname = "reads"\npoints = 1\ntape = "absent.vx8"\n' },
  { name: 'a value from a model solution', text: '[[case]]\nname = "a"\npoints = 1\n[case.expect]\nregisters = { 3 = "solution" }\n' },
  { name: 'a register written two ways', text: '[[case]]\nname = "a"\npoints = 1\nregisters = { 5 = "0001", 05 = "0002" }\n' },
];

test('a case file with an error says the one line --grade says, and nothing is graded', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const source = '%c\n        hlt\n';
  await typeProgram(page, 'one.vxs', source);
  for (const [i, f] of faulty.entries()) {
    const file = path.join(session.scratch, `broken${i}.toml`);
    writeFileSync(file, f.text);
    await openCases(page, { file });
    await page.waitForFunction(() => !window.gradeArea.busy());
    const native = nativeGrade(`broken${i}.toml`, f.text, 'one.vxs', source);
    assert.equal(native.status, 2, f.name);
    assert.equal(native.line, '', f.name);
    assert.equal(await page.locator('#grade .gradeStatus').textContent(), native.error, f.name);
    assert.equal(await page.evaluate(() => window.gradeArea.lastLine()), null, f.name);
    assert.equal(await page.locator('#grade .gradeCase').count(), 0, f.name);
  }
  assert.deepEqual(errors, []);
});

test('the page opened from the disk, with no server, loads its grader and checks the program too', async () => {
  const { page, errors } = await openPage(session.context, `file://${site}/index.html`);
  const source = '%c\n        lda r1, 5\n        hlt\n';
  await typeProgram(page, 'disk.vxs', source);
  const cases = '[[case]]\nname = "five"\npoints = 2\n[case.expect]\nregisters = { 1 = "0005" }\n';
  const file = path.join(session.scratch, 'disk.toml');
  writeFileSync(file, cases);
  await openCases(page, { file });
  const line = await checked(page);
  assert.equal(line, nativeGrade('disk.toml', cases, 'disk.vxs', source).line);
  assert.equal(JSON.parse(line).points, 2);
  assert.deepEqual(errors, []);
});
