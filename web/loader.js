// The page's loader: it picks the build this page can run (with worker threads where the
// page is cross-origin isolated, else the single-thread one), takes the store's lock (one
// tab per store), reads the whole store from IndexedDB and fetches the fonts while the
// wasm compiles, then starts the game with the page's query as its command line.
(function () {
  'use strict';

  var params = new URLSearchParams(location.search);
  var size = params.get('board-size') === '8' ? 8 : 10;
  // The programs the site was built with (web.sh writes the list).
  var built = ['single', 'threads'];
  var threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer !== 'undefined' &&
                built.indexOf('threads') >= 0;
  var variant = params.get('threads') === 'off' ? 'single' : threads ? 'threads' : 'single';
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('game');
  var times = {opened: 0};
  var page = (window.plinkora = {variant: variant, times: times, events: []});

  function say(html) {
    notice.innerHTML = html;
    notice.hidden = false;
  }
  function note(name, detail) {
    times[name] = Math.round(performance.now());
    page.events.push({name: name, detail: detail, at: times[name]});
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('plinkora: no offline start (' + error + ')');
    });
  }
  page.offlineReady = function () {
    return 'serviceWorker' in navigator ? navigator.serviceWorker.ready.then(function () { return true; })
                                        : Promise.resolve(false);
  };

  // The query as the game's command line: ?board-size=8&seed=5&items gives
  // --board-size 8 --seed 5 --items. URLs are made absolute against the page.
  var args = [];
  var scriptUrl = null;
  var kScriptFile = '/run/plinkora-script.json';
  params.forEach(function (value, name) {
    if (name === 'renderer' || name === 'threads') return;
    args.push('--' + name);
    // A script comes from the page's site; the game reads it as a file.
    if (name === 'script' && value !== '') {
      scriptUrl = new URL(value, location.href).href;
      value = kScriptFile;
    }
    if (value === '') return;
    if (name === 'remote-config') value = new URL(value, location.href).href;
    args.push(value);
  });

  // One tab per store: the lock is held for as long as the page lives.
  function lockStore() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('plinkora-store-' + size, {ifAvailable: true}, function (lock) {
        resolve(!!lock);
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function () { resolve(true); });
    });
  }

  var kVersion = 1;
  var bits = new DataView(new ArrayBuffer(4));
  function floatBits(value) {
    bits.setFloat32(0, value);
    return bits.getUint32(0);
  }

  // Everything in the store, read in one transaction, as the game's snapshot.
  function readAll(db, state) {
    return new Promise(function (resolve) {
      var names = ['values', 'games', 'events'].filter(function (n) {
        return db.objectStoreNames.contains(n);
      });
      if (names.length === 0) {
        resolve({state: state, values: [], games: [], events: []});
        return;
      }
      var tx = db.transaction(names, 'readonly');
      var got = {values: [], games: [], events: []};
      names.forEach(function (n) {
        tx.objectStore(n).getAll().onsuccess = function (e) { got[n] = e.target.result; };
      });
      tx.oncomplete = function () {
        resolve({
          state: state,
          values: got.values.map(function (r) {
            return [r.k, r.t, r.t === 'float' ? floatBits(r.v) : r.v];
          }),
          games: got.games,
          events: got.events,
        });
      };
      tx.onerror = tx.onabort = function () {
        resolve({state: 'refused', problem: (tx.error && tx.error.name) || 'AbortError'});
      };
    });
  }

  function openStore() {
    return new Promise(function (resolve) {
      var request;
      try {
        request = indexedDB.open('plinkora-' + size, kVersion);
      } catch (error) {
        resolve({snapshot: {state: 'refused', problem: error.name || String(error)}});
        return;
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains('values')) db.createObjectStore('values', {keyPath: 'k'});
        if (!db.objectStoreNames.contains('games')) db.createObjectStore('games', {autoIncrement: true});
        if (!db.objectStoreNames.contains('events')) db.createObjectStore('events', {autoIncrement: true});
      };
      request.onsuccess = function () {
        var db = request.result;
        db.onversionchange = function () { db.close(); };
        readAll(db, 'ready').then(function (snapshot) { resolve({snapshot: snapshot, db: db}); });
      };
      request.onerror = function (event) {
        var error = request.error;
        if (event.preventDefault) event.preventDefault();
        if (error && error.name === 'VersionError') {
          // A newer build's store: shown as it is, never written.
          var newer = indexedDB.open('plinkora-' + size);
          newer.onsuccess = function () {
            readAll(newer.result, 'newer').then(function (snapshot) { resolve({snapshot: snapshot}); });
          };
          newer.onerror = function () {
            resolve({snapshot: {state: 'refused', problem: 'VersionError'}});
          };
          return;
        }
        resolve({snapshot: {state: 'refused', problem: (error && error.name) || 'UnknownError'}});
      };
    });
  }

  function fetchBytes(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.head.appendChild(script);
    });
  }

  var fontFolder = '/usr/share/fonts/truetype/dejavu/';
  var fontNames = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'];
  var script = loadScript('plinkora-' + variant + '.js');
  var fonts = Promise.all(fontNames.map(function (name) { return fetchBytes('fonts/' + name); }));
  var scriptText = scriptUrl ? fetchBytes(scriptUrl) : Promise.resolve(null);

  lockStore().then(function (held) {
    if (!held) {
      document.title = 'Plinkora is open in another tab';
      say('Plinkora is already open in another tab or window with this board. ' +
          'Play there, or close it and <a href="">reload this page</a>.');
      note('in-use');
      console.log('plinkora: in use by another tab');
      return;
    }
    return Promise.all([openStore(), fonts, script, scriptText]).then(function (ready) {
      start(ready[0], ready[1], ready[3]);
    });
  }).catch(function (error) {
    var why = String(error && error.message || error);
    say('Plinkora could not start: ' + why);
    console.log('plinkora: failed: ' + why);
    document.title = 'plinkora: failed: ' + why;
  });

  function start(store, fontBytes, scriptBytes) {
    var files = {syncing: false, again: false};
    var config = {
      canvas: canvas,
      arguments: args,
      plinkoraStore: {snapshot: JSON.stringify(store.snapshot), db: store.db || null},
      plinkoraRenderer: params.get('renderer') || '',
      preRun: [function (module) {
        var FS = module.FS;
        FS.mkdirTree(fontFolder);
        fontNames.forEach(function (name, i) {
          FS.writeFile(fontFolder + name, new Uint8Array(fontBytes[i]));
        });
        if (scriptBytes) {
          FS.mkdirTree('/run');
          FS.writeFile(kScriptFile, new Uint8Array(scriptBytes));
        }
        // The data folder lives in IndexedDB; it is read before the game starts.
        FS.mkdir('/plinkora');
        FS.mount(FS.filesystems.IDBFS, {}, '/plinkora');
        module.addRunDependency('plinkora-files');
        FS.syncfs(true, function (error) {
          // Without storage the folder lives in memory for this visit, as the store does.
          if (error) console.warn('plinkora: the data folder is not kept (' + error + ')');
          files.kept = !error;
          module.removeRunDependency('plinkora-files');
        });
        module.plinkoraSyncFiles = function () {
          if (!files.kept) return;
          if (files.syncing) {
            files.again = true;
            return;
          }
          files.syncing = true;
          FS.syncfs(false, function (error) {
            files.syncing = false;
            if (error) console.warn('plinkora: the data folder could not be saved: ' + error);
            if (files.again) {
              files.again = false;
              module.plinkoraSyncFiles();
            }
          });
        };
      }],
      onPlinkora: function (name, detail) {
        note(name, detail);
        if (name === 'quit') {
          say('Plinkora has closed. <a href="">Play again</a>');
          try { window.close(); } catch (e) {}
        } else if (name === 'failed') {
          say('Plinkora stopped: ' + detail + '. <a href="">Reload</a>');
        } else if (name === 'in-use') {
          say('Plinkora is already open in another tab or window with this board.');
        }
      },
    };
    createPlinkora(config).then(function (module) {
      page.module = module;
      page.state = function () {
        var ptr = module._plinkora_state();
        var text = module.UTF8ToString(ptr);
        module._free(ptr);
        return JSON.parse(text);
      };
      // Where a canvas point (canvas units, y up) is on the page, in CSS pixels.
      page.canvasToClient = function (x, y) {
        var out = module._malloc(8);
        module._plinkora_canvas_to_pixels(x, y, out);
        var px = module.HEAPF32[out >> 2], py = module.HEAPF32[(out >> 2) + 1];
        module._free(out);
        var rect = canvas.getBoundingClientRect();
        return {x: rect.left + px * rect.width / canvas.width,
                y: rect.top + py * rect.height / canvas.height};
      };
      page.storeIdle = function () { return module._plinkora_store_idle() === 1; };
      // The game's frames on the main thread since the last call: count, over 8 ms, worst ms.
      page.frameStats = function () {
        var out = module._malloc(40);
        module._plinkora_frame_stats(out, 1);
        var f = module.HEAPF64, at = out >> 3;
        var stats = {frames: f[at], over8ms: f[at + 1], worstMs: f[at + 2], runFrames: f[at + 3],
                     runMs: f[at + 4]};
        module._free(out);
        return stats;
      };
      canvas.focus();
    });
  }
})();
