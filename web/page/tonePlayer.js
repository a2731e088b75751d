// The machine's tones through the browser's audio: each note as the desktop's note files
// sound it (an organ-like tone at its equal-tempered pitch, note 69 at 440 Hz, with a weak
// octave, a 5 ms rise and a gentle fade), for the time the machine asks, and never longer
// than those files last (4 s). Browsers let a page sound only after the user has pressed
// something: the audio starts with the first press or key in the page, and a note before
// then is not played.
'use strict';

window.tonePlayer = (() => {
  const fileSeconds = 4;
  const attack = 0.005;
  const peak = 0.45;
  let audio = null;
  // What was scheduled, newest last (a few kept): what the tests observe.
  const scheduled = [];

  function unlock() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
    }
    if (audio.state === 'suspended') audio.resume();
  }
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, unlock, { capture: true });

  const frequencyOf = (note) => 440 * 2 ** ((note - 69) / 12);

  function play(note, seconds) {
    if (!audio) return false;
    const length = Math.min(seconds, fileSeconds);
    if (length <= 0) return false;
    const frequency = frequencyOf(note);
    const start = audio.currentTime;
    const stop = start + length;
    // The octave only where it stays well below the sample rate's limit.
    const octave = 2 * frequency < 0.4 * audio.sampleRate ? 0.18 : 0;
    const wave = audio.createPeriodicWave(new Float32Array([0, 0, 0]), new Float32Array([0, 1, octave]));
    const oscillator = audio.createOscillator();
    oscillator.setPeriodicWave(wave);
    oscillator.frequency.value = frequency;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(peak, start + attack);
    gain.gain.setTargetAtTime(0, start + attack, 4); // e^(-t/4): the files' fade
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(stop);
    scheduled.push({ note, frequency: oscillator.frequency.value, start, stop });
    if (scheduled.length > 16) scheduled.shift();
    return true;
  }

  return { play, scheduled: () => scheduled.slice(), started: () => audio !== null && audio.state === 'running' };
})();
