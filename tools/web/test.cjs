// The browser build played in headless Chromium as a phone player would, from the deployable folder
// (build-web/dist) as tools/web/serve.cjs serves it: its response headers, the loading bar on a slow
// line, touch taps, drags and holds on a portrait touch screen, the fullscreen button, the forced win
// key, saved progress after a reload and after a browser restart with the same profile, a reload with
// the server gone (the service worker's copy), a rebuilt version replacing the old one, and the page
// a browser without WebGL shows. Run by `tools/web.sh test`; prints "N passed, N failed".
// With SHOTS=DIR it also saves screenshots of the loading bar, the no-WebGL page, and the lobby, the
// battle and the victory screen at 360x640 and 412x915 (touch) and 1280x720 (mouse) into DIR.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { launchBrowser, openGame, sleep, waitFor } = require('./browser.cjs');
const { serveDist } = require('./serve.cjs');

const webDir = process.env.WEB_DIR || 'build-web';
const distDir = path.join(webDir, 'dist');
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

// Page coordinates (CSS pixels, from the top-left) of an interface element, null when hidden.
async function elementPoint(page, objectPath) {
  return page.evaluate((p) => {
    const o = Module.spellkeepObject(p);
    if (!o.found || !o.active || !o.screen) return null;
    const c = Module.canvas;
    return { x: o.screen[0] * c.clientWidth / c.width, y: (c.height - o.screen[1]) * c.clientHeight / c.height };
  }, objectPath);
}
// A finger (or the mouse) pressed at one point, moved to another over ten steps, and lifted.
async function drag(page, touch, x0, y0, x1, y1) {
  const input = touch ? page.touchscreen : page.mouse;
  if (touch) await input.touchStart(x0, y0); else { await input.move(x0, y0); await input.down(); }
  for (let i = 1; i <= 10; i++) {
    const x = x0 + (x1 - x0) * i / 10, y = y0 + (y1 - y0) * i / 10;
    if (touch) await input.touchMove(x, y); else await input.move(x, y);
    await sleep(30);
  }
  if (touch) await input.touchEnd(); else await input.up();
}
const state = (page) => page.evaluate(() => Module.spellkeepState());
const inState = async (page, name) => (await state(page)).activeStates.includes(name);
const projectiles = (page) =>
  page.evaluate(() => Module.spellkeepObject('').children.filter((n) => /Projectile/.test(n)).length);
const shotCount = async (page) => { const s = (await state(page)).levelStatistics; return s ? s.shots : 0; };
const facing = (page) => page.evaluate(() => Module.spellkeepObject('Player/CameraPivot/MainCamera').forward);

// The page is hidden (another tab in front) until every commit is in the browser's storage.
async function leaveAndWaitForSave(browser, page) {
  const before = await page.evaluate(() => Module.spellkeepSyncs);
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(() => page.evaluate((n) => Module.spellkeepSyncs > n && Module.spellkeepSynced(), before), 10000);
  await other.close();
  await page.bringToFront();
}

