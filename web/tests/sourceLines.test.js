// The editor's source lines while a program loaded from it is stepped: the PC's line marked and
// kept in sight, breaks set and cleared from the strip beside the text, from Ctrl+B and from
// the memory map, Run to Line (Ctrl+R), and no marks where the listing no longer describes
// the text or memory.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, areaOrigin, menu } from './pageHarness.js';

const session = pageSession({ fresh: true });

// A call to a subroutine that stands far below, out of sight of the first lines: line 2 is
// the word at 0, the call (line 3) at 1, line 4 at 2, the halt at 3, the subroutine's lines
// 46 and 47 at 4 and 5, with text enough below them to scroll them anywhere.
const filler = Array.from({ length: 40 }, (_, i) => `; filler ${i + 1}`);
const callSource = [
  '%c',
  '        lda r1, 5',
  '        jlk r7, sub',
  '        lda r2, 7',
  '        hlt',
  ...filler,
  '. sub   lda r3, 3',
  '        jmpi r7, r0',
  ...filler,
].join('\n');
const subLine = 46;

const state = (page) => page.evaluate(() => window.machineArea.state());
const marks = (page) => page.evaluate(() => window.editorArea.sourceMarks());
const consoleText = (page) => page.evaluate(() => window.editorArea.consoleText());

// The backdrop's rows that carry a mark class, by line number.
const rowsMarked = (page, kind) => page.evaluate((k) => [...document.querySelectorAll('#editor .sourceLines > div')]
  .flatMap((row, i) => (row.classList.contains(k) ? [i + 1] : [])), kind);

const rowLook = (page, line) => page.evaluate((n) => {
  const row = document.querySelectorAll('#editor .sourceLines > div')[n - 1];
  return [getComputedStyle(row).color, getComputedStyle(row).backgroundColor];
}, line);

// Whether a line's row lies wholly inside the text area's text.
const rowInView = (page, line) => page.evaluate((n) => {
  const row = document.querySelectorAll('#editor .sourceLines > div')[n - 1].getBoundingClientRect();
  const area = document.getElementById('source').getBoundingClientRect();
  return row.top >= area.top + 4 && row.bottom <= area.bottom - 4;
}, line);

async function loadTyped(page, name, source) {
  await page.locator('#editor .source').fill(source);
  page.once('dialog', (dialog) => dialog.accept(name));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction((n) => window.machineArea.state().memoryTitle === n, name.replace('.vxs', '.vxh'));
}

// The strip's point beside a line in sight: its middle, 6 px in.
async function stripPoint(page, line) {
  const box = await page.locator('#sourceMargin').boundingBox();
  const scrolled = await page.evaluate(() => document.getElementById('source').scrollTop);
  return { x: box.x + 6, y: box.y + 2 + (line - 1) * 16 + 8 - scrolled };
}

async function pressStrip(page, line) {
  const at = await stripPoint(page, line);
  await page.mouse.click(at.x, at.y);
}

// One pixel of the strip beside a line, at x in the strip, dy from the line's middle.
async function stripPixel(page, line, x, dy = 0) {
  const box = await page.locator('#sourceMargin').boundingBox();
  const at = await stripPoint(page, line);
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('sourceMargin');
    const r = canvas.width / parseFloat(canvas.getBoundingClientRect().width);
    const d = canvas.getContext('2d').getImageData(Math.floor(px * r), Math.floor(py * r), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, at.y - box.y + dy]);
}

// A press into the text at the start of a line in sight puts the text cursor on it.
async function clickLine(page, line) {
  const box = await page.locator('#source').boundingBox();
  await page.mouse.click(box.x + 300, box.y + 4 + (line - 1) * 16 + 8);
}

const white = 'rgb(255, 255, 255)';
const darkgreen = 'rgb(0, 100, 0)';
const darkred = 'rgb(139, 0, 0)';
const navy = [0, 0, 128];

