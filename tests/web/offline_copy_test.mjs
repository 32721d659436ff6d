// The page's offline copy as a broken host and an evicting browser meet it:
// one answer damaged while the worker copies the page leaves no copy (the
// visit plays from the server), and once the host is right a later visit
// copies the page and plays offline; a new build's copy damaged in the same
// way leaves the old copy in use; an entry deleted from the copy is fetched
// again on a visit online; offline, a copy that lacks a file says so in the
// page's one line; and a connection reset on the program's first load says
// what a 404 says. In every engine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, pressKey, waitForStart, waitForCopy, writeWorker, testBundle } from './harness.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(condition, what, ms = 20000) {
  const deadline = Date.now() + ms;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`waited ${ms} ms for ${what}`);
    await sleep(20);
  }
}

// The page once it runs or has said in its line why not: 'running' or the line.
const startedOrLine = (page) =>
  page.waitFor(
    () =>
      document.body &&
      (document.body.classList.contains('failed')
        ? document.getElementById('message').textContent
        : document.body.classList.contains('running') && 'running'),
    { timeout: 20000 }
  );

// The worker's copy: the one cache that is not the kept pictures'.
const copyNames = (page) =>
  page.evaluate(() => caches.keys().then((names) => names.filter((n) => !n.startsWith('morvaine-pictures-'))));
const inCopy = (page, entry) =>
  page.evaluate(async (e) => {
    const name = (await caches.keys()).find((n) => !n.startsWith('morvaine-pictures-'));
    return !!name && !!(await (await caches.open(name)).match(e));
  }, entry);
const deleteFromCopy = (page, entry) =>
  page.evaluate(async (e) => {
    const name = (await caches.keys()).find((n) => !n.startsWith('morvaine-pictures-'));
    return (await caches.open(name)).delete(e);
  }, entry);

// The game's sound played, offline as online.
async function soundPlays(page, what) {
  await pressKey(page, 112);
  const [sound] = await page.evaluate(() => window.morvaine.sounds());
  assert.equal(sound && sound.played, true, `${what}: ${JSON.stringify(sound)}`);
}

// With the server gone (closing it again later does nothing), the page
// reloaded plays, its sound too.
async function playsOffline(server, page) {
  await server.close();
  await page.reload();
  await waitForStart(page);
  await soundPlays(page, 'offline');
}

// Each file cut short in the one answer the worker's copy gets: the
// program and the script as the host sent them, the page before
// its first script.
const kDamaged = [
  { file: 'morvaine.wasm', cut: () => 1000 },
  { file: 'morvaine.js', cut: () => 1000 },
  { file: 'index.html', cut: (bytes) => bytes.indexOf('<link') },
];
for (const c of kDamaged)
  test(`one answer for ${c.file} damaged while the worker copies: no copy, and later visits play, offline too`, async () => {
    let workerAsked = false;
    let damaged = 0;
    const answers = {
      '/service_worker.js': (req, res, send) => {
        workerAsked = true;
        send();
      },
      // The first answer after the worker is asked for is its copy's.
      [`/${c.file}`]: (req, res, send) => {
        if (!workerAsked || damaged) return send();
        ++damaged;
        send((bytes) => bytes.subarray(0, c.cut(bytes)));
      },
    };
    const server = await serve({ worker: true, answers });
    try {
      const page = await openGame(browser, server.url);
      await until(() => damaged === 1, "the worker's copy of the file");
      // The install fails: no worker, no copy.
      const registration = () =>
        page.evaluate(() =>
          navigator.serviceWorker
            .getRegistration()
            .then((r) => (!r ? 'none' : r.active ? 'active' : r.installing || r.waiting ? null : 'none'))
        );
      let state = null;
      await until(async () => (state = await registration()) !== null, 'the install to end');
      assert.equal(state, 'none', 'a copy with the damaged answer');
      assert.deepEqual(await copyNames(page), []);
      // The host is right again: the next visit plays, copies and answers.
      await page.reload();
      await waitForStart(page);
      await waitForCopy(page);
      await page.reload();
      await waitForStart(page);
      await playsOffline(server, page);
      await page.close();
    } finally {
      await server.close();
    }
  });

