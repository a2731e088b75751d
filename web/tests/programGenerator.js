// A seeded generator of small hex programs that end on their halt word: straight runs of every
// opcode, counted loops, forward jumps of every kind, console writes and keypad reads, with a
// data area of their own. The same seed gives the same program and keypad words.

// A small, well-mixed 32-bit generator (mulberry32).
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, '0');

// Registers: REG-1 to REG-5 for everything, REG-8 and REG-9 for arithmetic too, REG-6 takes
// the links of jlk and REG-7 counts the loops, so no body can make a loop run on for ever.
const DATA = 0xc0;

export function generateProgram(seed) {
  const random = seeded(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const between = (low, high) => low + Math.floor(random() * (high - low + 1));
  const general = () => between(1, 5);
  const wide = () => pick([1, 2, 3, 4, 5, 8, 9]);
  const words = [];
  const keypad = [];
  const emit = (word) => words.push(word);

  const simple = {
    arithmetic: () => emit(`${pick(['1', '2', '3', 'C', 'D'])}${hex(wide(), 1)}${hex(wide(), 1)}${hex(wide(), 1)}`),
    load: () => emit(`9${general()}${hex(DATA + between(0, 15), 2)}`),
    store: () => emit(`A${general()}${hex(DATA + between(0, 15), 2)}`),
    loadIndexed: () => emit(`9${hex(8 + general(), 1)}${hex(wide(), 1)}${hex(wide(), 1)}`),
    address: () => emit(`B${general()}${hex(between(0, 255), 2)}`),
    addressIndexed: () => emit(`B${hex(8 + general(), 1)}${hex(wide(), 1)}${hex(wide(), 1)}`),
    shiftRight: () => emit(`E${general()}${hex(between(0, 17), 2)}`),
    shiftLeft: () => emit(`F${general()}${hex(between(0, 18), 2)}`),
    writeWord: () => emit(`4${hex(wide(), 1)}02`),
    writeCharacter: () => emit(`4${hex(wide(), 1)}03`),
    writeLiteral: () => emit(`4${hex(between(0x21, 0x7e), 2)}8`),
    newLine: () => emit('4008'),
  };
  const simpleKinds = Object.keys(simple);
  // A forward jump over one word: taken or not, the program goes on.
  const jump = (opcode, register) => {
    emit(`${opcode}${register}${hex(words.length + 2, 2)}`);
    simple.arithmetic();
  };
  const compound = {
    jmp: () => jump('5', 0),
    jp: () => jump('6', general()),
    jlk: () => jump('8', 6),
    loop: () => {
      emit(`B7${hex(between(2, 5), 2)}`);
      const start = words.length;
      for (let n = between(1, 4); n > 0; n--) simple[pick(simpleKinds)]();
      emit(`77${hex(start, 2)}`);
    },
    keypad: () => {
      if (keypad.length >= 2) return simple.writeWord();
      keypad.push(hex(between(0, 0xffff), 4));
      emit(`4${general()}01`);
    },
  };
  const compoundKinds = Object.keys(compound);

  for (let r = 1; r <= 5; r++) emit(`B${r}${hex(between(0, 255), 2)}`);
  for (let n = between(12, 30); n > 0; n--) {
    if (random() < 0.35) compound[pick(compoundKinds)]();
    else simple[pick(simpleKinds)]();
  }
  emit('0000');
  const data = Array.from({ length: 16 }, () => hex(between(0, 0xffff), 4));
  const text = `; generated from seed ${seed}\n${words.join('\n')}\nm${hex(DATA, 2)}\n${data.join('\n')}\n`;
  return { text, keypad };
}
