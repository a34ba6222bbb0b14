// The stage's canvas: Canvas 2D calls for platform/browser/BrowserCanvas.cpp. Images are drawn
// with the default smoothing; one drawn smaller than its pixels is drawn from a copy scaled once
// to that size (loader.lib.js), since the browser's best filter costs a frame's time at a tablet's
// pixel ratio when it runs on every draw.
mergeInto(LibraryManager.library, {
  $TavoraCanvas: {
    ctx: null,
    measurer: null,  // a canvas of its own: measuring must not make the stage's canvas opaque
    clips: 0,
    colour: function (rgb, alpha) {
      return 'rgba(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ',' +
        alpha + ')';
    },
    font: function (px, bold, italic) {
      return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + px + 'px Andika';
    },
    context: function () {
      if (!TavoraCanvas.ctx) {
        var canvas = document.getElementById('stage');
        TavoraCanvas.ctx = canvas.getContext('2d', { alpha: false });
      }
      return TavoraCanvas.ctx;
    },
  },

  // A frame: the whole canvas (count 0), or only the `count` rectangles at `rects` (x, y, w, h
  // as doubles, canvas pixels), which are cleared to the background and clipped to.
  tavoraCanvasBegin__deps: ['$TavoraCanvas'],
  tavoraCanvasBegin: function (rgb, count, rects) {
    var ctx = TavoraCanvas.context();
    while (TavoraCanvas.clips > 0) { ctx.restore(); TavoraCanvas.clips--; }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.fillStyle = TavoraCanvas.colour(rgb, 1);
    if (!count) {
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
      return;
    }
    ctx.save();
    TavoraCanvas.clips++;
    ctx.beginPath();
    for (var i = 0; i < count; i++) {
      var at = (rects >> 3) + 4 * i;
      ctx.rect(HEAPF64[at], HEAPF64[at + 1], HEAPF64[at + 2], HEAPF64[at + 3]);
    }
    ctx.clip();
    ctx.fill();
  },

  tavoraFillRect__deps: ['$TavoraCanvas'],
  tavoraFillRect: function (x, y, w, h, a, b, c, d, tx, ty, rgb, alpha, radius) {
    var ctx = TavoraCanvas.ctx;
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.globalAlpha = 1;
    ctx.fillStyle = TavoraCanvas.colour(rgb, alpha);
    if (radius <= 0) {
      ctx.fillRect(x, y, w, h);
      return;
    }
    ctx.beginPath();
    ctx.moveTo(x + radius, y);
    ctx.arcTo(x + w, y, x + w, y + h, radius);
    ctx.arcTo(x + w, y + h, x, y + h, radius);
    ctx.arcTo(x, y + h, x, y, radius);
    ctx.arcTo(x, y, x + w, y, radius);
    ctx.closePath();
    ctx.fill();
  },

  tavoraDrawImage__deps: ['$TavoraCanvas', '$TavoraAssets'],
  // 0: the image has not arrived; 1: drawn; 2: drawn from the original while its scaled copy
  // is made (drawn again when that comes).
  tavoraDrawImage: function (name, x, y, w, h, a, b, c, d, tx, ty, alpha) {
    var path = TavoraAssets.path(UTF8ToString(name)), image = TavoraAssets.image(path);
    if (!image) return 0;
    var ctx = TavoraCanvas.ctx, drawn = 1;
    ctx.globalAlpha = alpha;
    var pw = Math.round(a * w), ph = Math.round(d * h);
    if (b === 0 && c === 0 && pw > 0 && ph > 0 && (pw < image.width || ph < image.height)) {
      var copy = TavoraAssets.scaled(path, image, pw, ph);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (copy) {
        ctx.drawImage(copy, Math.round(a * x + tx), Math.round(d * y + ty));
      } else {
        ctx.drawImage(image, a * x + tx, d * y + ty, a * w, d * h);
        drawn = 2;
      }
    } else {
      ctx.setTransform(a, b, c, d, tx, ty);
      ctx.drawImage(image, x, y, w, h);
    }
    ctx.globalAlpha = 1;
    return drawn;
  },

  tavoraPushClip__deps: ['$TavoraCanvas'],
  tavoraPushClip: function (x, y, w, h) {
    var ctx = TavoraCanvas.ctx;
    ctx.save();
    TavoraCanvas.clips++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },

  tavoraPopClip__deps: ['$TavoraCanvas'],
  tavoraPopClip: function () {
    if (TavoraCanvas.clips > 0) { TavoraCanvas.ctx.restore(); TavoraCanvas.clips--; }
  },

  // A text box's lines go inside its own rectangle, in its pixels.
  tavoraBeginText__deps: ['$TavoraCanvas'],
  tavoraBeginText: function (w, h, a, b, c, d, tx, ty) {
    var ctx = TavoraCanvas.ctx;
    ctx.save();
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.beginPath();
    ctx.rect(0, 0, w, h);
    ctx.clip();
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
  },

  tavoraFillText__deps: ['$TavoraCanvas'],
  tavoraFillText: function (text, x, baseline, px, bold, italic, underline, rgb, alpha) {
    var ctx = TavoraCanvas.ctx, line = UTF8ToString(text);
    ctx.font = TavoraCanvas.font(px, bold, italic);
    ctx.fillStyle = TavoraCanvas.colour(rgb, alpha);
    ctx.fillText(line, x, baseline);
    if (underline) {
      var thickness = Math.max(1, Math.round(px / 14));
      ctx.fillRect(x, baseline + thickness, ctx.measureText(line).width, thickness);
    }
  },

  tavoraEndText__deps: ['$TavoraCanvas'],
  tavoraEndText: function () { TavoraCanvas.ctx.restore(); },

  tavoraMeasureText__deps: ['$TavoraCanvas'],
  tavoraMeasureText: function (text, px, bold, italic) {
    if (!TavoraCanvas.measurer) TavoraCanvas.measurer = document.createElement('canvas').getContext('2d');
    var ctx = TavoraCanvas.measurer;
    ctx.font = TavoraCanvas.font(px, bold, italic);
    return ctx.measureText(UTF8ToString(text)).width;
  },
});
