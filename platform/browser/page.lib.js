// The page around the stage: the clock, pointer and keys, the hidden input
// that brings up the on-screen keyboard, the back gesture, going to the background, and the
// test hook's figures (window.tavora, made by page.js).
mergeInto(LibraryManager.library, {
  $TavoraPage__deps: ['malloc', 'free'],
  $TavoraPage: {
    canvas: null,
    input: null,
    pointerId: null,   // the one finger (or pen, or mouse button) that acts as the pointer
    synced: '',        // the focused box's text as the game last said it
    wantsText: false,

    call: function (fn, backspaces, text) {
      var size = lengthBytesUTF8(text) + 1, at = _malloc(size);
      stringToUTF8(text, at, size);
      fn(backspaces, at);
      _free(at);
    },

    // A page point in canvas pixels.
    at: function (e) {
      var r = TavoraPage.canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * TavoraPage.canvas.width / r.width,
              (e.clientY - r.top) * TavoraPage.canvas.height / r.height];
    },

    pointer: function (kind, e) {
      var p = TavoraPage.at(e);
      TavoraPage.points[e.pointerId] = p;
      _tavora_pointer(kind, p[0], p[1]);
    },

    // A second finger down while the first is: the two make a pinch, whose spread zooms about
    // their middle. The first finger stays the pointer.
    pinch: null,
    points: {},
    pinchStart: function (e) {
      TavoraPage.pinch = { id: e.pointerId, last: null };
      TavoraPage.points[e.pointerId] = TavoraPage.at(e);
    },
    pinchMove: function (e) {
      TavoraPage.points[e.pointerId] = TavoraPage.at(e);
      var a = TavoraPage.points[TavoraPage.pointerId], b = TavoraPage.points[TavoraPage.pinch.id];
      if (!a || !b) return;
      var spread = Math.hypot(a[0] - b[0], a[1] - b[1]);
      if (TavoraPage.pinch.last && spread > 0)
        _tavora_zoom((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, spread / TavoraPage.pinch.last);
      TavoraPage.pinch.last = spread;
    },

    installPointer: function (canvas) {
      canvas.addEventListener('pointerdown', function (e) {
        e.preventDefault();  // keeps the typing field's focus; no mouse events follow a touch
        if (TavoraPage.pointerId !== null && e.pointerType === 'touch') TavoraPage.pinchStart(e);
        if (TavoraPage.pointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        TavoraPage.pointerId = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* released already */ }
        TavoraPage.pointer(0, e);
      });
      canvas.addEventListener('pointermove', function (e) {
        if (TavoraPage.pinch) TavoraPage.pinchMove(e);
        var hover = TavoraPage.pointerId === null && e.pointerType === 'mouse';
        if (e.pointerId === TavoraPage.pointerId || hover) TavoraPage.pointer(1, e);
      });
      var release = function (e) {
        if (TavoraPage.pinch && (e.pointerId === TavoraPage.pinch.id || e.pointerId === TavoraPage.pointerId))
          TavoraPage.pinch = null;
        if (e.pointerId !== TavoraPage.pointerId) return;
        TavoraPage.pointerId = null;
        TavoraPage.pointer(2, e);
      };
      canvas.addEventListener('pointerup', release);
      canvas.addEventListener('pointercancel', release);
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      // A mouse wheel's notch (100 units of deltaY in most browsers) zooms by a tenth.
      canvas.addEventListener('wheel', function (e) {
        var p = TavoraPage.at(e);
        _tavora_zoom(p[0], p[1], Math.pow(1.1, -e.deltaY / 100));
      }, { passive: true });
      document.addEventListener('selectstart', function (e) {
        if (e.target !== TavoraPage.input) e.preventDefault();
      });
    },

    keyCode: { Escape: 0, F1: 1, F2: 2, F3: 3 },  // Back, Home, Menu, Search

    installKeys: function () {
      window.addEventListener('keydown', function (e) {
        var typing = document.activeElement === TavoraPage.input;
        if (e.key === 'Backspace') {
          // In the field an edit says it; an empty field or none at all still sends the key.
          if (!typing || TavoraPage.input.value === '') TavoraPage.call(_tavora_typed, 1, '');
          if (!typing) e.preventDefault();
          return;
        }
        if (e.repeat) return;
        if (e.key === 'Enter' && typing) {
          e.preventDefault();
          TavoraPage.call(_tavora_typed, 0, '\n');
          return;
        }
        var code = TavoraPage.keyCode[e.key];
        if (code !== undefined) e.preventDefault();
        _tavora_key(code === undefined ? 4 : code);
      });
      // The browser's and Android's back: a guard entry in the history, put back at each use.
      history.pushState({ tavora: 'guard' }, '');
      window.addEventListener('popstate', function () {
        history.pushState({ tavora: 'guard' }, '');
        _tavora_key(0);
      });
    },

    installTyping: function (input) {
      var apply = function () {
        var now = input.value, old = TavoraPage.synced, same = 0;
        while (same < now.length && same < old.length && now[same] === old[same]) same++;
        var removed = Array.from(old.slice(same)).length;
        TavoraPage.synced = now;
        TavoraPage.call(_tavora_typed, removed, now.slice(same));
      };
      input.addEventListener('input', function (e) { if (!e.isComposing) apply(); });
      input.addEventListener('compositionend', apply);
      // Enter is the game's: the field's form never submits.
      input.form.addEventListener('submit', function (e) { e.preventDefault(); });
    },

    installLifecycle: function () {
      document.addEventListener('visibilitychange', function () {
        _tavora_active(document.visibilityState === 'visible' ? 1 : 0);
      });
      window.addEventListener('pagehide', function () { _tavora_active(0); });
      window.addEventListener('pageshow', function () {
        if (document.visibilityState === 'visible') _tavora_active(1);
      });
    },
  },

  tavoraInstallPage__deps: ['$TavoraPage'],
  tavoraInstallPage: function () {
    TavoraPage.canvas = document.getElementById('stage');
    TavoraPage.input = document.getElementById('typing');
    TavoraPage.installPointer(TavoraPage.canvas);
    TavoraPage.installKeys();
    TavoraPage.installTyping(TavoraPage.input);
    TavoraPage.installLifecycle();
    // page.js keeps the stage's place on the page; the game hears of each new size.
    Module.tavoraResized = function (w, h) { _tavora_resized(w, h); };
  },

  tavoraNow: function () { return performance.now(); },

  tavoraFontsReady: function () { return Module.tavoraFontsLoaded ? 1 : 0; },

  tavoraStageWidth__deps: ['$TavoraPage'],
  tavoraStageWidth: function () { return TavoraPage.canvas ? TavoraPage.canvas.width : 1024; },
  tavoraStageHeight__deps: ['$TavoraPage'],
  tavoraStageHeight: function () { return TavoraPage.canvas ? TavoraPage.canvas.height : 768; },

  tavoraWantText__deps: ['$TavoraPage'],
  tavoraWantText: function (wanted) {
    var input = TavoraPage.input;
    TavoraPage.wantsText = !!wanted;
    if (wanted) {
      input.focus({ preventScroll: true });
    } else {
      input.blur();
      input.value = '';
      TavoraPage.synced = '';
    }
  },

  tavoraSyncText__deps: ['$TavoraPage'],
  tavoraSyncText: function (text, masked, digitsOnly) {
    var input = TavoraPage.input, value = UTF8ToString(text);
    var type = masked ? 'password' : 'text';
    if (input.type !== type) input.type = type;
    input.inputMode = digitsOnly ? 'numeric' : 'text';
    input.autocomplete = masked ? 'current-password' : 'off';
    if (input.value !== value) input.value = value;
    TavoraPage.synced = value;
    try { input.setSelectionRange(value.length, value.length); } catch (err) { /* not focused */ }
  },

  tavoraShowHand__deps: ['$TavoraPage'],
  tavoraShowHand: function (hand) {
    if (TavoraPage.canvas) TavoraPage.canvas.style.cursor = hand ? 'pointer' : 'default';
  },

  tavoraStarted: function () {
    var hooks = window.tavora;
    if (!hooks) return;
    hooks.tree = function () { return UTF8ToString(_tavora_tree()); };
    hooks.label = function () { return UTF8ToString(_tavora_label()); };
    hooks.wasmMemoryBytes = function () { return HEAP8.buffer.byteLength; };
    // A take on the microphone through the game's own recorder (the browser tests).
    hooks.voice = {
      ask: function () { _tavora_hook_voice(0); },
      start: function () { _tavora_hook_voice(1); },
      stop: function () { _tavora_hook_voice(2); },
      play: function () { _tavora_hook_voice(3); },
      state: function () { return JSON.parse(UTF8ToString(_tavora_hook_voice_state())); },
      takeHex: function () { return UTF8ToString(_tavora_hook_voice_take()); },
    };
    hooks.started = true;
  },

  tavoraFirstFrame: function () {
    if (window.tavora && window.tavora.firstFrame) window.tavora.firstFrame(performance.now());
  },

  tavoraWholeFrame: function () {
    if (window.tavora) window.tavora.wholeFrameMs = performance.now();
  },

  tavoraFrameDrawn: function (ms, pixels) {
    if (!window.tavora) return;
    var hooks = window.tavora;
    hooks.frames++;
    hooks.lastFrameMs = ms;
    // The last frames drawn, each [performance.now() at its end, its duration, the canvas pixels
    // it drew], for measurements.
    hooks.frameLog.push([performance.now(), ms, pixels]);
    if (hooks.frameLog.length > 2000) hooks.frameLog.splice(0, hooks.frameLog.length - 2000);
  },
});
