// The page's first script: says so in one line when the browser can't run
// the game, or when the game's script or program can't be loaded or is
// damaged, instead of leaving a black box; otherwise loads the game.
/* exported morvaineStart */
const morvaineStart = (() => {
  document.documentElement.classList.add('scripted');
  let running = false;
  let lastError = '';

  function say(text) {
    const message = document.getElementById('message');
    message.textContent = text;
    document.body.classList.add('failed');
  }
  // Before the game runs a failure is a failed start; afterwards the game
  // has stopped.
  function fail(why) {
    say(running ? `The game has stopped: ${why}` : `The game can't start: ${why}`);
  }
  const detail = (what) => (what ? ` (${what})` : '');
  // A fault of the program, as a player can read it: the kind of error alone.
  function programFailure(what) {
    const kind = /(CompileError|LinkError|RuntimeError)/.exec(what);
    if (/CompileError|LinkError/.test(what)) return `its program (morvaine.wasm) is damaged${detail(kind[1])}`;
    return `its program (morvaine.wasm) failed${detail(what.replace(/\. Build with.*$/, ''))}`;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say("This browser can't run the game, as it has no WebAssembly.");
    return { fail, running: () => {} };
  }

  window.addEventListener('error', (e) => {
    lastError = e.message || String(e.error || '');
  });
  // The program fetched and compiled here, in place of emscripten's own
  // loading, which says nothing when the fetch itself fails (a reset
  // connection, no network): that, like any answer but the program, is the
  // line a 404 gives. Served as another type, it is compiled from its bytes.
  function loadProgram(imports, receive) {
    const compile = (answer) =>
      /^application\/wasm\b/.test(answer.headers.get('Content-Type') || '')
        ? WebAssembly.instantiateStreaming(answer, imports)
        : answer.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    fetch('morvaine.wasm', { credentials: 'same-origin' })
      .then((answer) => (answer.ok ? compile(answer) : Promise.reject(new Error(`HTTP ${answer.status}`))))
      .then(
        (result) => receive(result.instance, result.module),
        (e) =>
          fail(
            /^(CompileError|LinkError|RuntimeError)$/.test(e && e.name)
              ? programFailure(String(e))
              : "its program (morvaine.wasm) can't be loaded"
          )
      );
    return {};
  }
  // emscripten's loader reads this object; a fault of the program once it
  // is loaded ends in onAbort.
  window.Module = {
    instantiateWasm: loadProgram,
    onAbort: (what) => fail(programFailure(String(what || ''))),
  };
  // The program is fetched beside its script, not once the script runs.
  const preload = document.createElement('link');
  preload.rel = 'preload';
  preload.as = 'fetch';
  preload.type = 'application/wasm';
  preload.crossOrigin = 'anonymous';
  preload.href = 'morvaine.wasm';
  document.head.appendChild(preload);
  const script = document.createElement('script');
  script.src = 'morvaine.js';
  script.onerror = () => fail("its script (morvaine.js) can't be loaded");
  // The script's last lines set morvainePage: a script cut short or
  // damaged never gets there.
  script.onload = () => {
    if (!window.Module.morvainePage) fail(`its script (morvaine.js) is damaged${detail(lastError)}`);
  };
  document.head.appendChild(script);
  return {
    fail,
    running: () => {
      running = true;
    },
  };
})();
