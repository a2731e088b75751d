// The class report that `taviksim --grade --report` writes, opened in Debian's chromium as a
// teacher opens it from their files: what its bars count, its table's rows and maxima, and
// that the page asks the network for nothing.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, site } from './pageHarness.js';

const taviksim = path.resolve(site, '../run/taviksim');

const addition = '%c\n        sys $101\n        cp r2, r1\n        sys $101\n        add r1, r1, r2\n        hlt\n';
const doubling = '%c\n        sys $101\n        sys $101\n        add r1, r1, r1\n        hlt\n';
const cases = `title = "Lab 3 <sums> & more"
max_instructions = 1000
[[case]]
name = "small"
points = 5
keypad = ["0005", "0007"]
[case.expect]
registers = { 1 = "000C" }
[[case]]
name = "doubles"
points = 3
keypad = ["0002", "0002"]
[case.expect]
registers = { 1 = "0004" }
[[case]]
name = "<i>tiny</i>"
points = 2
keypad = ["0001", "0000"]
[case.expect]
registers = { 1 = "0001" }
`;

let browser;
let scratch;
beforeEach(async () => {
  browser = await launchBrowser();
  scratch = mkdtempSync(path.join(tmpdir(), 'tavik-report-'));
});
afterEach(async () => {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('the report shows the totals, the pass rates and the class table, and fetches nothing', async () => {
  // Totals: anna 10, ben 3 (only "doubles"), carl 3, a name that is markup 0 (does not assemble).
  const hostile = '<img src=x onerror=alert(1)>&.vxs';
  writeFileSync(path.join(scratch, 'cases.toml'), cases);
  writeFileSync(path.join(scratch, 'anna.vxs'), addition);
  writeFileSync(path.join(scratch, 'ben.vxs'), doubling);
  writeFileSync(path.join(scratch, 'carl.vxs'), doubling);
  writeFileSync(path.join(scratch, hostile), 'frob\n');
  execFileSync(taviksim, ['--grade', 'cases.toml', '--report', 'class.html', 'anna.vxs', 'ben.vxs', 'carl.vxs',
    hostile], { cwd: scratch, stdio: 'pipe' });

  const url = pathToFileURL(path.join(scratch, 'class.html')).href;
  const requests = [];
  browser.context.on('request', (r) => requests.push(r.url()));
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('dialog', (d) => { errors.push(`dialog: ${d.message()}`); d.dismiss(); });
  await page.goto(url);

  assert.equal(await page.title(), 'Lab 3 <sums> & more');
  // One bar per total from 0 to 10; the count above each bar is what the page shows.
  const bins = await page.locator('#histogram g.bin').evaluateAll((gs) => gs.map((g) => [
    g.querySelector('.range').textContent, Number(g.querySelector('.count').textContent),
    Number(g.querySelector('rect').getAttribute('height'))]));
  assert.equal(bins.length, 11);
  const shown = Object.fromEntries(bins.filter(([, count]) => count > 0).map(([range, count]) => [range, count]));
  assert.deepEqual(shown, { 0: 1, 3: 2, 10: 1 });
  const height = Object.fromEntries(bins.map(([range, , h]) => [range, h]));
  assert.equal(height[3], 2 * height[10], 'a bar is as tall as its count');
  assert.equal(height[5], 0);

  // Each case's pass rate, its bar's length against the track's.
  const rates = await page.locator('#passRates g.case').evaluateAll((gs) => gs.map((g) => {
    const [track, bar] = g.querySelectorAll('rect');
    return [g.querySelector('text').textContent, g.querySelector('.rate').textContent,
      Number(bar.getAttribute('width')) / Number(track.getAttribute('width'))];
  }));
  assert.deepEqual(rates, [['small', '1 of 4 (25%)', 0.25], ['doubles', '3 of 4 (75%)', 0.75],
    ['<i>tiny</i>', '1 of 4 (25%)', 0.25]]);

  const cells = (selector) => page.locator(selector).evaluateAll((rows) => rows.map(
    (row) => [...row.querySelectorAll('th, td')].map((cell) => cell.textContent)));
  assert.deepEqual(await cells('#classTable thead tr'), [['file', 'small', 'doubles', '<i>tiny</i>', 'total']]);
  assert.deepEqual(await cells('#classTable tbody tr'), [
    ['anna.vxs', '5', '3', '2', '10'], ['ben.vxs', '0', '3', '0', '3'], ['carl.vxs', '0', '3', '0', '3'],
    [hostile, '0', '0', '0', '0']]);
  assert.deepEqual(await cells('#classTable tfoot tr'), [['maximum', '5', '3', '2', '10']]);

  assert.equal(await page.locator('img').count(), 0, 'a name is text, never an element');
  assert.deepEqual(errors, []);
  assert.deepEqual(requests, [url], 'the page itself is the only thing loaded');
});