async function play(browser, base, viewport, shots) {
  const page = await openGame(browser, base, viewport);
  const touch = viewport.hasTouch;
  const tag = `${viewport.width}x${viewport.height}`;
  const results = { page };

  await waitFor(async () => (await elementPoint(page, 'lobby-screen/StartButton')) !== null, 20000);
  const lobby = await state(page);
  results.lobby = lobby;
  results.canvas = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight,
                                              Module.canvas.width, Module.canvas.height]);
  if (shots) await page.screenshot({ path: path.join(shots, `i15-${tag}-lobby.png`) });

  const start = await elementPoint(page, 'lobby-screen/StartButton');
  if (touch) await page.touchscreen.tap(start.x, start.y);
  else await page.mouse.click(start.x, start.y);
  results.started = await waitFor(() => inState(page, 'Run'), 5000).then(() => true, () => false);
  const moneyAtStart = (await state(page)).money;

  // A drag across the lower half of the screen turns the view (done first and quickly: a level
  // without enemies ends by itself within two seconds).
  const w = viewport.width, h = viewport.height;
  const before = await facing(page);
  await drag(page, touch, w * 0.3, h * 0.7, w * 0.7, h * 0.7);
  const after = await facing(page);
  results.turnInBattle = await inState(page, 'Run');
  results.turn = Math.hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);

  // Holding a finger down fires: shots counted by the level's statistics where it keeps them,
  // projectiles in flight otherwise.
  const shotsBefore = await shotCount(page);
  let most = 0;
  if (touch) await page.touchscreen.touchStart(w * 0.5, h * 0.6);
  else { await page.mouse.move(w * 0.5, h * 0.6); await page.mouse.down(); }
  for (let i = 0; i < 8; i++) {
    await sleep(100);
    most = Math.max(most, await projectiles(page));
    if (i === 3 && shots) await page.screenshot({ path: path.join(shots, `i15-${tag}-battle.png`) });
  }
  if (touch) await page.touchscreen.touchEnd(); else await page.mouse.up();
  results.projectiles = most;
  results.shots = (await shotCount(page)) - shotsBefore;

  // A battle that goes on (one with enemies): the view turned back to the road, and a later picture
  // once the first wave has come closer.
  if (shots && await inState(page, 'Run')) {
    await drag(page, touch, w * 0.7, h * 0.7, w * 0.3, h * 0.7);
    await sleep(3000);
    if (await inState(page, 'Run')) await page.screenshot({ path: path.join(shots, `i15-${tag}-battle.png`) });
  }

  // The forced win: F2 held until the battle checks it. The reward is paid as the coins fly in.
  results.battleOnBeforeF2 = await inState(page, 'Run');
  await page.keyboard.down('F2');
  results.won = await waitFor(() => inState(page, 'Win'), 8000).then(() => true, () => false);
  await page.keyboard.up('F2');
  await waitFor(async () => (await state(page)).money > moneyAtStart, 5000).catch(() => {});
  await sleep(1000);
  const win = await state(page);
  results.win = win;
  results.reward = win.money - moneyAtStart;
  if (shots) await page.screenshot({ path: path.join(shots, `i15-${tag}-victory.png`) });

  // Next: the following level's lobby.
  const next = await waitFor(() => elementPoint(page, 'win-screen/NextButton'), 5000).catch(() => null);
  if (next) {
    if (touch) await page.touchscreen.tap(next.x, next.y); else await page.mouse.click(next.x, next.y);
    await waitFor(async () => (await state(page)).level === win.level + 1 &&
                                (await elementPoint(page, 'lobby-screen/StartButton')) !== null, 8000).catch(() => {});
  }
  results.next = await state(page);
  return results;
}

// One response's status and headers from the server, asked with `acceptEncoding`.
function head(port, urlPath, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: urlPath, method: 'GET',
                               headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes }));
    });
    req.on('error', reject);
    req.end();
  });
}

