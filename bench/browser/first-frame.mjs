// The browser build's start and size, beside a bare page in the same headless chromium.
//
//   node bench/browser/first-frame.mjs [build/web] [rounds]
//
// Both pages are served by one static server in this process on 127.0.0.1, as tavora-server
// serves the site (gzip copies, ETags), and each visit is a first one: a fresh browser context, so nothing is cached and no
// service worker answers. The game's figures: its first picture on the canvas, and its first
// picture with every image it shows (the loading screen's art); the baseline: a bare page that
// fetches one PNG (the loading screen's background), decodes it and draws it onto a canvas in an
// animation frame. Times are from the navigation's start (performance.now()); medians of the
// rounds. White frames: every frame the browser put on screen (its screencast) from the start to
// the game's first whole frame, counted when most of it is near white. Then one whole first
// visit, up to the service worker keeping the game for offline play, as the server saw it: its
// requests, bytes and the paths asked for twice. Then the script and wasm compressed as a server
// would send them (gzip -9, brotli 11), and the first screens' package beside the rest.
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(top, 'tests/browser/package.json'));
const puppeteer = require('puppeteer-core');

const webDir = path.resolve(process.argv[2] || path.join(top, 'build/web'));
const rounds = Number(process.argv[3] || 9);
if (!existsSync(path.join(webDir, 'index.html'))) {
  console.error(`first-frame: no browser build in ${webDir} (make web)`);
  process.exit(1);
}

const bare = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0"><canvas id="c" width="1024" height="768"></canvas><script>
fetch('/assets/img/bg_loading.png').then(r => r.blob()).then(b => createImageBitmap(b)).then(img => {
  requestAnimationFrame(() => {
    document.getElementById('c').getContext('2d').drawImage(img, 0, 0, 1024, 768);
    window.bareFrameMs = performance.now();
  });
});
</script></body></html>`;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.json': 'application/json', '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg', '.ttf': 'font/ttf', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json' };

const served = [];  // [path, bytes] of every file the server sent
const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  if (url.pathname === '/bare.html') {
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end(bare);
    return;
  }
  const file = path.join(webDir, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
  if (!file.startsWith(webDir) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  // As tavora-server sends the site: the gzip copy to a client that takes it, an ETag, and
  // "not modified" with no body to a client that has the file already.
  const stat = statSync(file), etag = `"${stat.size}-${Math.floor(stat.mtimeMs)}"`;
  const headers = { 'content-type': types[path.extname(file)] || 'application/octet-stream',
    'cache-control': 'no-cache', etag };
  if (req.headers['if-none-match'] === etag) {
    served.push([url.pathname, 0]);
    res.writeHead(304, headers);
    res.end();
    return;
  }
  const gz = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(`${file}.gz`);
  const bytes = readFileSync(gz ? `${file}.gz` : file);
  if (gz) headers['content-encoding'] = 'gzip';
  served.push([url.pathname, bytes.length]);
  res.writeHead(200, headers);
  res.end(bytes);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
  executablePath: process.env.TAVORA_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});

async function visit(url, ready, read, { screencast = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const shown = [];
  if (screencast) {
    const cdp = await page.createCDPSession();
    cdp.on('Page.screencastFrame', (f) => {
      shown.push(f.data);
      cdp.send('Page.screencastFrameAck', { sessionId: f.sessionId }).catch(() => {});
    });
    await cdp.send('Page.startScreencast', { format: 'png', maxWidth: 128, maxHeight: 96 });
  }
  await page.goto(url);
  await page.waitForFunction(ready, { timeout: 60000 });
  const figures = await page.evaluate(read);
  await context.close();
  const white = screencast ? await countWhite(shown) : 0;
  return { figures, white, frames: shown.length };
}

// Decoded in a blank page of its own (the game's page lets no data: address be fetched).
async function countWhite(frames) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(whiteFrames, frames);
  } finally {
    await page.close();
  }
}

// Frames (PNG, base64) whose pixels are mostly near white: a blank page or a canvas showing
// nothing but its background.
async function whiteFrames(frames) {
  let white = 0;
  for (const data of frames) {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const p = g.getImageData(0, 0, image.width, image.height).data;
    let near = 0;
    for (let i = 0; i < p.length; i += 4) if (p[i] > 235 && p[i + 1] > 235 && p[i + 2] > 235) near++;
    if (near > 0.5 * (p.length / 4)) white++;
  }
  return white;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = { splash: [], first: [], whole: [], white: 0, frames: 0 };
const baseline = [], bareShown = { white: 0, frames: 0 };
for (let i = 0; i < rounds; i++) {
  const bareVisit = await visit(`${origin}/bare.html`, () => window.bareFrameMs, () => window.bareFrameMs,
    { screencast: true });
  baseline.push(bareVisit.figures);
  bareShown.white += bareVisit.white;
  bareShown.frames += bareVisit.frames;
  const { figures: g, white, frames } = await visit(`${origin}/`, () => window.tavora && window.tavora.wholeFrameMs,
    () => [window.tavora.splashMs, window.tavora.firstFrameMs, window.tavora.wholeFrameMs], { screencast: true });
  game.splash.push(g[0] ?? g[1]);
  game.first.push(g[1]);
  game.whole.push(g[2]);
  game.white += white;
  game.frames += frames;
}

// One whole first visit, until the game is kept for offline play, as the server saw it.
served.length = 0;
await visit(`${origin}/`, () => window.tavora && window.tavora.offlineReady === true, () => 0);
const firstVisit = { requests: served.length, bytes: served.reduce((s, [, n]) => s + n, 0),
  notModified: served.filter(([, n]) => n === 0).length };
const times = new Map();
for (const [p, n] of served) if (n > 0) times.set(p, (times.get(p) || 0) + 1);
const twice = [...times].filter(([, n]) => n > 1).map(([p]) => p);
const version = await browser.version();
await browser.close();
server.close();

const ms = (x) => `${x.toFixed(0)} ms`;
const b = median(baseline), s = median(game.splash), f = median(game.first), w = median(game.whole);
console.log(`first visit, ${rounds} rounds, medians (${version})`);
console.log(`  bare page, one PNG on a canvas:            ${ms(b)}`);
console.log(`  page's first picture (loading background): ${ms(s)}  (${(s / b).toFixed(2)}x the bare page)`);
console.log(`  game's first frame on the canvas:          ${ms(f)}  (${(f / b).toFixed(2)}x)`);
console.log(`  game's first frame with all its images:    ${ms(w)}  (${(w / b).toFixed(2)}x)`);
console.log(`  white frames before it, of all shown:      ${game.white} of ${game.frames} (${rounds} visits; ` +
            `the bare page before its PNG: ${bareShown.white} of ${bareShown.frames})`);
