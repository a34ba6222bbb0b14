// The stage's canvas: Canvas 2D calls for platform/browser/BrowserCanvas.cpp.
mergeInto(LibraryManager.library, {
  $TavoraCanvas: {
    ctx: null,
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

  tavoraCanvasBegin__deps: ['$TavoraCanvas'],
  tavoraCanvasBegin: function (rgb) {
    var ctx = TavoraCanvas.context();
    while (TavoraCanvas.clips > 0) { ctx.restore(); TavoraCanvas.clips--; }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.fillStyle = TavoraCanvas.colour(rgb, 1);
    ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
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
  tavoraDrawImage: function (name, x, y, w, h, a, b, c, d, tx, ty, alpha) {
    var image = TavoraAssets.image(UTF8ToString(name));
    if (!image) return 0;
    var ctx = TavoraCanvas.ctx;
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.globalAlpha = alpha;
    ctx.drawImage(image, x, y, w, h);
    ctx.globalAlpha = 1;
    return 1;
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
    var ctx = TavoraCanvas.context();
    ctx.font = TavoraCanvas.font(px, bold, italic);
    return ctx.measureText(UTF8ToString(text)).width;
  },
});
