// The web page overlay: one sandboxed <iframe> a view, placed over the canvas at the view's
// rectangle of the 1024 x 768 stage as Module.tavoraStage says the stage lies on the page, and
// placed again on every `tavora-stage` event. The sandbox gives the page no scripts, forms,
// popups or top navigation, and no origin of its own, as the desktop view runs no script and
// opens nothing outside itself.
mergeInto(LibraryManager.library, {
  $TavoraFrames: {
    frames: {},  // id -> {el, generation, state: 'idle' | 'asking' | 'loading' | 'shown', rect, shown, order}
    events: [],  // {id, generation, completed, reason}
    current: null,
    order: 0,
    listening: false,
    hosts: undefined,
    connectTimeoutMs: 10000,

    stage: function () {
      var s = typeof Module !== 'undefined' && Module.tavoraStage;
      if (s && s.scale > 0) return s;
      var scale = Math.min(window.innerWidth / 1024, window.innerHeight / 768);
      return {left: (window.innerWidth - 1024 * scale) / 2, top: (window.innerHeight - 768 * scale) / 2,
              width: 1024 * scale, height: 768 * scale, scale: scale};
    },

    place: function (f) {
      var s = TavoraFrames.stage();
      var r = f.rect;
      f.el.style.left = (s.left + r[0] * s.scale) + 'px';
      f.el.style.top = (s.top + r[1] * s.scale) + 'px';
      f.el.style.width = Math.max(0, r[2] * s.scale) + 'px';
      f.el.style.height = Math.max(0, r[3] * s.scale) + 'px';
    },

    // The sources of the page's Content-Security-Policy frame-src (else child-src, default-src),
    // or null where the page names none: then every web address may load.
    allowedSources: function () {
      if (TavoraFrames.hosts !== undefined) return TavoraFrames.hosts;
      TavoraFrames.hosts = null;
      var meta = document.querySelector('meta[http-equiv="Content-Security-Policy" i]');
      if (!meta) return null;
      var directives = {};
      (meta.getAttribute('content') || '').split(';').forEach(function (part) {
        var words = part.trim().split(/\s+/);
        if (words[0]) directives[words[0].toLowerCase()] = words.slice(1);
      });
      TavoraFrames.hosts = directives['frame-src'] || directives['child-src'] ||
                           directives['default-src'] || null;
      return TavoraFrames.hosts;
    },

    allowed: function (u) {
      var sources = TavoraFrames.allowedSources();
      if (!sources) return true;
      var defaultPort = function (protocol) { return protocol === 'https:' ? '443' : '80'; };
      var port = u.port || defaultPort(u.protocol);
      return sources.some(function (source) {
        if (source === "'self'") return u.origin === location.origin;
        if (source === '*') return true;
        var m = /^(?:([a-z][a-z0-9+.-]*):\/\/)?(\[[0-9a-f:.]+\]|[^:/\[\]]+)(?::(\d+|\*))?\/?$/i.exec(source);
        if (!m) return false;
        var scheme = m[1] ? m[1].toLowerCase() + ':' : null;
        if (scheme && scheme !== u.protocol) return false;
        var host = m[2].toLowerCase();
        var hostOk = host === u.hostname ||
                     (host.startsWith('*.') && u.hostname.endsWith(host.slice(1)));
        var portOk = m[3] === '*' || (m[3] || defaultPort(scheme || u.protocol)) === port;
        return hostOk && portOk;
      });
    },

    report: function (f, generation, completed, reason) {
      TavoraFrames.events.push({id: f.id, generation: generation, completed: completed, reason: reason || ''});
    },

    // The page's headers only: their status says whether it loads. A host that refuses the
    // game's origin is asked again without reading the reply: then only a dead connection fails.
    ask: function (url) {
      var timed = function (options) {
        var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
        var timer = setTimeout(function () { if (controller) controller.abort(); }, TavoraFrames.connectTimeoutMs);
        options.signal = controller ? controller.signal : undefined;
        options.credentials = 'omit';
        return fetch(url, options).then(function (response) {
          clearTimeout(timer);
          if (controller) controller.abort();  // the frame fetches the body itself
          return response;
        }, function (error) {
          clearTimeout(timer);
          throw error;
        });
      };
      return timed({}).then(function (response) {
        return response.status >= 400 ? 'HTTP ' + response.status : '';
      }, function () {
        return timed({mode: 'no-cors'}).then(function () { return ''; },
                                             function () { return "Couldn't connect to server"; });
      });
    },

    listen: function () {
      if (TavoraFrames.listening) return;
      TavoraFrames.listening = true;
      var again = function () {
        Object.keys(TavoraFrames.frames).forEach(function (id) { TavoraFrames.place(TavoraFrames.frames[id]); });
      };
      window.addEventListener('tavora-stage', again);
      // A link or refresh in a page that leads off the maker's hosts is blocked by the page's
      // policy, and the frame would show the browser's error page: the frame that loads next
      // gets its page back instead, as the desktop leaves the page where it was.
      document.addEventListener('securitypolicyviolation', function (e) {
        if (e.effectiveDirective !== 'frame-src' && e.effectiveDirective !== 'child-src') return;
        var now = performance.now();
        Object.keys(TavoraFrames.frames).forEach(function (id) {
          var f = TavoraFrames.frames[id];
          if (f.state === 'shown') f.blockedAt = now;
        });
      });
      window.addEventListener('resize', again);
      var hooks = (window.tavora = window.tavora || {});
      // Every live view: its viewport in stage units, whether it is attached, what it loads,
      // and where its frame lies on the page in CSS pixels.
      hooks.webViews = function () {
        return Object.keys(TavoraFrames.frames).map(function (id) {
          var f = TavoraFrames.frames[id];
          var box = f.el.getBoundingClientRect();
          return {id: f.id, attached: f.shown, state: f.state, url: f.url,
                  viewport: {x: f.rect[0], y: f.rect[1], w: f.rect[2], h: f.rect[3]},
                  frame: {x: box.left, y: box.top, w: box.width, h: box.height}};
        });
      };
    },
  },

  tavora_frame_create__deps: ['$TavoraFrames'],
  tavora_frame_create: function (id) {
    TavoraFrames.listen();
    var el = document.createElement('iframe');
    el.setAttribute('sandbox', '');
    el.setAttribute('referrerpolicy', 'no-referrer');
    el.setAttribute('title', 'page');
    el.className = 'tavora-page';
    el.style.cssText = 'position:fixed;border:0;margin:0;padding:0;display:none;background:#fff;';
    var f = {id: id, el: el, generation: 0, state: 'idle', rect: [0, 0, 0, 0], shown: false,
             order: 0, url: 'about:blank', html: null, blockedAt: 0};
    el.addEventListener('load', function () {
      var blocked = f.blockedAt && performance.now() - f.blockedAt < 5000;
      f.blockedAt = 0;
      if (f.state === 'restoring') {
        f.state = 'shown';
        return;
      }
      if (f.state === 'shown' && blocked) {
        f.state = 'restoring';
        if (f.html !== null) el.srcdoc = f.html;
        else el.src = f.url;
        return;
      }
      // The frame's own about:blank and a cleared page are no load of the game's.
      if (f.state === 'loading' || f.state === 'shown') {
        f.state = 'shown';
        TavoraFrames.report(f, f.generation, true);
      }
    });
    TavoraFrames.frames[id] = f;
    TavoraFrames.place(f);
    document.body.appendChild(el);
  },

  tavora_frame_remove__deps: ['$TavoraFrames'],
  tavora_frame_remove: function (id) {
    var f = TavoraFrames.frames[id];
    if (!f) return;
    f.state = 'idle';
    f.el.remove();
    delete TavoraFrames.frames[id];
  },

  tavora_frame_load__deps: ['$TavoraFrames'],
  tavora_frame_load: function (id, generation, url) {
    var f = TavoraFrames.frames[id];
    url = UTF8ToString(url);
    f.generation = generation;
    f.url = url;
    f.html = null;
    f.el.removeAttribute('srcdoc');
    var parsed = null;
    try {
      parsed = /^https?:\/\//i.test(url) ? new URL(url) : null;
    } catch (e) {}  // an address the browser cannot read is no web address either
    if (!parsed) {
      f.state = 'idle';
      f.el.src = 'about:blank';
      TavoraFrames.report(f, generation, false, 'not a web address');
      return;
    }
    if (!TavoraFrames.allowed(parsed)) {
      f.state = 'idle';
      f.el.src = 'about:blank';
      TavoraFrames.report(f, generation, false, 'not one of the app\'s hosts');
      return;
    }
    f.state = 'asking';
    TavoraFrames.ask(url).then(function (error) {
      if (f.generation !== generation || f.state !== 'asking') return;
      if (error) {
        f.state = 'idle';
        TavoraFrames.report(f, generation, false, error);
        return;
      }
      f.state = 'loading';
      f.el.src = url;
    });
  },

  tavora_frame_load_html__deps: ['$TavoraFrames'],
  tavora_frame_load_html: function (id, generation, html) {
    var f = TavoraFrames.frames[id];
    f.generation = generation;
    f.url = 'about:blank';
    f.state = 'loading';
    f.html = UTF8ToString(html);
    f.el.srcdoc = f.html;
  },

  tavora_frame_clear__deps: ['$TavoraFrames'],
  tavora_frame_clear: function (id, generation) {
    var f = TavoraFrames.frames[id];
    f.generation = generation;
    f.state = 'idle';
    f.url = 'about:blank';
    f.html = null;
    f.el.removeAttribute('srcdoc');
    f.el.src = 'about:blank';
  },

  tavora_frame_place__deps: ['$TavoraFrames'],
  tavora_frame_place: function (id, x, y, width, height) {
    var f = TavoraFrames.frames[id];
    f.rect = [x, y, width, height];
    TavoraFrames.place(f);
  },

  tavora_frame_show__deps: ['$TavoraFrames'],
  tavora_frame_show: function (id, shown) {
    var f = TavoraFrames.frames[id];
    f.shown = !!shown;
    // The view attached last lies on top, as on the desktop.
    if (shown) f.el.style.zIndex = String(1000 + ++TavoraFrames.order);
    f.el.style.display = shown ? 'block' : 'none';
  },

  tavora_frame_next_event__deps: ['$TavoraFrames'],
  tavora_frame_next_event: function () {
    TavoraFrames.current = TavoraFrames.events.shift() || null;
    return TavoraFrames.current ? TavoraFrames.current.id : 0;
  },

  tavora_frame_event_generation__deps: ['$TavoraFrames'],
  tavora_frame_event_generation: function () { return TavoraFrames.current.generation; },

  tavora_frame_event_completed__deps: ['$TavoraFrames'],
  tavora_frame_event_completed: function () { return TavoraFrames.current.completed ? 1 : 0; },

  tavora_frame_event_reason_size__deps: ['$TavoraFrames'],
  tavora_frame_event_reason_size: function () { return lengthBytesUTF8(TavoraFrames.current.reason); },

  tavora_frame_event_reason_copy__deps: ['$TavoraFrames'],
  tavora_frame_event_reason_copy: function (into) {
    var reason = TavoraFrames.current.reason;
    stringToUTF8(reason, into, lengthBytesUTF8(reason) + 1);
  },
});
