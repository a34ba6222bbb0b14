// The assets: the site builder's list, and the files fetched in two parts: first the first
// screens' package (the loading bar counts its bytes as they arrive, and an image once it is
// decoded too), then the rest in the background. Images are decoded by the browser, and scaled
// once to each size the canvas draws them at; every file's bytes stay for the other services
// (Module.tavoraAsset(path) gives a promise of an ArrayBuffer) and go into the offline cache.
mergeInto(LibraryManager.library, {
  $TavoraAssets: {
    images: {},        // by path: decoded images ready to draw
    scaledCopies: {},  // by path: {"w x h": image or null while it is made}, a few sizes each
    requested: {},     // by path: a promise of the file's bytes
    packed: {},        // by path: {pack, offset, bytes} of a file that travels in a pack
    packs: {},         // by pack: a promise of its bytes
    arrived: 0,        // images decoded so far
    packageBytes: 0,   // bytes of the package received so far
    parallel: 6,

    path: function (name) {
      // Pictures made while the game runs (pictures.lib.js) have no file.
      return /\.png$/.test(name) || /^picture:/.test(name) ? name : 'img/' + name + '.png';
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
      var inPack = TavoraAssets.packed[path];
      var done = TavoraAssets.fromPage(path) || (inPack ? TavoraAssets.fromPack(inPack) : fetch('assets/' + path).then(function (response) {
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
        if (Module.tavoraKeep) Module.tavoraKeep('assets/' + path, new Response(bytes.slice(0)));
        return bytes;
      })).then(function (bytes) {
        if (!/\.png$/.test(path)) return bytes;
        return TavoraAssets.decode(path, bytes).then(function () { return bytes; });
      }, function (error) {
        console.warn('tavora: cannot fetch ' + path + ': ' + error.message);
        delete TavoraAssets.requested[path];
        throw error;
      });
      if (listed) done.finally(function () { count(share); }).catch(function () {});
      TavoraAssets.requested[path] = done;
      return done;
    },

    // A file that travels in a pack (the site builder's list says which, and where in it): the
    // pack is fetched once, and kept whole for offline play.
    fromPack: function (entry) {
      var pack = TavoraAssets.packs[entry.pack];
      if (!pack) {
        pack = TavoraAssets.packs[entry.pack] = fetch('assets/' + entry.pack).then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        }).then(function (bytes) {
          if (Module.tavoraKeep) Module.tavoraKeep('assets/' + entry.pack, new Response(bytes.slice(0)));
          return bytes;
        }, function (error) {
          delete TavoraAssets.packs[entry.pack];  // asked for again with its next file
          throw error;
        });
      }
      return pack.then(function (bytes) { return bytes.slice(entry.offset, entry.offset + entry.bytes); });
    },

    // The loading picture the page has shown already (page.js): taken from its image, not
    // fetched again. Its bytes are not kept: no other service asks for them.
    fromPage: function (path) {
      var picture = Module.tavoraLoadingPicture;
      if (!picture || path !== picture.tavoraPath) return null;
      return picture.decode().then(function () { return createImageBitmap(picture); })
        .then(function (image) {
          TavoraAssets.images[path] = image;
          TavoraAssets.arrived++;
          return new ArrayBuffer(0);
        });
    },

    decode: function (path, bytes) {
      return createImageBitmap(new Blob([bytes], { type: 'image/png' })).then(function (image) {
        TavoraAssets.images[path] = image;
        TavoraAssets.arrived++;
      }, function () { console.warn('tavora: cannot decode ' + path); });
    },

    // The image scaled once, with the browser's best filter, to the size it is drawn at, so that
    // each frame draws it pixel for pixel with the cheap default. Null until it is made (it
    // counts as an arrival then); an image drawn at ever new sizes (an animation) is not scaled.
    scaled: function (path, image, w, h) {
      if (w === image.width && h === image.height) return image;
      var copies = TavoraAssets.scaledCopies[path] = TavoraAssets.scaledCopies[path] || {};
      var key = w + 'x' + h;
      if (key in copies) return copies[key];
      if (Object.keys(copies).length >= 4 || w < 1 || h < 1 || w > 4096 || h > 4096) return null;
      copies[key] = null;
      createImageBitmap(image, { resizeWidth: w, resizeHeight: h, resizeQuality: 'high' })
        .then(function (copy) {
          copies[key] = copy;
          TavoraAssets.arrived++;
        }, function () { /* drawn from the original */ });
      return null;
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
      if (!image && !TavoraAssets.requested[path] && !/^picture:/.test(path)) TavoraAssets.fetchFile(path, null).catch(function () {});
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
    list.forEach(function (f) {
      TavoraAssets.expected[f.path] = f.bytes;
      if (f.pack) TavoraAssets.packed[f.path] = {pack: f.pack, offset: f.offset, bytes: f.bytes};
    });
    var firstPaths = split(first), laterPaths = split(later);
    Module.tavoraAsset = function (path) { return TavoraAssets.fetchFile(path, null); };
    TavoraAssets.fetchAll(firstPaths, true).then(function () {
      return TavoraAssets.fetchAll(laterPaths, false);
    }).then(function () {
      if (Module.tavoraAssetsFetched) Module.tavoraAssetsFetched();
    });
  },

  tavoraBytesFetched__deps: ['$TavoraAssets'],
  tavoraBytesFetched: function () { return TavoraAssets.packageBytes; },

  tavoraHasImage__deps: ['$TavoraAssets'],
  tavoraHasImage: function (name) { return TavoraAssets.image(UTF8ToString(name)) ? 1 : 0; },

  tavoraImagesArrived__deps: ['$TavoraAssets'],
  tavoraImagesArrived: function () { return TavoraAssets.arrived; },
});
