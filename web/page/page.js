// The page around the game: the download of its files (with progress, and said and retried
// when the network fails; the menu's first, the rest while the menu is up), the audio unlock, the view the tests read, and the service worker
// that keeps the game for offline play and offers a newer build between runs.
'use strict';
// {name: [version, size]} of the game's files the menu needs, and of the rest (what only runs
// need), written in by the build.
var GAME_FILES = @GAME_FILES@;
var REST_FILE = @REST_FILE@;
var REST = Object.keys(REST_FILE)[0];
var FINER_FILE = @FINER_FILE@;  // the finer atlases: fetched only when the game draws them
var FINER = Object.keys(FINER_FILE)[0];
var VERSIONS = Object.assign({}, GAME_FILES, REST_FILE, FINER_FILE);
var STALL_MS = 20000;           // a download that brings nothing for this long has failed
var RETRY_MS = [2000, 5000, 10000, 20000];  // tries again by itself after these, then every last one
var FILE_CACHE = 'runner-files';  // the service worker's cache: every file under its versioned name

var statusBox = document.getElementById('status');
var fill = document.getElementById('fill');
var text = document.getElementById('text');

function versioned(name) { return name + '?v=' + VERSIONS[name][0]; }

// Progress ----------------------------------------------------------------------------------
var received = {};
function showProgress() {
  var total = 0, done = 0;
  Object.keys(GAME_FILES).forEach(function (name) {
    total += GAME_FILES[name][1];
    done += Math.min(received[name] || 0, GAME_FILES[name][1]);
  });
  var share = done / Math.max(1, total);
  fill.style.width = (share * 100).toFixed(1) + '%';
  text.textContent = Math.floor(share * 100) + '%';
}

/// `response`'s body, counted into `received` as it arrives (then `shown()`); errors once nothing
/// comes for STALL_MS, so a link that silently stopped is a failure like one that broke.
function counted(name, response, abort, shown) {
  received[name] = 0;
  var reader = response.body.getReader();
  var stall = null;
  function watch() {
    clearTimeout(stall);
    stall = setTimeout(abort, STALL_MS);
  }
  watch();
  return new ReadableStream({
    pull: function (controller) {
      return reader.read().then(function (step) {
        if (step.done) { clearTimeout(stall); controller.close(); return; }
        watch();
        received[name] += step.value.byteLength;
        shown();
        controller.enqueue(step.value);
      }, function (error) { clearTimeout(stall); controller.error(error); });
    },
  });
}

/// The file `name` by its version, as {response, copy, kept}; rejects on any failure (no answer,
/// a bad status, a cut or stalled body). From the worker's cache when it is there (`kept`: the
/// browser's own Response, read straight from the cache, so the worker need not start first and
/// the wasm's compiled code is cached with it); else from the network, `response` counting its
/// body into the progress, or with `twice` (the wasm, which compiles from the browser's own
/// Response for the same reason) `response` the browser's and `copy` the counted one.
function fetchFile(name, shown, twice) {
  return offlineCopy(name).then(function (kept) {
    if (kept) {
      received[name] = VERSIONS[name][1];
      shown();
      return { response: kept, copy: null, kept: true };
    }
    var control = new AbortController();
    return fetch(versioned(name), { signal: control.signal }).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      var type = response.headers.get('Content-Type') || 'application/octet-stream';
      var body = new Response(counted(name, twice ? response.clone() : response, function () { control.abort(); }, shown),
        { headers: { 'Content-Type': type } });
      return twice ? { response: response, copy: body, kept: false } : { response: body, copy: null, kept: false };
    });
  });
}

/// This build's copy of `name` in the worker's cache, or null.
function offlineCopy(name) {
  if (!window.caches || !window.isSecureContext) return Promise.resolve(null);
  return caches.open(FILE_CACHE).then(function (cache) { return cache.match(versioned(name)); })
    .then(function (hit) { return hit || null; }, function () { return null; });
}

/// Keeps a copy of a downloaded file where the service worker looks first, so installing it
/// downloads nothing again; `kept` holds every copy on its way.
var kept = [];
function keepForOffline(name, bytes, type) {
  if (!window.caches || !window.isSecureContext) return;
  kept.push(caches.open(FILE_CACHE).then(function (cache) {
    return cache.put(versioned(name), new Response(bytes, { headers: { 'Content-Type': type } }));
  }).catch(function () { /* no room: the worker downloads it when it installs */ }));
}

// The download ------------------------------------------------------------------------------
// Each file is fetched once; a failed one is fetched again (the others are kept) after a
// notice with a retry button, by itself after a while, or at once when the link comes back.
var failure = document.getElementById('failure');
var loads = {};
var retryTimer = null, failures = 0;

function load(name, use, shown, twice) {
  shown = shown || showProgress;
  if (!loads[name]) {
    loads[name] = fetchFile(name, shown, twice).then(use).catch(function (error) {
      delete loads[name];
      received[name] = 0;
      shown();
      throw error;
    });
  }
  return loads[name];
}

