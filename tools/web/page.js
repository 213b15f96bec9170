// The page's side of the game, shared by index.html and bench.html: the Module the Emscripten
// runtime reads, with the status line that shows loading and the reason the game stopped.
var statusEl = document.getElementById('status');
var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  // The game's own messages on stderr are the ones that end it (no WebGL 2, say): show them.
  printErr: function (text) {
    console.warn(text);
    if (/^spellkeep: /.test(text)) { Module.setStatus(text); Module.stopped = true; }
  },
  setStatus: function (text) {
    if (Module.stopped) return;  // the reason the game stopped stays on the page
    statusEl.textContent = text;
    statusEl.style.display = text ? '' : 'none';
  },
  onRuntimeInitialized: function () { Module.setStatus(''); },
  onAbort: function (what) { Module.setStatus('The game stopped: ' + what); Module.stopped = true; }
};
window.addEventListener('error', function (e) { Module.setStatus('The game stopped: ' + e.message); Module.stopped = true; });
