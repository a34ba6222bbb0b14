// The browser build through a whole round in headless chromium: the frames that enter each of
// the 30 questions (requestAnimationFrame intervals), beside the same page's frames on two still
// screens (the login screen and home, the ticker moving over both: how many frames it drew and
// how much of the canvas) and a bare page's frames, and the memory after the round (the page's
// JS heap plus the wasm memory):
//   node bench/browser/round.mjs   (after make build and make web)
// TAVORA_BENCH_DPR sets the device pixel ratio (default 2), TAVORA_BENCH_SIZE the viewport in
// CSS pixels (default 1180x820).
import { launchBrowser, tablet } from '../../tests/browser/lib/browser.mjs';
import { Game } from '../../tests/browser/lib/game.mjs';
import { firstVisit, answerRight, questionOnScreen, reachLogin } from '../../tests/browser/lib/journey.mjs';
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
const [width, height] = (process.env.TAVORA_BENCH_SIZE || `${tablet.width}x${tablet.height}`).split('x').map(Number);

// A still screen for three seconds: the animation frames' intervals, and the game's own frames
// drawn meanwhile (frameLog: how many, and the canvas pixels each drew).
async function stillScreen(page) {
  const from = await page.evaluate(() => performance.now());
  await sleep(3000);
  return page.evaluate((t) => ({
    intervals: window.tavoraFrames.filter((f) => f[0] > t).map((f) => f[1]),
    drawn: window.tavora.frameLog.filter((f) => f[0] > t).map((f) => f[2]),
    canvas: document.getElementById('stage').width * document.getElementById('stage').height,
  }), from);
}
const servers = await startServers();
const browser = await launchBrowser({ extraArgs: ['--enable-precise-memory-info'] });
try {
  const bare = await barePageFrames(browser);
  const page = await browser.newPage();
  await page.setViewport({ ...tablet, width, height, deviceScaleFactor: dpr });
  await page.evaluateOnNewDocument(recordFrames);
  const game = await Game.open(page, servers.playUrl);
  await reachLogin(game);
  await game.watchForText('Welcome').seen(30000);  // the ticker is moving
  const login = await stillScreen(page);
  await firstVisit(game);
  const home = await stillScreen(page);
  const still = home.intervals;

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
  console.log(`browser round (headless chromium, software drawing, ${width} x ${height}, device pixel ratio ${dpr})`);
  console.log(`  entering a question: ${e.n} entries, median ${ms(e.median)}, p95 ${ms(e.p95)}, worst ${ms(e.max)}` +
              `, past one 60 Hz frame (over 17.5 ms): ${Object.values(entries).filter((x) => x > 17.5).length}`);
  console.log(`  still screen, same page: median ${ms(s.median)}, worst ${ms(s.max)} (${s.n} frames)`);
  for (const [name, shot] of [['login', login], ['home', home]]) {
    const i = stats(shot.intervals), most = Math.max(0, ...shot.drawn);
    console.log(`  still ${name} screen with the ticker: frames median ${ms(i.median)}, worst ${ms(i.max)}; ` +
                `${shot.drawn.length} drawn in 3 s, each at most ${most} of ${shot.canvas} canvas pixels ` +
                `(${((100 * most) / shot.canvas).toFixed(1)} %)`);
  }
  console.log(`  bare page (baseline): median ${ms(b.median)}, worst ${ms(b.max)} (${b.n} frames)`);
  console.log(`  per question: ${Object.entries(entries).map(([q, v]) => `${q}:${v.toFixed(1)}`).join(' ')}`);
  console.log(`  memory after the round: JS heap ${(memory.heap / 1048576).toFixed(1)} MiB + wasm ` +
              `${(memory.wasm / 1048576).toFixed(1)} MiB = ${((memory.heap + memory.wasm) / 1048576).toFixed(1)} MiB`);
} finally {
  await browser.close();
  await servers.stop();
}
