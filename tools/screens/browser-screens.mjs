// The browser build's screens of a tablet's harder cases, taken in Debian's chromium against the
// real servers: the loading screen on a slow line (1.6 Mbit/s), a phone held sideways, an upright
// tablet, and the settings panel over the moving ticker.
//   tests/browser/run-isolated node tools/screens/browser-screens.mjs docs/screens
// (after make build and make web; run-isolated gives the servers their ports in a network of
// their own).
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { launchBrowser, tablet } from '../../tests/browser/lib/browser.mjs';
import { Game } from '../../tests/browser/lib/game.mjs';
import { reachLogin, firstVisit } from '../../tests/browser/lib/journey.mjs';
import { startServers } from '../../tests/browser/lib/servers.mjs';

const out = path.resolve(process.argv[2] || 'docs/screens');
mkdirSync(out, { recursive: true });
const servers = await startServers();
const browser = await launchBrowser();
// Kept at half the device's pixels, as the other screens of the docs are about the stage's size.
const shot = async (page, name) => {
  const file = path.join(out, name);
  await page.screenshot({ path: file });
  execFileSync('convert', [file, '-resize', '50%', '-strip', file]);
};
try {
  // A first visit over a slow line: the loading screen, a few seconds in.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(tablet);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 60, downloadThroughput: 200000, uploadThroughput: 100000 });
    await page.goto(servers.playUrl, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.tavora && window.tavora.firstFrameMs, { timeout: 120000 });
    await new Promise((r) => setTimeout(r, 1500));
    await shot(page, 'browser-loading-slow-line.png');
    await context.close();
  }
  // A phone held sideways, on the login screen, and then upright.
  {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    const game = await Game.open(page, servers.playUrl);
    await reachLogin(game);
    await shot(page, 'browser-phone.png');
    await page.setViewport({ width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false });
    await page.waitForFunction(() => !document.getElementById('turn').hidden, { timeout: 30000 });
    await shot(page, 'browser-portrait-tablet.png');
    await page.close();
  }
  // The settings panel, its Save button clear of the ticker's strip.
  {
    const page = await browser.newPage();
    const game = await Game.open(page, servers.playUrl);
    await firstVisit(game);
    await game.tap('SettingsBtn');
    await game.waitForObject('settingSaveBtn');
    await game.watchForText('Welcome').seen(30000);
    await shot(page, 'browser-settings-ticker.png');
    await page.close();
  }
} finally {
  await browser.close();
  await servers.stop();
}
