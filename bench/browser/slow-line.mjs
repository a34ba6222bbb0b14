// A first visit over a slow line (1.6 Mbit/s down, 60 ms latency), 1180 x 820 at ratio 2, against
// the real servers: a picture of the page every 0.4 s for 12 s, each with the screen the game was
// on and the share of its pixels that are near white (a white frame is mostly white).
//   tests/browser/run-isolated node bench/browser/slow-line.mjs   (after make build and make web)
import { launchBrowser, tablet } from '../../tests/browser/lib/browser.mjs';
import { startServers } from '../../tests/browser/lib/servers.mjs';

const servers = await startServers();
const browser = await launchBrowser();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(tablet);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60, downloadThroughput: 200000, uploadThroughput: 100000 });
  const t0 = Date.now();
  page.goto(servers.playUrl).catch(() => {});
  const samples = [];
  while (Date.now() - t0 < 12000) {
    await new Promise((r) => setTimeout(r, 400));
    try {
      const shot = await page.screenshot({ encoding: 'base64', clip: { x: 0, y: 0, width: 1180, height: 820, scale: 0.1 } });
      const label = await page.evaluate(() => (window.tavora && window.tavora.started ? window.tavora.label() : '')).catch(() => '');
      samples.push([((Date.now() - t0) / 1000).toFixed(1), shot, label]);
    } catch { }
  }
  const blank = await browser.newPage();
  const result = await blank.evaluate(async (shots) => {
    const out = [];
    for (const [t, data, label] of shots) {
      const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const c = new OffscreenCanvas(img.width, img.height); const g = c.getContext('2d'); g.drawImage(img, 0, 0);
      const p = g.getImageData(0, 0, img.width, img.height).data; let w = 0;
      for (let i = 0; i < p.length; i += 4) if (p[i] > 235 && p[i + 1] > 235 && p[i + 2] > 235) w++;
      out.push(`${t}s ${label || '-'} white ${(100 * w / (p.length / 4)).toFixed(0)}%`);
    }
    return out;
  }, samples);
  console.log(result.join('\n'));
} finally { await browser.close(); await servers.stop(); }