var compiled = null;   // the wasm module, compiled while it streams in
var data = null;       // the preloaded package's bytes
var script = null;     // runner.js's text
var download = downloadAll;  // what a retry fetches again: the menu's files, later the rest

function downloadAll() {
  failure.hidden = true;
  statusBox.classList.remove('failed');
  var wasm = load('runner.wasm', function (file) {
    var copied = file.copy && file.copy.arrayBuffer();
    return Promise.all([WebAssembly.compileStreaming(file.response), copied]).then(function (done) {
      if (copied) keepForOffline('runner.wasm', done[1], 'application/wasm');
      compiled = done[0];
    });
  }, null, true);
  var pack = load('runner.data', function (file) {
    return file.response.arrayBuffer().then(function (bytes) {
      if (!file.kept) keepForOffline('runner.data', bytes, 'application/octet-stream');
      data = bytes;
    });
  });
  var js = load('runner.js', function (file) {
    return file.response.text().then(function (source) {
      if (!file.kept) keepForOffline('runner.js', source, 'text/javascript');
      script = source;
    });
  });
  Promise.all([wasm, pack, js]).then(startGame, downloadFailed);
}

// The rest of the game's files, fetched once the menu's are in (so they never share the link
// with them) and written below /assets once the game runs; the game loads the run's part from
// them behind the menu, and a run asked for before waits with its own bar.
var rest = { bytes: null, gameStarted: false };

function restShown() {
  if (rest.gameStarted) Module._runner_rest_received(Math.min(1, (received[REST] || 0) / REST_FILE[REST][1]));
}

function downloadRest() {
  failure.hidden = true;
  load(REST, function (file) {
    return file.response.arrayBuffer().then(function (bytes) {
      if (!file.kept) keepForOffline(REST, bytes, 'application/octet-stream');
      rest.bytes = bytes;
      unpackRest();
    });
  }, restShown).catch(downloadFailed);
}

/// A package's files into the game's file system below /assets: a 4-byte length, a JSON list of
/// [path, size] of that length, then the files' bytes in order (web/make_site.py).
function unpack(buffer) {
  var bytes = new Uint8Array(buffer);
  var length = new DataView(bytes.buffer).getUint32(0, true);
  var files = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
  var at = 4 + length;
  files.forEach(function (file) {
    var slash = file[0].lastIndexOf('/');
    var folder = '/assets' + (slash < 0 ? '' : '/' + file[0].slice(0, slash));
    Module.FS_createPath('/', folder.slice(1), true, true);
    Module.FS_createDataFile(folder, file[0].slice(slash + 1), bytes.subarray(at, at + file[1]), true, true, true);
    at += file[1];
  });
}

function unpackRest() {
  if (!rest.bytes || !rest.gameStarted) return;
  unpack(rest.bytes);
  rest.bytes = null;
  Module._runner_rest_arrived();
  // Registered once every file is in its cache, so installing it downloads nothing twice.
  Promise.all(kept).then(startWorker);
  returning = returningPlayer();
  downloadFiner();
  addEventListener('resize', function () { setTimeout(downloadFiner, 1000); });  // grown past the threshold
}

// The finer atlases, from a player's second visit on (the first visit's download stays what
// playing needs), after the rest and only while the game draws at 1.5 pixels a design unit or
// more (it says so): written below /assets/2x, then the atlases read again one a frame. The
// design-size ones draw until then, and for good when the download fails.
var VISITED_KEY = 'runner.visited';
var returning = false;

/// Whether the game's files came whole on an earlier visit of this browser; notes this one.
function returningPlayer() {
  try {
    var before = localStorage.getItem(VISITED_KEY) !== null;
    localStorage.setItem(VISITED_KEY, '1');
    return before;
  } catch (e) {
    return false;  // no storage: every visit is a first one
  }
}

function downloadFiner() {
  if (!returning || !Module._runner_finer_art_wanted()) return;
  load(FINER, function (file) {
    return file.response.arrayBuffer().then(function (bytes) {
      if (!file.kept) keepForOffline(FINER, bytes, 'application/octet-stream');
      unpack(bytes);
      Module._runner_finer_art_arrived();
      requestAnimationFrame(function next() { if (Module._runner_finer_art_read_next()) requestAnimationFrame(next); });
    });
  }, function () {}).catch(function (error) {
    console.warn('runner: the finer atlases did not come (' + error + '); the design-size ones draw');
  });
}

function downloadFailed(error) {
  console.warn('runner: download failed (' + error + ')');
  if (!failure.hidden) return;  // already said; a retry is on its way
  statusBox.classList.add('failed');
  failure.hidden = false;
  clearTimeout(retryTimer);
  retryTimer = setTimeout(retry, RETRY_MS[Math.min(failures, RETRY_MS.length - 1)]);
  failures += 1;
}

function retry() {
  clearTimeout(retryTimer);
  if (!failure.hidden) download();
}
document.getElementById('retry').addEventListener('click', retry);
window.addEventListener('online', retry);

