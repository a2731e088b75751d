// The tape reader area: a tape loaded through its LOAD button, its rows painted, its buttons
// worked by the pointer at tapeunit's positions, and requests answered as the reader model
// of the desktop build answers them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pageSession, openPage, areaOrigin, desktopAssembly, site } from './pageHarness.js';

const answers = path.resolve(site, '../tests/web/tavik_reader_answers');
const session = pageSession({ fresh: true, scratch: 'tavik-tape-' });

// The panel's buttons in the reader window: 40 px images at x 21 on the panel, 330 px down.
const button = { pty: 40, load: 90, alloc: 140, run: 190 };
async function pressButton(page, name) {
  const at = await areaOrigin(page, 'reader');
  await page.mouse.click(at.x + 21 + 20, at.y + 330 + button[name] + 18);
}

const snapshot = (page) => page.evaluate(() => window.readerArea.snapshot());

// Loads a tape through LOAD and the file dialog's "from this computer".
async function loadFromComputer(page, file) {
  await pressButton(page, 'load');
  await page.locator('.chooserFile').setInputFiles(file);
  await page.waitForSelector('.chooser', { state: 'detached' });
}

// The reader model's answers to the same steps, from the desktop build.
function modelAnswers(steps) {
  const script = steps.map(([verb, word, file]) => `${verb} ${word}${file ? ` ${file}` : ''}`).join('\n');
  return execFileSync(answers, { input: `${script}\n`, encoding: 'utf8' }).trim().split('\n').map((l) => JSON.parse(l));
}

function tapeFile() {
  const source = readFileSync(path.resolve(site, '../../programs/tapemsg.vxs'), 'utf8');
  const tape = desktopAssembly('tapemsg.vxs', source, '8').files['tapemsg.vx8'];
  const file = path.join(session.scratch, 'tapemsg.vx8');
  writeFileSync(file, tape);
  return file;
}

// The colour at a point of the reader's canvas.
const pixel = (page, x, y) => page.evaluate(([px, py]) => [...document.querySelector('#reader canvas')
  .getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)], [x, y]);

test('a loaded tape shows its rows, and buttons and requests answer as the reader model does', async () => {
  const file = tapeFile();
  const { page, errors } = await openPage(session.context, session.url);
  const steps = [
    ['press', 'load', file], ['press', 'run'], ['request', 'status'], ['request', 'requestdata'],
    ['request', 'getdata'], ['request', 'requestdata'], ['request', 'getdata'], ['press', 'pty'],
    ['request', 'requestdata'], ['request', 'getdata'], ['request', 'status'], ['press', 'run'],
    ['request', 'requestdata'], ['request', 'burst'], ['request', 'status'], ['press', 'alloc'],
    ['request', 'status'], ['request', 'die'], ['request', 'statusx'], ['press', 'load', file],
    ['press', 'load'],
  ];
  const expected = modelAnswers(steps);
  for (const [i, [verb, word]] of steps.entries()) {
    let bytes = [];
    if (verb === 'press' && word === 'load' && steps[i][2]) await loadFromComputer(page, file);
    else if (verb === 'press') await pressButton(page, word);
    else bytes = await page.evaluate((w) => [...window.readerArea.request(w).bytes], word);
    const shown = await snapshot(page);
    const step = `step ${i}: ${verb} ${word}`;
    assert.deepEqual(bytes, expected[i].bytes, step);
    assert.equal(shown.status, expected[i].status, step);
    assert.deepEqual(shown.lamps, expected[i].lamps, step);
    assert.deepEqual(shown.rows, expected[i].rows, step);
    if (i === 0) {
      assert.ok(shown.rows.some((r) => r !== 0), 'the tape is in the window');
      assert.equal(shown.name, 'tapemsg');
      // Every hole of the first rows is painted where tapeunit paints it: row i at y 23 + 6i,
      // bit 7 first, 5 px apart, the sprocket's place skipped. The name's letters lie over
      // the middle of the tape, as in tapeunit, so only the outer holes are looked at.
      for (let row = 0; row < 4; row++) {
        const value = Math.abs(shown.rows[row]);
        for (const k of [0, 1, 2, 6, 7]) {
          const place = k < 5 ? k : k + 1;
          const colour = await pixel(page, 22 + 2 + 5 * place + 1, 20 + 3 + 6 * row + 1);
          const hole = row === 0 ? [255, 255, 255] : [166, 166, 166];
          assert.deepEqual(colour, (value >> (7 - k)) & 1 ? hole : [240, 230, 140], `row ${row} bit ${7 - k}`);
        }
      }
    }
  }
  assert.deepEqual(errors, []);
});

