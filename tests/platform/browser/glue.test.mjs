// The browser glue's own rules, run in node: which frame addresses the page's policy lets load,
// and how a commit that failed is sent again with the store's next one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const services = path.resolve(path.dirname(fileURLToPath(import.meta.url)),
                              '../../../platform/browser/services');

// Loads one *.lib.js as emscripten's linker would see it, with what its functions use.
function load(file, globals = {}) {
  const library = {};
  const context = vm.createContext({
    mergeInto: (_, members) => Object.assign(library, members),
    LibraryManager: { library: {} },
    console: { warn() {}, log() {} },
    ...globals,
  });
  vm.runInContext(readFileSync(path.join(services, file), 'utf8'), context);
  // Library members named $X are reached by their code as X.
  for (const [name, value] of Object.entries(library))
    if (name.startsWith('$')) context[name.slice(1)] = value;
  return { library, context };
}

function framesUnder(policy) {
  const meta = policy === null ? null : { getAttribute: () => policy };
  const { context } = load('webview.lib.js', {
    document: { querySelector: () => meta },
    location: { origin: 'http://127.0.0.1:8741' },
  });
  return (url) => context.TavoraFrames.allowed(new URL(url));
}

test('the page policy\'s frame-src decides which pages a frame may load', () => {
  const allowed = framesUnder("default-src 'self'; frame-src http://127.0.0.1:8765 " +
                              'https://site.example.org tavora.example:8080 *.maker.example ' +
                              'http://[::1]:8765');
  const cases = [
    ['http://127.0.0.1:8765/site/news.html', true],
    ['http://127.0.0.1:8766/site/news.html', false],  // another port of the same host
    ['https://127.0.0.1:8765/', false],               // another scheme
    ['http://127.0.0.2:8765/', false],                // another host
    ['https://site.example.org/about', true],
    ['https://site.example.org:443/about', true],     // the scheme's own port, named
    ['https://site.example.org:8443/about', false],
    ['http://site.example.org/about', false],
    ['http://tavora.example:8080/', true],            // no scheme: either
    ['https://tavora.example:8080/', true],
    ['http://tavora.example/', false],
    ['https://news.maker.example/', true],            // a wildcard covers the subdomains
    ['https://maker.example/', false],                // but not the host itself
    ['https://evilmaker.example/', false],
    ['http://127.0.0.1:8741/', false],                // the game's own origin is not listed
    ['http://[::1]:8765/', true],                     // an IPv6 host in brackets
    ['http://[::1]:8766/', false],
  ];
  for (const [url, want] of cases) assert.equal(allowed(url), want, url);
});

test('\'self\', \'none\', and a page without a policy', () => {
  assert.equal(framesUnder("frame-src 'self'")('http://127.0.0.1:8741/x'), true);
  assert.equal(framesUnder("frame-src 'self'")('http://127.0.0.1:8765/x'), false);
  assert.equal(framesUnder("frame-src 'none'")('http://127.0.0.1:8741/x'), false);
  // Without frame-src the policy's default-src rules frames; with no policy every page may load.
  assert.equal(framesUnder("default-src 'self'")('http://127.0.0.1:8765/x'), false);
  assert.equal(framesUnder(null)('https://anywhere.example/'), true);
});

test('a commit that failed goes out again with the store\'s next one, newer changes first', () => {
  const written = [], notices = [];
  const Module = { tavoraNotice: (text) => notices.push(text) };
  const { library, context } = load('store.lib.js', { UTF8ToString: (s) => s, Module });
  const store = context.TavoraStore;
  store.state = 'persistent';
  store.write = (name, ops) => written.push({ name, ops: JSON.parse(JSON.stringify(ops)) });
  store.keepFailed('S', { put: { a: ['text', 'old'], b: ['flag', true] }, remove: ['c', 'd'] },
                   { name: 'QuotaExceededError' });
  const commit = (put, remove) =>
    library.tavora_store_commit(JSON.stringify({ store: 'S', put, remove }));
  assert.equal(commit({ a: ['text', 'new'], d: ['number', 1] }, ['b']), 1);
  assert.deepEqual(written.pop(), {
    name: 'S',
    ops: { put: { a: ['text', 'new'], d: ['number', 1] }, remove: ['b', 'c'] },
  });
  // Sent once: the next commit carries only its own changes.
  commit({ e: ['flag', false] }, []);
  assert.deepEqual(written.pop().ops, { put: { e: ['flag', false] }, remove: [] });
  // A full device is said to the player (the page shows each text once).
  assert.deepEqual(notices, ["This device has no room left to keep Tavora's settings."]);
  store.keepFailed('S', { put: {}, remove: ['x'] }, { name: 'AbortError' });
  assert.equal(notices.length, 1, 'only a full device says so');
});

test('refused storage takes no commit', () => {
  const { library, context } = load('store.lib.js', { UTF8ToString: (s) => s });
  context.TavoraStore.state = 'memory';
  assert.equal(library.tavora_store_commit(JSON.stringify({ store: 'S', put: {}, remove: ['a'] })), 0);
});

test('the speech engine takes an English voice on the device first, and none is none', () => {
  const voice = (name, lang, localService) => ({ name, lang, localService });
  const cases = [
    { voices: [voice('fr', 'fr-FR', true), voice('net', 'en-US', false), voice('gb', 'en-GB', true)],
      chosen: 'gb' },
    { voices: [voice('au', 'en-AU', true), voice('us', 'en_US', true)], chosen: 'us' },
    { voices: [voice('de', 'de-DE', true), voice('ben', 'bn-IN', true)], chosen: null },
    { voices: [], chosen: null },
  ];
  for (const { voices, chosen } of cases) {
    const { library, context } = load('speech.lib.js', {
      window: { speechSynthesis: { getVoices: () => voices, addEventListener() {} } },
    });
    assert.equal(library.tavora_speech_available(), chosen ? 1 : 0, JSON.stringify(voices));
    assert.equal(context.TavoraSpeech.voice ? context.TavoraSpeech.voice.name : null, chosen);
  }
  const { library } = load('speech.lib.js', { window: {} });
  assert.equal(library.tavora_speech_available(), 0, 'a browser without speechSynthesis');
});

test('a refused microphone is refused, a missing one absent, an insecure page has none', async () => {
  const asked = async (navigator) => {
    const { library } = load('voice.lib.js', { navigator });
    library.tavora_voice_ask();
    await new Promise((resolve) => setTimeout(resolve, 0));
    return library.tavora_voice_access();
  };
  const failing = (name) => ({
    mediaDevices: { getUserMedia: () => Promise.reject(Object.assign(new Error(name), { name })) },
  });
  const track = { enabled: true, readyState: 'live' };
  const granting = { mediaDevices: { getUserMedia: () => Promise.resolve({ getAudioTracks: () => [track] }) } };
  assert.equal(await asked(failing('NotAllowedError')), 2);
  assert.equal(await asked(failing('NotFoundError')), 3);
  assert.equal(await asked({}), 3, 'no mediaDevices outside a secure page');
  assert.equal(await asked(granting), 1);
  assert.equal(track.enabled, false, 'the microphone stays off until a take starts');
});
