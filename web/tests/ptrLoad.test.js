// The panel's PTR key in the page: a tape loaded and started in the reader area is read in one
// burst into memory from the address the ADDRESS row names, word by word as the reader model
// of the desktop build sends its bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pageSession, openPage, areaOrigin, desktopAssembly, site } from './pageHarness.js';

const answers = path.resolve(site, '../tests/web/tavik_reader_answers');
const session = pageSession({ fresh: true, scratch: 'tavik-ptr-' });

const state = (page) => page.evaluate(() => window.machineArea.state());

function tapeFile() {
  const source = readFileSync(path.resolve(site, '../../programs/tapemsg.vxs'), 'utf8');
  const file = path.join(session.scratch, 'tapemsg.vx8');
  writeFileSync(file, desktopAssembly('tapemsg.vxs', source, '8').files['tapemsg.vx8']);
  return file;
}

// The words the reader model sends in its burst for the same steps: the status the PTR key
// asks first, then the burst, two bytes a word, high byte first.
function burstWords(file) {
  const script = `press load ${file}\npress run\nrequest status\nrequest burst\n`;
  const lines = execFileSync(answers, { input: script, encoding: 'utf8' }).trim().split('\n');
  const bytes = JSON.parse(lines[3]).bytes;
  const words = [];
  for (let i = 0; i + 1 < bytes.length; i += 2) words.push((bytes[i] << 8) | bytes[i + 1]);
  return words;
}

async function clickAt(page, area, x, y) {
  const origin = await areaOrigin(page, area);
  await page.mouse.click(origin.x + x, origin.y + y);
}

// The reader's LOAD and RUN buttons (40 px images at x 21, 330 px down its window); the PTR key
// (the upper half of the third PROG key, x 440) and the ADDRESS row's keys (x 185 + 23 k, their
// lower halves latching down), all on the key panel 330 points down the panel area.
const readerButton = { load: 90, run: 190 };
const pressReader = (page, name) => clickAt(page, 'reader', 21 + 20, 330 + readerButton[name] + 18);
const pressPtr = (page) => clickAt(page, 'panel', 450, 330 + 190);
const pressAddressKey = (page, k) => clickAt(page, 'panel', 185 + 23 * k + 10, 330 + 145);
// FFFF: the lower half of the key right of DATA/BREAK; LOAD MEM: the lower half of the first
// LOAD key (x 295).
const pressFfff = (page) => clickAt(page, 'panel', 480, 330 + 75);
const pressLoadMem = (page) => clickAt(page, 'panel', 305, 330 + 215);

// FFFF is stored at F0 first, past the tape's end: a load from 10 leaves it, one from 00
// clears memory before it stores the tape.
const burstCases = [
  { name: 'from 10: the words at 10 on, every other cell as it was', keys: [3], start: 0x10, keptF0: true },
  { name: 'from 00: memory cleared first, the tape a program stopped at 00', keys: [], start: 0, keptF0: false },
];

for (const c of burstCases) {
  test(`PTR reads the reader's tape into memory at the ADDRESS row ${c.name}`, async () => {
    const file = tapeFile();
    const words = burstWords(file);
    assert.ok(words.length > 4 && c.start + words.length <= 256, `a tape of ${words.length} words`);
    const { page, errors } = await openPage(session.context, session.url);
    for (const k of [0, 1, 2, 3]) await pressAddressKey(page, k);
    await pressFfff(page);
    await pressLoadMem(page);
    for (const k of [0, 1, 2, 3]) await pressAddressKey(page, k); // back to 00
    assert.equal((await state(page)).cells[0xf0], 0xffff);
    await pressReader(page, 'load');
    await page.locator('.chooserFile').setInputFiles(file);
    await page.waitForSelector('.chooser', { state: 'detached' });
    await pressReader(page, 'run');
    for (const k of c.keys) await pressAddressKey(page, k);
    assert.equal((await state(page)).addressSwitches, c.start);
    const before = await state(page);
    await pressPtr(page);
    const after = await state(page);
    assert.deepEqual(after.cells.slice(c.start, c.start + words.length), words);
    assert.deepEqual(after.cells.slice(0, c.start), before.cells.slice(0, c.start));
    const rest = after.cells.slice(c.start + words.length);
    assert.deepEqual(rest.map((w, i) => [c.start + words.length + i, w]).filter(([, w]) => w),
      c.keptF0 ? [[0xf0, 0xffff]] : []);
    assert.doesNotMatch(after.message, /Abort|NO PAPER TAPE/);
    if (c.start === 0) assert.equal(after.pc, 0);
    assert.deepEqual(errors, []);
  });
}

test('PTR with a tape loaded but the reader not started stores nothing', async () => {
  const file = tapeFile();
  const { page, errors } = await openPage(session.context, session.url);
  await pressReader(page, 'load');
  await page.locator('.chooserFile').setInputFiles(file);
  await page.waitForSelector('.chooser', { state: 'detached' });
  const before = await state(page);
  await pressPtr(page);
  assert.deepEqual((await state(page)).cells, before.cells);
  // Started, the same press loads it: the tape was there to be read.
  await pressReader(page, 'run');
  await pressPtr(page);
  assert.deepEqual((await state(page)).cells.slice(0, 4), burstWords(file).slice(0, 4));
  assert.deepEqual(errors, []);
});
