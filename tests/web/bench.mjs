// The browser game's figures for bench/run.sh, in the browser of
// MORVAINE_BROWSER (engines.mjs) against the page on 127.0.0.1: the page's
// CPU on the power-on display and in play, the
// time from navigation to the first frame on screen, the same for a reload
// answered from the service worker's copy, and the size of what is
// downloaded, gzip -9 compressed. Prints "name value" lines.
//
// The CPU: in Chromium, DevTools' main-thread task time
// (Performance.getMetrics) and every Chromium process's CPU time
// (SystemInfo.getProcessInfo); elsewhere, from /proc (process_cpu.mjs), the
// CPU time of the content processes' main threads (all of them, so a
// process left from an earlier page counts too) and of every process under
// the browser.
//
//   node tests/web/bench.mjs --seconds S --runs N --starts M
import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, bundle, pressKey, engine, waitForKeptPictures, waitForCopy } from './harness.mjs';
import { processCpu, cpuBetween } from './process_cpu.mjs';

const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = option('seconds', 20),
  runs = option('runs', 5),
  starts = option('starts', 15);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serve();
const browser = await launch();

// Main-thread time and all processes' CPU over a window, % of one core.
async function chromiumCpuWindow(page) {
  const systemInfo = await browser.raw.target().createCDPSession();
  const chromiumCpu = async () =>
    (await systemInfo.send('SystemInfo.getProcessInfo')).processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  const devtools = await page.raw.createCDPSession();
  await devtools.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries((await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metrics(),
    pa = await chromiumCpu();
  await sleep(seconds * 1000);
  const b = await metrics(),
    pb = await chromiumCpu();
  const wall = b.Timestamp - a.Timestamp;
  await devtools.detach();
  await systemInfo.detach();
  return { task: (100 * (b.TaskDuration - a.TaskDuration)) / wall, all: (100 * (pb - pa)) / wall };
}

async function procCpuWindow() {
  const a = processCpu(browser.pid),
    ta = performance.now();
  await sleep(seconds * 1000);
  const b = processCpu(browser.pid),
    wall = performance.now() - ta;
  if (!b.main.size) throw new Error(`no content process found under ${browser.pid}`);
  return { task: (100 * cpuBetween(a.main, b.main)) / wall, all: (100 * cpuBetween(a.all, b.all)) / wall };
}

const cpuWindow = engine === 'chromium' ? chromiumCpuWindow : procCpuWindow;

const results = { powerOn: [], play: [], powerOnAll: [], playAll: [], firstFrame: [], wakes: [], reload: [] };
const firstFrameShown = (page) =>
  page.waitFor(
    () =>
      window.morvaine &&
      window.morvaine.started &&
      window.morvaine.firstFrame() &&
      window.morvaine.firstFrame().shown !== undefined
  );
try {
  // Start-ups: navigation (the page's time origin) to the first frame shown.
  for (let i = 0; i < starts; ++i) {
    const page = await openGame(browser, server.url);
    await page.waitFor(() => window.morvaine.firstFrame().shown !== undefined);
    results.firstFrame.push(await page.evaluate(() => window.morvaine.firstFrame().shown));
    // Each a first visit: the pictures this one kept are dropped once kept.
    await waitForKeptPictures(page);
    await page.evaluate(() =>
      caches
        .keys()
        .then((names) =>
          Promise.all(names.filter((n) => n.startsWith('morvaine-pictures-')).map((n) => caches.delete(n)))
        )
    );
    await page.close();
  }
  // Reloads once the service worker has its copy: what reaches the server
  // then is only the browser's check for a new worker.
  const cached = await serve({ worker: true });
  let reloadRequests = 0;
  try {
    const page = await openGame(browser, cached.url);
    await waitForCopy(page);
    await waitForKeptPictures(page);
    const before = cached.requests.length;
    for (let i = 0; i < starts; ++i) {
      await page.reload();
      await firstFrameShown(page);
      results.reload.push(await page.evaluate(() => window.morvaine.firstFrame().shown));
    }
    reloadRequests = cached.requests.slice(before).filter((p) => p !== '/service_worker.js').length;
    await page.close();
  } finally {
    await cached.close();
  }
  for (let run = 0; run < runs; ++run) {
    const page = await openGame(browser, server.url);
    await sleep(1000);
    const on = await cpuWindow(page);
    await pressKey(page, 112); // F1, with its sound: play begins
    await sleep(1000);
    const w0 = await page.evaluate(() => window.morvaine.wakes().length);
    const play = await cpuWindow(page);
    const w1 = await page.evaluate(() => window.morvaine.wakes().length);
    results.powerOn.push(on.task);
    results.powerOnAll.push(on.all);
    results.play.push(play.task);
    results.playAll.push(play.all);
    results.wakes.push(Math.min(w1 - w0, 256) / seconds);
    await page.close();
  }
  const files = [...new Set(server.requests)].map((p) => (p === '/' ? '/index.html' : p));
  const sizes = files.map((p) => {
    const body = readFileSync(path.join(bundle, p));
    return { p, raw: body.length, gz: gzipSync(body, { level: 9 }).length };
  });
  const out = {
    web_cpu_power_on: median(results.powerOn),
    web_cpu_play: median(results.play),
    web_cpu_all_power_on: median(results.powerOnAll),
    web_cpu_all_play: median(results.playAll),
    web_wakes_play: median(results.wakes),
    web_first_frame_ms: median(results.firstFrame),
    web_first_frame_max_ms: Math.max(...results.firstFrame),
    web_first_frame_n: results.firstFrame.length,
    web_reload_cached_ms: median(results.reload),
    web_reload_cached_max_ms: Math.max(...results.reload),
    web_reload_cached_n: results.reload.length,
    web_reload_cached_requests: reloadRequests,
    web_download_gz_kib: sizes.reduce((s, f) => s + f.gz, 0) / 1024,
    web_download_raw_kib: sizes.reduce((s, f) => s + f.raw, 0) / 1024,
    web_files: sizes.map((f) => `${f.p.slice(1)}:${(f.gz / 1024).toFixed(1)}`).join(','),
    web_runs: runs,
    web_engine: engine,
    web_browser: (await browser.version()).replace(/\s+/g, '_'),
  };
  for (const [k, v] of Object.entries(out)) console.log(k, typeof v === 'number' ? v.toFixed(4) : v);
  console.log('web_per_run', results.powerOn.map((v, i) => `${v.toFixed(3)}/${results.play[i].toFixed(3)}`).join(','));
} finally {
  await browser.close();
  await server.close();
}
