// A new family on a tablet: register, sign in, pass the sum gate, set the settings and play a
// whole round by touch alone; the round reaches both servers; the announcements appear over the
// canvas where the game puts them and close; a reload remembers the sign-in and the settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { launchBrowser, collectConsole } from './lib/browser.mjs';
import { config } from './lib/config.mjs';
import { count, waitForRows } from './lib/db.mjs';
import { Game } from './lib/game.mjs';
import { player, reachLogin, register, signIn, passGate, chooseSettings, playRound } from './lib/journey.mjs';
import { startServers, startStranger } from './lib/servers.mjs';
import { expectOverlayAt, closeOverlay, expectLinkOffTheSiteRefused } from './lib/overlay.mjs';
import { pictures } from './lib/pictures.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let servers, stranger, browser, page, game, console_;

before(async () => {
  mkdirSync(config.artifacts, { recursive: true });
  stranger = await startStranger();
  servers = await startServers({
    seed: async ({ accounts, scores, run }) => {
      await run(config.scoreBinary, ['announce', '--db', scores, 'Welcome to Tavora, tablet player!']);
      await run(config.scoreBinary, ['popup', '--db', scores, '/well-done.html']);
      await run(config.accountBinary, ['announce', '--db', accounts, '/site/news.html']);
    },
  });
  browser = await launchBrowser();
  page = await browser.newPage();
  console_ = collectConsole(page);
});

after(async () => {
  if (page && process.exitCode) console.log(console_.join('\n'));
  await browser?.close();
  await servers?.stop();
  await stranger?.stop();
});

test('a new player registers, signs in, passes the gate and plays a round by touch', async (t) => {
  game = await Game.open(page, servers.playUrl);
  await reachLogin(game);
  pictures.keep('login', await game.stagePicture());
  await register(game);
  await signIn(game);
  await passGate(game);

  await t.test('the home-screen page opens over the canvas after the right sum, and closes', async () => {
    await expectOverlayAt(game);
    await sleep(500);  // the page drawn in its frame
    await game.keepScreen('home-announcement');
    await expectLinkOffTheSiteRefused(game, stranger);
    await closeOverlay(game);
  });

  await chooseSettings(game);
  // The ticker runs its line, leaves a gap and runs it again, so its line is watched for over the
  // whole round rather than looked for at one moment.
  const tickerLine = game.watchForText('Welcome to Tavora, tablet player!');
  const played = await playRound(game, {
    onQuestion: async (n) => {
      if (n !== 1) return;
      await sleep(1000);  // a second in, as the desktop's picture is taken
      pictures.keep('question', await game.stagePicture());
    },
  });
  assert.equal(played, 30);
  const resultEntered = Date.now();

  await t.test('the result-screen page appears over the canvas and closes', async () => {
    await expectOverlayAt(game);
    await sleep(500);
    await game.keepScreen('result-announcement');
    await closeOverlay(game);
    // The win animation (185 frames at 24 a second) over, as in the desktop's picture.
    await sleep(Math.max(0, resultEntered + 9000 - Date.now()));
    pictures.keep('result', await game.stagePicture());
  });

  await t.test("the round's rows reach both servers' databases", async () => {
    // Every sentence right: 30 of 30 in both.
    assert.equal(await waitForRows(servers.scores, 'SELECT count(*) FROM scores WHERE score = 30'), 1, 'the score row');
    assert.equal(await waitForRows(servers.accounts, 'SELECT count(*) FROM sessions WHERE score = 30'), 1, 'the session row');
    assert.ok(count(servers.accounts, 'SELECT count(*) FROM login_history') >= 1, 'a sign-in row');
  });

  await t.test('the ticker said its line on the way', async () => {
    assert.ok(await tickerLine.seen(60000), "the ticker's line in the display tree at some moment of the round");
  });
});

test('a reload keeps the remembered sign-in and the settings', async () => {
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.tavora && window.tavora.started, { timeout: 60000 });
  // Straight from the intro to the sum gate: no login screen on the way.
  await game.waitForObject('SumGateScreen', 90000);
  assert.equal(await game.find('mcLogin/mc_Submit'), null);
  await passGate(game);
  await expectOverlayAt(game);  // the home-screen page, after this entry's right sum
  await closeOverlay(game);
  await game.tap('playBtn');
  await game.waitForLabel('qus1', 60000);  // the tutorial stays off and the order numbered
});

test("the canvas's pictures match the desktop's within the stated difference", async () => {
  await pictures.compareWithDesktop(browser);
});
