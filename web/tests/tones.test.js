// Tones in the page: a program's note is scheduled on the browser's audio at the pitch of the
// desktop's note file, for the time the machine's gate and tempo give it (no longer than the
// desktop's files last), and nothing sounds before the user has pressed something.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageSession, openPage, menu, areaOrigin, desktopAssembly } from './pageHarness.js';

const session = pageSession();

// A program that sets the tone attributes (when it has them), plays one tone and halts.
const toneSource = (attributes, tone) => `%c
${attributes === null ? '' : '        ld r1, attrs\n        sys $1D3            ; tone attributes from REG-1\n'}        ld r1, tone
        sys $183            ; play the tone in REG-1
        hlt
%h
. attrs
${attributes ?? '0000'}
. tone
${tone}
`;

const runKey = { x: 480, y: 330 + 215 };

async function loadTyped(page, name, source) {
  await page.locator('#editor .source').fill(source);
  page.once('dialog', (dialog) => dialog.accept(name));
  await menu(page, 'File', 'SaveAs...');
  await menu(page, 'File', 'Save&Assemble...');
  await page.waitForFunction(() => window.editorArea.loadEnabled());
  await menu(page, 'File', 'Load...');
  await page.waitForFunction((n) => window.machineArea.state().memoryTitle === n, name.replace('.vxs', '.vxh'));
}

async function runToHalt(page) {
  const origin = await areaOrigin(page, 'panel');
  await page.mouse.click(origin.x + runKey.x, origin.y + runKey.y);
  await page.waitForFunction(() => {
    const s = window.machineArea.state();
    return !s.running && s.message === 'Halt';
  }, null, { timeout: 20000 });
}

const noteCases = [
  // Gate 12 of 15, tempo 120: length code 6 lasts 500 ms and sounds for 400 of them.
  { name: 'A at gate 12 and tempo 120', attributes: '0C5A', tone: '4506', frequency: 440, seconds: 0.4 },
  // Gate 100 and tempo 30 until a program sets them: code 13 lasts 24 s and would sound for
  // 160; the desktop's note file ends after 4 s, and so does the page's note.
  { name: 'middle C at the first attributes', attributes: null, tone: '3C0D', frequency: 261.6256, seconds: 4 },
  // Gate 7, tempo 30 + 0x32 = 80: code 9 (d = 4) is 6000 / 4 * 1.5 = 2250 ms, sounding 1.05 s.
  { name: 'note 81 at gate 7 and tempo 80', attributes: '0732', tone: '5109', frequency: 880, seconds: 1.05 },
];

for (const c of noteCases) {
  test(`a played note is scheduled at its pitch for its sounding time: ${c.name}`, async () => {
    const { page, errors } = await openPage(session.context, session.url);
    await loadTyped(page, `tone${c.tone}.vxs`, toneSource(c.attributes, c.tone));
    await runToHalt(page);
    const notes = await page.evaluate(() => window.tonePlayer.scheduled());
    assert.equal(notes.length, 1);
    const [note] = notes;
    assert.ok(Math.abs(note.frequency - c.frequency) < 0.01, `frequency ${note.frequency}`);
    assert.ok(Math.abs(note.stop - note.start - c.seconds) < 1e-4, `length ${note.stop - note.start}`);
    assert.equal(await page.evaluate(() => window.tonePlayer.started()), true);
    assert.deepEqual(errors, []);
  });
}

test('a note at gate 0 lasts its time but schedules no sound', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  await loadTyped(page, 'silent.vxs', toneSource('005A', '4506'));
  await runToHalt(page);
  assert.deepEqual(await page.evaluate(() => window.tonePlayer.scheduled()), []);
  assert.deepEqual(errors, []);
});

test('a boot program\'s note before any press is not played; after a press the audio is there', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const { files } = desktopAssembly('bootTone.vxs', toneSource('0C5A', '4506'), '0');
  await page.evaluate(async (bytes) => {
    await window.programsFolder.write({ 'programb.vxh': Uint8Array.from(bytes) });
  }, [...files['bootTone.vxh']]);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await page.waitForFunction(() => window.machineArea.state().message === 'Halt', null, { timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => window.tonePlayer.scheduled()), []);
  assert.equal(await page.evaluate(() => window.tonePlayer.started()), false);
  // The same program run again from the panel, after the press that starts the audio and
  // once the first note's time is over (a note is never cut short by the next).
  await page.locator('#editor .source').click();
  await page.waitForFunction(() => !window.machineArea.state().notePlaying);
  await page.evaluate(() => window.machineArea.loadProgram('programs/programb.vxh'));
  await runToHalt(page);
  const notes = await page.evaluate(() => window.tonePlayer.scheduled());
  assert.equal(notes.length, 1);
  assert.ok(Math.abs(notes[0].frequency - 440) < 0.01);
  await page.evaluate(() => window.programsFolder.remove('programb.vxh')); // the next tests boot nothing
  assert.deepEqual(errors, []);
});

test('stepped with F7, a note ends by the clock: the tone status after its time is 0', async () => {
  const { page, errors } = await openPage(session.context, session.url);
  const source = `%c
        ld r1, attrs
        sys $1D3            ; tone attributes from REG-1
        ld r1, tone
        sys $183            ; play the tone in REG-1
        sys $4E3            ; REG-4 := 1 while the note lasts
        hlt
%h
. attrs
0C5A
. tone
4506
`;
  await loadTyped(page, 'stepTone.vxs', source);
  await page.locator('#editor .source').click();
  await page.waitForFunction(() => !window.machineArea.state().notePlaying);
  for (let i = 0; i < 4; i++) await page.keyboard.press('F7');
  assert.equal((await page.evaluate(() => window.tonePlayer.scheduled())).length, 1);
  await page.waitForFunction(() => !window.machineArea.state().notePlaying);
  await page.keyboard.press('F7');
  const after = await page.evaluate(() => window.machineArea.state());
  assert.equal(after.pc, 5);
  assert.equal(after.registers[4], 0, 'the note is over');
  assert.deepEqual(errors, []);
});
