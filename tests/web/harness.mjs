// What every browser test shares: a static server for the page on
// 127.0.0.1 (its sound answered as a test asks), and Debian's Chromium,
// headless, with a fresh profile, driven by puppeteer-core.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export const kWidth = 789;
export const kHeight = 474;
export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const bundle = process.env.MORVAINE_WEB_BUNDLE ?? path.join(root, 'build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.wav': 'audio/wav', '.png': 'image/png',
};

// sound: how the server answers audio/move.wav: 'file' (the real one),
// 'missing' (404), 'empty' (200 with no body) or 'text' (200, not a WAV).
export async function serve({ sound = 'file' } = {}) {
  if (!existsSync(path.join(bundle, 'index.html'))) throw new Error(`no page in ${bundle}: run 'make web' first`);
  const requests = [];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const name = url.pathname === '/' ? '/index.html' : url.pathname;
    if (name === '/audio/move.wav' && sound !== 'file') {
      if (sound === 'missing') { res.writeHead(404); return res.end(); }
      res.writeHead(200, { 'Content-Type': 'audio/wav' });
      return res.end(sound === 'empty' ? '' : 'this is not a sound\n');
    }
    const file = path.join(bundle, path.normalize(name));
    if (!file.startsWith(bundle + path.sep)) { res.writeHead(403); return res.end(); }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function chromiumPath() {
  if (process.env.MORVAINE_CHROMIUM) return process.env.MORVAINE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (scripts/install-deps.sh installs it)');
}

export async function launch({ width = 1000, height = 700 } = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), 'morvaine-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
  ];
  // Chromium won't start as root with its sandbox; a user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, defaultViewport: { width, height }, timeout: 60000,
  });
  return {
    browser,
    close: async () => { await browser.close(); await rm(profile, { recursive: true, force: true }); },
  };
}

// Opens the page and waits until the game has started and drawn its frame.
export async function openGame(browser, url, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.morvaine && window.morvaine.started && window.morvaine.firstFrame(),
                             { timeout: 20000 });
  page.morvaineErrors = errors;
  return page;
}

// The flag changes a log holds, without their times: "show Fish1(1)".
export const changesOf = (log) => log.split('\n').filter(Boolean).map((l) => l.replace(/^\d+ /, ''));
export const entries = (log) => log.split('\n').filter(Boolean).map((l) => {
  const [ms, what, sprite] = l.split(' ');
  return { ms: Number(ms), what, sprite };
});
