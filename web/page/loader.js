// The page's loading screen and its downloads: the game's script, its .wasm and its packed files
// are fetched by the page itself, so that the bar moves from the first byte and a broken link
// costs only the bytes it broke off. A stalled or failed download is tried again with growing
// pauses, resuming where it stopped when the server answers a Range (starting again when it does
// not); after repeated failure the player gets a message and a button to try again.
(function () {
  var S = window.Stallora = window.Stallora || {};
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var line = loading.querySelector('.line');
  var failed = loading.querySelector('.failed');
  var retryButton = failed.querySelector('button');

  var params = new URLSearchParams(location.search);
  // The driver's script actions and the command line are for tests: a player's page takes neither.
  var driver = params.get('driver') === '1';
  // The build names the page's files by their content and writes their sizes here
  // (scripts/build-web.sh): {"stallora.js": {"name": "stallora.HASH.js", "size": BYTES}, ...}.
  var files = {/*STALLORA_FILES*/};
  // No byte for this long and the download is given up and tried again (a test may shorten it).
  var stallMs = (driver && Number(params.get('stallMs'))) || 10000;
  // This many tries in a row without a byte and the player is asked.
  var triesBeforeAsking = 4;

  S.files = files;

  function sizeText(bytes) {
    if (bytes >= 1e6) return (bytes / 1e6).toFixed(1) + ' MB';
    return Math.max(1, Math.ceil(bytes / 1e3)) + ' KB';
  }

  // The bar: every file's bytes so far against all of them.
  var total = 0, received = 0, broken = false;
  function show() {
    fill.style.width = (total ? 100 * received / total : 0).toFixed(1) + '%';
    var left = {left: sizeText(total - received)};
    line.textContent = received >= total ? S.text('starting')
                     : asking.length ? S.text('left', left) : S.text(broken ? 'retrying' : 'downloading', left);
  }

  // The retries waiting for the player's button.
  var asking = [];
  retryButton.textContent = S.text('retry');
  failed.querySelector('.message').textContent = S.text('failed');
  retryButton.addEventListener('click', function () {
    failed.hidden = true;
    var waiting = asking;
    asking = [];
    show();
    waiting.forEach(function (again) { again(); });
  });
  function ask(again) {
    asking.push(again);
    failed.hidden = false;
    show();
  }

  // Whether the bytes are the file the name promises: its name carries the start of its SHA-256
  // (checked where the browser offers digests, on a secure origin), and its size is known.
  function intact(file, bytes) {
    var m = /\.([0-9a-f]{16})\.[a-z]+$/.exec(file.name);
    if (!m || !window.crypto || !crypto.subtle) return Promise.resolve(true);
    return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
      var hex = Array.prototype.map.call(new Uint8Array(digest).subarray(0, 8), function (b) {
        return (b < 16 ? '0' : '') + b.toString(16);
      }).join('');
      return hex === m[1];
    });
  }

  // A file downloaded whole is kept where the service worker serves it from offline (page/sw.js),
  // however many pieces it came in.
  var CACHE = 'stallora-files';
  function keep(file, bytes) {
    if (!window.isSecureContext || !window.caches) return;
    caches.open(CACHE).then(function (cache) {
      return cache.put(file.name, new Response(bytes, {headers: {'Content-Type': 'application/octet-stream'}}));
    }).catch(function (e) { console.warn('stallora: ' + file.name + ' could not be kept for offline play: ' + e); });
  }

  // What the game fetches itself (its later packs, the whole font) before the service worker is in
  // charge is kept too, once fetched; the browser's own cache answers, so nothing comes twice.
  function keepWhatTheGameFetched() {
    if (!window.PerformanceObserver) return;
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (entry) {
        if (!/\.[0-9a-f]{16}\.(pack|ttc)$/.test(entry.name)) return;
        caches.open(CACHE).then(function (cache) {
          return cache.match(entry.name).then(function (kept) { return kept || cache.add(entry.name); });
        }).catch(function () {});
      });
    }).observe({type: 'resource', buffered: true});
  }

  // One file, whole: resolves with its bytes, however many tries it takes.
  function download(file) {
    var bytes = new Uint8Array(file.size);
    var got = 0;
    var rangeWorks = true;
    var failures = 0;

    function restart() {
      received -= got;
      got = 0;
    }

    // One request from where the bytes stop; resolves true when the file is whole.
    function attempt() {
      var controller = new AbortController();
      var timer = 0;
      function watch() {
        clearTimeout(timer);
        timer = setTimeout(function () { controller.abort(); }, stallMs);
      }
      var from = got;
      var init = {signal: controller.signal, credentials: 'same-origin'};
      if (from > 0 && rangeWorks) init.headers = {Range: 'bytes=' + from + '-'};
      if (from > 0) init.cache = 'no-store';
      var answered = false;
      watch();
      return fetch(file.name, init).then(function (response) {
        if (from > 0 && init.headers) {
          var range = /^bytes (\d+)-/.exec(response.headers.get('Content-Range') || '');
          if (response.status === 206 && range && Number(range[1]) === from) {
            answered = true;
          } else if (response.status === 200) {
            restart();  // the server sends it all again
          } else {
            if (response.status === 416 || response.status === 206) rangeWorks = false;
            throw new Error('HTTP ' + response.status + ' to a resumed download');
          }
        } else {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          restart();
        }
        var reader = response.body.getReader();
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            var chunk = step.value;
            if (got + chunk.length > file.size) {
              restart();
              throw new Error('more bytes than the file has');
            }
            bytes.set(chunk, got);
            got += chunk.length;
            received += chunk.length;
            failures = 0;
            broken = false;
            show();
            watch();
            return pump();
          });
        }
        return pump();
      }).then(function () {
        clearTimeout(timer);
        return got === file.size;
      }, function (error) {
        clearTimeout(timer);
        // A resumed answer the browser could not read (a server that compresses a range, say)
        // is not tried again: the next try asks for the whole file.
        if (answered && got === from) rangeWorks = false;
        throw error;
      });
    }

    return new Promise(function (resolve) {
      function go() {
        attempt().then(function (whole) {
          if (!whole) return go();  // the answer ended early: the rest, at once
          return intact(file, bytes).then(function (ok) {
            if (ok) {
              keep(file, bytes);
              return resolve(bytes);
            }
            console.warn('stallora: ' + file.name + ' arrived damaged; downloading it again');
            restart();
            rangeWorks = false;
            retryLater();
          });
        }, function (error) {
          console.warn('stallora: downloading ' + file.name + ' failed (' + (error && error.message || error) +
                       '); ' + got + ' of ' + file.size + ' bytes kept');
          retryLater();
        });
      }
      function retryLater() {
        failures += 1;
        broken = true;
        show();
        if (failures >= triesBeforeAsking) {
          failures = 0;
          ask(go);
          return;
        }
        setTimeout(go, Math.min(8000, 500 * Math.pow(2, failures)));
      }
      go();
    });
  }

  window.Module = {
    canvas: canvas,
    locateFile: function (path, prefix) { return prefix + (files[path] ? files[path].name : path); },
    arguments: driver ? params.getAll('arg') : [],
    stalloraDriver: driver,
    stalloraDevice: params.get('device') || '',
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    // The runtime's own steps after the downloads ("Preparing…"): the bar stays full until it runs.
    setStatus: function (t) { if (!t) loading.hidden = true; },
    preRun: [function () {
      // Saved records and credentials live on the browser's persistent storage.
      var data = '/home/web_user/.local/share/stallora';
      FS.mkdirTree(data);
      FS.mount(IDBFS, {}, data);
      addRunDependency('stallora-storage');
      FS.syncfs(true, function (err) {
        if (err) console.warn('stallora: the saved records could not be read: ' + err);
        removeRunDependency('stallora-storage');
      });
      // The cloud service is the page's own origin.
      ENV.STALLORA_CLOUD_URL = location.origin + '/g';
      ENV.STALLORA_PROBE_HOST = location.hostname;
      ENV.STALLORA_PROBE_PORT = location.port || (location.protocol === 'https:' ? '443' : '80');
      if (location.protocol === 'http:' && S.privateHost(location.hostname)) ENV.STALLORA_ALLOW_INSECURE_HTTP = '1';
    }],
    onRuntimeInitialized: function () {
      loading.hidden = true;
      S.fit();
      // Offline play needs the service worker, which browsers allow only on a secure origin (https,
      // or this machine); over plain http on a private network the page works as it is.
      if (window.isSecureContext && navigator.serviceWorker) {
        navigator.serviceWorker.register('sw.js').then(function () {
          return navigator.serviceWorker.ready;
        }).then(keepWhatTheGameFetched).catch(function (e) {
          console.warn('stallora: no offline play: ' + e);
        });
      }
    }
  };
  // The game's state as the headless driver's dump writes it (tests read it).
  window.stalloraDump = function () { return JSON.parse(Module.UTF8ToString(Module._stallora_dump())); };

  // The script, the .wasm and the packed files at once; the game starts when all are whole.
  function startGame() {
    var names = Object.keys(files);
    var start = performance.now();
    Promise.all(names.map(function (key) { return download(files[key]); })).then(function (all) {
      var got = {};
      names.forEach(function (key, i) { got[key.replace(/^.*\./, '')] = all[i]; });
      S.downloadedMs = performance.now() - start;
      show();
      Module.wasmBinary = got.wasm.buffer;
      Module.getPreloadedPackage = function () {
        var packed = got.data.buffer;
        got.data = null;
        return packed;
      };
      var script = document.createElement('script');
      script.text = new TextDecoder().decode(got.js);
      got.js = null;
      document.body.appendChild(script);
    });
  }
  Object.keys(files).forEach(function (key) { total += files[key].size; });
  show();
  // Only one tab of the browser runs the game (page/one_tab.js).
  S.oneGame(startGame);
})();
