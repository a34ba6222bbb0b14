// Importing a photo in the browser build, as the grown-up's editor does (the page's decoder
// turning it upright, the preview, then the frame's picture at 1280 x 960 kept as a JPEG of at
// most 250 KB): a 12-megapixel camera JPEG beside the baseline of a small PNG, through the
// same glue (window.tavora.pictures.importFile) in headless chromium.
//   node bench/browser/photo-import.mjs   (after make build and make web)
// Time: the best of 5 imports. Memory: the peak the import adds to the browser's processes
// (the page's renderer and the GPU process, where decoded pictures live): each one's high-water
// mark is reset (/proc/PID/clear_refs) before the import and read after it, over its resident
// size before.
import { readFileSync, writeFileSync } from 'node:fs';
import { launchBrowser } from '../../tests/browser/lib/browser.mjs';
import { Game } from '../../tests/browser/lib/game.mjs';
import { startServers } from '../../tests/browser/lib/servers.mjs';

const kb = (pid, field) => {
  try {
    const m = readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`${field}:\\s+(\\d+)`));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
};

async function browserPids(session) {
  const info = await session.send('SystemInfo.getProcessInfo');
  return info.processInfo.filter((p) => p.type === 'renderer' || p.type === 'GPU').map((p) => p.id);
}

// A photo-like picture made in the page: gradients with grain, which JPEG finds hard to squeeze.
function makePicture(width, height, type) {
  const canvas = new OffscreenCanvas(width, height), ctx = canvas.getContext('2d');
  const image = ctx.createImageData(width, height), d = image.data;
  for (let y = 0, i = 0; y < height; ++y)
    for (let x = 0; x < width; ++x, i += 4) {
      const grain = (Math.imul(x, 2654435761) ^ Math.imul(y, 40503)) >>> 27;
      d[i] = (x / 9 + grain) & 255;
      d[i + 1] = (y / 7 + grain * 2) & 255;
      d[i + 2] = ((x + y) / 13) & 255;
      d[i + 3] = 255;
    }
  ctx.putImageData(image, 0, 0);
  return canvas.convertToBlob({ type, quality: 0.92 }).then((b) => b.arrayBuffer())
    .then((buffer) => { window.benchPicture = new Uint8Array(buffer); return buffer.byteLength; });
}

async function measure(page, session, width, height, type) {
  const bytes = await page.evaluate(makePicture, width, height, type);
  let best = Infinity, added = 0, kept = 0;
  for (let run = 0; run < 5; ++run) {
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
    const pids = await browserPids(session);
    const before = new Map(pids.map((pid) => [pid, kb(pid, 'VmRSS')]));
    for (const pid of pids) writeFileSync(`/proc/${pid}/clear_refs`, '5');
    const result = await page.evaluate(async () => {
      const started = performance.now();
      const kept = await window.tavora.pictures.importFile(window.benchPicture, 1280, 960, 250 * 1024);
      return { ms: performance.now() - started, kept };
    });
    const peak = pids.reduce((sum, pid) => sum + Math.max(0, kb(pid, 'VmHWM') - before.get(pid)), 0);
    best = Math.min(best, result.ms);
    added = Math.max(added, peak / 1024);
    kept = result.kept;
  }
  return { bytes, best, added, kept };
}

const servers = await startServers();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await Game.open(page, servers.playUrl);
  const session = await browser.target().createCDPSession();
  const rows = [
    ['baseline: 320x240 PNG', await measure(page, session, 320, 240, 'image/png')],
    ['12-megapixel JPEG (4000x3000)', await measure(page, session, 4000, 3000, 'image/jpeg')],
  ];
  console.log('photo import in the browser, best time of 5 runs, largest peak added');
  console.log(`${'file'.padEnd(34)} ${'bytes'.padStart(10)} ${'import (ms)'.padStart(12)} ` +
              `${'peak added (MB)'.padStart(16)} ${'kept bytes'.padStart(12)}`);
  for (const [name, r] of rows)
    console.log(`${name.padEnd(34)} ${String(r.bytes).padStart(10)} ${r.best.toFixed(1).padStart(12)} ` +
                `${r.added.toFixed(1).padStart(16)} ${String(r.kept).padStart(12)}`);
} finally {
  await browser.close();
  await servers.stop();
}