// A new build over a copy, one answer damaged while the worker copies it:
// the old copy stays in use, and a later visit, the host right again, takes
// the new one.
test("a new build's copy with one answer damaged is not kept: the old copy stays in use until a later visit", async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'morvaine-build-'));
  const folder = path.join(dir, 'web');
  cpSync(testBundle, folder, { recursive: true });
  let newBuild = false;
  let damaged = 0;
  const answers = {
    '/morvaine.wasm': (req, res, send) => {
      if (!newBuild || damaged) return send();
      ++damaged;
      send((bytes) => bytes.subarray(0, 1000));
    },
  };
  const server = await serve({ worker: true, folder, answers });
  try {
    const page = await openGame(browser, server.url);
    await waitForCopy(page);
    const old = await copyNames(page);
    const style = () => page.evaluate(() => fetch('style.css').then((r) => r.text()));
    const kMark = '/* the new build */\n';
    appendFileSync(path.join(folder, 'style.css'), kMark);
    writeWorker(folder);
    newBuild = true;
    await page.reload();
    await waitForStart(page);
    await until(() => damaged === 1, "the new worker's copy of the program");
    await until(
      () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !r.installing && !r.waiting)),
      "the new worker's install to end"
    );
    assert.deepEqual(await copyNames(page), old, 'the copy in use');
    assert.equal((await style()).endsWith(kMark), false, "the old build's style, from its copy");
    // The host right again: the next visit copies the new build, the one
    // after runs it, offline too.
    await page.reload();
    await waitForStart(page);
    await until(async () => {
      const names = await copyNames(page);
      return names.length === 1 && names[0] !== old[0];
    }, 'the new copy in place of the old');
    await playsOffline(server, page);
    assert.equal((await style()).endsWith(kMark), true, "the new build's style");
    await page.close();
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// An entry a browser evicted or a player deleted: the page plays from the
// server, the worker fetches it again, and the page then plays offline.
for (const entry of ['morvaine.wasm', './', 'audio/move.wav'])
  test(`${entry} deleted from the copy is fetched again on a visit online`, async () => {
    const server = await serve({ worker: true });
    try {
      const page = await openGame(browser, server.url);
      await waitForCopy(page);
      assert.equal(await deleteFromCopy(page, entry), true);
      assert.equal(await inCopy(page, entry), false);
      await page.reload();
      await waitForStart(page);
      await soundPlays(page, 'online');
      await until(() => inCopy(page, entry), `${entry} in the copy again`);
      await playsOffline(server, page);
      await page.close();
    } finally {
      await server.close();
    }
  });

// Offline, each entry missing from the copy: the page's one line, never a
// black box; where the page or its first script is the one missing, the
// worker answers with that line.
const kLacking = [
  { entry: 'morvaine.wasm', says: "The game can't start: its program (morvaine.wasm) can't be loaded" },
  { entry: 'morvaine.js', says: "The game can't start: its script (morvaine.js) can't be loaded" },
  {
    entry: 'start.js',
    says: "The game can't start: its copy for playing offline lacks start.js, and the server can't be reached",
  },
  {
    entry: './',
    says: "The game can't start: its copy for playing offline lacks index.html, and the server can't be reached",
  },
];
for (const c of kLacking)
  test(`offline, a copy that lacks ${c.entry} says so in one line`, async () => {
    const server = await serve({ worker: true });
    try {
      const page = await openGame(browser, server.url);
      await waitForCopy(page);
      assert.equal(await deleteFromCopy(page, c.entry), true);
      await server.close();
      await page.reload();
      assert.equal(await startedOrLine(page), c.says);
      const seen = await page.evaluate(() => {
        const stage = document.getElementById('stage');
        return {
          message: getComputedStyle(document.getElementById('message')).display !== 'none',
          stage: stage ? getComputedStyle(stage).display : 'none',
        };
      });
      assert.deepEqual(seen, { message: true, stage: 'none' });
      await page.close();
    } finally {
      await server.close();
    }
  });

test("a connection reset on the program's first load says what a 404 says", async () => {
  const lines = {};
  const kAnswers = {
    missing: (req, res) => {
      res.writeHead(404);
      res.end();
    },
    reset: (req) => req.socket.resetAndDestroy(),
  };
  for (const [how, answer] of Object.entries(kAnswers)) {
    const server = await serve({ answers: { '/morvaine.wasm': answer } });
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      lines[how] = await startedOrLine(page);
      await page.close();
    } finally {
      await server.close();
    }
  }
  assert.equal(lines.missing, "The game can't start: its program (morvaine.wasm) can't be loaded");
  assert.equal(lines.reset, lines.missing);
});
