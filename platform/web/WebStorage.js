// The profile folder /data lives in the browser's IndexedDB. It is read in before main runs, so
// the first read of the profile already sees the saved one, and written back after every save:
// the settings store ends each save by renaming its finished temporary file into place.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('profile');
  FS.syncfs(true, function (error) {
    if (error) err('profile: cannot read the saved profile from browser storage (' + error + '); starting anew');
    removeRunDependency('profile');
  });

  var syncing = false, again = false;
  var refused = false;
  function writeBack() {
    // Another page of the game has taken the profile over: its copy is the newer one.
    if (Module.holdsProfile && !Module.holdsProfile()) {
      if (!refused) err('profile: another page of the game holds the profile now; this one no longer saves');
      refused = true;
      idle.splice(0).forEach(function (done) { done(); });
      return;
    }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) err('profile: saving to browser storage failed (' + error + ')');
      syncing = false;
      if (again) { again = false; writeBack(); }
      if (Module.onProfileSaved) Module.onProfileSaved(!error);
      if (!syncing) idle.splice(0).forEach(function (done) { done(); });
    });
  }
  // After the call that saved returns: one write-back per save, never in the middle of one.
  var queued = false;
  function writeBackSoon() {
    if (queued) return;
    queued = true;
    setTimeout(function () { queued = false; writeBack(); }, 0);
  }
  // Resolves once no write-back is under way (before the page reloads itself).
  var idle = [];
  Module.profileSaved = function () {
    return new Promise(function (done) { if (syncing || queued) idle.push(done); else done(); });
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(folder + '/') === 0) writeBackSoon();
  };
});