console.log(`first visit up to offline play: ${firstVisit.requests} requests ` +
            `(${firstVisit.notModified} of them answered "not modified"), ` +
            `${(firstVisit.bytes / 1048576).toFixed(2)} MiB (${(firstVisit.bytes / 1e6).toFixed(2)} MB) sent; ` +
            `paths sent whole twice: ${twice.length}` +
            `${twice.length ? ` (${twice.slice(0, 8).join(' ')}${twice.length > 8 ? ' ...' : ''})` : ''}`);

const size = (name) => {
  const bytes = readFileSync(path.join(webDir, name));
  return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length };
};
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const js = size('tavora.js'), wasm = size('tavora.wasm');
console.log('script and wasm (raw / gzip -9 / brotli 11):');
console.log(`  tavora.js    ${kb(js.raw)} / ${kb(js.gzip)} / ${kb(js.brotli)}`);
console.log(`  tavora.wasm  ${kb(wasm.raw)} / ${kb(wasm.gzip)} / ${kb(wasm.brotli)}`);
console.log(`  together     ${kb(js.raw + wasm.raw)} / ${kb(js.gzip + wasm.gzip)} / ${kb(js.brotli + wasm.brotli)}`);

// The package as the game splits it: the same rule as platform/core/FirstScreens.
const list = JSON.parse(readFileSync(path.join(webDir, 'assets/list.json'), 'utf8')).files;
const later = ['Qus', 'Ans', 'scene', 'ani', 'win_', 'lose_', 'stars_'];
const inPackage = (p) => {
  const name = path.basename(p, path.extname(p));
  if (p.startsWith('snd/')) return name === 'intro';
  return !later.some((prefix) => name.startsWith(prefix));
};
const ogg = list.filter((f) => !f.path.endsWith('.mp3'));
const pkg = ogg.filter((f) => inPackage(f.path)).reduce((s, f) => s + f.bytes, 0);
const rest = ogg.filter((f) => !inPackage(f.path)).reduce((s, f) => s + f.bytes, 0);
console.log(`assets (Ogg Vorbis sounds): first screens' package ${kb(pkg)}, the rest ${kb(rest)}`);
