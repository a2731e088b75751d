// The page opens with its five areas, each at its desktop window's size, from this origin only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage } from './pageHarness.js';

const session = pageSession();

const areas = [
  { id: 'panel', width: 545, height: 640, title: 'TAVIK-B v3.5' },
  { id: 'memory', width: 680, height: 420, title: 'MEMORY MAP' },
  { id: 'oper', width: 680, height: 180, title: 'OPER' },
  { id: 'editor', width: 680, height: 606, title: 'untitled.vxs' },
  { id: 'reader', width: 90, height: 640, title: '' },
];

test('the five areas stand at their windows sizes, apart, each with its title', async () => {
  const requests = [];
  session.context.on('request', (r) => requests.push(r.url()));
  const { page, errors } = await openPage(session.context, session.url);
  const boxes = [];
  for (const area of areas) {
    const box = await page.locator(`#${area.id}`).boundingBox();
    assert.deepEqual([box.width, box.height], [area.width, area.height], area.id);
    const title = await page.locator(`[data-title-of="${area.id}"]`).textContent();
    assert.equal(title.trim(), area.title, area.id);
    boxes.push(box);
  }
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const [a, b] = [boxes[i], boxes[j]];
      const apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      assert.ok(apart, `${areas[i].id} and ${areas[j].id} overlap`);
    }
  }
  assert.deepEqual(errors, []);
  assert.ok(requests.length > 5);
  for (const url of requests) assert.ok(url.startsWith(session.url), `${url} is from another origin`);
});

test('a narrow screen stacks the areas rather than shrinking them', async () => {
  const page = await session.context.newPage();
  await page.setViewportSize({ width: 800, height: 700 });
  await page.goto(session.url);
  await page.waitForSelector('body[data-ready="true"]');
  for (const area of areas) {
    const box = await page.locator(`#${area.id}`).boundingBox();
    assert.deepEqual([box.width, box.height], [area.width, area.height], area.id);
  }
  await page.close();
});

test('the page forbids everything from another origin and any code made at run time', async () => {
  const { page } = await openPage(session.context, session.url);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  assert.match(policy, /default-src 'none'/);
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.doesNotMatch(policy, /'unsafe-eval'|unsafe-inline|https?:|\*/);
  // The policy is in force: a script from another origin is refused.
  const refused = await page.evaluate(() => new Promise((resolve) => {
    const s = document.createElement('script');
    s.src = 'http://example.invalid/x.js';
    document.addEventListener('securitypolicyviolation', () => resolve(true), { once: true });
    s.onload = () => resolve(false);
    document.body.append(s);
  }));
  assert.equal(refused, true);
});

test('the page opened from the disk, with no server, goes live too', async () => {
  const { site } = await import('./pageHarness.js');
  const { page, errors } = await openPage(session.context, `file://${site}/index.html`);
  assert.equal(await page.evaluate(() => window.editorArea.currentName()), 'untitled.vxs');
  assert.ok((await page.evaluate(() => window.programsFolder.names())).includes('hello.vxs'));
  assert.deepEqual(errors, []);
});
