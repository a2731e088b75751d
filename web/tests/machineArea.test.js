// The machine in the page: the boot program runs to its halt, Load... loads what the editor
// assembled, the key panel's keys and F7/F8 run and step it, and the lamp panel and memory map
// show the machine as it stands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, desktopAssembly, menu, areaOrigin } from './pageHarness.js';

const session = pageSession();

const sumSource = `{
Adds 5 and 7 into REG-3 and halts.
}
%c
        lda r1, 5
        lda r2, 7
        add r3, r1, r2
        hlt
`;

const machineState = (page) => page.evaluate(() => window.machineArea.state());

// Waits until the run has stopped (the page keeps ticking until then).
async function waitForStop(page) {
  await page.waitForFunction(() => {
    const s = window.machineArea.state();
    return !s.running && s.runs > 0;
  }, null, { timeout: 20000 });
  return machineState(page);
}

// The colour of one pixel of a canvas, at (x, y) in the area's points (device pixels scaled).
function pixelAt(page, which, x, y) {
  return page.evaluate(([w, px, py]) => {
    const canvas = window.machineArea.canvases()[w];
    const r = canvas.width / parseFloat(canvas.style.width);
    const d = canvas.getContext('2d').getImageData(Math.floor(px * r), Math.floor(py * r), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [which, x, y]);
}

// The centre of a register lamp: REG-n's bar in its column and row, bit 0 the rightmost lamp.
function lampCentre(n, bit) {
  const x = [11, 278][n % 2] + (15 - bit) * 16 + 4;
  const y = 15 + 35 * Math.floor(n / 2) + 5;
  return [x + 4, y + 4];
}

const isRed = ([r, g, b]) => r > 180 && g < 110 && b < 110;

test('programb.vxh in the programs folder boots at page start and runs to Halt', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const before = await machineState(page);
  assert.equal(before.running, false);
  assert.equal(before.runs, 0);
  const { files } = desktopAssembly('sum.vxs', sumSource, '0');
  await page.evaluate(async (bytes) => {
    await window.programsFolder.write({ 'programb.vxh': Uint8Array.from(bytes) });
  }, [...files['sum.vxh']]);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  const after = await waitForStop(page);
  assert.equal(after.message, 'Halt');
  assert.equal(after.registers[3], 12);
  assert.equal(after.memoryTitle, 'programb.vxh');
  assert.equal(await page.locator('[data-title-of="memory"]').textContent(), 'programb.vxh');
  // REG-3's lamps show 1100: bits 2 and 3 lit, bits 0, 1 and 4 dark.
  for (const [bit, lit] of [[0, false], [1, false], [2, true], [3, true], [4, false]]) {
    const [x, y] = lampCentre(3, bit);
    assert.equal(isRed(await pixelAt(page, 'lamps', x, y)), lit, `REG-3 bit ${bit}`);
  }
  assert.deepEqual(errors, []);
});

test('a program typed in the editor assembles and Load... puts it into memory, stopped at 00', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await page.locator('#editor .source').fill(sumSource);
  page.once('dialog', (dialog) => dialog.accept('typed.vxs'));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction(() => window.machineArea.state().memoryTitle === 'typed.vxh');
  const loaded = await machineState(page);
  assert.equal(loaded.running, false);
  assert.equal(loaded.pc, 0);
  assert.notEqual(loaded.cells[0], null);
  // The cell at 00 shows its word: the memory map's first cell is no longer plain black.
  const cellPixels = await page.evaluate(() => {
    const canvas = window.machineArea.canvases().memory;
    const r = canvas.width / parseFloat(canvas.style.width);
    const d = canvas.getContext('2d').getImageData(0, 0, Math.floor(670 * r), Math.floor(60 * r)).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 200) lit++;
    return lit;
  });
  assert.ok(cellPixels > 50, `lit pixels in the map's top rows: ${cellPixels}`);
  assert.deepEqual(errors, []);
});

// The key panel starts 330 points down the panel area; the RUN/STEP key is the fourth of the
// PROG row, at x 470, its paddle's lower half (RUN) from y 206 and its upper half (STEP) above.
const runKey = { x: 480, y: 330 + 215 };
const stepKey = { x: 480, y: 330 + 190 };

async function loadTyped(page, name) {
  await page.locator('#editor .source').fill(sumSource);
  page.once('dialog', (dialog) => dialog.accept(name));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction((n) => window.machineArea.state().memoryTitle === n, name.replace('.vxs', '.vxh'));
}

async function pressAt(page, area, at) {
  const origin = await areaOrigin(page, area);
  await page.mouse.move(origin.x + at.x, origin.y + at.y);
  await page.mouse.down();
  await page.mouse.up();
}

test('the RUN key pressed with the pointer runs the loaded program to Halt', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'run.vxs');
  await pressAt(page, 'panel', runKey);
  const after = await waitForStop(page);
  assert.equal(after.message, 'Halt');
  assert.equal(after.registers[3], 12);
  assert.deepEqual(errors, []);
});

