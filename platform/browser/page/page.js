// Starts the game's script: its fonts and asset list first, the service worker for offline
// play, and the test hook window.tavora (docs/browser.md).
'use strict';
(function () {
  var firstFrame;
  window.tavora = {
    frames: 0,          // pictures drawn onto the canvas
    lastFrameMs: 0,     // how long the last one took, from the frame's start
    frameLog: [],       // the last 2,000 drawn: [performance.now() at the end, duration in ms]
    firstFrameMs: null, // performance.now() at the first picture
    wholeFrameMs: null, // performance.now() at the first picture with every image it shows
    splashMs: null,     // performance.now() when the page showed the loading background
    ready: new Promise(function (resolve) { firstFrame = resolve; }),
    firstFrame: function (ms) { window.tavora.firstFrameMs = ms; firstFrame(ms); },
    started: false,     // true once the game has started (its stores read)
    offlineReady: false, // true once the service worker keeps the game for play offline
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

  window.Module = {
    preRun: [function () {
      // Text is measured as soon as the game lays out its first screen: the game starts once
      // the font is there (Module.tavoraFontsLoaded); the services start meanwhile.
      Promise.all([document.fonts.load('24px Andika'), document.fonts.load('bold 24px Andika')])
        .catch(function (e) { console.warn('tavora: fonts: ' + e.message); })
        .then(function () { Module.tavoraFontsLoaded = true; });
      whenReady('asset list', fetch('assets/list.json').then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) { Module.tavoraAssetListText = text; }));
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The 1024 x 768 stage as large as the window allows, its aspect kept, in device pixels. The
  // game hears of a new size through Module.tavoraResized; the web page overlay follows the
  // 'tavora-stage' event.
  var canvas = document.getElementById('stage');
  var layout = function () {
    var vw = window.innerWidth, vh = window.innerHeight;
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
      splash();
    }
    if (!old || old.left !== left || old.top !== top || old.width !== cssW || old.height !== cssH)
      window.dispatchEvent(new CustomEvent('tavora-stage', { detail: stage }));
  };

  // Until the game draws, the canvas shows the loading screen's background, fetched first; the
  // loader takes these bytes rather than fetching them again.
  var splashPath = 'img/bg_loading.png', splashImage = null;
  var splash = function () {
    if (!splashImage || window.tavora.frames > 0) return;
    canvas.getContext('2d', { alpha: false }).drawImage(splashImage, 0, 0, canvas.width, canvas.height);
    if (window.tavora.splashMs === null) window.tavora.splashMs = performance.now();
  };
  var early = fetch('assets/' + splashPath).then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  });
  Module.tavoraEarly = {};
  Module.tavoraEarly[splashPath] = early;
  early.then(function (bytes) { return createImageBitmap(new Blob([bytes])); }).then(function (image) {
    splashImage = image;
    requestAnimationFrame(splash);
  }).catch(function () {});

  layout();
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function () { window.tavora.offlineReady = true; }, function (e) {
        console.warn('tavora: no offline play: ' + e.message);
      });
    });
  }
})();
