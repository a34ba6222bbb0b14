// Starts the game's script: its fonts and asset list first, the service worker for offline
// play, and the test hook window.tavora (docs/browser.md).
'use strict';
(function () {
  var firstFrame;
  window.tavora = {
    frames: 0,          // pictures drawn onto the canvas
    lastFrameMs: 0,     // how long the last one took, from the frame's start
    firstFrameMs: null, // performance.now() at the first picture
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
      // Text is measured as soon as the game lays out its first screen: the font must be there.
      whenReady('fonts', Promise.all([
        document.fonts.load('24px Andika'), document.fonts.load('bold 24px Andika')]));
      whenReady('asset list', fetch('assets/list.json').then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function (text) { Module.tavoraAssetListText = text; }));
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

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
