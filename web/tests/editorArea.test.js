// The editor area: typing hints and the label map from the editor's rules, Save&Assemble with
// the assembler in the page, failing lines marked, and the programs folder kept in storage.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, areaOrigin, menu, storedFile, storedNames, desktopAssembly } from './pageHarness.js';

const session = pageSession({ fresh: true });

// A press into the source text at a point of the desktop editor window.
// Paste reads the clipboard first, which the browser answers later: wait for the text it gives.
async function pasted(page, expected) {
  await page.waitForFunction((t) => window.editorArea.text() === t, expected, { timeout: 5000 }).catch(() => {});
}

async function clickSource(page, x = 300, y = 200) {
  const at = await areaOrigin(page, 'editor');
  await page.mouse.click(at.x + x, at.y + y);
}

async function newSource(page, name) {
  page.once('dialog', (d) => d.accept(name));
  await menu(page, 'File', 'New...');
  await page.waitForFunction((n) => window.editorArea.currentName() === n, `${name}.vxs`);
}

const consoleText = (page) => page.evaluate(() => window.editorArea.consoleText());
const labelMap = (page) => page.evaluate(() => window.editorArea.labelMap());

test('a mnemonic and a space show its hint beside the cursor; labels fill the label map', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await menu(page, 'Hints', 'On');
  await clickSource(page);
  await page.keyboard.type('add ');
  const hint = page.locator('#hint');
  await hint.waitFor({ state: 'visible' });
  assert.equal(await hint.textContent(), 'rd rs rt\nr[d] <-r[s] + r[t]');
  // 200 px right of the cursor that stood after "add" on the first line; the text starts
  // 16 px in, after the 2 px border, the 12 px strip of the source lines' marks and 2 px.
  const at = await areaOrigin(page, 'editor');
  const box = await hint.boundingBox();
  const column = await page.evaluate(() => {
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = getComputedStyle(document.getElementById('source')).font;
    return ctx.measureText('M').width;
  });
  assert.ok(Math.abs(box.x - at.x - (16 + Math.round(3 * column) + 200)) <= 1, `hint at x ${box.x - at.x}`);
  assert.ok(Math.abs(box.y - at.y - (24 + 4)) <= 1, `hint at y ${box.y - at.y}`);

  await page.keyboard.type('r1, r1, r2\n.loop jmp loop\n#size 4\n');
  await page.keyboard.press('Enter');
  assert.equal(await hint.isVisible(), false, 'Return hides the hint');
  assert.deepEqual(await labelMap(page), ['.loop', '#size']);
  // A tab ends a label too, and goes into the text.
  await page.keyboard.type('.tab');
  await page.keyboard.press('Tab');
  assert.deepEqual(await labelMap(page), ['.loop', '#size', '.tab']);
  assert.match(await page.evaluate(() => window.editorArea.text()), /\.tab\t$/);
  await page.keyboard.type('hlt\n.loop hlt\n');
  assert.equal(await consoleText(page), 'Name: .loop already in use\n');
  assert.deepEqual(await labelMap(page), ['.loop', '#size', '.tab']);
  // Hints off: a mnemonic shows nothing new.
  await menu(page, 'Hints', 'Off');
  await clickSource(page);
  await page.keyboard.type('jmp ');
  assert.equal(await hint.isVisible(), false);
  assert.deepEqual(errors, []);
});

const goodSource = [
  '; counts down from five',
  '        lda r1, 5',
  '        lda r2, 1',
  '.again  sub r1, r1, r2',
  '        jp r1, again',
  '        hlt',
].join('\n');

