// The page's machine is the machine of `taviksim --batch`: generated programs, run in the page
// with its RUN key and keypad worked by the pointer, end with the registers, memory, console
// and stop the desktop build's batch run gives them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { pageSession, openPage, areaOrigin, site } from './pageHarness.js';
import { generateProgram } from './programGenerator.js';

const taviksim = path.resolve(site, '../run/taviksim');
const session = pageSession({ scratch: 'tavik-same-' });

function batchRun(name, text, keypad) {
  writeFileSync(path.join(session.scratch, name), text);
  const args = ['--batch', ...(keypad.length ? ['--keypad', keypad.join(',')] : []), name];
  const run = spawnSync(taviksim, args, { cwd: session.scratch, encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  assert.equal(run.stderr, '', name);
  return JSON.parse(run.stdout);
}

// The key panel starts 330 points down the panel area; RUN is the lower half of the PROG
// row's fourth paddle. The keypad side starts 520 points into the OPER area (see
// machineArea.test.js for the keys' places).
const runKey = { x: 480, y: 330 + 215 };
const keypadDigit = (digit) => {
  const row = digit >> 3, column = digit & 3, lower = (digit & 4) !== 0;
  return { x: 520 + 30 + 23 * column + 10, y: (row ? 80 : 25) + (lower ? 38 : 12) };
};

async function pressAt(page, area, at) {
  const origin = await areaOrigin(page, area);
  await page.mouse.move(origin.x + at.x, origin.y + at.y);
  await page.mouse.down();
  await page.mouse.up();
}

// Runs the loaded program with the RUN key, typing each keypad word as its read waits.
async function runInPage(page, keypad) {
  await pressAt(page, 'panel', runKey);
  const words = [...keypad];
  for (;;) {
    const handle = await page.waitForFunction(() => {
      const s = window.machineArea.state();
      if (s.waitsForInput) return 'read';
      return !s.running && s.runs > 0 ? 'stopped' : false;
    }, null, { timeout: 60000 });
    if ((await handle.jsonValue()) === 'stopped') break;
    const word = words.shift();
    assert.ok(word !== undefined, 'the program reads more words than it was given');
    for (const digit of word) await pressAt(page, 'oper', keypadDigit(parseInt(digit, 16)));
  }
  return page.evaluate(() => window.machineArea.state());
}

const seeds = [1, 2, 3, 5, 8, 13, 21, 34];
const hex4 = (n) => n.toString(16).toUpperCase().padStart(4, '0');

test('generated programs end in the page as they end under taviksim --batch', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  let keypadReads = 0;
  let loops = 0;
  const opcodes = new Set();
  for (const seed of seeds) {
    const name = `gen${seed}.vxh`;
    const { text, keypad } = generateProgram(seed);
    keypadReads += keypad.length;
    loops += (text.match(/^77/gm) || []).length;
    // The program's words, before the data area's address line.
    for (const word of text.split(/^m/m)[0].match(/^[0-9A-F]{4}$/gm)) opcodes.add(word[0]);
    const batch = batchRun(name, text, keypad);
    assert.equal(batch.stop, 'Halt', `${name} halts under --batch`);
    await page.evaluate(async ([n, t]) => {
      await window.programsFolder.write({ [n]: new TextEncoder().encode(t) });
      await window.tavikHooks.loadProgram(`programs/${n}`);
    }, [name, text]);
    const shown = await runInPage(page, keypad);
    const what = `seed ${seed}`;
    assert.equal(shown.message, batch.stop, what);
    assert.deepEqual(shown.registers.map(hex4), batch.registers, what);
    assert.deepEqual(shown.cells.map((w) => hex4(w ?? 0)), batch.memory, what);
    assert.equal(hex4(shown.pc).slice(2), batch.pc, what);
    assert.equal(hex4(shown.ir), batch.ir, what);
    assert.deepEqual(shown.console, batch.console, what);
  }
  // The class is what it says: every opcode, keypad reads and loops among its programs.
  assert.ok(keypadReads >= 3, `keypad reads: ${keypadReads}`);
  assert.ok(loops >= 3, `loops: ${loops}`);
  assert.deepEqual([...opcodes].sort(), [...'0123456789ABCDEF']);
  assert.deepEqual(errors, []);
});
