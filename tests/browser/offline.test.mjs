// A second visit with no network at all: the service worker's copy of the game starts, and a
// question plays; the reports fail quietly.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, collectConsole } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { firstVisit, passGate, answerRight } from './lib/journey.mjs';
import { startServers } from './lib/servers.mjs';

let servers, browser, page, lines;

before(async () => {
  servers = await startServers();
  browser = await launchBrowser();
  page = await browser.newPage();
  lines = collectConsole(page);
});

after(async () => {
  if (process.exitCode) console.log(lines.join('\n'));
  await browser?.close();
  await servers?.stop();
});

test('with the network cut after the first visit, the game loads and plays a question', async () => {
  const game = await Game.open(page, servers.playUrl);
  await firstVisit(game);
  // The first visit has put the game and its assets in the service worker's cache.
  await page.waitForFunction(() => window.tavora.offlineReady === true, { timeout: 60000 });

  await servers.stop({ keep: true });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.tavora && window.tavora.started, { timeout: 60000 });
  await game.waitForObject('SumGateScreen', 90000);
  await passGate(game);
  await game.tap('playBtn');
  await game.waitForLabel('qus1', 60000);
  await answerRight(game, 1);
  await game.waitForLabel('qus2', 60000);
  assert.equal(await game.textOf('perCategaryScoreTxt'), '1 / 30');
});
