// The battle's frame time in headless Chromium (bench.html, the built-in player on a 360x640 phone
// screen at 2 device pixels per point), printed next to the desktop build's (DESKTOP_JSON, written
// by tools/web.sh bench). A measurement, not a test: it never fails on speed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, serve, waitFor } = require('./browser.cjs');

async function main() {
  const webDir = process.env.WEB_DIR || 'build-web';
  const server = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-bench-'));
  const browser = await launchBrowser(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
    const first = await waitFor(() => page.evaluate(() => window.Module && Module.spellkeepFirstFrameMs), 30000);
    const r = await waitFor(() => page.evaluate(() => window.benchResult), 180000);
    const f = (x) => x.toFixed(2);
    console.log(`browser: first frame ${Math.round(first)} ms after the page started loading`);
    console.log(`browser: battle frame work ${f(r.workMedianMs)} ms median, ${f(r.workP95Ms)} ms p95; ` +
                `animation frames every ${f(r.frameIntervalMedianMs)} ms; ${r.frames} frames at ${r.drawable.join('x')}`);
    if (r.desktop) console.log(`desktop: ${r.desktop.summary}`);
    if (r.desktop && r.desktop.windowMedianMs)
      console.log(`browser / desktop window frame: ${f(r.workMedianMs / r.desktop.windowMedianMs)}x`);
    await page.screenshot({ path: path.join(webDir, 'bench.png') });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