// The deployable folder's headers: the precompressed twin the request allows, caching by name, and
// nothing outside the folder.
async function checkHeaders(port) {
  const build = JSON.parse(/var spellkeepBuild = (\{.*\});/.exec(fs.readFileSync(path.join(distDir, 'index.html'), 'utf8'))[1]);
  const wasm = '/' + build.files['spellkeep.wasm'].name, data = '/' + build.files['spellkeep.data'].name;
  const rows = [
    [wasm, 'gzip, deflate, br', 200, 'br', /immutable/],
    [data, 'gzip', 200, 'gzip', /max-age=31536000/],
    [wasm, '', 200, undefined, /immutable/],
    [wasm, 'br;q=0, gzip', 200, 'gzip', /immutable/],
    ['/', 'br', 200, 'br', /^no-cache$/],
    ['/sw.js', 'gzip, br', 200, 'br', /^no-cache$/],
    ['/manifest.webmanifest', '', 200, undefined, /^no-cache$/],
    ['/cmake/CMakeCache.txt', '', 404],
    ['/../CMakeCache.txt', '', 404],
    ['/%2e%2e/configure.log', '', 404],
    ['/spellkeep.wasm', '', 404],
    [wasm + '.br', '', 404],
  ];
  const bad = [];
  for (const [p, enc, status, encoding, cache] of rows) {
    const r = await head(port, p, enc);
    const ok = r.status === status && (status !== 200 ||
      r.headers['content-encoding'] === encoding && cache.test(r.headers['cache-control'] || '') &&
      /Accept-Encoding/.test(r.headers.vary || ''));
    if (!ok) bad.push(`${p} [${enc}]: ${r.status} ${r.headers['content-encoding'] || '-'} ${r.headers['cache-control'] || '-'}`);
  }
  const wasmType = (await head(port, wasm, 'br')).headers['content-type'];
  check('the deployable folder is served with compression and cache headers, and nothing else',
    bad.length === 0 && wasmType === 'application/wasm', bad.join('; ') || `${rows.length} requests as expected`);
  const brWasm = (await head(port, wasm, 'br')).bytes, rawWasm = (await head(port, wasm, '')).bytes;
  return { build, brWasm, rawWasm };
}

// The first visit on a slow line (8 Mbit/s): the bar counts every byte of the script, the
// WebAssembly and the data package, and the game's first frame follows the full bar.
async function checkLoadingBar(base, build, shots) {
  const fresh = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-profile-'));
  const b = await launchBrowser(fresh);
  try {
    const page = await b.newPage();
    await page.setViewport(phone);
    await page.emulateNetworkConditions({ download: 1e6, upload: 1e6, latency: 40 });
    await page.goto(base);
    const samples = [];
    let shot = false, firstFrameAt = null;
    const end = Date.now() + 60000;
    while (Date.now() < end) {
      const s = await page.evaluate(() => ({ loaded: Module.spellkeepLoaded || null, first: Module.spellkeepFirstFrameMs || 0,
        width: document.getElementById('fill').style.width, shown: getComputedStyle(document.getElementById('loading')).display }));
      if (s.loaded) samples.push({ ...s.loaded, first: s.first, width: s.width, shown: s.shown });
      if (!shot && s.loaded && s.loaded.bytes > s.loaded.total * 0.4 && s.loaded.bytes < s.loaded.total) {
        shot = true;
        if (shots) await page.screenshot({ path: path.join(shots, 'i26-360x640-loading.png') });
      }
      if (s.first) { firstFrameAt = s; break; }
      await sleep(100);
    }
    const total = ['spellkeep.js', 'spellkeep.wasm', 'spellkeep.data'].reduce((a, n) => a + build.files[n].size, 0);
    const partial = samples.filter((x) => x.bytes < x.total);
    const monotonic = samples.every((x, i) => i === 0 || x.bytes >= samples[i - 1].bytes);
    const last = samples[samples.length - 1] || {};
    check('the loading bar counts the script, WebAssembly and data by bytes up to the first frame',
      firstFrameAt && partial.length >= 5 && monotonic && samples.every((x) => x.total === total) &&
      partial.every((x) => !x.first) && last.bytes === total && firstFrameAt.shown === 'none',
      `${samples.length} samples, ${partial.length} while downloading, total ${total} bytes, bar hidden at the first frame: ${firstFrameAt && firstFrameAt.shown === 'none'}`);
    if (shots) await page.screenshot({ path: path.join(shots, 'i26-360x640-first-frame.png') });
  } finally { await b.close(); fs.rmSync(fresh, { recursive: true, force: true }); }
}

