// Functions the game calls in its page.
mergeInto(LibraryManager.library, {
  // SDL's own page code calls autoResumeAudioContext and dynCall, which a build from SDL's
  // source (not Emscripten's port of it) has to ask for; they come in with this.
  runner_page_started__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The game's loop is running: tells the page when (for the start-up measurement).
  runner_page_started: function () {
    if (Module.onGameStarted) Module.onGameStarted();
  },
});