test('Save&Assemble writes the three files of the desktop assembler and enables Load...', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await newSource(page, 'demo');
  await clickSource(page);
  await page.keyboard.type(goodSource);
  await menu(page, 'Tape', 'PTR8');
  assert.equal(await page.evaluate(() => window.editorArea.loadEnabled()), false);
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());

  const desktop = desktopAssembly('demo.vxs', `${goodSource}\n`, '8');
  assert.match(desktop.out, /Seems OK/);
  assert.equal(await consoleText(page), `Assembling demo.vxs Using tavika\n${desktop.out}`);
  for (const name of ['demo.vxs', 'demo.vxh', 'demo.vxm', 'demo.vx8']) {
    assert.deepEqual(await storedFile(page, name), desktop.files[name], name);
  }
  assert.equal(await page.evaluate(() => document.querySelectorAll('#editor .line.search').length), 0);

  // The folder outlives the page: after a reload Open... finds the source, and its names file
  // fills the label map.
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.ok((await storedNames(page)).includes('demo.vxh'));
  await menu(page, 'File', 'Open...');
  await page.locator('.chooserItem', { hasText: 'demo.vxs' }).click();
  await page.waitForFunction(() => window.editorArea.currentName() === 'demo.vxs');
  assert.equal(await page.evaluate(() => window.editorArea.text()), `${goodSource}\n`);
  assert.equal((await page.locator('[data-title-of="editor"]').textContent()), 'demo.vxs');
  assert.deepEqual(await labelMap(page), ['.again']);
  assert.deepEqual(errors, []);
});

test('an assembly that fails marks its line as the desktop does and leaves Load... off', async () => {
  const { page } = await openPage(session.context, session.url);
  await newSource(page, 'broken');
  await clickSource(page);
  const source = '        lda r1, 5\n        bogus r1, r2\n        hlt';
  await page.keyboard.type(source);
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.consoleText().includes('Using tavika'));
  await page.waitForFunction(() => window.editorArea.markedLines().length > 0);
  const desktop = desktopAssembly('broken.vxs', `${source}\n`, '0');
  assert.match(desktop.out, /Error in line 2/);
  assert.equal(await consoleText(page), `Assembling broken.vxs Using tavika\n${desktop.out}`);
  assert.deepEqual(await page.evaluate(() => window.editorArea.markedLines()), [2]);
  const marked = page.locator('#editor .sourceLines .line').nth(1);
  assert.equal(await marked.textContent(), '        bogus r1, r2');
  const look = await marked.evaluate((e) => [getComputedStyle(e).color, getComputedStyle(e).backgroundColor]);
  assert.deepEqual(look, ['rgb(255, 255, 0)', 'rgb(77, 77, 77)']);
  assert.equal(await page.evaluate(() => window.editorArea.loadEnabled()), false);
});

test('the sample programs are in the programs folder on first use', async () => {
  const { page } = await openPage(session.context, session.url);
  const names = await storedNames(page);
  for (const sample of ['hello.vxs', 'counter.vxs', 'tapemsg.vxs']) assert.ok(names.includes(sample), sample);
  // and a file deleted by the user stays deleted: the samples come only once.
  await page.evaluate(() => window.programsFolder.remove('hello.vxs'));
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal((await storedNames(page)).includes('hello.vxs'), false);
});

test('a save that finds the storage full says so in one line and keeps the saved version', async () => {
  const { page } = await openPage(session.context, session.url);
  await newSource(page, 'big');
  await clickSource(page);
  await page.keyboard.type('        hlt');
  await menu(page, 'File', 'Save...');
  await page.waitForFunction(async () => (await window.programsFolder.read('big.vxs'))?.length === 12);
  // The browser refuses every further write as it does when the page's quota is used up
  // (Chromium's quota override does not reach IndexedDB writes, so the refusal is made here).
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await page.locator('#source').fill(`; ${'x'.repeat(200000)}\n        hlt`);
  await menu(page, 'File', 'Save...');
  await page.waitForFunction(() => window.editorArea.consoleText() !== '');
  assert.equal(await consoleText(page), "Cannot write programs/big.vxs: the browser's storage for this page is full\n");
  assert.equal((await storedFile(page, 'big.vxs')).toString(), '        hlt\n');
});

