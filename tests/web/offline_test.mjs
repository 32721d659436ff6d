// The page as an app: Chromium finds it installable, with its manifest and
// icons; after one visit it plays with its server gone, sound and all; a
// new build takes the place of the old one's copy; and the zip to publish
// is the folder, file for file. In every engine; the first needs Chromium's
// DevTools.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, appendFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, pressKey, root, bundle, testBundle, needs, waitForStart } from './harness.mjs';
import { readPng } from './png.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Until the page's service worker has its copy and answers the page.
async function copied(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitFor(() => navigator.serviceWorker.controller !== null);
}

test('Chromium finds the page installable: its manifest, icons and worker', needs('devtools'), async () => {
  const server = await serve({ shipped: true, worker: true });
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitFor(() => document.body.classList.contains('running'));
    await copied(page);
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
    await copied(page);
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

test('a new build replaces the copy of the old one: the next visit runs it', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'morvaine-build-'));
  try {
    const folder = path.join(dir, 'web');
    cpSync(testBundle, folder, { recursive: true });
    const server = await serve({ worker: true, folder });
    try {
      const page = await openGame(browser, server.url);
      await copied(page);
      const caches = () => page.evaluate(() => caches.keys());
      const [old] = await caches();
      // The new build: a file changed, the worker written again by the build.
      appendFileSync(path.join(folder, 'style.css'), '/* the new build */\n');
      execFileSync('cmake', [
        `-DDIR=${folder}`,
        `-DTEMPLATE=${path.join(root, 'host/web/page/service_worker.js')}`,
        '-P',
        path.join(root, 'cmake/web_version.cmake'),
      ]);
      await page.reload();
      await page.waitFor((was) => caches.keys().then((k) => k.length === 1 && k[0] !== was), {}, old);
      await page.reload();
      await waitForStart(page);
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
