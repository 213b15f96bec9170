// The page's side of the game, shared by index.html and bench.html: the Module the Emscripten
// runtime reads; one loading bar over every byte the game needs (its script, its WebAssembly and its
// data package) until the game's first frame; a plain page when this browser cannot draw the game;
// the fullscreen button on touch screens; and the service worker of the deployable folder.
// index.html of the deployable folder (tools/web/dist.cjs) carries `spellkeepBuild`: the version and
// the hashed names and sizes of the files. Without it (build-web/ itself) the plain names are used.
var spellkeepBuild = window.spellkeepBuild || { version: 'dev', files: {} };
var loadingEl = document.getElementById('loading');
var statusEl = document.getElementById('status');
var fillEl = document.getElementById('fill');
var problemEl = document.getElementById('problem');

function spellkeepFileName(name) {
  var f = spellkeepBuild.files[name];
  return f ? f.name : name;
}

// The page that replaces the game when it cannot run: what is needed and what to try.
function spellkeepShowProblem(title, paragraphs, tries) {
  Module.stopped = true;
  loadingEl.style.display = 'none';
  var html = '<h1>' + title + '</h1>';
  for (var i = 0; i < paragraphs.length; i++) html += '<p>' + paragraphs[i] + '</p>';
  if (tries && tries.length) html += '<p>What to try:</p><ul><li>' + tries.join('</li><li>') + '</li></ul>';
  problemEl.innerHTML = html;
  problemEl.style.display = 'block';
}
function spellkeepNoWebGl() {
  spellkeepShowProblem('Spellkeep cannot draw its 3D world here',
    ['The game needs <b>WebGL 2</b>, the part of a web browser that draws 3D graphics. ' +
     'This browser has it switched off or does not offer it on this device.'],
    ['Update the browser to its newest version.',
     'In the browser\'s settings, turn on <i>Use graphics acceleration when available</i> (or <i>hardware acceleration</i>), then restart the browser.',
     'Open this page in another browser.',
     'Restart the device; if it still does not work, update the device\'s system software.']);
}
function spellkeepStopped(what) {
  spellkeepShowProblem('The game stopped', [String(what).replace(/[<&]/g, function (c) { return c === '<' ? '&lt;' : '&amp;'; })],
    ['Reload the page.']);
}

var Module = {
  canvas: document.getElementById('canvas'),
  // The game's log lines carry their level ("[info] ...", see engine/core/Log.cpp): each goes to the
  // console's own level. Its stderr messages that end it name the reason (no WebGL 2, say).
  print: function (text) { console.log(text); },
  printErr: function (text) {
    var level = /^\[(\w+)\]/.exec(text);
    var log = !level ? console.warn : level[1] === 'info' || level[1] === 'debug' ? console.info
            : level[1] === 'error' ? console.error : console.warn;
    log.call(console, text);
    if (/^spellkeep: /.test(text)) {
      if (/WebGL/.test(text)) spellkeepNoWebGl(); else spellkeepStopped(text.replace(/^spellkeep: /, ''));
    }
  },
  locateFile: function (name) { return spellkeepFileName(name); },
  // Emscripten's own loading text is replaced by the bar.
  setStatus: function () {},
  onAbort: function (what) { if (!Module.stopped) spellkeepStopped(what); }
};
window.addEventListener('error', function (e) { if (!Module.stopped) spellkeepStopped(e.message); });

// Downloads the three files with one bar over their bytes, then starts the runtime with them (the
// WebAssembly as Module.wasmBinary, the data package through getPreloadedPackage, the script from
// the bytes already here), so nothing is fetched twice and the bar is full only when all is here.
(function () {
  var probe = document.createElement('canvas');
  if (!window.WebGL2RenderingContext || !probe.getContext('webgl2')) { spellkeepNoWebGl(); return; }
  var names = ['spellkeep.js', 'spellkeep.wasm', 'spellkeep.data'];
  var got = [0, 0, 0], total = [0, 0, 0];
  for (var i = 0; i < names.length; i++) {
    var f = spellkeepBuild.files[names[i]];
    total[i] = f ? f.size : 0;
  }
  function show() {
    var sumGot = 0, sumTotal = 0;
    for (var i = 0; i < 3; i++) { sumGot += got[i]; sumTotal += Math.max(total[i], got[i]); }
    var share = sumTotal ? sumGot / sumTotal : 0;
    if (fillEl) fillEl.style.width = (share * 100).toFixed(1) + '%';  // bench.html has the text alone
    // A share, not megabytes: the bytes counted are the files' own, more than the compressed ones on the wire.
    statusEl.textContent = 'Loading… ' + Math.floor(share * 100) + ' %';
    Module.spellkeepLoaded = { bytes: sumGot, total: sumTotal };
  }
  function download(i) {
    return fetch(spellkeepFileName(names[i])).then(function (response) {
      if (!response.ok) throw new Error(names[i] + ': the server answered ' + response.status);
      // Without a known size (build-web/ itself): the length on the wire when it is not compressed.
      if (!total[i] && !response.headers.get('Content-Encoding')) total[i] = +response.headers.get('Content-Length') || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got[i]), at = 0;
            for (var k = 0; k < chunks.length; k++) { all.set(chunks[k], at); at += chunks[k].length; }
            return all.buffer;
          }
          chunks.push(step.value);
          got[i] += step.value.length;
          show();
          return pump();
        });
      }
      return pump();
    });
  }
  show();
  Promise.all([download(0), download(1), download(2)]).then(function (files) {
    statusEl.textContent = 'Starting…';
    Module.wasmBinary = files[1];
    var data = files[2];
    Module.getPreloadedPackage = function () { var d = data; data = null; return d; };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([files[0]], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }, function (e) {
    spellkeepShowProblem('Spellkeep could not be downloaded', [String(e.message || e)],
      ['Check the network connection, then reload the page.']);
  });
})();

// After the game's first frame the loading text goes (see preMainLoop/postMainLoop in pre.js).
Module.spellkeepOnFirstFrame = function () { loadingEl.style.display = 'none'; };

// Fullscreen on touch screens (a phone's browser bars take a fifth of its height); hidden once in
// fullscreen, where the browser offers its own way out, and when the game runs installed.
(function () {
  var button = document.getElementById('fullscreen');
  if (!button) return;
  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  function update() {
    var touch = window.matchMedia('(pointer: coarse)').matches;
    var installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    var inFullscreen = document.fullscreenElement || document.webkitFullscreenElement;
    button.style.display = request && touch && !installed && !inFullscreen && !Module.stopped ? 'block' : 'none';
  }
  button.addEventListener('click', function () {
    var p = request.call(root, { navigationUI: 'hide' });
    if (p && p.catch) p.catch(function () {});
    Module.canvas.focus();
  });
  document.addEventListener('fullscreenchange', update);
  document.addEventListener('webkitfullscreenchange', update);
  window.addEventListener('resize', update);
  update();
})();

// The deployable folder's service worker: the game starts offline after the first visit.
if (spellkeepBuild.version !== 'dev' && 'serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.info('[info] no offline start: ' + e); });
  });
}
