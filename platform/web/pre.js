// Runs inside the module before main: the settings folder is kept in IndexedDB. It is read back
// before main starts (the game reads its unlock flags at launch), and stored again whenever the
// game wrote the file (web_settings.cpp asks through pebblewickSyncSettings) and when the page
// is hidden or left. One store at a time: a request during a store runs once that one is done.
function pebblewickMountSettings() {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window that refuses it) the game plays on with settings kept
    // for this visit only.
    if (err) console.warn('pebblewick: the saved settings cannot be read (' + err + ')');
    removeRunDependency('settings');
  });
}
Module['preRun'] = [pebblewickMountSettings].concat(Module['preRun'] || []);

// The title screen's files are in title.data, loaded before main. The rest of the asset pack
// loads once the game runs (rest.js, made by the same packager): the title plays meanwhile, and
// the game takes no touches until it is in (pebblewickRestLoaded).
Module.pebblewickRestLoaded = false;
Module['postRun'] = (Module['postRun'] || []).concat([function pebblewickLoadRest() {
  var requested = false;
  Module['monitorRunDependencies'] = function (left) {
    if (requested && left === 0) Module.pebblewickRestLoaded = true;
  };
  var script = document.createElement('script');
  script.src = 'rest.js';
  script.onerror = function () { console.error('pebblewick: rest.js did not load'); };
  requested = true;
  document.body.appendChild(script);
}]);

// A number from the page's address (?banner-height=0), or `fallback` when it has none.
Module.pebblewickQueryNumber = function (name, fallback) {
  var v = new URLSearchParams(location.search).get(name);
  return v === null || v === '' || isNaN(Number(v)) ? fallback : Number(v);
};

(function () {
  var writing = false, again = false, waiting = [];
  function settled() {
    var done = waiting;
    waiting = [];
    done.forEach(function (resolve) { resolve(); });
  }
  // Another tab of the game may have stored its settings since this one read them. So the stored
  // file is read back first, this tab's keys are put over it (the game's own merge, as for two
  // games on one file: web_settings.cpp) and the result is stored. A key that two tabs set at
  // the same moment ends as the last tab wrote it.
  Module.pebblewickSyncSettings = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(true, function (err) {
      if (!err) Module._pebblewick_settings_merge();
      FS.syncfs(false, function (err2) {
        writing = false;
        err = err || err2;
        if (err) console.warn('pebblewick: the settings cannot be saved (' + err + ')');
        if (again) {
          again = false;
          Module.pebblewickSyncSettings();
        } else {
          settled();
        }
      });
    });
  };
  // Resolves once every store asked for so far is done.
  Module.pebblewickSettingsSaved = function () {
    return new Promise(function (resolve) {
      if (!writing && !again) resolve();
      else waiting.push(resolve);
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.pebblewickSyncSettings();
  });
  window.addEventListener('pagehide', function () { Module.pebblewickSyncSettings(); });
})();