// The rebuilt game: the same build with its script changed by one comment, so every versioned name
// that depends on it and the version differ.
function rebuiltDist() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-rebuilt-'));
  for (const n of ['spellkeep.js', 'spellkeep.wasm', 'spellkeep.data']) fs.copyFileSync(path.join(webDir, n), path.join(tmp, n));
  fs.appendFileSync(path.join(tmp, 'spellkeep.js'), '\n// rebuilt\n');
  const run = require('child_process').spawnSync(process.execPath, [path.join(__dirname, 'dist.cjs'), tmp, path.join(tmp, 'dist')], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`dist.cjs: ${run.stderr}`);
  return { root: tmp, dist: path.join(tmp, 'dist'), version: /version ([0-9a-f]+)/.exec(run.stdout)[1] };
}
const stopServer = (server) => new Promise((done) => { server.closeAllConnections(); server.close(() => done()); });
const pageVersion = (page) => page.evaluate(() => window.spellkeepBuild && spellkeepBuild.version);
const cacheNames = (page) => page.evaluate(() => caches.keys());
async function tapStart(page) {
  const start = await waitFor(() => elementPoint(page, 'lobby-screen/StartButton'), 20000);
  await page.touchscreen.tap(start.x, start.y);
  return waitFor(() => inState(page, 'Run'), 5000).then(() => true, () => false);
}

// The library shims of the browser build (tools/web/ShimTest.cpp, built by tools/web.sh test).
function shimTest() {
  const run = require('child_process').spawnSync(process.execPath, [path.join(webDir, 'shim-test.js')], { encoding: 'utf8' });
  const lines = (run.stdout || '').split('\n').filter((l) => /^(ok|FAIL)/.test(l));
  for (const l of lines) check(l.replace(/^(ok|FAIL) +/, ''), l.startsWith('ok'));
  if (!lines.length || run.status !== 0 && lines.every((l) => l.startsWith('ok')))
    check('the shim test ran', false, (run.stderr || String(run.error || '')).slice(0, 300));
}

