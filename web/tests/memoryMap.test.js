// The memory map's cells under the pointer and the panel's F9, F10 and Shift+F11, as on the
// desktop: button 1 marks a break and describes the word, another button offers a replacement
// from the DATA row in the "About to" box, F9 watches the cell the ADDRESS row names, F10 runs
// a call whole and Shift+F11 runs out of one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, menu, areaOrigin } from './pageHarness.js';

const session = pageSession();

const callSource = `%c
        lda r1, 5
        jlk r7, sub         ; 01
        lda r2, 7           ; 02
        hlt
. sub   lda r3, 3           ; 04
        jmpi r7, r0
`;

const state = (page) => page.evaluate(() => window.machineArea.state());

async function loadTyped(page, name, source) {
  await page.locator('#editor .source').fill(source);
  page.once('dialog', (dialog) => dialog.accept(name));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction((n) => window.machineArea.state().memoryTitle === n, name.replace('.vxs', '.vxh'));
}

// A cell's pointer zone in the memory map: cells 40 points apart from x 35, rows 22 apart
// from y 39; (15, 6) lies well inside the cell's rim.
const cellPoint = (address) => ({ x: 35 + 40 * (address % 16) + 15, y: 39 + 22 * Math.floor(address / 16) + 6 });
// The key panel starts 330 points down the panel area. FFFF: the lower half of the key right
// of the DATA/BREAK row; INC: the lower half of the key right of ADDRESS; STEP: the upper half
// of the RUN/STEP key.
const keys = { ffff: { x: 480, y: 330 + 75 }, inc: { x: 390, y: 330 + 145 }, step: { x: 480, y: 330 + 190 } };

async function click(page, area, at, button = 'left') {
  const origin = await areaOrigin(page, area);
  await page.mouse.move(origin.x + at.x, origin.y + at.y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
}

// One pixel of the memory map canvas, at (x, y) in the area's points.
function mapPixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = window.machineArea.canvases().memory;
    const r = canvas.width / parseFloat(canvas.style.width);
    const d = canvas.getContext('2d').getImageData(Math.floor(px * r), Math.floor(py * r), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}

// Whether any pixel of a cell's text box is drawn yellow (255, 255, 0) or pink (255, 192, 203).
function cellShows(page, address, colour) {
  return page.evaluate(([a, c]) => {
    const canvas = window.machineArea.canvases().memory;
    const ratio = canvas.width / parseFloat(canvas.style.width);
    const x = 35 + 40 * (a % 16), y = 39 + 22 * Math.floor(a / 16);
    const d = canvas.getContext('2d').getImageData(Math.floor(x * ratio), Math.floor(y * ratio),
      Math.ceil(30 * ratio), Math.ceil(13 * ratio)).data;
    for (let i = 0; i < d.length; i += 4) {
      const [r, g, b] = [d[i], d[i + 1], d[i + 2]];
      if (c === 'yellow' ? r > 200 && g > 200 && b < 80 : r > 200 && g > 150 && g < 215 && b > 160) return true;
    }
    return false;
  }, [address, colour]);
}

test('button 1 held on a cell marks a break and describes its word; let go, the line goes back; pressed again it clears', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'marks.vxs', callSource);
  const loaded = await state(page);
  const origin = await areaOrigin(page, 'memory');
  await page.mouse.move(origin.x + cellPoint(4).x, origin.y + cellPoint(4).y);
  await page.mouse.down();
  const held = await state(page);
  assert.deepEqual(held.breaks, [4]);
  assert.equal(held.messageColour, 'pink');
  assert.equal(held.message, 'Load REG-3 with 3', 'the message line describes lda r3, 3');
  assert.notEqual(held.message, loaded.message);
  await page.mouse.up();
  const released = await state(page);
  assert.deepEqual(released.breaks, [4]);
  assert.equal(released.messageColour, loaded.messageColour);
  assert.equal(released.message, loaded.message, 'the word under the PC underline again');
  assert.ok(await cellShows(page, 4, 'pink'), 'the marked cell is pink');
  await click(page, 'memory', cellPoint(4));
  assert.deepEqual((await state(page)).breaks, []);
  assert.ok(!(await cellShows(page, 4, 'pink')), 'limegreen again');
  // An empty cell takes no mark.
  await click(page, 'memory', cellPoint(0x40));
  assert.deepEqual((await state(page)).breaks, []);
  assert.deepEqual(errors, []);
});

const offerCases = [
  { name: 'OK replaces the word with the DATA row', button: 'right', answer: 'OK', replaced: true },
  { name: 'Cancel leaves the word', button: 'right', answer: 'Cancel', replaced: false },
  { name: 'the middle button offers as well', button: 'middle', answer: 'OK', replaced: true },
];