test('F7, F8, F10 and Shift+F11 move the marked line with the PC, through the call and back, keeping it in sight', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'call.vxs', callSource);
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);
  assert.deepEqual(await rowsMarked(page, 'pc'), [2]);
  assert.deepEqual(await rowLook(page, 2), [white, darkgreen]);
  assert.deepEqual(await stripPixel(page, 2, 4), [144, 238, 144], 'the light green arrow');
  assert.deepEqual(await stripPixel(page, 3, 4), navy);

  await clickLine(page, 1);
  const cursor = await page.evaluate(() => document.getElementById('source').selectionStart);
  // A line out of sight is scrolled to a third of the way down (9 lines above it); one in
  // sight leaves the text where it is.
  const steps = [
    { key: 'F7', line: 3, pc: 1, scroll: 0 },
    { key: 'F7', line: subLine, pc: 4, scroll: (subLine - 1 - 9) * 16 },
    { key: 'F7', line: subLine + 1, pc: 5, scroll: (subLine - 1 - 9) * 16 },
    { key: 'F7', line: 4, pc: 2, scroll: 0 },
    { key: 'F8', line: subLine + 1, pc: 5, scroll: (subLine - 9) * 16 },
    { key: 'Shift+F11', line: 4, pc: 2, scroll: 0 },
    { key: 'F8', line: subLine + 1, pc: 5, scroll: (subLine - 9) * 16 },
    { key: 'F8', line: subLine, pc: 4, scroll: (subLine - 9) * 16 },
    { key: 'F8', line: 3, pc: 1, scroll: 0 },
    { key: 'F10', line: 4, pc: 2, scroll: 0 },
  ];
  for (const { key, line, pc, scroll } of steps) {
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.editorArea.sourceMarks().pc === n, line);
    assert.equal((await state(page)).pc, pc, `${key} to line ${line}`);
    assert.deepEqual(await rowsMarked(page, 'pc'), [line]);
    assert.ok(await rowInView(page, line), `line ${line} is in sight`);
    assert.equal(await page.evaluate(() => document.getElementById('source').scrollTop), scroll, `${key} to ${line}`);
    assert.deepEqual(await stripPixel(page, line, 4), [144, 238, 144], `the arrow beside line ${line}`);
  }
  // The text cursor stayed where it was.
  assert.equal(await page.evaluate(() => document.getElementById('source').selectionStart), cursor);
  assert.equal(await page.evaluate(() => window.editorArea.text()), callSource);
  assert.deepEqual(errors, []);
});

test('a press in the strip sets the break mark of the line\'s word and a second clears it; the map\'s marks show too', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'call.vxs', callSource);
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);

  await pressStrip(page, 4);
  assert.deepEqual((await state(page)).breaks, [2]);
  assert.deepEqual(await rowsMarked(page, 'break'), [4]);
  assert.deepEqual(await rowLook(page, 4), [white, darkred]);
  assert.deepEqual(await stripPixel(page, 4, 6), [255, 0, 0], 'the red dot');
  assert.deepEqual(await stripPixel(page, 4, 3, -6), navy, 'the strip above the dot');
  // A line without a word takes the next that has one: the comment on line 1 marks line 2's
  // word, where the PC stands; the PC's colour shows there and the dot stays.
  await pressStrip(page, 1);
  assert.deepEqual((await state(page)).breaks, [0, 2]);
  assert.deepEqual((await marks(page)).breaks, [2, 4]);
  assert.deepEqual(await rowLook(page, 2), [white, darkgreen]);
  // The arrow lies over the dot; the dot's top shows above it.
  const [r, g, b] = await stripPixel(page, 2, 7, -3);
  assert.ok(r > 200 && g < 80 && b < 80, `the dot's top beside the arrow: ${[r, g, b]}`);
  await pressStrip(page, 4);
  assert.deepEqual((await state(page)).breaks, [0]);
  assert.deepEqual(await rowsMarked(page, 'break'), []);
  await pressStrip(page, 1);
  assert.deepEqual((await state(page)).breaks, []);
  assert.ok((await stripPixel(page, 2, 7, -3))[0] < 60, 'no dot beside the arrow');

  // Button 1 on the memory map's cell 4 marks it; the subroutine's line shows the break.
  const origin = await areaOrigin(page, 'memory');
  await page.mouse.click(origin.x + 35 + 40 * 4 + 15, origin.y + 39 + 6);
  assert.deepEqual((await state(page)).breaks, [4]);
  await page.waitForFunction((n) => window.editorArea.sourceMarks().breaks.includes(n), subLine);
  assert.deepEqual(await rowsMarked(page, 'break'), [subLine]);
  // F5 runs to it.
  await page.locator('#source').focus();
  await page.keyboard.press('F5');
  await page.waitForFunction(() => !window.machineArea.state().running);
  assert.equal((await state(page)).pc, 4);
  assert.deepEqual(await marks(page), { pc: subLine, breaks: [subLine] });
  assert.ok(await rowInView(page, subLine));
  assert.deepEqual(errors, []);
});

test('Run to Line (Ctrl+R) stops at the text cursor\'s line, marks no cell and types nothing; Ctrl+B and the menu set breaks', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'call.vxs', callSource);
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);
  await clickLine(page, 4);
  await page.keyboard.press('Control+r');
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 4 && !window.machineArea.state().running);
  const after = await state(page);
  assert.equal(after.pc, 2);
  assert.equal(after.registers[3], 3, 'the subroutine ran on the way');
  assert.deepEqual(after.breaks, []);
  assert.equal(await page.evaluate(() => window.editorArea.text()), callSource);

  await page.keyboard.press('Control+b');
  assert.deepEqual((await state(page)).breaks, [2]);
  await menu(page, 'Debug', 'Break at Line');
  assert.deepEqual((await state(page)).breaks, []);
  // From the menu too: the halt's line.
  await clickLine(page, 5);
  await menu(page, 'Debug', 'Run to Line');
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 5 && !window.machineArea.state().running);
  assert.equal((await state(page)).pc, 3);
  assert.doesNotMatch(await consoleText(page), /No source lines|No word/);
  assert.deepEqual(errors, []);
});

