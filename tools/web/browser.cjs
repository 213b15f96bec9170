// Shared by the browser test and the benchmark: Debian's chromium through puppeteer-core, and a
// static file server on 127.0.0.1 for the built page.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Resolves when `probe` gives a true value, rejects after `ms`.
async function waitFor(probe, ms) {
  const end = Date.now() + ms;
  for (;;) {
    let value = false;
    try { value = await probe(); } catch (e) { value = false; }
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${ms} ms`);
    await sleep(50);
  }
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(dir)) && !file.startsWith(dir)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Headless Chromium on SwiftShader's WebGL 2 (no GPU here), keeping its profile in `profile`.
// `extraArgs` go to the browser as well.
function launchBrowser(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--no-default-browser-check', ...extraArgs],
  });
}

// Opens the game page on `viewport`; resolves once the game has drawn its first frame. The page
// carries `errors` (uncaught errors and console errors), `warnings` (the game's) and `firstFrameMs`.
async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  page.errors = [];
  page.warnings = [];  // the game's own log warnings
  page.infoLevels = new Set();  // the console levels the game's info lines arrived at
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(m.text());
    if (m.text().startsWith('[warning]')) page.warnings.push(m.text());
    if (m.text().startsWith('[info]')) page.infoLevels.add(m.type());
    if (process.env.WEB_VERBOSE) console.log(`  page: ${m.text()}`);
  });
  await page.setViewport(viewport);
  await page.goto(url);
  await waitFor(() => page.evaluate(() => typeof Module !== 'undefined' && Module.spellkeepFirstFrameMs > 0), 30000);
  page.firstFrameMs = Math.round(await page.evaluate(() => Module.spellkeepFirstFrameMs));
  return page;
}

module.exports = { sleep, waitFor, serve, launchBrowser, openGame };