// The game ----------------------------------------------------------------------------------
var Module = {
  canvas: document.getElementById('canvas'),
  // The page fetched both already: the package's bytes and the compiled wasm.
  getPreloadedPackage: function () { var bytes = data; data = null; return bytes; },
  instantiateWasm: function (imports, receive) {
    WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
    return {};
  },
  locateFile: function (path) { return GAME_FILES[path] ? versioned(path) : path; },
  onRuntimeInitialized: function () {
    statusBox.remove();
    window.runner.ready = true;
  },
  onGameStarted: function () {
    watchOrientation();
    setInterval(watchGame, 250);
    rest.gameStarted = true;
    restShown();
    unpackRest();
  },
  print: function (line) { console.log(line); },
  holdsProfile: profileLock.held,  // the profile is written back only while this is true
  printErr: function (line) { console.warn(line); },
};

// Out of landscape the page covers the game with its notice, and a run pauses as it does
// when the page is left.
function watchOrientation() {
  var portrait = matchMedia('(orientation: portrait)');
  var tell = function () { Module._runner_page_portrait(portrait.matches ? 1 : 0); };
  portrait.addEventListener('change', tell);
  tell();
}

function startGame() {
  download = downloadRest;
  downloadRest();
  var tag = document.createElement('script');
  tag.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
  script = null;
  document.body.appendChild(tag);
}

// What a test (or a curious player with the console open) can read of the game.
window.runner = {
  ready: false,
  probe: function () { return JSON.parse(Module.UTF8ToString(Module._runner_probe())); },
};

// Browsers keep sound off until a gesture; a tap or key press turns it on. Touches activate
// the page when they end, so the end of the first touch is what unlocks it.
function unlockAudio() {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context || context.state === 'running') return;
  context.resume();
}
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, unlockAudio, true);
});

// In a browser tab (not the installed app, which opens on the whole screen) the first tap
// asks for the whole screen: a phone's address bar would take a sixth of the picture.
function wholeScreenOnce() {
  document.removeEventListener('touchend', wholeScreenOnce, true);
  var installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  var root = document.documentElement;
  if (installed || document.fullscreenElement || !root.requestFullscreen) return;
  root.requestFullscreen({ navigationUI: 'hide' }).catch(function () { /* refused: the tab stays as it is */ });
}
document.addEventListener('touchend', wholeScreenOnce, true);

// Offline play and updates ------------------------------------------------------------------
// Registered once the game runs with all its files, so the first visit's files are in the
// worker's cache by then (keepForOffline) and its installing fetches nothing twice. A newer build it finds
// downloads what changed in the background; the page says so between runs and changes over
// when the player next comes to the main menu, never in a run.
var updateNotice = document.getElementById('update');
var update = { waiting: null };

function startWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      worker.addEventListener('statechange', function () {
        // A first install is no update: nothing older is in charge of this page.
        if (worker.state === 'installed' && navigator.serviceWorker.controller && registration.active
            && registration.active !== worker) offerUpdate(worker);
      });
    });
    registration.update().catch(function () {});  // a newer build is looked for on every visit
  }, function (error) {
    console.warn('runner: no offline copy (' + error + ')');
  });
  // The new build took over (here or in another page): this page's files are the old ones.
  var hadController = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (hadController) reloadWhenSaved();
    hadController = true;
  });
}

function offerUpdate(worker) {
  update.waiting = worker;
}

// The page follows the game's screens (read four times a second): the update notice shows
// outside runs and the update is taken on the way into the menu (or at once by a tap on the
// notice); the screen stays on during a run (not while it is paused); after the first
// results, with progress worth keeping, the browser is asked not to evict the profile.
var watched = { scene: null, wakeLock: null, persistAsked: false };

function watchGame() {
  var state = window.runner.probe();
  var scene = state.scene;
  if (update.waiting) {
    updateNotice.hidden = scene === 'run';
    if (scene === 'menu' && watched.scene !== null && watched.scene !== 'menu') applyUpdate();
  }
  keepScreenOn(scene === 'run' && !state.buttons.continue && document.visibilityState === 'visible');
  if (scene === 'results' && !watched.persistAsked) {
    watched.persistAsked = true;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }
  watched.scene = scene;
}

function keepScreenOn(on) {
  if (!('wakeLock' in navigator)) return;
  if (on && !watched.wakeLock) {
    watched.wakeLock = navigator.wakeLock.request('screen').catch(function () { return null; });
  } else if (!on && watched.wakeLock) {
    watched.wakeLock.then(function (lock) { if (lock) lock.release(); });
    watched.wakeLock = null;
  }
}
// A hidden page loses its lock; the next look asks again.
document.addEventListener('visibilitychange', function () { keepScreenOn(false); });

function applyUpdate() {
  if (!update.waiting) return;
  update.waiting.postMessage('take-over');
  update.waiting = null;
}
updateNotice.addEventListener('click', applyUpdate);

function reloadWhenSaved() {
  var saved = Module.profileSaved ? Module.profileSaved() : Promise.resolve();
  saved.then(function () { location.reload(); });
}

// The game itself loads once this page holds the profile, so a page waiting for another to
// close neither reads the profile early nor spends a phone's memory on a second game.
profileLock.showLanguage(failure);
profileLock.showLanguage(updateNotice);
profileLock.acquire(downloadAll);
