// Web Audio for the game's sound. One AudioContext, one gain node for the global volume, each
// library sound fetched and decoded once. The context is made at the first touch, click or key,
// as browsers let it run only then (making it costs the start some 20 ms for nothing); until it
// runs, plays are silent and last their sound's duration, decoded meanwhile by an offline one.
mergeInto(LibraryManager.library, {
  $TavoraAudio: {
    Context: null,  // the browser's AudioContext class, null without Web Audio
    ctx: null,      // made at the first gesture
    decoder: null,  // decodes before that
    gain: null,
    volume: 1,
    ext: '',
    sounds: {},  // name -> {state: 'loading' | 'ready' | 'missing' | 'failed', buffer}
    plays: {},   // id -> {sound, state: 'pending' | 'playing' | 'silent' | 'ended', source, until, released}
    heard: [],   // the last plays, for the page's hooks: {sound, audible}

    base: function () {
      var base = (typeof Module !== 'undefined' && Module.tavoraAssetBase) || 'assets/';
      return base.endsWith('/') ? base : base + '/';
    },

    // Ogg Vorbis where the browser decodes it, else the MP3 copy the web build ships.
    encoding: function () {
      if (!TavoraAudio.ext) {
        var vorbis = '';
        try { vorbis = new Audio().canPlayType('audio/ogg; codecs="vorbis"'); } catch (e) {}
        TavoraAudio.ext = vorbis ? 'ogg' : 'mp3';
      }
      return TavoraAudio.ext;
    },

    init: function () {
      TavoraAudio.Context = window.AudioContext || window.webkitAudioContext || null;
      if (!TavoraAudio.Context) {
        console.warn('audio: this browser has no Web Audio; playing silently');
        return;
      }
      var events = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
      var unlock = function () {
        if (!TavoraAudio.ctx && !TavoraAudio.makeContext()) return listen(false);
        var ctx = TavoraAudio.ctx;
        if (ctx.state !== 'running') {
          ctx.resume();
          // Some browsers unlock only once a sound has started inside the gesture itself.
          var tick = ctx.createBufferSource();
          tick.buffer = ctx.createBuffer(1, 1, ctx.sampleRate);
          tick.connect(ctx.destination);
          tick.start(0);
        }
      };
      var listen = function (on) {
        events.forEach(function (e) {
          if (on) window.addEventListener(e, unlock, true);
          else window.removeEventListener(e, unlock, true);
        });
      };
      listen(true);
      TavoraAudio.listen = listen;
    },

    makeContext: function () {
      try {
        TavoraAudio.ctx = new TavoraAudio.Context();
      } catch (e) {
        console.warn('audio: cannot start Web Audio (' + e + '); playing silently');
        return false;
      }
      TavoraAudio.gain = TavoraAudio.ctx.createGain();
      TavoraAudio.gain.gain.value = TavoraAudio.volume;
      TavoraAudio.gain.connect(TavoraAudio.ctx.destination);
      // A context the system stopped later (a call on the phone, a long time hidden) starts
      // again at the next touch.
      TavoraAudio.ctx.onstatechange = function () {
        TavoraAudio.listen(TavoraAudio.ctx.state !== 'running');
      };
      return true;
    },

    decode: function (bytes) {
      var ctx = TavoraAudio.ctx;
      if (!ctx) {
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        if (!TavoraAudio.decoder && Offline) TavoraAudio.decoder = new Offline(1, 1, 44100);
        ctx = TavoraAudio.decoder;
      }
      if (!ctx) return Promise.reject(new Error('no decoder'));
      return new Promise(function (resolve, reject) {
        // The callback form: older Safari has no promise from decodeAudioData.
        var promise = ctx.decodeAudioData(bytes, resolve, reject);
        if (promise && promise.catch) promise.catch(reject);
      });
    },

    load: function (name) {
      var sound = TavoraAudio.sounds[name];
      if (sound && sound.state !== 'failed') return;
      sound = TavoraAudio.sounds[name] = {state: 'loading', buffer: null};
      if (!TavoraAudio.Context) {
        sound.state = 'missing';
        return;
      }
      var file = 'snd/' + name + '.' + TavoraAudio.encoding();
      // The page's loader fetches every asset once; without it the sound is fetched here.
      var bytes = typeof Module !== 'undefined' && Module.tavoraAsset ? Module.tavoraAsset(file) :
          fetch(TavoraAudio.base() + file).then(function (response) {
            if (!response.ok) throw new Error('HTTP ' + response.status);
            return response.arrayBuffer();
          });
      bytes.then(function (buffer) {
        // Decoding takes the bytes away: the loader's copy stays whole.
        return TavoraAudio.decode(buffer.slice(0)).then(function (decoded) {
          sound.buffer = decoded;
          sound.state = 'ready';
        }, function (error) {
          sound.state = 'missing';
          console.warn('audio: cannot decode "' + name + '" (' + error + ')');
        });
      }, function (error) {
        if (/^HTTP 4/.test(error && error.message)) {
          sound.state = 'missing';  // reported once, as on the desktop
          console.warn('audio: no sound "' + name + '" (' + error.message + ')');
        } else {
          sound.state = 'failed';  // no network now: the next play asks again
        }
      }).then(function () {
        Object.keys(TavoraAudio.plays).forEach(function (id) {
          var play = TavoraAudio.plays[id];
          if (play.sound === name && play.state === 'pending') TavoraAudio.start(play);
        });
      });
    },

    start: function (play) {
      var sound = TavoraAudio.sounds[play.sound];
      if (!sound || sound.state !== 'ready') {
        play.state = 'ended';
        if (play.released) delete TavoraAudio.plays[play.id];
        return;
      }
      var ctx = TavoraAudio.ctx;
      var audible = !!ctx && ctx.state === 'running';
      TavoraAudio.heard.push({sound: play.sound, audible: audible});
      if (TavoraAudio.heard.length > 50) TavoraAudio.heard.shift();
      if (!audible) {
        play.state = 'silent';
        play.until = performance.now() + sound.buffer.duration * 1000;
        if (play.released) delete TavoraAudio.plays[play.id];
        return;
      }
      var source = ctx.createBufferSource();
      source.buffer = sound.buffer;
      source.connect(TavoraAudio.gain);
      source.onended = function () {
        play.state = 'ended';
        play.source = null;
        if (play.released) delete TavoraAudio.plays[play.id];
      };
      play.source = source;
      play.state = 'playing';
      source.start(0);
    },

    isPlaying: function (play) {
      if (play.state === 'silent' && performance.now() >= play.until) play.state = 'ended';
      return play.state === 'pending' || play.state === 'playing' || play.state === 'silent';
    },
  },

  tavora_audio_init__deps: ['$TavoraAudio'],
  tavora_audio_init: function () {
    TavoraAudio.init();
    var hooks = (window.tavora = window.tavora || {});
    hooks.audio = {
      state: function () {
        if (TavoraAudio.ctx) return TavoraAudio.ctx.state;
        return TavoraAudio.Context ? 'suspended' : 'none';
      },
      encoding: function () { return TavoraAudio.encoding(); },
      volume: function () { return TavoraAudio.volume; },
      playing: function () {
        return Object.keys(TavoraAudio.plays).map(function (id) {
          return TavoraAudio.plays[id];
        }).filter(TavoraAudio.isPlaying).map(function (p) { return p.sound; });
      },
      heard: function () { return TavoraAudio.heard.slice(); },
      // Stops the context as the system may (a call on the phone): for tests of the unlock.
      suspend: function () { return TavoraAudio.ctx ? TavoraAudio.ctx.suspend() : Promise.resolve(); },
    };
  },

  tavora_audio_plays_vorbis__deps: ['$TavoraAudio'],
  tavora_audio_plays_vorbis: function () { return TavoraAudio.encoding() === 'ogg' ? 1 : 0; },

  tavora_audio_prepare__deps: ['$TavoraAudio'],
  tavora_audio_prepare: function (sound) { TavoraAudio.load(UTF8ToString(sound)); },

  tavora_audio_play__deps: ['$TavoraAudio'],
  tavora_audio_play: function (id, name) {
    name = UTF8ToString(name);
    TavoraAudio.load(name);
    var sound = TavoraAudio.sounds[name];
    if (sound.state === 'missing') return 0;
    var play = {id: id, sound: name, state: 'pending', source: null, until: 0, released: false};
    TavoraAudio.plays[id] = play;
    if (sound.state === 'ready') TavoraAudio.start(play);
    return 1;
  },

  // A recorded voice, decoded by the module: played once like a library sound.
  tavora_audio_play_samples__deps: ['$TavoraAudio'],
  tavora_audio_play_samples: function (id, name, samples, count, rate) {
    if (!TavoraAudio.Context || count <= 0) return 0;
    var key = 'recorded:' + id, buffer, ctx = TavoraAudio.ctx;
    try {
      // Before the first touch there is no context yet: the play is silent, and as long.
      buffer = ctx ? ctx.createBuffer(1, count, rate) :
          new AudioBuffer({numberOfChannels: 1, length: count, sampleRate: rate});
    } catch (e) {
      console.warn('audio: cannot play the recording "' + UTF8ToString(name) + '" (' + e + ')');
      return 0;
    }
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    TavoraAudio.sounds[key] = {state: 'ready', buffer: buffer};
    var play = {id: id, sound: key, state: 'pending', source: null, until: 0, released: false};
    TavoraAudio.plays[id] = play;
    TavoraAudio.start(play);
    play.sound = UTF8ToString(name);
    var last = TavoraAudio.heard[TavoraAudio.heard.length - 1];
    if (last && last.sound === key) last.sound = play.sound;
    delete TavoraAudio.sounds[key];  // the play holds its buffer as long as it needs it
    return 1;
  },

  tavora_audio_stop__deps: ['$TavoraAudio'],
  tavora_audio_stop: function (id) {
    var play = TavoraAudio.plays[id];
    if (!play || play.state === 'ended') return;
    if (play.source) {
      play.source.onended = null;
      try { play.source.stop(); } catch (e) {}
      play.source = null;
    }
    play.state = 'ended';
  },

  tavora_audio_playing__deps: ['$TavoraAudio'],
  tavora_audio_playing: function (id) {
    var play = TavoraAudio.plays[id];
    return play && TavoraAudio.isPlaying(play) ? 1 : 0;
  },

  tavora_audio_release__deps: ['$TavoraAudio'],
  tavora_audio_release: function (id) {
    var play = TavoraAudio.plays[id];
    if (!play) return;
    // A sound whose handle is gone plays on to its end, as on the desktop.
    if (play.state === 'playing' || play.state === 'pending') play.released = true;
    else delete TavoraAudio.plays[id];
  },

  tavora_audio_set_volume__deps: ['$TavoraAudio'],
  tavora_audio_set_volume: function (volume) {
    TavoraAudio.volume = volume;
    if (TavoraAudio.gain) TavoraAudio.gain.gain.value = volume;
  },
});
