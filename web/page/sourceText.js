// Source files as the desktop editor reads and writes them: UTF-8 when the bytes are UTF-8,
// otherwise Latin-1, and written back in the encoding they came in while the text allows it.
'use strict';

window.sourceText = (() => {
  function decode(bytes) {
    try {
      return { text: new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes), encoding: 'utf-8' };
    } catch {
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return { text, encoding: 'latin1' };
    }
  }

  function encode(text, encoding) {
    if (encoding === 'latin1' && [...text].every((c) => c.codePointAt(0) <= 0xff)) {
      return { bytes: Uint8Array.from([...text].map((c) => c.codePointAt(0))), encoding: 'latin1' };
    }
    return { bytes: new TextEncoder().encode(text), encoding: 'utf-8' };
  }

  // Text in UTF-8 for the module, which reads every string it gets as UTF-8.
  function utf8(bytes) {
    return new TextDecoder('utf-8').decode(bytes);
  }

  return { decode, encode, utf8 };
})();
