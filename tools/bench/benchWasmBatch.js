// The machine in WebAssembly against the native `taviksim --batch`, side by side in one run:
// a program of 20 million instructions, run by each in turn, and each one's start-up (the same
// file stopped after one instruction) taken off, so that the figures are the rates of the two
// machines. Goal: WebAssembly at least half the native rate.
//
// Usage: bash tools/web.sh && cmake --build build-wasm --target bench_wasm_batch &&
//        node tools/bench/benchWasmBatch.js [ROUNDS]
const { execFileSync } = require('node:child_process');
const { mkdtempSync, writeFileSync, readFileSync, rmSync, existsSync } = require('node:fs');
const { tmpdir } = require('node:os');
const path = require('node:path');

const top = path.resolve(__dirname, '../..');
const taviksim = path.join(top, 'build/run/taviksim');
const wasm = path.join(top, 'build-wasm/web/bench_wasm_batch.js');
for (const needed of [taviksim, wasm]) {
  if (!existsSync(needed)) {
    console.error(`${needed} is missing: build it first (see the usage line)`);
    process.exit(2);
  }
}

// Three counted loops around a body of nineteen words (arithmetic, memory, shifts and two
// system calls, none of them writing the counters REG-1 to REG-3): 20,020,101 instructions.
const body = ['1443', 'A480', '9580', 'C654', 'F601', 'E602', '3743', 'D865', '2945', 'B633',
  '4B06', '1AA3', 'A581', '9681', 'C776', 'F702', '4C53', '2CC3', '1DD4'];
const program = ['B132', 'B2C8', 'B364', ...body, '7303', '7202', '7101', '0000'].join('\n') + '\n';

const dir = mkdtempSync(path.join(tmpdir(), 'tavik-wasm-bench-'));
writeFileSync(path.join(dir, 'loop.vxh'), program);
const limit = 30000000;

// One process's wall and CPU seconds (user and system, as bash's `time` reports its child's)
// and the instructions it reports. On a busy machine the CPU seconds are the fairer figure.
function timed(command, args) {
  const quoted = [command, ...args].map((a) => `'${a}'`).join(' ');
  const script = `TIMEFORMAT='%R %U %S'; { time ${quoted} >out.json 2>/dev/null; } 2>times.txt; exit 0`;
  execFileSync('bash', ['-c', script], { cwd: dir, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  const [wall, user, system] = readFileSync(path.join(dir, 'times.txt'), 'utf8').trim().split(/\s+/).map(Number);
  const line = JSON.parse(readFileSync(path.join(dir, 'out.json'), 'utf8').trim().split('\n').pop());
  return { wall, cpu: user + system, executed: line.executed, stop: line.stop, inside: line.seconds };
}
const native = (max) => timed(taviksim, ['--batch', '--jobs', '1', '--max-instructions', String(max), 'loop.vxh']);
const web = (max) => timed(process.execPath, ['--no-experimental-fetch', wasm, 'loop.vxh', String(max)]);

const rounds = Number(process.argv[2] || 5);
const kinds = ['native', 'nativeStart', 'web', 'webStart'];
const runs = Object.fromEntries(kinds.map((k) => [k, { wall: [], cpu: [] }]));
const inside = [];
let executed = 0;
const keep = (kind, run) => {
  runs[kind].wall.push(run.wall);
  runs[kind].cpu.push(run.cpu);
};
for (let i = 0; i < rounds; i++) {
  const n = native(limit);
  const w = web(limit);
  if (n.stop !== 'Halt' || w.stop !== 'Halt' || n.executed !== w.executed) {
    console.error(`the runs differ: native ${n.stop} after ${n.executed}, WebAssembly ${w.stop} after ${w.executed}`);
    process.exit(1);
  }
  executed = n.executed;
  keep('native', n);
  keep('web', w);
  inside.push(w.inside);
  keep('nativeStart', native(1));
  keep('webStart', web(1));
}
rmSync(dir, { recursive: true, force: true });

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (s) => `${(s * 1000).toFixed(0)} ms`;
const rate = (seconds) => executed / seconds / 1e6;
// The run's own rate: the whole process less its start-up, by wall and by CPU time.
const rates = (run, start, measure) => rate(median(runs[run][measure]) - median(runs[start][measure]));
console.log(`${executed} instructions, medians of ${rounds} (CPU time, then wall time):`);
for (const [label, run, start] of [['native taviksim --batch', 'native', 'nativeStart'],
  ['WebAssembly under Node.js', 'web', 'webStart']]) {
  console.log(`  ${label}: ${ms(median(runs[run].cpu))} CPU, ${ms(median(runs[run].wall))} wall ` +
    `(start-up ${ms(median(runs[start].cpu))} CPU, ${ms(median(runs[start].wall))} wall): ` +
    `${rates(run, start, 'cpu').toFixed(1)} and ${rates(run, start, 'wall').toFixed(1)} million instructions/s`);
}
console.log(`  WebAssembly timed inside its run (wall): ${rate(median(inside)).toFixed(1)} million instructions/s`);
const ratio = (measure) => (rates('web', 'webStart', measure) / rates('native', 'nativeStart', measure)).toFixed(2);
console.log(`  WebAssembly / native: ${ratio('cpu')} by CPU time, ${ratio('wall')} by wall time (goal at least 0.5)`);
