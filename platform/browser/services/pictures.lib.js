// Photos: the page's file chooser (camera or gallery), and the browser's own decoder, turned
// upright as the camera says, scaled on a canvas and encoded as JPEG with a falling quality
// until it fits. Pictures made here are drawn by name like the asset library's (TavoraAssets).
mergeInto(LibraryManager.library, {
  $TavoraPictures: {
    chosen: [],  // {name, bytes} picked in the chooser, not yet handed over
    jobs: {},    // id -> {state: 0 working | 1 done | 2 failed, bitmap, w, h, pw, ph, bytes, preview}
    input: null,
    forgotten: {},  // names let go of while still decoding

    bitmapOf: function (bytes) {
      return createImageBitmap(new Blob([bytes]), {imageOrientation: 'from-image'});
    },
    canvas: function (w, h) {
      if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },
    jpeg: function (canvas, quality) {
      if (canvas.convertToBlob) return canvas.convertToBlob({type: 'image/jpeg', quality: quality});
      return new Promise(function (resolve) { canvas.toBlob(resolve, 'image/jpeg', quality); });
    },
    show: function (name, bitmap) {
      TavoraAssets.images[name] = bitmap;
      TavoraAssets.arrived++;
    },

    // The photo upright, and its preview at most `longest` pixels on its longer side.
    opened: function (bytes, longest) {
      var out = {};
      return TavoraPictures.bitmapOf(bytes).then(function (bitmap) {
        out.bitmap = bitmap;
        out.w = bitmap.width;
        out.h = bitmap.height;
        var fit = Math.min(1, longest / Math.max(out.w, out.h));
        out.pw = Math.max(1, Math.round(out.w * fit));
        out.ph = Math.max(1, Math.round(out.h * fit));
        return createImageBitmap(bitmap, {resizeWidth: out.pw, resizeHeight: out.ph, resizeQuality: 'high'});
      }).then(function (small) {
        out.preview = small;
        return out;
      }, function (error) {
        if (out.bitmap) out.bitmap.close();
        throw error;
      });
    },

    // The crop of an opened photo at width x height, as JPEG bytes of at most maxBytes.
    made: function (opened, x, y, w, h, width, height, maxBytes) {
      x = Math.max(0, Math.min(x, opened.w - 1));
      y = Math.max(0, Math.min(y, opened.h - 1));
      w = Math.max(1, Math.min(w, opened.w - x));
      h = Math.max(1, Math.min(h, opened.h - y));
      var canvas = TavoraPictures.canvas(width, height), ctx = canvas.getContext('2d');
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      ctx.fillStyle = '#fff';
      ctx.fillRect(0, 0, width, height);
      ctx.drawImage(opened.bitmap, x, y, w, h, 0, 0, width, height);
      var attempt = function (quality) {
        return TavoraPictures.jpeg(canvas, quality).then(function (blob) {
          if (blob && blob.size <= maxBytes) return blob.arrayBuffer();
          if (quality <= 0.31) throw new Error('too large');
          return attempt(quality - 0.1);
        });
      };
      return attempt(0.9).then(function (buffer) { return new Uint8Array(buffer); });
    },
  },

  // For the benchmark: a whole import as the editor makes it (open, then the frame's picture).
  tavora_pictures_init__deps: ['$TavoraPictures'],
  tavora_pictures_init: function () {
    var hooks = (window.tavora = window.tavora || {});
    hooks.pictures = {
      // The game's own import of what the chooser gives (the browser tests).
      choose: function () { _tavora_hook_picture(0); },
      state: function () { return JSON.parse(UTF8ToString(_tavora_hook_picture_state())); },
      importFile: function (bytes, width, height, maxBytes) {
        return TavoraPictures.opened(bytes, 1600).then(function (opened) {
          return TavoraPictures.made(opened, opened.w * 0.1, opened.h * 0.1, opened.w * 0.8,
                                     opened.h * 0.8, width, height, maxBytes)
            .then(function (kept) {
              opened.bitmap.close();
              opened.preview.close();
              return kept.length;
            });
        });
      },
    };
  },

  tavora_pictures_choose__deps: ['$TavoraPictures'],
  tavora_pictures_choose: function () {
    var input = TavoraPictures.input;
    if (!input) {
      // No `capture` attribute: with it a phone opens its camera only, and the gallery is shut.
      input = TavoraPictures.input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.style.display = 'none';
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        input.value = '';
        if (!file) return;
        file.arrayBuffer().then(function (buffer) {
          TavoraPictures.chosen.push({name: file.name || '', bytes: new Uint8Array(buffer)});
        }, function () {
          TavoraPictures.chosen.push({name: file.name || '', bytes: new Uint8Array(0)});
        });
      });
      document.body.appendChild(input);
    }
    input.click();
  },

  tavora_pictures_chosen_size__deps: ['$TavoraPictures'],
  tavora_pictures_chosen_size: function () {
    return TavoraPictures.chosen.length ? TavoraPictures.chosen[0].bytes.length : -1;
  },
  tavora_pictures_chosen_name_size__deps: ['$TavoraPictures'],
  tavora_pictures_chosen_name_size: function () {
    return lengthBytesUTF8(TavoraPictures.chosen[0].name);
  },
  tavora_pictures_chosen_name_copy__deps: ['$TavoraPictures'],
  tavora_pictures_chosen_name_copy: function (into) {
    var name = TavoraPictures.chosen[0].name;
    stringToUTF8(name, into, lengthBytesUTF8(name) + 1);
  },
  tavora_pictures_chosen_take__deps: ['$TavoraPictures'],
  tavora_pictures_chosen_take: function (into) {
    HEAPU8.set(TavoraPictures.chosen.shift().bytes, into);
  },

  tavora_pictures_open__deps: ['$TavoraPictures', '$TavoraAssets'],
  tavora_pictures_open: function (id, preview, bytes, size, longest) {
    var job = TavoraPictures.jobs[id] = {state: 0, preview: UTF8ToString(preview)};
    TavoraPictures.opened(HEAPU8.slice(bytes, bytes + size), longest).then(function (opened) {
      if (job.state !== 0) {  // closed meanwhile
        opened.bitmap.close();
        opened.preview.close();
        return;
      }
      job.bitmap = opened.bitmap;
      job.w = opened.w, job.h = opened.h, job.pw = opened.pw, job.ph = opened.ph;
      TavoraPictures.show(job.preview, opened.preview);
      job.state = 1;
    }, function () { job.state = 2; });
  },

  tavora_pictures_finish__deps: ['$TavoraPictures'],
  tavora_pictures_finish: function (id, picture, x, y, w, h, width, height, maxBytes) {
    var job = TavoraPictures.jobs[id] = {state: 0};
    var source = TavoraPictures.jobs[picture];
    if (!source || !source.bitmap) { job.state = 2; return; }
    TavoraPictures.made(source, x, y, w, h, width, height, maxBytes).then(function (bytes) {
      job.bytes = bytes;
      job.state = 1;
    }, function () { job.state = 2; });
  },

  tavora_pictures_state__deps: ['$TavoraPictures'],
  tavora_pictures_state: function (id) {
    var job = TavoraPictures.jobs[id];
    return job ? job.state : 2;
  },
  tavora_pictures_opened_width: function (id) { return TavoraPictures.jobs[id].w; },
  tavora_pictures_opened_width__deps: ['$TavoraPictures'],
  tavora_pictures_opened_height: function (id) { return TavoraPictures.jobs[id].h; },
  tavora_pictures_opened_height__deps: ['$TavoraPictures'],
  tavora_pictures_preview_width: function (id) { return TavoraPictures.jobs[id].pw; },
  tavora_pictures_preview_width__deps: ['$TavoraPictures'],
  tavora_pictures_preview_height: function (id) { return TavoraPictures.jobs[id].ph; },
  tavora_pictures_preview_height__deps: ['$TavoraPictures'],
  tavora_pictures_result_size__deps: ['$TavoraPictures'],
  tavora_pictures_result_size: function (id) { return TavoraPictures.jobs[id].bytes.length; },
  tavora_pictures_result_take__deps: ['$TavoraPictures'],
  tavora_pictures_result_take: function (id, into) {
    HEAPU8.set(TavoraPictures.jobs[id].bytes, into);
  },

  tavora_pictures_release__deps: ['$TavoraPictures'],
  tavora_pictures_release: function (id) { delete TavoraPictures.jobs[id]; },

  tavora_pictures_close__deps: ['$TavoraPictures', '$TavoraAssets'],
  tavora_pictures_close: function (id) {
    var job = TavoraPictures.jobs[id];
    if (!job) return;
    if (job.bitmap) job.bitmap.close();
    var preview = TavoraAssets.images[job.preview];
    if (preview && preview.close) preview.close();
    delete TavoraAssets.images[job.preview];
    job.state = 2;
    delete TavoraPictures.jobs[id];
  },

  tavora_pictures_show__deps: ['$TavoraPictures', '$TavoraAssets'],
  tavora_pictures_show: function (name, bytes, size) {
    name = UTF8ToString(name);
    TavoraPictures.bitmapOf(HEAPU8.slice(bytes, bytes + size)).then(function (bitmap) {
      if (TavoraPictures.forgotten[name]) { bitmap.close(); delete TavoraPictures.forgotten[name]; return; }
      TavoraPictures.show(name, bitmap);
    }, function () { console.warn('pictures: cannot draw ' + name); });
  },

  tavora_pictures_forget__deps: ['$TavoraPictures', '$TavoraAssets'],
  tavora_pictures_forget: function (name) {
    name = UTF8ToString(name);
    var image = TavoraAssets.images[name];
    if (image) {
      if (image.close) image.close();
      delete TavoraAssets.images[name];
    } else {
      TavoraPictures.forgotten[name] = true;  // still decoding
    }
  },
});
