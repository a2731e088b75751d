// RUN at full speed in the page: what one tick with its frame costs the page's main thread, in
// headless chromium. A program that changes lamps, a memory cell and (every fourth tick) the
// console runs for a few seconds under a Chrome trace; every 16 ms tick is a timer task of the
// page, and the main thread's time from one tick's timer to the next (the tick, its painting
// and the frame the browser draws for it) is that tick's cost. Goal: at most 1 ms a tick.
//
// With `floor`, the page's machine stays stopped and a timer of the same 16 ms changes one
// 8 x 8 square of the lamp canvas instead: what any frame with a changed canvas costs the
// browser itself, below which no tick of the page can go.
//
// Usage: bash tools/web.sh && node tools/bench/benchWebTick.js [SECONDS] [floor]
const path = require('node:path');

// add r1, r1, r2 / st r1, 80 / write REG-1 / jmp 1, after lda r2, 1: counts for ever.
const program = 'B201\n1112\nA180\n4102\n5001\n';

(async () => {
  const harness = await import(path.resolve(__dirname, '../../web/tests/pageHarness.js'));
  const seconds = Number(process.argv[2] || 4);
  const floor = process.argv[3] === 'floor';
  const served = await harness.serveSite();
  const browser = await harness.launchBrowser();
  const { page } = await harness.openPage(browser.context, served.url);
  await page.evaluate(async (text) => {
    await window.programsFolder.write({ 'count.vxh': new TextEncoder().encode(text) });
    await window.tavikHooks.loadProgram('programs/count.vxh');
  }, program);
  const origin = await harness.areaOrigin(page, 'panel');

  const client = await browser.context.newCDPSession(page);
  const events = [];
  client.on('Tracing.dataCollected', (data) => events.push(...data.value));
  const complete = new Promise((resolve) => client.once('Tracing.tracingComplete', resolve));
  await client.send('Tracing.start', {
    traceConfig: { includedCategories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] },
    transferMode: 'ReportEvents',
  });
  if (floor) {
    await page.evaluate(() => {
      const lamps = window.machineArea.canvases().lamps.getContext('2d');
      let n = 0;
      const change = () => {
        lamps.fillStyle = ++n % 2 ? 'red' : 'blue';
        lamps.fillRect(10, 10, 8, 8);
        setTimeout(change, 16);
      };
      change();
    });
  } else {
    // RUN: the lower half of the PROG row's fourth paddle, 330 points down the panel area.
    await page.mouse.click(origin.x + 480, origin.y + 330 + 215);
  }
  const runsBefore = (await page.evaluate(() => window.machineArea.state())).runs;
  await page.waitForTimeout(seconds * 1000);
  const runsAfter = (await page.evaluate(() => window.machineArea.state())).runs;
  await client.send('Tracing.end');
  await complete;
  await browser.close();
  await served.close();

  // The page's renderer main thread: the one whose timers fired.
  const fires = events.filter((e) => e.name === 'TimerFire');
  const main = new Map();
  for (const e of events) {
    if (e.name === 'thread_name' && e.args.name === 'CrRendererMain') main.set(`${e.pid}:${e.tid}`, true);
  }
  const key = fires.map((e) => `${e.pid}:${e.tid}`).find((k) => main.has(k));
  const onMain = (e) => `${e.pid}:${e.tid}` === key;
  const ticks = fires.filter(onMain).map((e) => e.ts).sort((a, b) => a - b);
  const tasks = events.filter((e) => onMain(e) && e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask')
    .sort((a, b) => a.ts - b.ts);

  // Each tick's cost: the main thread's tasks from the one its timer fired in to the one the
  // next tick's timer fired in.
  const taskOf = (ts) => tasks.find((t) => t.ts <= ts && ts <= t.ts + t.dur);
  const starts = ticks.map((ts) => (taskOf(ts) || { ts }).ts);
  // Wall time (dur) and the thread's own CPU time (tdur): on a busy machine the thread is
  // often waiting for a core, which only the first counts.
  const costs = [];
  const cpuCosts = [];
  for (let i = 0; i + 1 < starts.length; i++) {
    let busy = 0;
    let cpu = 0;
    for (const t of tasks) {
      if (t.ts >= starts[i] && t.ts < starts[i + 1]) {
        busy += t.dur;
        cpu += t.tdur ?? t.dur;
      }
    }
    costs.push(busy / 1000);
    cpuCosts.push(cpu / 1000);
  }
  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    const mean = list.reduce((a, b) => a + b, 0) / list.length;
    return `mean ${mean.toFixed(3)} ms, median ${at(0.5).toFixed(3)} ms, 95th percentile ${at(0.95).toFixed(3)} ms, ` +
      `largest ${sorted[sorted.length - 1].toFixed(3)} ms`;
  };
  const gaps = ticks.slice(1).map((t, i) => (t - ticks[i]) / 1000);
  console.log(`${costs.length} ticks in ${seconds} s (${runsAfter - runsBefore} instructions)`);
  console.log(floor ? 'the browser alone, one 8 x 8 square changed a tick:' : 'main thread per tick with its frame (goal at most 1 ms):');
  console.log(`  CPU time:  ${summary(cpuCosts)}`);
  console.log(`  wall time: ${summary(costs)}`);
  // Where the time goes: the main thread's traced CPU time by kind, per tick (kinds nest, so the
  // figures overlap: a timer's FunctionCall holds the module's work and the painting).
  const kinds = new Map();
  for (const e of events) {
    if (onMain(e) && e.ph === 'X' && e.ts >= starts[0] && e.ts < starts[starts.length - 1] && e.name !== 'ThreadControllerImpl::RunTask')
      kinds.set(e.name, (kinds.get(e.name) || 0) + (e.tdur ?? e.dur));
  }
  const top = [...kinds.entries()].sort((a, b) => b[1] - a[1]).slice(0, 8);
  console.log(`per tick by kind: ${top.map(([k, d]) => `${k} ${(d / 1000 / costs.length).toFixed(3)} ms`).join(', ')}`);
  console.log(`tick to tick: median ${[...gaps].sort((a, b) => a - b)[Math.floor(gaps.length / 2)].toFixed(2)} ms, ` +
    `largest ${Math.max(...gaps).toFixed(2)} ms`);
})();
