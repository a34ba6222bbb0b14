// Starts everything the game needs at once and side by side, before its script has run: the
// wasm's compile, the asset list, the database, the fonts and the loading picture; keeps what
// it fetched for offline play; and holds the test hook window.tavora (docs/browser.md). It runs
// in the page's head, before the style sheet (which would hold it), so what needs the page's
// elements waits for them.
'use strict';
(function () {
  var firstFrame;
  window.tavora = {
    frames: 0,          // pictures drawn onto the canvas
    lastFrameMs: 0,     // how long the last one took, from the frame's start
    frameLog: [],       // the last 2,000 drawn: [performance.now() at the end, duration in ms, pixels]
    firstFrameMs: null, // performance.now() at the first picture
    wholeFrameMs: null, // performance.now() at the first picture with every image it shows
    splashMs: null,     // performance.now() when the page showed the loading picture
    ready: new Promise(function (resolve) { firstFrame = resolve; }),
    firstFrame: function (ms) { window.tavora.firstFrameMs = ms; firstFrame(ms); },
    started: false,     // true once the game has started (its stores read)
    offlineReady: false, // true once the service worker keeps the game for play offline
    notices: [],        // the plain messages shown over the stage
    screenshot: function () { return document.getElementById('stage').toDataURL('image/png'); },
    // The canvas's picture at the stage's own size, 1024 x 768, as a PNG data URL.
    stagePng: function () {
      var shot = document.createElement('canvas');
      shot.width = 1024;
      shot.height = 768;
      var ctx = shot.getContext('2d');
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(document.getElementById('stage'), 0, 0, 1024, 768);
      return shot.toDataURL('image/png');
    },
    stage: function () { return Module.tavoraStage; },
  };

  var whenReady = function (name, promise) {
    Module.addRunDependency(name);
    promise.catch(function (e) { console.warn('tavora: ' + name + ': ' + e.message); })
      .then(function () { Module.removeRunDependency(name); });
  };
  var ok = function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response;
  };

  // Ogg Vorbis where the browser decodes it, else the MP3 copies (the sound service's rule).
  var vorbis = '';
  try { vorbis = new Audio().canPlayType('audio/ogg; codecs="vorbis"'); } catch (e) { /* none */ }
  var soundEncoding = vorbis ? 'ogg' : 'mp3';

  // What the page fetched goes into the offline cache as it comes, so that the service worker
  // need not fetch it again; the cache's name is in the asset list.
  var listText = fetch('assets/list.json').then(ok).then(function (r) { return r.text(); });
  var cacheName = listText.then(function (text) { return JSON.parse(text).cache; });
  var keep = function (path, response) {
    if (!window.caches) return;
    cacheName.then(function (name) {
      if (name) return caches.open(name).then(function (cache) { return cache.put(path, response); });
    }).catch(function () { /* no room, or no cache here: the worker fetches it itself */ });
  };
  listText.then(function (text) {
    keep('assets/list.json', new Response(text, { headers: { 'Content-Type': 'application/json' } }));
  }, function () {});

  // The wasm is compiled while it streams in, from the navigation on, not once the script asks.
  var wasm = fetch('tavora.wasm').then(ok).then(function (response) {
    keep('tavora.wasm', response.clone());
    if (WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(response.clone()).catch(function () {
        return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      });
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });

  // The database is opened now; the store reads it once the game's script runs.
  var openDb = function () {
    return new Promise(function (resolve, reject) {
      var request = window.indexedDB.open('tavora', 1);
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains('entries')) db.createObjectStore('entries');
        if (!db.objectStoreNames.contains('credentials')) db.createObjectStore('credentials');
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('blocked by another tab')); };
    });
  };
  var earlyDb = null;
  try {
    if (window.indexedDB) {
      earlyDb = openDb();
      earlyDb.catch(function () {});
    }
  } catch (e) { /* refused: the store says so when it starts */ }

  var fonts = Promise.all([document.fonts.load('24px Andika'), document.fonts.load('bold 24px Andika')]);

  var whenPageIsIn = function (fn) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', fn);
    else fn();
  };

  window.Module = {
    tavoraSoundEncoding: soundEncoding,
    // The first call gets the database opened at the page's start; later ones open it anew.
    tavoraOpenDb: function () {
      var db = earlyDb || openDb();
      earlyDb = null;
      return db;
    },
    tavoraKeep: keep,
    // A plain message over the stage, each text once a visit; a touch closes it.
    tavoraNotice: function (text) {
      if (window.tavora.notices.indexOf(text) >= 0) return;
      window.tavora.notices.push(text);
      var notice = document.getElementById('notice');
      notice.textContent = text;
      notice.hidden = false;
      notice.onpointerdown = function () { notice.hidden = true; };
    },
    // Offline play once every asset has been fetched and kept (loader.lib.js says when).
    tavoraAssetsFetched: function () { registerWorker(); },
    instantiateWasm: function (imports, done) {
      wasm.then(function (module) { return WebAssembly.instantiate(module, imports); })
        .then(function (instance) { done(instance); }, function (e) {
          console.warn('tavora: wasm: ' + e.message);
        });
      return {};
    },
    preRun: [function () {
      // Text is measured as soon as the game lays out its first screen: the game starts once
      // the fonts are there (Module.tavoraFontsLoaded); the services start meanwhile.
      fonts.catch(function (e) { console.warn('tavora: fonts: ' + e.message); })
        .then(function () { Module.tavoraFontsLoaded = true; });
      whenReady('asset list', listText.then(function (text) { Module.tavoraAssetListText = text; }));
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The loading picture is the canvas's CSS background (page.css): the browser paints it as
  // soon as it has decoded it (splashMs: that frame). The game's script, preloaded meanwhile,
  // runs only after that paint: its start holds the page for tens of milliseconds, which would
  // hold the picture too.
  var scriptStarted = false;
  var startScript = function () {
    if (scriptStarted) return;
    if (document.readyState === 'loading') return whenPageIsIn(startScript);  // it needs the stage
    scriptStarted = true;
    var script = document.createElement('script');
    script.src = 'tavora.js';
    document.head.appendChild(script);
  };
  var loadingPicture = new Image();
  loadingPicture.src = 'assets/img/bg_loading.png';
  loadingPicture.tavoraPath = 'img/bg_loading.png';  // the loader takes it from here
  Module.tavoraLoadingPicture = loadingPicture;
  loadingPicture.decode().then(function () {
    requestAnimationFrame(function () {
      if (window.tavora.splashMs === null) window.tavora.splashMs = performance.now();
      setTimeout(startScript, 0);  // the first task after that frame's paint
    });
  }, startScript);
  setTimeout(startScript, 3000);  // a picture that never comes holds nothing

  // The 1024 x 768 stage as large as the window allows, its aspect kept, in device pixels. The
  // game hears of a new size through Module.tavoraResized; the web page overlay follows the
  // 'tavora-stage' event. A portrait screen shows the picture that asks to turn the device.
  var canvas, turn;
  var layout = function () {
    var vw = window.innerWidth, vh = window.innerHeight;
    turn.hidden = vw >= vh;
    var dpr = window.devicePixelRatio || 1, scale = Math.min(vw / 1024, vh / 768);
    var w = Math.max(1, Math.round(1024 * scale * dpr)), h = Math.max(1, Math.round(768 * scale * dpr));
    var cssW = w / dpr, cssH = h / dpr, left = (vw - cssW) / 2, top = (vh - cssH) / 2;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    var stage = { left: left, top: top, width: cssW, height: cssH, scale: cssW / 1024 };
    var old = Module.tavoraStage;
    Module.tavoraStage = stage;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (Module.tavoraResized) Module.tavoraResized(w, h);
    }
    if (!old || old.left !== left || old.top !== top || old.width !== cssW || old.height !== cssH)
      window.dispatchEvent(new CustomEvent('tavora-stage', { detail: stage }));
  };
  whenPageIsIn(function () {
    canvas = document.getElementById('stage');
    turn = document.getElementById('turn');
    layout();
    window.addEventListener('resize', layout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  });

  // The installed app asks for landscape where the browser lets a page do so (only full screen
  // or installed); elsewhere the picture above asks the child.
  var standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  if (standalone && screen.orientation && screen.orientation.lock)
    screen.orientation.lock('landscape').catch(function () { /* not allowed here */ });

  var registerWorker = function () {
    if (registerWorker.done || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    registerWorker.done = true;
    navigator.serviceWorker.register('sw.js?sound=' + soundEncoding).then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () { window.tavora.offlineReady = true; }, function (e) {
      console.warn('tavora: no offline play: ' + e.message);
    });
  };
  // A page already kept offline has its worker registered: it is checked for a new build now.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    window.addEventListener('load', registerWorker);
  }
})();
