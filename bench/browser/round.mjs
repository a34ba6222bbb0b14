// The browser build through a whole round in headless chromium: the frames that enter each of
// the 30 questions (requestAnimationFrame intervals), beside the same page's frames on a still
// screen and a bare page's frames, and the memory after the round (the page's JS heap plus the
// wasm memory):
//   node bench/browser/round.mjs   (after make build and make web)
import { launchBrowser, tablet } from '../../tests/browser/lib/browser.mjs';
import { Game } from '../../tests/browser/lib/game.mjs';
import { firstVisit, answerRight, questionOnScreen } from '../../tests/browser/lib/journey.mjs';
import { startServers } from '../../tests/browser/lib/servers.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every animation frame's interval, with the screen it showed; installed before the page runs.
function recordFrames() {
  window.tavoraFrames = [];
  let last = 0;
  const tick = (t) => {
    if (last) {
      const label = window.tavora && window.tavora.started ? window.tavora.label() : '';
      window.tavoraFrames.push([t, t - last, label]);
    }
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return { n: 0, median: 0, p95: 0, max: 0 };
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, median: at(0.5), p95: at(0.95), max: v[v.length - 1] };
}
const ms = (x) => `${x.toFixed(1)} ms`;

async function barePageFrames(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordFrames);
  await page.goto('data:text/html,<canvas width=1024 height=768></canvas>');
  await sleep(3000);
  const frames = await page.evaluate(() => window.tavoraFrames.map((f) => f[1]));
  await page.close();
  return frames;
}

// The device pixel ratio of the tablet played on (TAVORA_BENCH_DPR, default 2).
const dpr = Number(process.env.TAVORA_BENCH_DPR || 2);
const servers = await startServers();
const browser = await launchBrowser({ extraArgs: ['--enable-precise-memory-info'] });
try {
  const bare = await barePageFrames(browser);
  const page = await browser.newPage();
  await page.setViewport({ ...tablet, deviceScaleFactor: dpr });
  await page.evaluateOnNewDocument(recordFrames);
  const game = await Game.open(page, servers.playUrl);
  await firstVisit(game);

  const stillFrom = await page.evaluate(() => performance.now());
  await sleep(2000);
  const still = await page.evaluate((from) => window.tavoraFrames.filter((f) => f[0] > from).map((f) => f[1]), stillFrom);

  await game.tap('playBtn');
  for (let n = 1; n <= 30; n++) {
    await game.waitFor(`question ${n}`, async () => (await questionOnScreen(game)) === n, 30000);
    await answerRight(game, n);
  }
  await game.waitForLabel('totalScore', 30000);
  await sleep(1000);

  // The frame that first showed each question, and the one after it.
  const entries = await page.evaluate(() => {
    const out = {};
    const f = window.tavoraFrames;
    for (let i = 1; i < f.length; i++) {
      const m = /^qus(\d+)$/.exec(f[i][2]);
      if (m && f[i - 1][2] !== f[i][2] && !(m[1] in out)) out[m[1]] = Math.max(f[i][1], f[i + 1] ? f[i + 1][1] : 0);
    }
    return out;
  });
  const memory = await page.evaluate(() => ({
    heap: performance.memory ? performance.memory.usedJSHeapSize : 0,
    wasm: window.tavora.wasmMemoryBytes(),
  }));

  const e = stats(Object.values(entries));
  const s = stats(still);
  const b = stats(bare);
  console.log(`browser round (headless chromium, software drawing, device pixel ratio ${dpr})`);
  console.log(`  entering a question: ${e.n} entries, median ${ms(e.median)}, p95 ${ms(e.p95)}, worst ${ms(e.max)}` +
              `, past one 60 Hz frame (over 17.5 ms): ${Object.values(entries).filter((x) => x > 17.5).length}`);
  console.log(`  still screen, same page: median ${ms(s.median)}, worst ${ms(s.max)} (${s.n} frames)`);
  console.log(`  bare page (baseline): median ${ms(b.median)}, worst ${ms(b.max)} (${b.n} frames)`);
  console.log(`  per question: ${Object.entries(entries).map(([q, v]) => `${q}:${v.toFixed(1)}`).join(' ')}`);
  console.log(`  memory after the round: JS heap ${(memory.heap / 1048576).toFixed(1)} MiB + wasm ` +
              `${(memory.wasm / 1048576).toFixed(1)} MiB = ${((memory.heap + memory.wasm) / 1048576).toFixed(1)} MiB`);
} finally {
  await browser.close();
  await servers.stop();
}
