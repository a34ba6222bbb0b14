// A private window, and a browser that refuses storage: the game keeps playing with its values
// in memory, and the console says so once.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, collectConsole } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { firstVisit, answerRight } from './lib/journey.mjs';
import { startServers } from './lib/servers.mjs';

let servers, browser;
after(async () => {
  await browser?.close();
  await servers?.stop();
});


test('a private window and a refused store both keep playing', async () => {
  servers = await startServers();
  browser = await launchBrowser();
  for (const refuse of [false, true]) {
    const context = await browser.createBrowserContext();  // a window with no profile of its own
    const page = await context.newPage();
    const lines = collectConsole(page);
    if (refuse) {
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
      });
    }
    const who = { name: `Private ${refuse ? 'R' : 'W'} ${Date.now() % 100000}`, password: 'quiet 42 mouse', email: 'p@example.org' };
    const game = await Game.open(page, servers.playUrl);
    await firstVisit(game, who);
    await game.tap('playBtn');
    await game.waitForLabel('qus1', 60000);
    await answerRight(game, 1);
    await game.waitForLabel('qus2', 60000);
    const said = lines.filter((l) => /in memory/i.test(l));
    if (refuse) assert.equal(said.length, 1, `the console says once that values stay in memory:\n${lines.join('\n')}`);
    await context.close();
  }
});
