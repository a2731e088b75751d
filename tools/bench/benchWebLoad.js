// The browser page's load: from the request of the page on loopback to a live page (the
// module started, the programs folder open, every area built), and the bytes the server sent,
// in headless chromium with an empty profile each round. Goals: under 1 s and under 2 MB.
// Usage: bash tools/web.sh && node tools/bench/benchWebLoad.js [ROUNDS]
const path = require('node:path');

(async () => {
  const harness = await import(path.resolve(__dirname, '../../web/tests/pageHarness.js'));
  const rounds = Number(process.argv[2] || 7);
  const served = await harness.serveSite();
  const times = [];
  const bytes = [];
  for (let i = 0; i < rounds; i++) {
    const browser = await harness.launchBrowser();
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const before = served.bytes;
    const start = performance.now();
    await page.goto(served.url);
    await page.waitForSelector('body[data-ready="true"]');
    times.push(performance.now() - start);
    bytes.push(served.bytes - before);
    await browser.close();
  }
  await served.close();
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`median of ${rounds}: ${median(times).toFixed(0)} ms to a live page (goal under 1000 ms), ` +
    `${(median(bytes) / 1e6).toFixed(2)} MB sent (goal under 2 MB)`);
  console.log(`slowest ${Math.max(...times).toFixed(0)} ms, fastest ${Math.min(...times).toFixed(0)} ms`);
})();
