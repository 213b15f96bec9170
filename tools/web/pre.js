// Runs inside spellkeep.js before the game starts (linked with --pre-js).
// The data folder /data lives on IDBFS: loaded from the browser's IndexedDB before main() runs and
// written back after every commit of the key-value store (Module.spellkeepSyncOut, called by the
// engine). The page's address may add a few flags for the benchmark and for trying levels:
// ?args=--autoplay+--seed+3+--scene+level02 (others are ignored, so a link cannot move the saves).
Module['arguments'] = ['--data-dir', '/data', '--content', '/content'].concat((function () {
  var words = (new URLSearchParams(location.search).get('args') || '').split(' ').filter(function (a) { return a; });
  var out = [];
  for (var i = 0; i < words.length; i++) {
    if (words[i] === '--autoplay') out.push(words[i]);
    else if ((words[i] === '--seed' && /^[0-9]{1,19}$/.test(words[i + 1] || '')) ||
             (words[i] === '--scene' && /^[a-z0-9_-]{1,64}$/.test(words[i + 1] || ''))) out.push(words[i], words[++i]);
  }
  return out;
})());

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('spellkeep-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('spellkeep: cannot read saved data from the browser: ' + err);
    removeRunDependency('spellkeep-data');
  });
}]);

// The frame loop's stack frames stay in use after main has returned (see app/BrowserLoop.cpp).
Module['postRun'] = (Module['postRun'] || []).concat([function () {
  if (Module['spellkeepLoopStack']) stackRestore(Module['spellkeepLoopStack']);
}]);

// One write-back at a time; commits during a write-back are covered by one more after it.
(function () {
  var busy = false, again = false;
  Module['spellkeepSyncs'] = 0;
  Module['spellkeepSyncOut'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('spellkeep: cannot save to the browser: ' + err);
      busy = false;
      Module['spellkeepSyncs']++;
      if (again) { again = false; Module['spellkeepSyncOut'](); }
    });
  };
  // True when every commit so far is in IndexedDB.
  Module['spellkeepSynced'] = function () { return !busy && !again; };
})();

// The game state (the state dump) as an object, null before the game runs.
Module['spellkeepState'] = function () {
  var ptr = Module['_spellkeep_state_json']();
  if (!ptr) return null;
  var text = UTF8ToString(ptr);
  Module['_free'](ptr);
  return JSON.parse(text);
};

// A hidden page gets no animation frames: save now, as a focus loss does.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module['calledRun']) Module['_spellkeep_page_hidden']();
});

// One scene object by path (see spellkeep_object_json in app/BrowserLoop.cpp).
Module['spellkeepObject'] = function (path) {
  var ptr = Module['ccall']('spellkeep_object_json', 'number', ['string'], [path]);
  if (!ptr) return null;
  var text = UTF8ToString(ptr);
  Module['_free'](ptr);
  return JSON.parse(text);
};

// When the first frame was drawn (ms since the page started loading) and how long the game's own
// work took in each of the last frames (ms), for the benchmark page.
Module['spellkeepFrameWorkMs'] = [];
(function () {
  var started = 0;
  Module['preMainLoop'] = function () { started = performance.now(); };
  Module['postMainLoop'] = function () {
    var now = performance.now(), work = Module['spellkeepFrameWorkMs'];
    if (!Module['spellkeepFirstFrameMs']) {
      Module['spellkeepFirstFrameMs'] = now;
      if (Module['spellkeepOnFirstFrame']) Module['spellkeepOnFirstFrame']();
    }
    work.push(now - started);
    if (work.length > 1200) work.splice(0, work.length - 1200);
  };
})();
