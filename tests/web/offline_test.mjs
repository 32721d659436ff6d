// The page as an app: Chromium finds it installable, with its manifest and
// icons; after one visit it plays with its server gone, sound and all, and
// a reload takes the pictures that visit kept instead of decoding them,
// refusing kept pictures that are damaged; a new build takes the place of
// the old one's copy and of its pictures; and the zip to publish is the
// folder, file for file. In every engine; the first needs Chromium's
// DevTools.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, appendFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  serve,
  launch,
  openGame,
  pressKey,
  bundle,
  testBundle,
  needs,
  waitForStart,
  nativeFrames,
  compareRgb,
  canvasPixels,
  waitForKeptPictures,
  waitForCopy,
  writeWorker,
} from './harness.mjs';
import { readPng } from './png.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const kPicturesPrefix = 'morvaine-pictures-';
const workerCopies = (names) => names.filter((n) => !n.startsWith(kPicturesPrefix));

// The kept pictures' cache names, and the kept block's size in bytes and a
// sum of its bytes (0 and 0 when none is kept).
const keptPictures = (page) =>
  page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('morvaine-pictures-'));
    const answer = names.length === 1 ? await (await caches.open(names[0])).match('pictures.bin') : null;
    const bytes = answer ? new Uint8Array(await answer.arrayBuffer()) : new Uint8Array(0);
    let sum = 0;
    for (let i = 0; i < bytes.length; i += 97) sum = (sum * 31 + bytes[i]) % 1000000007;
    return { names, size: bytes.length, sum };
  });

// Until the first visit has kept its pictures.
async function picturesKept(page) {
  await waitForKeptPictures(page);
  return keptPictures(page);
}

// The power-on display, every sprite shown: the whole of every picture.
let powerOn = null;
async function showsPowerOn(page, what) {
  powerOn ??= nativeFrames('', [0])[0];
  const { differ, first } = compareRgb(powerOn, await canvasPixels(page));
  assert.equal(differ, 0, `${what}: ${differ} pixels differ, the first ${JSON.stringify(first)}`);
}

