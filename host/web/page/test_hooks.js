// Only in the test build (build/web-test), never in the page players load:
// window.morvaine for the tests and the benchmark. It keeps the change log
// of the visible flags, the keys delivered, the wake-ups and the sounds,
// says whether the start took the pictures kept from an earlier visit,
// and, with ?clock=virtual, runs the game on a virtual clock the tests move
// themselves, each sound taking ?soundMs of it.
/* exported morvaineTestHooks */
/* global morvaineSound */
const morvaineTestHooks = (() => {
  // The logs keep the latest this many entries, hours of play.
  const kLogLimit = 200000;
  const params = new URLSearchParams(location.search);
  const virtualClock = params.get('clock') === 'virtual';
  const soundMs = Number(params.get('soundMs') || 0);
  const log = [];
  const keys = [];
  const wakes = [];
  const sounds = [];
  let picturesTaken = false;
  const keep = (list, entry, limit) => {
    list.push(entry);
    if (list.length > limit) list.splice(0, Math.ceil(limit / 2));
  };
  const copies = (list) => list.map((e) => Object.assign({}, e));
  const mark = (name) => {
    const found = performance.getEntriesByName(name);
    return found.length ? found[0].startTime : undefined;
  };

  // Called by the program (host/web/test_exports.cpp) on every change.
  Module.morvaineTestLog = (ms, set, index, visible) => {
    keep(log, `${ms} ${visible ? 'show' : 'hide'} ${set}(${index})`, kLogLimit);
  };
  morvaineSound.report = (entry) => keep(sounds, entry, kLogLimit);

  return {
    virtualClock,
    start: () => Module._morvaine_start_test(virtualClock ? 1 : 0, soundMs),
    delivered: (key) => keep(keys, key, kLogLimit),
    // Whether the start took the pictures an earlier visit kept.
    picturesKept: (taken) => {
      picturesTaken = taken;
    },
    // A wake-up, and the ticks it delivered.
    wake() {
      const before = Module._morvaine_ticks();
      const delay = Module._morvaine_wake();
      keep(wakes, { at: performance.now(), ticks: Module._morvaine_ticks() - before }, 256);
      return delay;
    },
    attach(game) {
      const epoch = Module._morvaine_epoch();
      window.morvaine = {
        started: true,
        log: () => log.join('\n') + (log.length ? '\n' : ''),
        keys: () => copies(keys),
        sounds: () => copies(sounds),
        picturesTaken: () => picturesTaken,
        // Page time (performance.now) to the game clock's milliseconds.
        gameMs: (pageMs) => pageMs - epoch,
        firstFrame: () => {
          const drawn = mark('morvaine-first-frame-drawn');
          return drawn === undefined ? null : { drawn, shown: mark('morvaine-first-frame-shown') };
        },
        isOff: game.isOff,
        isBusy: game.isBusy,
        wakePending: game.wakePending,
        wakes: () => copies(wakes),
        settled: game.settled,
        ticks: () => (game.isBusy() ? null : Module._morvaine_ticks()),
        now: () => (game.isBusy() ? null : Module._morvaine_now()),
        // The virtual clock: every tick due up to ms, each at its due time.
        advanceTo: async (ms) => {
          await game.settled();
          if (!virtualClock) throw new Error('the page runs on the real clock');
          game.after(Module._morvaine_advance_to(ms));
        },
      };
    },
  };
})();
