// A tablet's harder days, by touch: the servers down for a whole round and back again, a device
// with no room left for the game's data, and a screen held upright (or a phone).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, collectConsole, tablet } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { firstVisit, playRound, answerRight } from './lib/journey.mjs';
import { startServers } from './lib/servers.mjs';
import { count, waitForRows } from './lib/db.mjs';

let servers, browser;
const failing = [];

before(async () => {
  servers = await startServers();
  browser = await launchBrowser();
});

after(async () => {
  if (process.exitCode) console.log(failing.join('\n'));
  await browser?.close();
  await servers?.stop();
});

// Runs `body` in a fresh window of its own, whose console goes into a failure's message.
async function inFreshPage(body) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(tablet);
  const lines = collectConsole(page);
  try {
    await body(page);
  } catch (e) {
    failing.push(...lines);
    throw e;
  } finally {
    await context.close();
  }
}

// The reports still waiting in the game's store (one a line), read from IndexedDB.
function reportsWaiting(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('tavora', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('entries').objectStore('entries').get(['ScoreDetails', 'reportsWaiting']);
      get.onsuccess = () => {
        open.result.close();
        const value = get.result && get.result[1];
        resolve(value ? value.split('\n').filter(Boolean) : []);
      };
      get.onerror = () => reject(get.error);
    };
  }));
}

test('a round played while the servers are down reaches both of them once they are back', async () => {
  await inFreshPage(async (page) => {
    const who = { name: `Down Round ${Date.now() % 100000}`, password: 'rain 5 cloud', email: 'd@example.org' };
    const game = await Game.open(page, servers.playUrl);
    await firstVisit(game, who);
    await servers.stop({ keep: true });
    await playRound(game);
    await game.waitFor('both reports to wait in the store', async () => (await reportsWaiting(page)).length === 2, 60000);
    assert.equal(await game.label(), 'totalScore', 'the child sees the result screen as always');

    await servers.restart();
    const scores = 'SELECT count(*) FROM scores', sessions = 'SELECT count(*) FROM sessions';
    // The score server is asked again after the retry wait (30 s), the account service too.
    await waitForRows(servers.scores, scores, 1, 120000);
    await waitForRows(servers.accounts, sessions, 1, 120000);
    await game.waitFor('the store to let both reports go', async () => (await reportsWaiting(page)).length === 0, 120000);
    assert.equal(count(servers.scores, scores), 1, 'the score is saved once');
    assert.equal(count(servers.accounts, sessions), 1, 'the round details are saved once');
    assert.equal(count(servers.scores, 'SELECT score FROM scores'), 30);
  });
});

test('a device with no room left says so once, and the game plays on from memory', async () => {
  await inFreshPage(async (page) => {
    const cdp = await page.createCDPSession();
    const origin = new URL(servers.playUrl).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1024 });
    const who = { name: `Full Device ${Date.now() % 100000}`, password: 'sand 8 castle', email: 'f@example.org' };
    const game = await Game.open(page, servers.playUrl);
    await firstVisit(game, who);
    const text = "This device has no room left to keep Tavora's settings.";
    await page.waitForFunction((t) => {
      const notice = document.getElementById('notice');
      return !notice.hidden && notice.textContent === t;
    }, { timeout: 60000 }, text).catch(() => { throw new Error('gave up waiting for the message that the device is full'); });
    assert.deepEqual(await page.evaluate(() => window.tavora.notices), [text], 'said once');
    await game.keepScreen('storage-full-notice');

    await game.tap('playBtn');
    await game.waitForLabel('qus1', 60000);
    await answerRight(game, 1);
    await game.waitForLabel('qus2', 60000);
    assert.equal(await game.textOf('perCategaryScoreTxt'), '1 / 30');
    assert.deepEqual(await page.evaluate(() => window.tavora.notices), [text], 'still once');
  });
});

test('an upright screen asks to be turned; a phone held sideways fills its height', async () => {
  await inFreshPage(async (page) => {
    await page.setViewport({ width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false });
    const game = await Game.open(page, servers.playUrl);
    const turn = () => page.evaluate(() => {
      const el = document.getElementById('turn');
      const r = el.getBoundingClientRect();
      return { shown: !el.hidden && r.width === innerWidth && r.height === innerHeight, text: el.textContent.trim() };
    });
    assert.deepEqual(await turn(), { shown: true, text: 'Turn the screen sideways to play.' });
    await game.keepScreen('portrait-tablet');

    await page.setViewport(tablet);
    await page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 30000 })
      .catch(() => { throw new Error('gave up waiting for the turn picture to go in landscape'); });
    await game.waitForObject('mcLogin/mc_Register', 90000);
    await game.tap('mcLogin/mc_Register');
    await game.waitForObject('mcRegister/FirstName');

    const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
    await page.setViewport(phone);
    await page.waitForFunction(() => window.tavora.stage().height === 390, { timeout: 30000 })
      .catch(() => { throw new Error('gave up waiting for the stage to fill the phone\'s height'); });
    assert.equal(await page.evaluate(() => document.getElementById('turn').hidden), true);
    const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
    assert.doesNotMatch(viewport, /user-scalable|maximum-scale/, 'zoom is not blocked');
    const touchAction = await page.evaluate(() => getComputedStyle(document.getElementById('stage')).touchAction);
    assert.equal(touchAction, 'none', 'drags on the stage never scroll or zoom');
    await game.tap('mcRegister/FirstName');
    await game.keepScreen('phone-landscape');
  });
});