test('a tape from the programs folder loads through the same dialog', async () => {
  const file = tapeFile();
  const { page } = await openPage(session.context, session.url);
  const bytes = [...readFileSync(file)];
  await page.evaluate((b) => window.programsFolder.write({ 'tapemsg.vx8': Uint8Array.from(b) }), bytes);
  await pressButton(page, 'load');
  await page.locator('.chooserItem', { hasText: 'tapemsg.vx8' }).click();
  await page.waitForSelector('.chooser', { state: 'detached' });
  const expected = modelAnswers([['press', 'load', file]])[0];
  const shown = await snapshot(page);
  assert.deepEqual([shown.rows, shown.status, shown.lamps], [expected.rows, expected.status, expected.lamps]);
});

test('a file that is not a tape gets a clear line', async () => {
  const { page } = await openPage(session.context, session.url);
  const binary = path.join(session.scratch, 'picture.vx8');
  writeFileSync(binary, Buffer.from([0x47, 0x49, 0x46, 0x38, 0x00, 0xff, 0x10]));
  const before = await snapshot(page);
  await loadFromComputer(page, binary);
  assert.equal(await page.locator('#message').textContent(), 'picture.vx8 is not a tape image (it is not text); nothing was loaded.');
  assert.deepEqual(await snapshot(page), { ...before, reports: [] });

  // Text that is not tape rows loads as tapeunit loads it, with the bad character status.
  const text = path.join(session.scratch, 'letter.vx8');
  writeFileSync(text, 'Dear students,\nthis is a letter.\n');
  await loadFromComputer(page, text);
  const expected = modelAnswers([['press', 'load', text]])[0];
  const shown = await snapshot(page);
  assert.equal(expected.status, 6);
  assert.deepEqual([shown.status, shown.rows, shown.lamps], [expected.status, expected.rows, expected.lamps]);
  assert.match(await page.locator('#message').textContent(), /^letter\.vx8: some rows are not tape rows/);
});

test('a press between the buttons, on their rims or on the tape bed does nothing', async () => {
  const { page } = await openPage(session.context, session.url);
  const at = await areaOrigin(page, 'reader');
  const before = await snapshot(page);
  // On the rims (x 23 and 61, y 2 px inside the image), between pty and load, on the tape bed.
  for (const [x, y] of [[23, 330 + 58], [61, 330 + 58], [41, 330 + 42], [41, 330 + 76], [41, 330 + 84], [45, 100]]) {
    await page.mouse.click(at.x + x, at.y + y);
    assert.deepEqual(await snapshot(page), before, `press at ${x}, ${y}`);
  }
  // Just inside the rim the button answers.
  await page.mouse.click(at.x + 24, at.y + 330 + 40 + 3);
  assert.equal((await snapshot(page)).lamps[0], 1);
});

test('LOAD on a reader the simulator has polled resets it first, and a cancelled dialog leaves it reset', async () => {
  const file = tapeFile();
  const { page } = await openPage(session.context, session.url);
  await loadFromComputer(page, file);
  await page.evaluate(() => window.readerArea.request('status'));
  assert.equal((await snapshot(page)).lamps[2], 1, 'alloc lit by the status request');
  await pressButton(page, 'load');
  await page.locator('.chooserCancel').click();
  const expected = modelAnswers([['press', 'load', file], ['request', 'status'], ['press', 'load']])[2];
  const shown = await snapshot(page);
  assert.deepEqual([shown.rows, shown.status, shown.lamps], [expected.rows, expected.status, expected.lamps]);
  assert.equal(shown.name, '');
  assert.equal(shown.tapeRows, 0);
});
