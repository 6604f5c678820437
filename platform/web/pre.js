// Runs inside the module before main: the settings folder is kept in IndexedDB. It is read back
// before main starts (the game reads its unlock flags at launch), and written back whenever the
// game wrote the file (web_settings.cpp asks through pebblewickSyncSettings) and when the page
// is hidden or left. One write at a time: a request during a write runs once that one is done.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window that refuses it) the game plays on with settings kept
    // for this visit only.
    if (err) console.warn('pebblewick: the saved settings cannot be read (' + err + ')');
    removeRunDependency('settings');
  });
});

(function () {
  var writing = false, again = false;
  Module.pebblewickSyncSettings = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('pebblewick: the settings cannot be saved (' + err + ')');
      if (again) {
        again = false;
        Module.pebblewickSyncSettings();
      }
    });
  };
  // Promise for the test and for anyone who must know the settings are stored.
  Module.pebblewickSettingsSaved = function () {
    return new Promise(function (resolve) {
      (function wait() {
        if (!writing && !again) resolve();
        else setTimeout(wait, 10);
      })();
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.pebblewickSyncSettings();
  });
  window.addEventListener('pagehide', function () { Module.pebblewickSyncSettings(); });
})();