test('Chromium finds the page installable: its manifest, icons and worker', needs('devtools'), async () => {
  const server = await serve({ shipped: true, worker: true });
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitFor(() => document.body.classList.contains('running'));
    await waitForCopy(page);
    const devtools = await page.raw.createCDPSession();
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors: manifestErrors, data } = await devtools.send('Page.getAppManifest');
    assert.equal(url, `${server.url}manifest.webmanifest`);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.deepEqual([manifest.name, manifest.display, manifest.orientation], ['Morvaine', 'standalone', 'landscape']);
    // The colours of the console's face, as its icon has them.
    const icon = readPng(readFileSync(path.join(server.folder, 'icons/morvaine-maskable-512.png')));
    const face = `#${[...icon.rgba.subarray(0, 3)].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
    assert.deepEqual([manifest.theme_color, manifest.background_color], [face, face]);
    // Each icon the size it says, the maskable one with no see-through corner.
    for (const i of manifest.icons) {
      const png = readPng(readFileSync(path.join(server.folder, i.src)));
      assert.equal(`${png.width}x${png.height}`, i.sizes, i.src);
      if (i.purpose === 'maskable') assert.equal(png.rgba[3], 255, 'maskable: the face to the corner');
    }
    assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort(), [
      '192x192 any',
      '512x512 any',
      '512x512 maskable',
    ]);
    await page.close();
  } finally {
    await server.close();
  }
});

test('after one visit the page plays with its server gone, its sound too', async () => {
  const server = await serve({ worker: true });
  let closed = false;
  try {
    const page = await openGame(browser, server.url);
    await waitForCopy(page);
    await server.close();
    closed = true;
    await page.reload();
    await waitForStart(page);
    await pressKey(page, 112);
    const [sound] = await page.evaluate(() => window.morvaine.sounds());
    assert.equal(sound.played, true, JSON.stringify(sound));
    assert.ok(sound.seconds > 0);
    await page.close();
  } finally {
    if (!closed) await server.close();
  }
});

test('a reload takes the kept pictures and shows the exact frames; damaged ones are refused and decoded again', async () => {
  const server = await serve({ worker: true });
  try {
    const page = await openGame(browser, server.url);
    assert.equal(await page.evaluate(() => window.morvaine.picturesTaken()), false, 'a first visit decodes');
    await waitForCopy(page);
    const good = await picturesKept(page);
    assert.equal(good.names.length, 1);
    await page.reload();
    await waitForStart(page);
    assert.equal(await page.evaluate(() => window.morvaine.picturesTaken()), true, 'the reload takes them');
    await showsPowerOn(page, 'from the kept pictures');
    // Then a move, from the pictures it took.
    await pressKey(page, 39);
    assert.equal(await page.evaluate(() => document.body.classList.contains('failed')), false);
    // Each damage made to the kept block in Cache Storage, where the page
    // reads it: refused, decoded again, exact, and kept whole once more.
    const damages = [
      { what: 'cut short by one word', cut: 4 },
      { what: 'cut to nothing', cut: good.size },
      { what: 'a byte of the background changed', at: 4 * 1000 + 1 },
      { what: 'a byte of the last sprite changed', at: good.size - 5 },
      { what: 'the check value changed', at: good.size - 1 },
      { what: 'a word more', grow: 4 },
    ];
    for (const d of damages) {
      await page.evaluate(async (damage) => {
        const name = (await caches.keys()).find((n) => n.startsWith('morvaine-pictures-'));
        const cache = await caches.open(name);
        let bytes = new Uint8Array(await (await cache.match('pictures.bin')).arrayBuffer());
        if (damage.cut) bytes = bytes.slice(0, bytes.length - damage.cut);
        if (damage.at !== undefined) bytes[damage.at] ^= 0x01;
        if (damage.grow) bytes = Uint8Array.from([...bytes, ...new Array(damage.grow).fill(0)]);
        await cache.put('pictures.bin', new Response(bytes));
      }, d);
      await page.reload();
      await waitForStart(page);
      assert.equal(await page.evaluate(() => window.morvaine.picturesTaken()), false, d.what);
      await showsPowerOn(page, d.what);
      await page.waitFor(
        (want) =>
          caches
            .open(want.name)
            .then((c) => c.match('pictures.bin'))
            .then((a) => a && a.arrayBuffer())
            .then((b) => !!b && b.byteLength === want.size),
        {},
        { name: good.names[0], size: good.size }
      );
      assert.deepEqual(await keptPictures(page), good, `kept again whole after: ${d.what}`);
    }
    await page.reload();
    await waitForStart(page);
    assert.equal(await page.evaluate(() => window.morvaine.picturesTaken()), true, 'taken again once kept whole');
    await showsPowerOn(page, 'from the pictures kept again');
    await page.close();
  } finally {
    await server.close();
  }
});

test('a new build replaces the copy of the old one and its pictures: the next visit runs it', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'morvaine-build-'));
  try {
    const folder = path.join(dir, 'web');
    cpSync(testBundle, folder, { recursive: true });
    const server = await serve({ worker: true, folder });
    try {
      const page = await openGame(browser, server.url);
      await waitForCopy(page);
      const caches = () => page.evaluate(() => caches.keys());
      const [old] = workerCopies(await caches());
      const oldPictures = await picturesKept(page);
      // The new build: a file changed, and the program too (a section of
      // its own added to the end, which the engine passes over), its
      // script and worker written again by the build.
      appendFileSync(path.join(folder, 'style.css'), '/* the new build */\n');
      const name = Buffer.from('morvaine-build');
      const payload = Buffer.from('new');
      const section = [Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload];
      appendFileSync(path.join(folder, 'morvaine.wasm'), Buffer.concat(section));
      writeWorker(folder);
      await page.reload();
      await page.waitFor(
        (was) =>
          caches.keys().then((names) => {
            const k = names.filter((n) => !n.startsWith('morvaine-pictures-'));
            return k.length === 1 && k[0] !== was;
          }),
        {},
        old
      );
      await page.reload();
      await waitForStart(page);
      // Its own pictures, decoded: the old build's are gone, never taken.
      assert.equal(await page.evaluate(() => window.morvaine.picturesTaken()), false, "the old build's pictures");
      await page.waitFor((was) => caches.keys().then((k) => !k.includes(was)), {}, oldPictures.names[0]);
      await showsPowerOn(page, 'the new build');
      const newPictures = await picturesKept(page);
      assert.notEqual(newPictures.names[0], oldPictures.names[0]);
      const style = await page.evaluate(() => fetch('style.css').then((r) => r.text()));
      assert.ok(style.endsWith('/* the new build */\n'), "the new build's style");
      await page.close();
    } finally {
      await server.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the zip make web writes is the folder players load, file for file, and plays unzipped', async () => {
  const zip = process.env.MORVAINE_WEB_ZIP ?? path.join(bundle, '../morvaine-web.zip');
  const dir = mkdtempSync(path.join(tmpdir(), 'morvaine-zip-'));
  try {
    execFileSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: dir });
    const files = (folder) =>
      readdirSync(folder, { recursive: true, withFileTypes: true })
        .filter((e) => e.isFile())
        .map((e) => path.relative(folder, path.join(e.parentPath ?? e.path, e.name)))
        .sort();
    assert.deepEqual(files(dir), files(bundle));
    for (const f of files(bundle))
      assert.ok(readFileSync(path.join(dir, f)).equals(readFileSync(path.join(bundle, f))), f);
    const server = await serve({ folder: dir });
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitFor(() => document.body.classList.contains('running'), { timeout: 20000 });
      await page.close();
    } finally {
      await server.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
