// The assets: the site builder's list, and the files fetched in two parts: first the first
// screens' package (the loading bar counts its bytes as they arrive), then the rest in the
// background. Images are decoded by the browser; every file's bytes stay for the other services
// (Module.tavoraAsset(path) gives a promise of an ArrayBuffer).
mergeInto(LibraryManager.library, {
  $TavoraAssets: {
    images: {},        // by path: decoded images ready to draw
    requested: {},     // by path: a promise of the file's bytes
    arrived: 0,        // images decoded so far
    packageBytes: 0,   // bytes of the package received so far
    parallel: 6,

    path: function (name) {
      return /\.png$/.test(name) ? name : 'img/' + name + '.png';
    },

    // Fetches one file. A file of the package counts toward the bar as its bytes come, up to
    // the size the list gives it (`listed`), and all of that once it has ended, arrived or not,
    // so that a missing file or a copy of another size never holds the loading screen.
    fetchFile: function (path, listed) {
      var share = listed ? (TavoraAssets.expected[listed] || 0) : 0, counted = 0;
      var count = function (n) {
        n = Math.min(n, share - counted);
        counted += n;
        TavoraAssets.packageBytes += n;
      };
      var asked = TavoraAssets.requested[path];
      if (asked) {
        if (listed) asked.finally(function () { count(share); }).catch(function () {});
        return asked;
      }
      var early = Module.tavoraEarly && Module.tavoraEarly[path];
      var done = early ? early : fetch('assets/' + path).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        if (!listed || !response.body) return response.arrayBuffer();
        var reader = response.body.getReader(), parts = [];
        var pump = function () {
          return reader.read().then(function (step) {
            if (step.done) return new Blob(parts).arrayBuffer();
            parts.push(step.value);
            count(step.value.byteLength);
            return pump();
          });
        };
        return pump();
      }).then(function (bytes) {
        if (/\.png$/.test(path)) TavoraAssets.decode(path, bytes);
        return bytes;
      }, function (error) {
        console.warn('tavora: cannot fetch ' + path + ': ' + error.message);
        delete TavoraAssets.requested[path];
        throw error;
      });
      if (listed) done.finally(function () { count(share); }).catch(function () {});
      TavoraAssets.requested[path] = done;
      return done;
    },

    decode: function (path, bytes) {
      createImageBitmap(new Blob([bytes], { type: 'image/png' })).then(function (image) {
        TavoraAssets.images[path] = image;
        TavoraAssets.arrived++;
      }, function () { console.warn('tavora: cannot decode ' + path); });
    },

    // A few files at a time, in the list's order.
    fetchAll: function (paths, counts) {
      var next = 0;
      var worker = function () {
        if (next >= paths.length) return Promise.resolve();
        var listed = paths[next++];
        return TavoraAssets.fetchFile(listed, counts ? listed : null)
          .catch(function () {}).then(worker);
      };
      var workers = [];
      for (var i = 0; i < TavoraAssets.parallel; i++) workers.push(worker());
      return Promise.all(workers);
    },

    image: function (name) {
      var path = TavoraAssets.path(name), image = TavoraAssets.images[path];
      if (!image && !TavoraAssets.requested[path]) TavoraAssets.fetchFile(path, null).catch(function () {});
      return image;
    },

    expected: {},
  },

  tavoraAssetList__deps: ['malloc'],
  tavoraAssetList: function () {
    var text = Module.tavoraAssetListText || '{}';
    var size = lengthBytesUTF8(text) + 1, at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },

  tavoraFetchAssets__deps: ['$TavoraAssets'],
  tavoraFetchAssets: function (first, later) {
    var split = function (text) { return UTF8ToString(text).split('\n').filter(Boolean); };
    var list = JSON.parse(Module.tavoraAssetListText || '{}').files || [];
    list.forEach(function (f) { TavoraAssets.expected[f.path] = f.bytes; });
    var firstPaths = split(first), laterPaths = split(later);
    Module.tavoraAsset = function (path) { return TavoraAssets.fetchFile(path, null); };
    TavoraAssets.fetchAll(firstPaths, true).then(function () {
      return TavoraAssets.fetchAll(laterPaths, false);
    });
  },

  tavoraBytesFetched__deps: ['$TavoraAssets'],
  tavoraBytesFetched: function () { return TavoraAssets.packageBytes; },

  tavoraImagesArrived__deps: ['$TavoraAssets'],
  tavoraImagesArrived: function () { return TavoraAssets.arrived; },
});