test('STEP steps one instruction; F7 steps on and F8 steps back over the add', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'steps.vxs');
  await pressAt(page, 'panel', stepKey);
  assert.equal((await machineState(page)).registers[1], 5);
  assert.equal((await machineState(page)).pc, 1);
  // The press left the focus on the panel: its function keys work there.
  await page.keyboard.press('F7');
  await page.keyboard.press('F7');
  const stepped = await machineState(page);
  assert.deepEqual([stepped.pc, stepped.registers[3]], [3, 12]);
  await page.keyboard.press('F8');
  const back = await machineState(page);
  assert.deepEqual([back.pc, back.registers[3], back.registers[2]], [2, 0, 7]);
  assert.deepEqual(errors, []);
});

const readSource = `%c
        sys $101            ; wait for four digits; REG-1 := the word
        hlt
`;

// The OPER window's keypad side starts 520 points into the OPER area: keys at x 30, 53, 76,
// 99 (plus their middle, 10), the first row's paddles from y 25, the second's from y 80; the
// upper half of a first-row key is its digit 0-3, the lower half 4-7.
const keypadDigit = (digit) => {
  const row = digit >> 3, column = digit & 3, lower = (digit & 4) !== 0;
  return { x: 520 + 30 + 23 * column + 10, y: (row ? 80 : 25) + (lower ? 38 : 12) };
};

test('a keypad read waits with its cue while the page stays live, and four keypad digits finish it', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await page.locator('#editor .source').fill(readSource);
  page.once('dialog', (dialog) => dialog.accept('keys.vxs'));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction(() => window.machineArea.state().memoryTitle === 'keys.vxh');
  await pressAt(page, 'panel', runKey);
  await page.waitForFunction(() => window.machineArea.state().waitsForInput);
  const waiting = await machineState(page);
  assert.equal(waiting.waitCue, true);
  assert.equal(waiting.running, true);
  // The page answers while the machine waits: the editor still takes typing.
  await page.locator('#editor .source').fill('still live');
  assert.equal(await page.evaluate(() => window.editorArea.text()), 'still live');
  for (const digit of [1, 2, 3, 12]) await pressAt(page, 'oper', keypadDigit(digit));
  const after = await waitForStop(page);
  assert.equal(after.message, 'Halt');
  assert.equal(after.registers[1], 0x123c);
  assert.equal(after.waitCue, false);
  assert.ok(after.console.some((line) => line.includes('123C')), after.console.join('|'));
  assert.deepEqual(errors, []);
});

test('a sys reader call is answered by the reader area of the same page', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await page.locator('#editor .source').fill('%c\n        sys $109            ; REG-1 := the reader status\n        hlt\n');
  page.once('dialog', (dialog) => dialog.accept('status.vxs'));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction(() => window.machineArea.state().memoryTitle === 'status.vxh');
  const asked = [];
  await page.exposeFunction('noteRequest', (word) => asked.push(word));
  await page.evaluate(() => {
    const request = window.readerArea.request;
    window.readerArea.request = (word) => {
      const answer = request(word);
      window.noteRequest([word, [...answer.bytes]]);
      return answer;
    };
  });
  await pressAt(page, 'panel', runKey);
  const after = await waitForStop(page);
  assert.equal(after.message, 'Halt');
  // The one request, and REG-1 holds its one-byte answer; the reader, asked, moves on from its
  // reset status as tapeunit does.
  assert.equal(asked.length, 1);
  const [[word, bytes]] = asked;
  assert.equal(word, 'status');
  assert.equal(bytes.length, 1);
  assert.equal(after.registers[1], bytes[0]);
  assert.equal(await page.evaluate(() => window.tavikModule.call('reader.snapshot').status), 2);
  assert.deepEqual(errors, []);
});

test('painting only the changed areas leaves each canvas as a whole repaint of its list', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'paint.vxs');
  await pressAt(page, 'panel', runKey);
  await waitForStop(page);
  await pressAt(page, 'panel', stepKey); // the halt stepped again: the PC and message change
  const differing = await page.evaluate(() => {
    const shown = window.machineArea.canvases();
    const fresh = window.machineArea.paintedAfresh();
    const out = {};
    for (const name of ['lamps', 'memory', 'keys']) {
      const a = shown[name], b = fresh[name];
      const da = a.getContext('2d').getImageData(0, 0, a.width, a.height).data;
      const db = b.getContext('2d').getImageData(0, 0, b.width, b.height).data;
      let n = 0;
      for (let i = 0; i < da.length; i++) if (da[i] !== db[i]) n++;
      out[name] = n;
    }
    return out;
  });
  assert.deepEqual(differing, { lamps: 0, memory: 0, keys: 0 });
  assert.deepEqual(errors, []);
});
