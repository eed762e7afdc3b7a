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
  holdsProfile: profileLock.held,  // the profile is written back only while this is true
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

// The service worker keeps this build for offline play. A newer build it finds downloads in
// the background and takes over once every page of the old one is closed, so a page never
// mixes files of two builds.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    registration.update().catch(function () {});  // a newer build is looked for on every visit
  }, function (error) {
    console.warn('runner: no offline copy (' + error + ')');
  });
}

// The game itself loads once this page holds the profile, so a page waiting for another to
// close neither reads the profile early nor spends a phone's memory on a second game.
profileLock.acquire(function () {
  var script = document.createElement('script');
  script.src = 'runner.js';
  script.async = true;
  document.body.appendChild(script);
});
