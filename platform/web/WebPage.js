// Functions the game calls in its page.
mergeInto(LibraryManager.library, {
  // SDL's own page code calls autoResumeAudioContext and dynCall, which a build from SDL's
  // source (not Emscripten's port of it) has to ask for; they come in with this.
  runner_page_started__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The game's loop is running: tells the page when (for the start-up measurement).
  runner_page_started: function () {
    if (Module.onGameStarted) Module.onGameStarted();
  },
  // The canvas's pixels are at most `width` × `height`, whatever the device's pixel ratio: the
  // game's finest art has no more detail, and every pixel beyond costs a swap each frame.
  runner_page_limit_canvas: function (width, height) {
    Module.canvasLimit = [width, height];
  },
  // SDL sizes the canvas's backing store at its CSS size times this, on start and on each
  // resize; capped so neither side passes the limit above. The CSS size stays, and SDL maps
  // touches and clicks by it.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var box = Module.canvas.getBoundingClientRect();
    if (!Module.canvasLimit || !box.width || !box.height) return ratio;
    return Math.min(ratio, Module.canvasLimit[0] / box.width, Module.canvasLimit[1] / box.height);
  },
  // The language the game runs in, kept for the notices the page shows before a game runs.
  runner_page_language: function (code) {
    try { localStorage.setItem('runner.language', UTF8ToString(code)); } catch (e) { /* storage refused */ }
  },
  // One pulse of the phone's vibration; a browser that refuses (no gesture yet, a setting) stays still.
  runner_page_vibrate: function (milliseconds) {
    try { navigator.vibrate(milliseconds); } catch (e) { /* not offered here */ }
  },
  // Offers `size` bytes at `bytes` as a download named `fileName`; 0 when the page cannot.
  runner_page_download: function (bytes, size, fileName) {
    try {
      var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'application/xml' });
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = UTF8ToString(fileName);
      document.body.appendChild(link);
      link.click();
      link.remove();
      // Some engines read the address only after the click returns.
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
      return 1;
    } catch (e) {
      err('profile: cannot offer the profile as a download (' + e + ')');
      return 0;
    }
  },
  // Opens the file picker; the chosen file's bytes (or none: size -1) go to runner_profile_chosen.
  runner_page_choose_file__deps: ['malloc', 'free'],
  runner_page_choose_file: function (maxBytes) {
    var answered = false;
    function answer(data) {
      if (answered) return;
      answered = true;
      input.remove();
      if (!data) { _runner_profile_chosen(0, -1); return; }
      var at = _malloc(Math.max(data.length, 1));
      HEAPU8.set(data, at);
      _runner_profile_chosen(at, data.length);
      _free(at);
    }
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.xml,application/xml,text/xml';
    input.style.display = 'none';
    input.addEventListener('cancel', function () { answer(null); });
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) { answer(null); return; }
      // Refused unread, as on the desktop.
      if (file.size > maxBytes) {
        err('profile: ' + file.name + ' is larger than a profile can be (' + file.size + ' bytes)');
        answer(null);
        return;
      }
      file.arrayBuffer().then(function (buffer) { answer(new Uint8Array(buffer)); }, function (e) {
        err('profile: cannot read ' + file.name + ' (' + e + ')');
        answer(null);
      });
    });
    document.body.appendChild(input);
    input.click();
  },
});
