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

// The asset pack in parts (scripts/web-build writes their list, Module.pebblewickParts, into
// parts.js): the title screen's files are in title.data, loaded before main. Once the game runs
// the other parts load one after another, the common part first (the game takes no touches until
// it is in), then the levels in the order they are played. A level chosen before its part is in
// jumps the queue (pebblewickWantPart): the scene waits for it, a level part on its way in the
// background is called off (and queued again first), and the queue waits until it is in. Each part is a packager's pair, NAME.js with NAME.data; the page fetches both
// itself and hands the data to the packager's script (getPreloadedPackage), so that a part that
// cannot be fetched is reported, and fetched again the next time it is wanted.
(function () {
  var manifest = Module.pebblewickParts || { parts: [], scenes: {} };
  var state = {};  // part -> 'coming' | 'in' | 'failed'; absent: not asked for yet
  var fetched = {};  // data file -> its bytes, until the packager's script takes them
  var queue = manifest.parts.slice();
  var started = false, wanted = null;
  var background = null;  // the part the queue is fetching: { part, stop }
  Module.pebblewickPartsIn = function () {
    return manifest.parts.every(function (p) { return state[p] === 'in'; });
  };
  Module.getPreloadedPackage = function (name) {
    var bytes = fetched[name] || null;
    delete fetched[name];
    return bytes;
  };
  function got(response, what) {
    if (!response.ok) throw new Error(what + ': ' + response.status + ' ' + response.statusText);
    return response;
  }
  function load(part, stop) {
    state[part] = 'coming';
    var data = part + '.data';
    var options = stop ? { signal: stop.signal } : {};
    return Promise.all([
      fetch(part + '.js', options).then(function (r) { return got(r, part + '.js').text(); }),
      fetch(data, options).then(function (r) { return got(r, data).arrayBuffer(); }),
    ]).then(function (files) {
      fetched[data] = files[1];
      var script = document.createElement('script');
      script.text = files[0];
      document.body.appendChild(script);  // runs at once, and puts the files in place
      if (fetched[data]) throw new Error(part + '.js did not take ' + data);
      state[part] = 'in';
    }).catch(function (error) {
      if (stop && stop.signal.aborted) return;  // called off for a wanted part: queued again
      state[part] = 'failed';
      var what = 'pebblewick: the game\'s files "' + part + '" could not be loaded (' +
        error.message + ')';
      // A part fetched in the background is fetched again when it is wanted.
      if (part !== 'common' && part !== wanted) {
        console.warn(what);
        return;
      }
      console.error(what);
      Module.pebblewickSay(part === 'common' ? 'The game could not be loaded. Reload the page.' :
        'This level could not be loaded. Check the connection, then choose it again.');
    });
  }
  // The next part of the queue, one at a time, unless a wanted part is on its way.
  function next() {
    if (wanted && state[wanted] === 'coming') return;
    wanted = null;
    background = null;
    while (queue.length && state[queue[0]]) queue.shift();
    if (!queue.length) return;
    var part = queue.shift();
    background = { part: part, stop: new AbortController() };
    load(part, background.stop).then(next);
  }
  function partOf(sceneClass) { return manifest.scenes[sceneClass]; }
  // 0: the scene's files are in (and the common part; '' asks for that alone), 1: on their way,
  // 2: they could not be fetched.
  Module.pebblewickPartState = function (sceneClass) {
    var parts = ['common'];
    if (partOf(sceneClass)) parts.push(partOf(sceneClass));
    var s = parts.filter(function (p) { return manifest.parts.indexOf(p) >= 0; })
      .map(function (p) { return state[p]; });
    if (s.indexOf('failed') >= 0) return 2;
    return s.every(function (x) { return x === 'in'; }) ? 0 : 1;
  };
  Module.pebblewickWantPart = function (sceneClass) {
    var part = partOf(sceneClass);
    if (state.common === 'failed') load('common');
    if (!part || state[part] === 'in') return;
    Module.pebblewickSay('');
    wanted = part;
    if (state[part] === 'coming') return;
    // The common part is never called off: nothing opens without it.
    if (background && background.part !== 'common' && state[background.part] === 'coming') {
      background.stop.abort();
      delete state[background.part];
      queue.unshift(background.part);
      background = null;
    }
    load(part).then(next);
  };
  Module['postRun'] = (Module['postRun'] || []).concat([function pebblewickLoadParts() {
    if (started) return;
    started = true;
    next();
  }]);
})();

// A line on the page over the game ('' takes it away).
Module.pebblewickSay = function (text) {
  var status = document.getElementById('status');
  if (!status) return;
  status.textContent = text;
  status.style.display = text ? 'flex' : 'none';
};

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
