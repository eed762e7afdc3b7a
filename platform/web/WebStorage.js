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
  function writeBack() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) err('profile: saving to browser storage failed (' + error + ')');
      syncing = false;
      if (again) { again = false; writeBack(); }
      if (Module.onProfileSaved) Module.onProfileSaved(!error);
    });
  }
  // After the call that saved returns: one write-back per save, never in the middle of one.
  var queued = false;
  function writeBackSoon() {
    if (queued) return;
    queued = true;
    setTimeout(function () { queued = false; writeBack(); }, 0);
  }
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(folder + '/') === 0) writeBackSoon();
  };
});