async function main() {
  shimTest();
  const shots = process.env.SHOTS || '';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-profile-'));
  let server = await serveDist(distDir, '127.0.0.1', 0);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  let browser = null;
  const cleanup = [profile];
  try {
    const { build } = await checkHeaders(port);
    await checkLoadingBar(base, build, shots);
    browser = await launchBrowser(profile);
    const r = await play(browser, base, phone, shots);
    const page = r.page;
    check('the lobby shows with its start button', r.lobby.activeStates.includes('Lobby'),
      `scene ${r.lobby.scene}, level ${r.lobby.level}, money ${r.lobby.money}, first frame after ${r.page.firstFrameMs} ms`);
    const dpr = phone.deviceScaleFactor;
    check('the canvas fills the page at the device\'s pixel ratio',
      r.canvas[0] === phone.width && r.canvas[1] === phone.height &&
      r.canvas[2] === phone.width * dpr && r.canvas[3] === phone.height * dpr, `canvas ${r.canvas.join(' ')}`);
    const startLabel = (r.lobby.screenTexts || []).find((t) => t.path === 'lobby-screen/StartButton/Label');
    check('the lobby says TAP on a touch screen', startLabel && startLabel.text === 'TAP TO START', startLabel && startLabel.text);
    check('a touch tap on the start button starts the battle', r.started);
    check('a touch drag turns the view', r.turn > 0.2, `facing moved by ${r.turn.toFixed(3)}${r.turnInBattle ? '' : ' (battle over)'}`);
    check('holding a finger down fires', r.projectiles > 0 || r.shots > 0,
      `${r.shots} shots, ${r.projectiles} projectiles in flight`);
    check('F2 wins the battle and shows the victory screen', r.won && r.win.activeStates.includes('Win'),
      r.battleOnBeforeF2 ? 'the battle was on until F2' : 'the battle had ended by itself (no enemies)');
    check('the victory pays a reward', r.reward > 0, `money ${r.win.money - r.reward} -> ${r.win.money}`);
    check('the next button leads to the next level', r.next.level === r.win.level + 1,
      `level ${r.win.level} -> ${r.next.level}, scene ${r.next.scene}`);
    const saved = { money: r.next.money, level: r.next.level };
    const sound = await page.evaluate(() => { const o = Module.spellkeepAudioOut;
      return o ? { kind: o.kind, node: !!o.node, state: o.context.state, posted: o.posted } : null; });
    check('the sound plays through an AudioWorklet once a tap has started it',
      sound && sound.kind === 'worklet' && sound.node && sound.state === 'running' && sound.posted > 44100,
      sound ? `${sound.kind}, ${sound.state}, ${sound.posted} samples posted` : 'no worklet output');

    // The fullscreen button on the touch screen: shown, a tap puts the page in fullscreen, and it
    // hides there (the browser offers its own way out).
    const button = () => page.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display);
    const shownBefore = await button();
    const box = await (await page.$('#fullscreen')).boundingBox().catch(() => null);
    if (box) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    const entered = await waitFor(() => page.evaluate(() => !!document.fullscreenElement), 3000).then(() => true, () => false);
    const shownAfter = await waitFor(async () => (await button()) === 'none' && 'none', 2000).catch(button);
    check('the fullscreen button shows on a touch screen and a tap goes fullscreen',
      shownBefore === 'block' && entered && shownAfter === 'none', `button ${shownBefore} -> ${shownAfter}, fullscreen ${entered}`);
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen()).catch(() => {});


    // Turned to landscape: the canvas follows (the game reads its size every frame).
    await page.setViewport({ ...phone, width: phone.height, height: phone.width });
    const turned = await waitFor(() => page.evaluate((w, h) => Module.canvas.width === w && Module.canvas.height === h,
      phone.height * dpr, phone.width * dpr), 3000).then(() => true, () => false);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('turning the phone resizes the canvas', turned, `canvas ${size.join('x')}`);
    await page.setViewport(phone);

    await leaveAndWaitForSave(browser, page);
    await page.reload();
    await page.evaluate(() => new Promise((done) => { const t = () => Module.calledRun ? done() : setTimeout(t, 50); t(); }));
    await waitFor(async () => (await state(page)) && (await state(page)).money !== null, 20000);
    const reloaded = await state(page);
    check('after a reload the money and level are restored',
      reloaded.money === saved.money && reloaded.level === saved.level,
      `money ${reloaded.money}/${saved.money}, level ${reloaded.level}/${saved.level}`);
    await browser.close();

    browser = await launchBrowser(profile);
    const again = await openGame(browser, base, phone);
    await waitFor(async () => (await state(again)) && (await state(again)).money !== null, 20000);
    const restarted = await state(again);
    check('after a browser restart the money and level are restored',
      restarted.money === saved.money && restarted.level === saved.level,
      `money ${restarted.money}/${saved.money}, level ${restarted.level}/${saved.level}`);
    const errors = again.errors.concat(page.errors);
    check('no page errors', errors.length === 0, errors.slice(0, 3).join(' | '));
    const warnings = again.warnings.concat(page.warnings);
    check('the game logged no warnings', warnings.length === 0, warnings.slice(0, 3).join(' | '));
    const infoAsInfo = new Set([...again.infoLevels, ...page.infoLevels]);
    check('the game\'s info lines reach the console at its info level',
      infoAsInfo.size > 0 && [...infoAsInfo].every((t) => t === 'info'), `console levels of [info] lines: ${[...infoAsInfo].join(',') || 'none'}`);

    // The frame cap: at 30 the game skips animation frames (headless Chromium gives 45 to 60 a second).
    const rate = async () => {
      const f0 = (await state(again)).frame, t0 = Date.now();
      await sleep(1500);
      return ((await state(again)).frame - f0) * 1000 / (Date.now() - t0);
    };
    const tapAt = async (p) => { const at = await waitFor(() => elementPoint(again, p), 3000); await again.touchscreen.tap(at.x, at.y); await sleep(150); };
    const atDefault = await rate();
    await tapAt('lobby-screen/SettingsButton');
    if (!(await elementPoint(again, 'settings-screen/FrameCapButton'))) await tapAt('settings-screen/NextPageButton');
    await tapAt('settings-screen/FrameCapButton');  // 60 -> unlimited
    await tapAt('settings-screen/FrameCapButton');  // -> 30
    const at30 = await rate();
    await tapAt('settings-screen/FrameCapButton');  // back to 60
    await tapAt('settings-screen/CloseButton');
    check('the frame cap is honoured by skipping animation frames', at30 > 15 && at30 < 36 && at30 < atDefault * 0.8,
      `${atDefault.toFixed(1)} frames/s at the default 60, ${at30.toFixed(1)} at 30`);

    // The server gone: the reload starts from the service worker's copy and plays.
    const version = build.version;
    await waitFor(() => again.evaluate(async (v) => !!navigator.serviceWorker.controller &&
                                       (await caches.keys()).includes('spellkeep-' + v), version), 20000).catch(() => {});
    await stopServer(server);
    await again.reload();
    const offlineFrame = await waitFor(() => again.evaluate(() => typeof Module !== 'undefined' && Module.spellkeepFirstFrameMs > 0), 30000)
      .then(() => true, () => false);
    const offlinePlays = offlineFrame && await tapStart(again);
    check('with the server gone a reload starts the game from the service worker\'s copy and plays',
      offlinePlays && (await pageVersion(again)) === version, `first frame ${offlineFrame}, battle ${offlinePlays}`);

    // A rebuilt version put up in its place: the next visit plays it and the old copy is dropped.
    const rebuilt = rebuiltDist();
    cleanup.push(rebuilt.root);
    {
      server = await serveDist(rebuilt.dist, '127.0.0.1', port);
      await again.goto(base);
      await waitFor(() => again.evaluate(() => typeof Module !== 'undefined' && Module.spellkeepFirstFrameMs > 0), 30000).catch(() => {});
      const newVersion = await pageVersion(again);
      const caches1 = await waitFor(async () => { const k = await cacheNames(again); return k.length === 1 && k[0] === 'spellkeep-' + rebuilt.version && k; }, 20000)
        .catch(async () => cacheNames(again));
      const plays = await tapStart(again);
      check('a rebuilt version replaces the old on the next visit',
        newVersion === rebuilt.version && newVersion !== version && caches1.length === 1 && plays,
        `version ${version} -> ${newVersion} (built ${rebuilt.version}), caches ${caches1.join(',')}, battle ${plays}`);
    }

    // A browser without WebGL: the page says why the game cannot start.
    const bare = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-profile-'));
    const noGl = await launchBrowser(bare, ['--disable-webgl']);
    try {
      const p = await noGl.newPage();
      await p.setViewport(phone);
      const requested = [];
      p.on('request', (q) => requested.push(q.url()));
      await p.goto(base);
      const said = await waitFor(() => p.evaluate(() => {
        const el = document.getElementById('problem');
        return getComputedStyle(el).display !== 'none' && /WebGL 2/.test(el.textContent) && /What to try/.test(el.textContent) &&
          !/EGL|context|driver/i.test(el.textContent) && el.textContent;
      }), 20000).catch(() => '');
      const wasmFetched = requested.some((u) => /\.wasm$/.test(u));
      check('without WebGL the page says what is needed and what to try, and downloads nothing more',
        !!said && !wasmFetched, (said || '').slice(0, 120));
      if (shots) await p.screenshot({ path: path.join(shots, 'i26-360x640-no-webgl.png') });
    } finally { await noGl.close(); fs.rmSync(bare, { recursive: true, force: true }); }

    if (shots) {
      for (const vp of [{ width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
                        { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false }]) {
        const fresh = fs.mkdtempSync(path.join(os.tmpdir(), 'spellkeep-web-profile-'));
        const b = await launchBrowser(fresh);
        try { await play(b, base, vp, shots); } finally { await b.close(); fs.rmSync(fresh, { recursive: true, force: true }); }
      }
    }
  } catch (e) {
    check('the run went through', false, String(e && e.stack || e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    await stopServer(server);
    for (const dir of cleanup) fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