for (const c of offerCases) {
  test(`another button offers a replacement in the "About to" box: ${c.name}`, async () => {
    const { page, errors } = await openPage(session.context, session.url);
    await loadTyped(page, `offer${c.button}${c.answer}.vxs`, callSource);
    await click(page, 'panel', keys.ffff);
    assert.equal((await state(page)).dataSwitches, 0xffff);
    const word = (await state(page)).cells[4];
    await click(page, 'memory', cellPoint(4), c.button);
    const box = page.locator('dialog.askBox');
    await box.waitFor();
    assert.equal(await box.locator('.askTitle').textContent(), 'About to');
    const question = await box.locator('.askText').textContent();
    const hex = word.toString(16).toUpperCase().padStart(4, '0');
    assert.match(question, new RegExp(`^Replace ${hex} with FFFF\\n\\(Decodes to:-\\n.+\\)$`, 's'));
    const asking = await state(page);
    assert.equal(asking.offerWaits, true);
    assert.equal(asking.messageColour, 'yellow');
    assert.ok(await cellShows(page, 4, 'yellow'), 'the offered cell is yellow');
    await box.locator('button', { hasText: c.answer }).click();
    await box.waitFor({ state: 'detached' });
    const answered = await state(page);
    assert.equal(answered.offerWaits, false);
    assert.equal(answered.cells[4], c.replaced ? 0xffff : word);
    assert.notEqual(answered.messageColour, 'yellow');
    assert.ok(!(await cellShows(page, 4, 'yellow')), 'no longer yellow');
    assert.deepEqual(errors, []);
  });
}

test('F9 in the memory map watches the cell the ADDRESS row names, and F9 again stops it', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'watch.vxs', callSource);
  await click(page, 'panel', keys.inc);
  await click(page, 'panel', keys.inc);
  assert.equal((await state(page)).addressSwitches, 2);
  await click(page, 'memory', { x: 5, y: 5 }); // the focus on the map, off every cell
  await page.keyboard.press('F9');
  assert.deepEqual((await state(page)).watched, [2]);
  // The orange outline stands 4 points left of the cell's box.
  const outline = await mapPixel(page, 35 + 80 - 4, 39 + 5);
  assert.ok(outline[0] > 200 && outline[1] > 100 && outline[1] < 200 && outline[2] < 60, `outline ${outline}`);
  await page.keyboard.press('F9');
  assert.deepEqual((await state(page)).watched, []);
  assert.deepEqual(errors, []);
});

async function waitForStop(page) {
  await page.waitForFunction(() => !window.machineArea.state().running, null, { timeout: 20000 });
  return state(page);
}

test('F10 runs the call whole and stops on the word after it', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'over.vxs', callSource);
  await click(page, 'panel', keys.step);
  assert.equal((await state(page)).pc, 1);
  await page.keyboard.press('F10');
  const over = await waitForStop(page);
  assert.equal(over.pc, 2);
  assert.equal(over.registers[3], 3, 'the call ran');
  assert.equal(over.registers[2], 0, 'and nothing after it');
  // On any other word F10 is a step.
  await page.keyboard.press('F10');
  const stepped = await waitForStop(page);
  assert.deepEqual([stepped.pc, stepped.registers[2]], [3, 7]);
  assert.deepEqual(errors, []);
});

test('Shift+F11 runs out of the call the PC stands in; outside a call it says there is none', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'out.vxs', callSource);
  await click(page, 'panel', keys.step);
  await page.keyboard.press('Shift+F11');
  assert.equal((await state(page)).message, 'No call to step out of');
  await page.keyboard.press('F7'); // into the call
  assert.equal((await state(page)).pc, 4);
  await page.keyboard.press('Shift+F11');
  const out = await waitForStop(page);
  assert.equal(out.pc, 2);
  assert.equal(out.registers[3], 3);
  // F11 without Shift is not the panel's: the page leaves it to the browser.
  const taken = await page.evaluate(() => window.tavikModule.call('machine.key', { name: 'F11', repeated: false }).taken);
  assert.equal(taken, false);
  assert.deepEqual(errors, []);
});

test('F1 lists every function key; F2, F3 and F4 bring the editor, the map and OPER to the focus', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await click(page, 'panel', { x: 10, y: 330 + 10 }); // the focus on the panel, off every key
  await page.keyboard.press('F1');
  const list = await page.locator('#message').textContent();
  for (const name of ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Shift+F11']) {
    assert.ok(list.includes(`${name} `), `${name} in "${list}"`);
  }
  const focused = () => page.evaluate(() => document.activeElement.closest('.area')?.id ?? null);
  for (const [key, area] of [['F3', 'memory'], ['F4', 'oper'], ['F2', 'editor'], ['F3', 'memory']]) {
    await page.keyboard.press(key);
    assert.equal(await focused(), area, key);
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'memory');
  assert.deepEqual(errors, []);
});

test('the function keys work with the focus in the editor and in OPER too', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'keysFrom.vxs', callSource);
  await page.locator('#editor .source').click();
  await page.keyboard.press('F7');
  assert.equal((await state(page)).pc, 1);
  assert.equal(await page.evaluate(() => window.editorArea.text()), callSource, 'the source is untouched');
  await click(page, 'oper', { x: 100, y: 50 });
  await page.keyboard.press('F10');
  const over = await waitForStop(page);
  assert.equal(over.pc, 2);
  assert.deepEqual(errors, []);
});
