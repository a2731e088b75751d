// Links that carry a program: #vxs= opens its source in the editor, #vxh= is read and checked;
// a damaged link says so in one line and changes nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageSession, openPage, menu, desktopAssembly } from './pageHarness.js';

const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools');
const session = pageSession();

const b64url = (text) => Buffer.from(text, 'utf8').toString('base64url');
const editorText = (page) => page.evaluate(() => window.editorArea.text());
const message = (page) => page.locator('#message').textContent();
const damagedLine = "This link's program is damaged and cannot be opened; nothing was changed.";

test('a #vxs= link opens its source under its name, untitled.vxs without one', async () => {
  const source = '; Grüße\n        hlt';
  const cases = [
    { hash: `#vxs=${b64url(source)}&name=gr%C3%BC%C3%9Fe.vxs`, name: 'grüße.vxs' },
    { hash: `#vxs=${b64url(source)}`, name: 'untitled.vxs' },
  ];
  for (const c of cases) {
    const { page } = await openPage(session.context, session.url + c.hash);
    assert.equal(await editorText(page), source, c.hash);
    assert.equal(await page.evaluate(() => window.editorArea.currentName()), c.name);
    assert.equal(await page.locator('[data-title-of="editor"]').textContent(), c.name);
  }
});

test('the teacher\'s script makes the link the page opens', async () => {
  const file = path.resolve(tools, '../programs/hello.vxs');
  const link = execFileSync('bash', [path.join(tools, 'vxsLink.sh'), session.url, file], { encoding: 'utf8' }).trim();
  assert.doesNotMatch(link, /\s/);
  const { page } = await openPage(session.context, link);
  const { readFileSync } = await import('node:fs');
  assert.equal(await editorText(page), readFileSync(file, 'utf8'));
  assert.equal(await page.evaluate(() => window.editorArea.currentName()), 'hello.vxs');
});

test('Copy Link gives the link of the current source', async () => {
  const { page } = await openPage(session.context, session.url);
  await page.locator('#source').click();
  await page.keyboard.type('        hlt ; done');
  await menu(page, 'File', 'Copy Link');
  await page.waitForFunction(() => window.editorArea.lastLink());
  const link = await page.evaluate(() => window.editorArea.lastLink());
  assert.equal(link, `${session.url}#vxs=${b64url('        hlt ; done')}&name=untitled.vxs`);
});

test('a damaged link says so in one line and leaves the editor as it was', async () => {
  const { page } = await openPage(session.context, session.url);
  await page.locator('#source').click();
  await page.keyboard.type('; kept');
  const kept = await editorText(page);
  const cases = [
    ['a character outside base64url', `#vxs=${b64url('hlt')}+`],
    ['padding', '#vxs=aGx0IA=='],
    ['a length no bytes have', '#vxs=aGx0I'],
    ['stray bits at the end', '#vxs=aGx0IB'],
    ['bytes that are not UTF-8', `#vxs=${Buffer.from([0xff, 0xfe]).toString('base64url')}`],
    ['a name reaching outside the folder', `#vxs=${b64url('hlt')}&name=..%2Fx.vxs`],
    ['a field of no meaning', `#vxs=${b64url('hlt')}&run=1`],
    ['a hex file that is not one', `#vxh=${b64url('this is no hex file\n')}`],
  ];
  for (const [what, hash] of cases) {
    await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    await page.evaluate((h) => { location.hash = h; }, hash);
    await page.waitForFunction(() => document.getElementById('message').textContent !== '');
    assert.equal(await message(page), damagedLine, what);
    assert.equal(await editorText(page), kept, what);
    assert.equal(await page.evaluate(() => window.editorArea.currentName()), 'untitled.vxs', what);
  }
});

test('a sound #vxh= link is read and handed to the machine hook', async () => {
  const { page } = await openPage(session.context, session.url);
  const hex = desktopAssembly('count.vxs', '        lda r1, 5\n        hlt\n', '0').files['count.vxh'].toString('utf8');
  await page.evaluate(() => {
    window.handed = null;
    window.tavikHooks.loadHexLink = (name, text) => { window.handed = { name, text }; };
  });
  await page.evaluate((h) => { location.hash = h; }, `#vxh=${b64url(hex)}&name=count.vxh`);
  await page.waitForFunction(() => window.handed);
  assert.deepEqual(await page.evaluate(() => window.handed), { name: 'count.vxh', text: hex });
});