test('an edited line, a cleared memory or no listing at all gives no marks, and the console says why', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const lastLine = async () => (await consoleText(page)).trimEnd().split('\n').pop();
  await page.locator('#editor .source').fill(callSource);
  await clickLine(page, 4);
  await page.keyboard.press('Control+b');
  assert.equal(await lastLine(), 'No source lines known: Save&Assemble with tavika, then Load...');

  await loadTyped(page, 'call.vxs', callSource);
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);
  await pressStrip(page, 4);
  assert.deepEqual(await marks(page), { pc: 2, breaks: [4] });
  // Typing on line 4 takes its break mark off the text, not off memory.
  await clickLine(page, 4);
  await page.keyboard.press('End');
  await page.keyboard.type(' ; x');
  assert.deepEqual(await marks(page), { pc: 2, breaks: [] });
  assert.deepEqual(await rowsMarked(page, 'break'), []);
  assert.deepEqual((await state(page)).breaks, [2]);
  await pressStrip(page, 4);
  assert.equal(await lastLine(), 'No word in memory from line 4 on');
  // Back as listed, the line is followed again; an edit of the PC's line takes the PC's mark.
  for (let i = 0; i < 4; i++) await page.keyboard.press('Backspace');
  assert.deepEqual(await marks(page), { pc: 2, breaks: [4] });
  await clickLine(page, 2);
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  assert.deepEqual(await marks(page), { pc: null, breaks: [4] });
  assert.deepEqual(await rowsMarked(page, 'pc'), []);
  await page.keyboard.press('Backspace');
  assert.deepEqual(await marks(page), { pc: 2, breaks: [4] });

  // CLR MEM (the lower half of the ZERO/CLR MEM key) drops the listing until the next Load....
  const panel = await areaOrigin(page, 'panel');
  await page.mouse.click(panel.x + 420, panel.y + 330 + 215);
  await page.waitForFunction(() => window.machineArea.state().memoryTitle === 'MEMORY MAP');
  assert.deepEqual(await marks(page), { pc: null, breaks: [] });
  await clickLine(page, 4);
  await page.keyboard.press('Control+b');
  assert.equal(await lastLine(), 'No source lines known: Save&Assemble with tavika, then Load...');
  assert.deepEqual((await state(page)).breaks, []);
  await menu(page, 'File', 'Load...');
  await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);
  assert.deepEqual(errors, []);
});

// A loop that runs until a break stops it.
const loopSource = ['%c', '.loop   lda r1, 1', '        lda r2, 2', '        jmp loop'].join('\n');
// The panel's keys in the key panel, 330 points down the panel area: the lower halves of
// BRK/SLOW and RUN/STEP.
const panelKeys = { slow: { x: 390, y: 330 + 215 }, run: { x: 480, y: 330 + 215 } };

async function pressKey(page, key) {
  const panel = await areaOrigin(page, 'panel');
  await page.mouse.click(panel.x + panelKeys[key].x, panel.y + panelKeys[key].y);
}

const runCases = [
  {
    name: 'a SLOW run moves the marked line at every tick',
    keys: ['slow', 'run'],
    // Each line in turn while the run goes on.
    during: async (page) => {
      for (const line of [3, 4, 2, 3]) {
        await page.waitForFunction((n) => window.editorArea.sourceMarks().pc === n && window.machineArea.state().running, line);
      }
    },
  },
  {
    name: 'a full-speed run marks no line until it stops',
    keys: ['run'],
    during: async (page) => {
      await page.waitForFunction(() => window.machineArea.state().runs > 300);
      assert.equal((await state(page)).running, true);
      assert.equal((await marks(page)).pc, null);
      assert.deepEqual(await rowsMarked(page, 'pc'), []);
    },
  },
];

for (const { name, keys, during } of runCases) {
  test(`${name}; a break set from the strip during it stops it, and the mark shows at the stop`, async () => {
    const { page, errors } = await openPage(session.context, session.url);
    await loadTyped(page, 'loop.vxs', loopSource);
    await page.waitForFunction(() => window.editorArea.sourceMarks().pc === 2);
    for (const key of keys) await pressKey(page, key);
    await during(page);
    await pressStrip(page, 4);
    await page.waitForFunction(() => !window.machineArea.state().running);
    assert.equal((await state(page)).pc, 2);
    assert.deepEqual(await marks(page), { pc: 4, breaks: [4] });
    assert.deepEqual(await rowsMarked(page, 'pc'), [4]);
    assert.deepEqual(errors, []);
  });
}
