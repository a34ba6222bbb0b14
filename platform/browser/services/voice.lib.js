// The microphone for a grown-up's recording: getUserMedia once, then for each take a script
// processor hands its samples over as they come (the module trims, levels and encodes them).
// Between takes the track is switched off, so the browser shows no recording.
mergeInto(LibraryManager.library, {
  $TavoraVoice: {
    access: 0,  // 0 asking, 1 granted, 2 refused, 3 absent
    stream: null,
    ctx: null,
    source: null,
    processor: null,
    chunks: [],  // Float32Arrays not yet handed over
    ended: false,

    track: function () {
      return TavoraVoice.stream ? TavoraVoice.stream.getAudioTracks()[0] : null;
    },
  },

  tavora_voice_ask__deps: ['$TavoraVoice'],
  tavora_voice_ask: function () {
    var devices = navigator.mediaDevices;
    if (TavoraVoice.stream) { TavoraVoice.access = 1; return; }
    if (!devices || !devices.getUserMedia) { TavoraVoice.access = 3; return; }  // not a secure page
    TavoraVoice.access = 0;
    devices.getUserMedia({audio: {echoCancellation: true, noiseSuppression: true, autoGainControl: false}})
      .then(function (stream) {
        TavoraVoice.stream = stream;
        TavoraVoice.track().enabled = false;
        TavoraVoice.access = 1;
      }, function (error) {
        var name = error && error.name;
        TavoraVoice.access = name === 'NotFoundError' || name === 'OverconstrainedError' ? 3 : 2;
      });
  },

  tavora_voice_access__deps: ['$TavoraVoice'],
  tavora_voice_access: function () {
    var track = TavoraVoice.track();
    if (TavoraVoice.access === 1 && (!track || track.readyState === 'ended')) {
      TavoraVoice.stream = null;  // unplugged or taken back: ask again
      TavoraVoice.access = 2;
    }
    return TavoraVoice.access;
  },

  tavora_voice_open__deps: ['$TavoraVoice', '$TavoraAudio'],
  tavora_voice_open: function () {
    var track = TavoraVoice.track();
    if (!track || track.readyState === 'ended') return 0;
    var Context = window.AudioContext || window.webkitAudioContext;
    try {
      TavoraVoice.ctx = TavoraVoice.ctx || (TavoraAudio.ctx || new Context());
      var ctx = TavoraVoice.ctx;
      if (ctx.state !== 'running') ctx.resume();
      TavoraVoice.source = ctx.createMediaStreamSource(TavoraVoice.stream);
      TavoraVoice.processor = ctx.createScriptProcessor(4096, 1, 1);
    } catch (e) {
      console.warn('voice: cannot record (' + e + ')');
      return 0;
    }
    TavoraVoice.chunks = [];
    TavoraVoice.ended = false;
    track.enabled = true;
    track.onended = function () { TavoraVoice.ended = true; };
    TavoraVoice.processor.onaudioprocess = function (e) {
      TavoraVoice.chunks.push(new Float32Array(e.inputBuffer.getChannelData(0)));
    };
    // A processor runs only while it leads somewhere; a silent gain keeps it off the speakers.
    var mute = TavoraVoice.ctx.createGain();
    mute.gain.value = 0;
    TavoraVoice.source.connect(TavoraVoice.processor);
    TavoraVoice.processor.connect(mute);
    mute.connect(TavoraVoice.ctx.destination);
    TavoraVoice.mute = mute;
    return TavoraVoice.ctx.sampleRate;
  },

  tavora_voice_read__deps: ['$TavoraVoice'],
  tavora_voice_read: function (into, most) {
    if (TavoraVoice.ended) return -1;
    var chunk = TavoraVoice.chunks[0];
    if (!chunk) return 0;
    var n = Math.min(most, chunk.length);
    HEAPF32.set(chunk.subarray(0, n), into >> 2);
    if (n < chunk.length) TavoraVoice.chunks[0] = chunk.subarray(n);
    else TavoraVoice.chunks.shift();
    return n;
  },

  tavora_voice_close__deps: ['$TavoraVoice'],
  tavora_voice_close: function () {
    if (TavoraVoice.processor) TavoraVoice.processor.onaudioprocess = null;
    ['source', 'processor', 'mute'].forEach(function (node) {
      if (TavoraVoice[node]) {
        try { TavoraVoice[node].disconnect(); } catch (e) {}
        TavoraVoice[node] = null;
      }
    });
    var track = TavoraVoice.track();
    if (track) track.enabled = false;
    TavoraVoice.chunks = [];
  },
});
