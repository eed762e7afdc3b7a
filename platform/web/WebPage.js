// Functions the game calls in its page.
mergeInto(LibraryManager.library, {
  // SDL's own page code calls autoResumeAudioContext and dynCall, which a build from SDL's
  // source (not Emscripten's port of it) has to ask for; they come in with this.
  runner_page_started__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The game's loop is running: tells the page when (for the start-up measurement).
  runner_page_started: function () {
    if (Module.onGameStarted) Module.onGameStarted();
  },
  // The language the game runs in, kept for the notices the page shows before a game runs.
  runner_page_language: function (code) {
    try { localStorage.setItem('runner.language', UTF8ToString(code)); } catch (e) { /* storage refused */ }
  },
});
