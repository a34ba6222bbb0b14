// A family's own sentences on a tablet, by touch: three made in the editor behind the sum (two of
// the game's pictures, a photo from the page's file chooser placed and boxed; the speech engine
// where the browser has an English voice, else the fake microphone, which plays a narration of
// the game's own), "Ours" chosen, the round of them played to its result; after a reload all three
// are still in the list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser, collectConsole } from './lib/browser.mjs';
import { config } from './lib/config.mjs';
import { Game } from './lib/game.mjs';
import { firstVisit, passGate, answerRight, questionOnScreen } from './lib/journey.mjs';
import { expectOverlayAt, closeOverlay } from './lib/overlay.mjs';
import { startServers } from './lib/servers.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let servers, browser, page, game, console_, media;

// What the fake devices take: a narration of the game's as the microphone's sound, and one of the
// game's scenes drawn at a camera's size as the photo.
function makeMedia() {
  const dir = mkdtempSync(path.join(tmpdir(), 'tavora-own-'));
  const voice = path.join(dir, 'voice.wav');
  const assets = process.env.TAVORA_ASSET_DIR || path.join(config.build, 'assets');
  const narration = path.join(assets, 'snd/SntS2.ogg');
  execFileSync('sox', [narration, '-r', '48000', '-c', '1', voice, 'pad', '0.5', '1.5']);
  const svg = path.join(dir, 'svg');
  execFileSync('python3', [path.join(config.top, 'tools/assets/make_art.py'), '--group', 'scenes', '--out', svg]);
  const photo = path.join(dir, 'our-cat.png');
  execFileSync('rsvg-convert', ['-w', '1600', '-o', photo, path.join(svg, 'scene10.svg')]);
  return { dir, voice, photo };
}

before(async () => {
  mkdirSync(config.artifacts, { recursive: true });
  media = makeMedia();
  servers = await startServers();
  browser = await launchBrowser({
    extraArgs: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
      `--use-file-for-fake-audio-capture=${media.voice}`],
  });
  page = await browser.newPage();
  console_ = collectConsole(page);
});

after(async () => {
  if (page && process.exitCode) console.log(console_.join('\n'));
  await browser?.close();
  await servers?.stop();
  if (media) rmSync(media.dir, { recursive: true, force: true });
});

async function openOurSentences() {
  await game.tap('SettingsBtn');
  await game.tap('ownSentencesBtn');
  await game.waitForObject('gateNumber1');
  const sum = Number(await game.textOf('gateNumber1')) + Number(await game.textOf('gateNumber2'));
  await game.typeInto('gateAnswer', String(sum));
  await game.tap('gateOkBtn');
  await game.waitForObject('ownAddBtn');
}

async function pictureOfTheGrid(image) {
  for (let turns = 0; turns < 8 && !(await game.find(`ownPicture_${image}`))?.visibleOnStage; turns++)
    await game.tap('ownPicturesOn');
  await game.tap(`ownPicture_${image}`);
}

async function photoFromTheGallery() {
  await game.tap('ownPhotoChoice');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 30000 }), game.tap('ownTakePhotoBtn')]);
  await chooser.accept([media.photo]);
  const placer = await game.waitForObject('ownPhotoPlacer', 60000);
  await game.tap('ownMarkSubject');
  const from = await game.toPage(placer.x + placer.w * 0.35, placer.y + placer.h * 0.3);
  const to = await game.toPage(placer.x + placer.w * 0.65, placer.y + placer.h * 0.92);
  await game.touch('touchStart', [from]);
  for (let i = 1; i <= 6; i++) {
    await sleep(40);
    await game.touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6 }]);
  }
  await sleep(80);
  await game.touch('touchEnd', []);
  await game.tap('ownUsePhotoBtn');
  await game.waitFor('the photo made to keep', async () => !(await game.find('ownPhotoPlacer')), 60000);
}

async function record() {
  await game.tap('ownVoiceRecord');
  await game.tap('ownRecordBtn');
  await game.waitForObject('ownStopBtn', 30000);
  await sleep(3500);  // the narration, said into the fake microphone
  await game.tap('ownStopBtn');
  await game.waitForObject('ownListenBtn', 30000);
}

// The speech engine where the browser has an English voice; a recording where it has none.
async function voice(wanted) {
  if (wanted === 'speech') {
    await game.tap('ownVoiceSpeech');
    if ((await game.textOf('ownStepProblem')) === '') return 'speech';
  }
  await record();
  return 'recording';
}

async function addSentence(text, picture, wantedVoice) {
  await game.tap('ownAddBtn');
  await game.typeInto('ownSentenceTxt', text);
  await game.tap('ownNextBtn');
  await game.waitForObject('ownPicturesChoice');
  if (picture === 'photo') await photoFromTheGallery();
  else await pictureOfTheGrid(picture);
  await game.tap('ownNextBtn');
  await game.waitForObject('ownVoiceRecord');
  const used = await voice(wantedVoice);
  await game.tap('ownNextBtn');
  await game.tap('ownSaveBtn');
  await game.waitFor(`"${text}" in the list`, async () => !(await game.find('ownEditor')), 30000);
  return used;
}

const sentences = [
  { text: 'Max has a blue ball.', picture: 'pic_ball', voice: 'speech' },
  { text: 'Our cat sits on the mat.', picture: 'photo', voice: 'recording' },
  { text: 'Grandma reads a book.', picture: 'pic_grandma', voice: 'speech' },
];

test('a grown-up makes three sentences, the child plays them, and a reload keeps them', async (t) => {
  game = await Game.open(page, servers.playUrl);
  await firstVisit(game);
  await openOurSentences();
  const voices = [];
  for (const s of sentences) voices.push(await addSentence(s.text, s.picture, s.voice));
  t.diagnostic(`voices: ${voices.join(', ')}`);
  for (let i = 0; i < sentences.length; i++)
    assert.equal(await game.textOf(`ownRow${i + 1}/text`), sentences[i].text);
  assert.ok(await game.find('ownRow2/markRecorded'), 'the photo\'s sentence has its recording');
  await game.keepScreen('own-list');

  await game.tap('ownCloseBtn');
  await game.tap('sentencesOurs');
  await game.tap('settingSaveBtn');
  await game.tap('playBtn');
  for (let n = 1; n <= sentences.length; n++) {
    await game.waitFor(`own question ${n}`, async () => (await questionOnScreen(game)) === n, 60000);
    await answerRight(game, n);
  }
  await game.waitForLabel('totalScore', 60000);

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.tavora && window.tavora.started, { timeout: 60000 });
  await game.waitForObject('SumGateScreen', 90000);
  await passGate(game);
  await expectOverlayAt(game);  // the home-screen page, after this entry's right sum
  await closeOverlay(game);
  await openOurSentences();
  for (let i = 0; i < sentences.length; i++)
    assert.equal(await game.textOf(`ownRow${i + 1}/text`), sentences[i].text, 'kept over the reload');
  assert.ok(await game.find('ownRow2/markRecorded'));
  assert.ok(!(await game.find('ownRow2/damage')), 'the photo and the recording came back whole');
});
