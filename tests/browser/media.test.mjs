// The browser build's own media services in chromium: the recorder on the fake microphone,
// which plays one of the game's narrations (a take is granted, metered, trimmed and encoded in
// the module, and plays back through Web Audio; a refused microphone is refused), and photos
// given to the page's chooser (opened, previewed, kept under 250 KB and shown; a file that is
// no picture refused).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { config } from './lib/config.mjs';
import { Game } from './lib/game.mjs';
import { startServers } from './lib/servers.mjs';

async function until(page, what, predicate, timeout = 30000, service = 'voice') {
  const start = Date.now();
  for (;;) {
    const state = await page.evaluate((s) => window.tavora[s].state(), service);
    if (predicate(state)) return state;
    if (Date.now() - start > timeout)
      throw new Error(`waited ${timeout} ms for ${what}; the ${service} hook says ${JSON.stringify(state)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test('a take of a narration on the fake microphone is kept and played back', async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavora-voice-'));
  const wav = path.join(folder, 'narration.wav');
  // The fake device wants a plain WAV; it loops it for as long as the page records.
  execFileSync('sox', [path.join(config.webDir, 'assets/snd/SntS1.ogg'), '-b', '16', wav]);
  const servers = await startServers();
  const browser = await launchBrowser({
    extraArgs: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
                `--use-file-for-fake-audio-capture=${wav}`, '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    await Game.open(page, servers.playUrl);
    await page.evaluate(() => window.tavora.voice.ask());
    await until(page, 'the microphone granted', (s) => s.access === 2);
    await page.evaluate(() => window.tavora.voice.start());
    const heard = await until(page, 'the meter to move', (s) => s.recording && s.level > 0.3);
    assert.ok(heard.level <= 1);
    await new Promise((r) => setTimeout(r, 3000));  // a few seconds of the narration
    await page.evaluate(() => window.tavora.voice.stop());
    const take = await until(page, 'the take', (s) => s.result !== '');
    assert.equal(take.result, 'voice');
    assert.equal(take.recording, false);
    assert.ok(take.durationMs > 1000 && take.durationMs <= 10000, `${take.durationMs} ms kept`);
    assert.ok(take.bytes > 2000, `${take.bytes} bytes of Ogg Vorbis`);

    // The game's sound starts at the first touch, as a browser asks: a tap on the page's corner.
    await page.touchscreen.tap(4, 4);
    await page.evaluate(() => window.tavora.voice.play());
    await until(page, 'the take to play', (s) => s.playing, 5000);
    const heardSounds = await page.evaluate(() => window.tavora.audio.heard());
    assert.deepEqual(heardSounds.at(-1), { sound: 'test take', audible: true });
  } finally {
    await browser.close();
    await servers.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a refused microphone is refused, and no take starts', async () => {
  const servers = await startServers();
  const browser = await launchBrowser({ extraArgs: ['--use-fake-device-for-media-stream'] });
  try {
    const page = await browser.newPage();
    await Game.open(page, servers.playUrl);
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setPermission', {
      permission: { name: 'microphone' }, setting: 'denied', origin: new URL(servers.playUrl).origin,
    });
    await page.evaluate(() => window.tavora.voice.ask());
    await until(page, 'the microphone refused', (s) => s.access === 3);
    await page.evaluate(() => window.tavora.voice.start());
    const state = await page.evaluate(() => window.tavora.voice.state());
    assert.equal(state.recording, false);
  } finally {
    await browser.close();
    await servers.stop();
  }
});

test('a photo given to the chooser is opened, kept under 250 KB and shown; a text file is refused', async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavora-photo-'));
  const photo = path.join(folder, 'garden.jpg'), text = path.join(folder, 'notes.jpg');
  execFileSync('convert', ['-size', '1200x900', 'plasma:', '-quality', '92', photo]);
  writeFileSync(text, 'not a picture at all\n'.repeat(50));
  const servers = await startServers();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await Game.open(page, servers.playUrl);
    const give = async (file) => {
      await page.evaluate(() => window.tavora.pictures.choose());
      const input = await page.waitForSelector('input[type=file][accept="image/*"]');
      assert.equal(await input.evaluate((i) => i.hasAttribute('capture')), false,
                   'the chooser offers the gallery as well as the camera');
      await input.uploadFile(file);
    };
    await give(photo);
    const kept = await until(page, 'the photo kept', (s) => s.state === 'kept' || s.state === 'refused' ||
                             s.state === 'failed', 30000, 'pictures');
    assert.equal(kept.state, 'kept');
    assert.deepEqual([kept.w, kept.h, kept.previewW, kept.previewH], [1200, 900, 1200, 900]);
    assert.equal(kept.previewDrawnW, 1200, 'the preview is drawn and measured by its name');
    assert.ok(kept.keptBytes > 1000 && kept.keptBytes <= 250 * 1024, `${kept.keptBytes} bytes kept`);
    assert.deepEqual([kept.shownW, kept.shownH], [640, 480]);

    await give(text);
    await until(page, 'the text file refused', (s) => s.state === 'refused', 30000, 'pictures');
  } finally {
    await browser.close();
    await servers.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
