// The speech engine: speechSynthesis with an English voice, one utterance at a time. The
// voices arrive a little after the page loads (voiceschanged).
mergeInto(LibraryManager.library, {
  $TavoraSpeech: {
    voice: undefined,  // undefined: not looked for yet; null: none
    said: {},          // id -> true while speaking

    pick: function () {
      var synth = window.speechSynthesis;
      if (!synth) return null;
      if (TavoraSpeech.voice) return TavoraSpeech.voice;
      if (TavoraSpeech.voice === undefined) {
        synth.addEventListener && synth.addEventListener('voiceschanged', function () {
          TavoraSpeech.voice = undefined;
        });
      }
      var voices = synth.getVoices() || [];
      var english = voices.filter(function (v) { return /^en([-_]|$)/i.test(v.lang); });
      // A voice on the device first (it works offline), then the usual English ones.
      english.sort(function (a, b) {
        var rank = function (v) {
          return (v.localService ? 0 : 4) + (/^en[-_]US/i.test(v.lang) ? 0 : /^en[-_]GB/i.test(v.lang) ? 1 : 2);
        };
        return rank(a) - rank(b);
      });
      TavoraSpeech.voice = english[0] || null;
      return TavoraSpeech.voice;
    },
  },

  tavora_speech_available__deps: ['$TavoraSpeech'],
  tavora_speech_available: function () { return TavoraSpeech.pick() ? 1 : 0; },

  tavora_speech_speak__deps: ['$TavoraSpeech', '$TavoraAudio'],
  tavora_speech_speak: function (id, text, rate) {
    var voice = TavoraSpeech.pick();
    if (!voice) return;
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    utterance.voice = voice;
    utterance.lang = voice.lang;
    utterance.rate = rate;
    utterance.volume = TavoraAudio.volume;
    var done = function () { delete TavoraSpeech.said[id]; };
    utterance.onend = done;
    utterance.onerror = done;
    window.speechSynthesis.cancel();  // one voice at a time
    TavoraSpeech.said = {};
    TavoraSpeech.said[id] = true;
    window.speechSynthesis.speak(utterance);
  },

  tavora_speech_playing__deps: ['$TavoraSpeech'],
  tavora_speech_playing: function (id) { return TavoraSpeech.said[id] ? 1 : 0; },

  tavora_speech_stop__deps: ['$TavoraSpeech'],
  tavora_speech_stop: function (id) {
    if (!TavoraSpeech.said[id]) return;
    delete TavoraSpeech.said[id];
    window.speechSynthesis.cancel();
  },
});
