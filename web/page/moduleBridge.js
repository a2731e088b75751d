// The page's one way into the WebAssembly module: requests and replies as JSON.
'use strict';

window.tavikModule = (() => {
  let module = null;
  let session = 0;

  async function start() {
    // The module's code comes in a script (tavikWasm.js) rather than by fetch, which a page
    // opened from the disk may not do.
    const wasmBinary = Uint8Array.from(atob(window.tavikWasm), (c) => c.charCodeAt(0));
    module = await window.createTavikModule({ wasmBinary });
    session = module.ccall('tavik_open', 'number', [], []);
    module.FS.mkdirTree('/tavik/programs');
    module.FS.mkdirTree('/tavik/upload');
    module.FS.chdir('/tavik');
  }

  function call(op, args = {}) {
    const reply = module.ccall('tavik_call', 'string', ['number', 'string'],
      [session, JSON.stringify({ op, ...args })]);
    const answer = JSON.parse(reply);
    if (answer.error) throw new Error(answer.error);
    return answer;
  }

  return { start, call, fs: () => module.FS };
})();
