// What the browser tells every page about itself, random bytes for the device identifier, and
// links handed to the browser.
mergeInto(LibraryManager.library, {
  $TavoraDevice: {
    facts: null,

    read: function () {
      var n = navigator;
      var hints = n.userAgentData;
      var brand = '';
      if (hints && hints.brands) {
        // The browser's own brand before the engine's; never the placeholder brands.
        var real = hints.brands.filter(function (b) { return !/not.?a.?brand/i.test(b.brand); });
        var own = real.filter(function (b) { return b.brand !== 'Chromium'; });
        var chosen = own[0] || real[0];
        if (chosen) brand = chosen.brand.replace(/^Google /, '') + ' ' + chosen.version;
      }
      return JSON.stringify({
        userAgent: n.userAgent || '',
        platform: (hints && hints.platform) || '',
        brand: brand,
        language: n.language || '',
        screenWidth: (window.screen && screen.width) || 0,
        screenHeight: (window.screen && screen.height) || 0,
        pixelRatio: window.devicePixelRatio || 1,
        touchPoints: n.maxTouchPoints || 0,
      });
    },
  },

  tavora_device_facts_size__deps: ['$TavoraDevice'],
  tavora_device_facts_size: function () {
    if (TavoraDevice.facts === null) TavoraDevice.facts = TavoraDevice.read();
    return lengthBytesUTF8(TavoraDevice.facts);
  },

  tavora_device_facts_copy__deps: ['$TavoraDevice'],
  tavora_device_facts_copy: function (into) {
    stringToUTF8(TavoraDevice.facts, into, lengthBytesUTF8(TavoraDevice.facts) + 1);
  },

  tavora_device_random_bytes: function (into, count) {
    var bytes = new Uint8Array(count);
    crypto.getRandomValues(bytes);
    HEAPU8.set(bytes, into);
  },

  tavora_device_open_link: function (url) {
    url = UTF8ToString(url);
    if (/^https?:/i.test(url)) {
      // With noopener the browser hands back no window even when it opened one.
      window.open(url, '_blank', 'noopener,noreferrer');
      return 1;
    }
    // mailto: and market: go to the system's handler; the game's page stays.
    var link = document.createElement('a');
    link.href = url;
    link.rel = 'noopener noreferrer';
    link.click();
    return 1;
  },
});
