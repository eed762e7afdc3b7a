// The page around the game: download progress, the audio unlock, the view the tests read and
// the service worker that keeps the game for offline play.
'use strict';
var statusBox = document.getElementById('status');
var fill = document.getElementById('fill');
var text = document.getElementById('text');

var Module = {
  canvas: document.getElementById('canvas'),
  // The file packager reports "Downloading data... (done/total)" while the package arrives.
  setStatus: function (s) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(s || '');
    if (m) {
      var share = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
      fill.style.width = (share * 100).toFixed(1) + '%';
      text.textContent = Math.floor(share * 100) + '%';
    }
  },
  onRuntimeInitialized: function () {
    statusBox.remove();
    window.runner.ready = true;
  },
  print: function (line) { console.log(line); },
  printErr: function (line) { console.warn(line); },
};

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

// The game's files come from one build only: a newer build that the service worker has fetched
// in the background takes over before the game starts (one reload), never while it plays.
function startGame() {
  var script = document.createElement('script');
  script.src = 'runner.js';
  document.body.appendChild(script);
}
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    if (registration.waiting && navigator.serviceWorker.controller) {
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      registration.waiting.postMessage('take-over');
    } else {
      startGame();
      // Looks for a newer build on every visit; it downloads while this one plays.
      registration.update().catch(function () {});
    }
  }, function (error) {
    console.warn('runner: no offline copy (' + error + ')');
    startGame();
  });
} else {
  startGame();
}
