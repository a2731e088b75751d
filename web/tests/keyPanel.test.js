// The key panel as the page paints it: the display list the desktop paints, the same pictures
// at the same places, its wrapped labels laid out by the module, and a key moved by the
// pointer repainted where it stands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, areaOrigin, menu } from './pageHarness.js';

const session = pageSession();

const items = (page) => page.evaluate(() => window.machineArea.keyItems());
const state = (page) => page.evaluate(() => window.machineArea.state());

// A canvas's pixels (the key panel's unless told) in a box of the area's points, as [r, g, b]
// triples.
function pixels(page, [x, y, w, h], which = 'keys') {
  return page.evaluate(([bx, by, bw, bh, name]) => {
    const canvas = window.machineArea.canvases()[name];
    const r = canvas.width / parseFloat(canvas.style.width);
    const d = canvas.getContext('2d').getImageData(Math.floor(bx * r), Math.floor(by * r), Math.ceil(bw * r), Math.ceil(bh * r)).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
    return out;
  }, [x, y, w, h, which]);
}

const pictureCases = [
  // The logo centred on (90, 140) and the grill on (470, 125); the keys' pictures by colour
  // number at the keys' places: DATA/BREAK key 0 (black) at (90, 40), key 6 (grey) at (228, 40),
  // the RUN/STEP key (red) at (470, 180).
  { name: 'logo', at: [90, 140], centred: true },
  { name: 'grill', at: [470, 125], centred: true },
  { name: 'keyOff0', at: [90, 40] },
  { name: 'keyOff2', at: [228, 40] },
  { name: 'keyOff1', at: [470, 180] },
];

test("the key panel's pictures are the desktop's list, by the desktop's names at its places", async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const list = await items(page);
  for (const c of pictureCases) {
    const found = list.filter((i) => i.k === 0 && i.i === c.name
      && (c.centred ? Math.abs(i.x + i.w / 2 - c.at[0]) <= 1 && Math.abs(i.y + i.h / 2 - c.at[1]) <= 1
        : i.x === c.at[0] && i.y === c.at[1]));
    assert.equal(found.length, 1, c.name);
  }
  // Sixteen and four tiny blue break lamps on top of the DATA/BREAK and SEL REG keys, drawn
  // after every key.
  const lamps = list.map((i, n) => [i, n]).filter(([i]) => i.k === 0 && /^lamp(On|Off)2$/.test(i.i));
  assert.equal(lamps.length, 20);
  const lastKey = Math.max(...list.map((i, n) => (i.k === 0 && /^key/.test(i.i) ? n : -1)));
  assert.ok(lamps.every(([, n]) => n > lastKey));
  assert.deepEqual(errors, []);
});

test('a label wider than its key is wrapped into lines centred on the key, as the desktop wraps it', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const list = await items(page);
  const labels = Object.fromEntries(list.filter((i) => i.k === 4 && i.lines).map((i) => [i.t, i]));
  for (const [text, lines] of [['CLR MEM', ['CLR', 'MEM']], ['LOAD PRG', ['LOAD', 'PRG']], ['RUN', ['RUN']]]) {
    const label = labels[text];
    assert.ok(label, text);
    assert.deepEqual(label.lines.map(([t]) => t), lines, text);
    // Each line's centre on the item's centre; the second a line's height below the first.
    for (const [t, dx] of label.lines) assert.ok(Math.abs(dx + t.length * 0.6 * label.p * 4 / 3 / 2 - label.w / 2) < 0.01, t);
    if (lines.length > 1) assert.ok(label.lines[1][2] > 0);
  }
  // "CLR MEM" hangs under the ZERO/CLR MEM key (x 410): its two lines are ink in their place.
  const below = await pixels(page, [410 - 5, 180 + 43, 30, 20]);
  assert.ok(below.some(([r, g, b]) => r + g + b < 150), 'dark label ink under the key');
  assert.deepEqual(errors, []);
});

test('the clock stands where the desktop has it, and a key pressed is repainted in its new position', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  // The three near-black boxes, their top-left corners at (40, 240), (65, 240) and (90, 240),
  // on the grey panel.
  for (const x of [40, 65, 90]) {
    const box = await pixels(page, [x + 2, 242, 18, 10]);
    assert.ok(box.every(([r, g, b]) => r < 40 && g < 40 && b < 40), `clock box at ${x}`);
  }
  const above = await pixels(page, [42, 230, 70, 6]);
  assert.ok(above.every(([r, g, b]) => r > 180 && g > 180 && b > 180), 'grey above the clock');

  const paddle = [228, 40, 20, 50];
  const before = await pixels(page, paddle);
  const origin = await areaOrigin(page, 'panel');
  // The lower half of DATA/BREAK key 6 (bit 9): the key latches down.
  await page.mouse.move(origin.x + 238, origin.y + 330 + 75);
  await page.mouse.down();
  await page.mouse.up();
  assert.equal((await state(page)).dataSwitches, 1 << 9);
  const key = (await items(page)).find((i) => i.k === 0 && i.x === 228 && i.y === 40);
  assert.equal(key.i, 'keyDown2');
  const after = await pixels(page, paddle);
  assert.ok(after.some((p, n) => p.some((v, c) => Math.abs(v - before[n][c]) > 40)), 'the key looks different');
  assert.deepEqual(errors, []);
});

test("the OPER keypad side is the desktop's list too: its wait cue a 3 px orange frame round the whole side", async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const padItems = () => page.evaluate(() => window.machineArea.padItems());
  const cue = (await padItems()).filter((i) => i.k === 2 && i.c === 'darkorange1');
  assert.equal(cue.length, 1);
  assert.deepEqual([cue[0].x, cue[0].y, cue[0].w, cue[0].h, cue[0].pen, cue[0].v], [2, 2, 148, 170, 3, false]);
  await page.locator('#editor .source').fill('%c\n        sys $101            ; wait for four digits\n        hlt\n');
  page.once('dialog', (dialog) => dialog.accept('cue.vxs'));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction(() => window.machineArea.state().memoryTitle === 'cue.vxh');
  const origin = await areaOrigin(page, 'panel');
  await page.mouse.click(origin.x + 480, origin.y + 330 + 215); // RUN
  await page.waitForFunction(() => window.machineArea.state().waitCue);
  const orange = ([r, g, b]) => r > 240 && g > 100 && g < 150 && b < 30;
  // Pixels 1-3 from the left and top edges and 149-151 on the right: the pen on the frame's lines.
  for (const [box, where] of [[[1, 80, 3, 1], 'left'], [[149, 80, 3, 1], 'right'], [[60, 1, 1, 3], 'top']]) {
    assert.ok((await pixels(page, box, 'pad')).every(orange), where);
  }
  assert.ok(!(await pixels(page, [5, 80, 1, 1], 'pad')).some(orange), 'inside the frame');
  assert.deepEqual(errors, []);
});