test('the Edit menu copies, pastes, undoes, redoes and clears as the desktop editor does', async () => {
  const { page } = await openPage(session.context, session.url);
  const text = () => page.evaluate(() => window.editorArea.text());
  await clickSource(page);
  await page.keyboard.type('one two');
  for (let i = 0; i < 3; i++) await page.keyboard.press('Shift+ArrowLeft');
  await menu(page, 'Edit', 'Copy');
  // The cursor stands at the selection's start, where the copy goes in; the selection stays.
  await menu(page, 'Edit', 'Paste');
  await pasted(page, 'one twotwo');
  assert.equal(await text(), 'one twotwo');
  await menu(page, 'Edit', 'UnDo');
  assert.equal(await text(), 'one two');
  await menu(page, 'Edit', 'ReDo');
  assert.equal(await text(), 'one twotwo');
  await page.keyboard.press('Home');
  for (let i = 0; i < 4; i++) await page.keyboard.press('Shift+ArrowRight');
  await menu(page, 'Edit', 'Clear Selection');
  assert.equal(await text(), 'twotwo');
  await page.keyboard.press('End');
  await page.keyboard.type(' .here ');
  assert.deepEqual(await labelMap(page), ['.here']);
  await menu(page, 'Edit', 'Clear All');
  assert.equal(await text(), '');
  assert.deepEqual(await labelMap(page), []);
  await menu(page, 'Edit', 'UnDo');
  assert.equal(await text(), 'twotwo .here ');
  // Clear Selection with nothing selected changes nothing.
  await page.keyboard.press('End');
  await menu(page, 'Edit', 'Clear Selection');
  assert.equal(await text(), 'twotwo .here ');
});

test('New... with a name in use says so and keeps the source; Download... gives a file back', async () => {
  const { page } = await openPage(session.context, session.url);
  await clickSource(page);
  await page.keyboard.type('; mine');
  page.once('dialog', (d) => d.accept('hello'));
  await menu(page, 'File', 'New...');
  await page.waitForFunction(() => window.editorArea.consoleText() !== '');
  assert.equal(await consoleText(page), 'File hello.vxs already exists\n');
  assert.equal(await page.evaluate(() => window.editorArea.currentName()), 'untitled.vxs');
  assert.equal(await page.evaluate(() => window.editorArea.text()), '; mine');

  const downloading = page.waitForEvent('download');
  await menu(page, 'File', 'Download...');
  await page.locator('.chooserItem', { hasText: 'hello.vxs' }).click();
  const download = await downloading;
  assert.equal(download.suggestedFilename(), 'hello.vxs');
  const { readFileSync } = await import('node:fs');
  const { site } = await import('./pageHarness.js');
  assert.deepEqual(readFileSync(await download.path()), readFileSync(`${site}/programs/hello.vxs`));
});

test('Save at start writes untitled.vxs; SaveAs... takes the new name only with its text in it', async () => {
  const { page } = await openPage(session.context, session.url);
  await clickSource(page);
  await page.keyboard.type('        hlt');
  await menu(page, 'File', 'Save...');
  await page.waitForFunction(async () => (await window.programsFolder.read('untitled.vxs')) !== null);
  assert.equal((await storedFile(page, 'untitled.vxs')).toString(), '        hlt\n');
  page.once('dialog', (d) => d.accept('copy.txt'));
  await menu(page, 'File', 'SaveAs...');
  await page.waitForFunction(() => window.editorArea.currentName() === 'copy.vxs');
  assert.equal((await storedFile(page, 'copy.vxs')).toString(), '        hlt\n');
  assert.equal(await page.locator('[data-title-of="editor"]').textContent(), 'copy.vxs');
  // A name that reaches outside the folder is refused with the editor's own line.
  page.once('dialog', (d) => d.accept('../up'));
  await menu(page, 'File', 'SaveAs...');
  await page.waitForFunction(() => window.editorArea.consoleText() !== '');
  const reason = await page.evaluate(() => window.tavikModule.call('editor.newName', { typed: '../up' }).reason);
  assert.match(reason, /\S/);
  assert.equal(await consoleText(page), `${reason}\n`);
  assert.equal(await page.evaluate(() => window.editorArea.currentName()), 'copy.vxs');
  assert.equal((await storedNames(page)).some((n) => n.includes('up')), false);
});

test('Paste puts the copy in where the cursor stands after a selection made forwards', async () => {
  const { page } = await openPage(session.context, session.url);
  await clickSource(page);
  await page.keyboard.type('abc');
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+ArrowRight');
  await menu(page, 'Edit', 'Copy');
  // "bc" selected forwards: the cursor, and so the copy of "a", is at its end.
  await clickSource(page);
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowRight');
  for (let i = 0; i < 2; i++) await page.keyboard.press('Shift+ArrowRight');
  await menu(page, 'Edit', 'Paste');
  await pasted(page, 'abca');
  assert.equal(await page.evaluate(() => window.editorArea.text()), 'abca');
});
