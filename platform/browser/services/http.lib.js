// fetch for the game's HTTP service. A request is aborted when its reply's headers do not come
// within the connect time-out, or when its body stalls: no bytes for the stall time. It keeps no
// cookies and sends no credentials, as the desktop's requests do not. A body is ended as soon as it
// passes its bound, with the failure "too large" (Http::kTooLarge), so no reply is held whole.
mergeInto(LibraryManager.library, {
  $TavoraHttp: {
    requests: {},  // id -> {status, body (Uint8Array), reason, done}
    finished: [],
    started: 0,

    finish: function (id, status, body, reason) {
      var r = TavoraHttp.requests[id];
      if (!r || r.done) return;
      r.done = true;
      r.status = status;
      r.body = body || new Uint8Array(0);
      r.reason = reason || '';
      if (r.timer) clearTimeout(r.timer);
      TavoraHttp.finished.push(id);
    },

    run: function (id, url, connectMs, stallMs, maxBytes, sent) {
      var r = TavoraHttp.requests[id];
      sent = sent || {method: 'GET'};
      var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
      var why = '';
      var arm = function (ms, reason) {
        if (r.timer) clearTimeout(r.timer);
        r.timer = setTimeout(function () {
          why = reason;
          if (controller) controller.abort();
          TavoraHttp.finish(id, 0, null, reason);
        }, ms);
      };
      arm(connectMs, 'Connection timed out');
      fetch(url, {
        method: sent.method,
        headers: sent.headers,
        body: sent.body,
        credentials: 'omit',
        redirect: 'follow',
        signal: controller ? controller.signal : undefined,
      }).then(function (response) {
        if (r.done) return;
        r.etag = response.headers.get('ETag') || '';
        // A sent call hears every status as an answer, with its text.
        if (response.status >= 400 && !r.answerAll) {
          TavoraHttp.finish(id, response.status, null, 'HTTP ' + response.status);
          if (controller) controller.abort();
          return;
        }
        arm(stallMs, 'Transfer stalled');
        var tooLarge = function () {
          TavoraHttp.finish(id, 0, null, 'too large');
          if (controller) controller.abort();
        };
        var declared = Number(response.headers.get('Content-Length'));
        if (declared > maxBytes) return tooLarge();
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function (buffer) {
            if (buffer.byteLength > maxBytes) return tooLarge();
            TavoraHttp.finish(id, response.status || 200, new Uint8Array(buffer));
          });
        }
        var reader = response.body.getReader();
        var parts = [];
        var length = 0;
        var step = function () {
          return reader.read().then(function (chunk) {
            if (r.done) return;
            if (chunk.done) {
              var body = new Uint8Array(length);
              var at = 0;
              parts.forEach(function (part) { body.set(part, at); at += part.length; });
              TavoraHttp.finish(id, response.status || 200, body);
              return;
            }
            length += chunk.value.length;
            if (length > maxBytes) {
              reader.cancel();
              return tooLarge();
            }
            parts.push(chunk.value);
            arm(stallMs, 'Transfer stalled');  // bytes heard: the stall time starts again
            return step();
          });
        };
        return step();
      }).catch(function () {
        if (why) return TavoraHttp.finish(id, 0, null, why);
        TavoraHttp.tellFailure(id, url);
      });
    },

    // A page hears the same network error for a refused connection and for one broken after the
    // request went out, which the report queue must tell apart (reporting/ReportQueue.h): a
    // server that answers a plain look at its root right after was there, so the request may
    // have reached it.
    tellFailure: function (id, url) {
      var root;
      try { root = new URL('/', url).href; } catch (e) { root = null; }
      var refused = function () { TavoraHttp.finish(id, 0, null, "Couldn't connect to server"); };
      if (!root) return refused();
      fetch(root, {mode: 'no-cors', credentials: 'omit', cache: 'no-store'})
        .then(function () { TavoraHttp.finish(id, 0, null, 'Connection lost'); }, refused);
    },
  },

  tavora_http_start__deps: ['$TavoraHttp'],
  tavora_http_start: function (id, url, connectMs, stallMs, maxBytes) {
    TavoraHttp.requests[id] = {done: false};
    TavoraHttp.started++;
    var hooks = (window.tavora = window.tavora || {});
    if (!hooks.http) {
      hooks.http = {
        inFlight: function () {
          return Object.keys(TavoraHttp.requests).filter(function (k) {
            return !TavoraHttp.requests[k].done;
          }).length;
        },
        started: function () { return TavoraHttp.started; },
      };
    }
    // Tests may shorten the limits before the game starts (docs/browser.md).
    var limits = (typeof Module !== 'undefined' && Module.tavoraHttpLimits) || {};
    TavoraHttp.run(id, UTF8ToString(url), limits.connectTimeoutMs || connectMs,
                   limits.stallMs || stallMs, maxBytes);
  },

  // A call of any method with header fields (a JSON object) and a body, every status answered.
  tavora_http_send__deps: ['$TavoraHttp'],
  tavora_http_send: function (id, url, method, headers, body, bodySize, connectMs, stallMs,
                              maxBytes) {
    var sent = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers))};
    if (sent.method !== 'GET' && sent.method !== 'HEAD') sent.body = HEAPU8.slice(body, body + bodySize);
    TavoraHttp.requests[id] = {done: false, answerAll: true};
    TavoraHttp.started++;
    var limits = (typeof Module !== 'undefined' && Module.tavoraHttpLimits) || {};
    TavoraHttp.run(id, UTF8ToString(url), limits.connectTimeoutMs || connectMs,
                   limits.stallMs || stallMs, maxBytes, sent);
  },

  tavora_http_etag_size__deps: ['$TavoraHttp'],
  tavora_http_etag_size: function (id) { return lengthBytesUTF8(TavoraHttp.requests[id].etag || ''); },

  tavora_http_etag_copy__deps: ['$TavoraHttp'],
  tavora_http_etag_copy: function (id, into) {
    var etag = TavoraHttp.requests[id].etag || '';
    stringToUTF8(etag, into, lengthBytesUTF8(etag) + 1);
  },

  tavora_http_next_finished__deps: ['$TavoraHttp'],
  tavora_http_next_finished: function () {
    return TavoraHttp.finished.length ? TavoraHttp.finished.shift() : 0;
  },

  tavora_http_status__deps: ['$TavoraHttp'],
  tavora_http_status: function (id) { return TavoraHttp.requests[id].status; },

  tavora_http_body_size__deps: ['$TavoraHttp'],
  tavora_http_body_size: function (id) { return TavoraHttp.requests[id].body.length; },

  tavora_http_body_copy__deps: ['$TavoraHttp'],
  tavora_http_body_copy: function (id, into) { HEAPU8.set(TavoraHttp.requests[id].body, into); },

  tavora_http_reason_size__deps: ['$TavoraHttp'],
  tavora_http_reason_size: function (id) { return lengthBytesUTF8(TavoraHttp.requests[id].reason); },

  tavora_http_reason_copy__deps: ['$TavoraHttp'],
  tavora_http_reason_copy: function (id, into) {
    var reason = TavoraHttp.requests[id].reason;
    stringToUTF8(reason, into, lengthBytesUTF8(reason) + 1);
  },

  tavora_http_forget__deps: ['$TavoraHttp'],
  tavora_http_forget: function (id) { delete TavoraHttp.requests[id]; },
});
