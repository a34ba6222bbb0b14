// The browser's canvas held beside the desktop's picture of the same screen. The two draw the
// same display tree with different renderers (the browser's canvas and its fonts, SDL and
// SDL_ttf), and the clock hand and the ticker move with time, so the pictures are compared by
// their mean difference per channel and the share of pixels that differ much.
import assert from 'node:assert/strict';
import { writeFileSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { config } from './config.mjs';
import { Sim, tilesOf } from './sim.mjs';

// The stated bounds: at most this mean difference (0-255 per channel) and this share of pixels
// differing by more than 64 in some channel.
export const limits = { meanDifference: 8, farPixelShare: 0.06 };

const kept = new Map();

async function desktopShots(folder) {
  const shot = (name) => path.join(folder, `desktop-${name}.png`);
  // The login screen of a first launch.
  let sim = new Sim(['--seed', '1']);
  await sim.send('start');
  await sim.send('advance 9000');
  await sim.send(`shot ${shot('login')}`);
  await sim.quit();
  // A signed-in player with the tutorial off, numbered order: question 1, then the result.
  sim = new Sim(['--seed', '1']);
  await sim.send('set keepMc text 2');
  await sim.send('set trainingFlag flag true');
  await sim.send('start');
  await sim.send('advance 9000');
  await sim.send('tap submitbtn1');
  await sim.send('advance 500');
  await sim.send('tap playBtn');
  await sim.send('advance 1000');
  await sim.send(`shot ${shot('question')}`);
  for (let n = 1; n <= 30; n++) {
    const tiles = tilesOf(await sim.send('tree'), n);
    for (const t of tiles) await sim.send(`drag QUS${n}/${t} QUS${n}/Ans${n}${t.slice(`Qus${n}`.length)}`);
    await sim.send('advance 8000');
  }
  await sim.send('advance 4000');
  await sim.send(`shot ${shot('result')}`);
  await sim.quit();
  return { login: shot('login'), question: shot('question'), result: shot('result') };
}

// Decodes both PNGs in the browser and compares them pixel by pixel at 1024 x 768.
async function difference(browser, a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a64, b64) => {
      const load = async (b) => createImageBitmap(await (await fetch(`data:image/png;base64,${b}`)).blob());
      const pixels = async (b) => {
        const img = await load(b);
        const c = new OffscreenCanvas(1024, 768);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, 1024, 768);
        return g.getImageData(0, 0, 1024, 768).data;
      };
      const [p, q] = [await pixels(a64), await pixels(b64)];
      let sum = 0, far = 0;
      for (let i = 0; i < p.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(p[i + c] - q[i + c]);
          sum += d;
          most = Math.max(most, d);
        }
        if (most > 64) far++;
      }
      const n = p.length / 4;
      return { meanDifference: sum / (n * 3), farPixelShare: far / n };
    }, readFileSync(a).toString('base64'), readFileSync(b).toString('base64'));
  } finally {
    await page.close();
  }
}

export const pictures = {
  keep(name, png) {
    const file = path.join(config.artifacts, `browser-${name}.png`);
    writeFileSync(file, png);
    kept.set(name, file);
  },
  async compareWithDesktop(browser) {
    const desktop = await desktopShots(config.artifacts);
    for (const name of ['login', 'question', 'result']) {
      assert.ok(kept.has(name), `the browser's picture of the ${name} screen was taken`);
      const d = await difference(browser, kept.get(name), desktop[name]);
      console.log(`picture ${name}: mean difference ${d.meanDifference.toFixed(2)}, ` +
                  `far pixels ${(d.farPixelShare * 100).toFixed(2)} %`);
      assert.ok(d.meanDifference <= limits.meanDifference, `${name}: mean difference ${d.meanDifference}`);
      assert.ok(d.farPixelShare <= limits.farPixelShare, `${name}: far pixels ${d.farPixelShare}`);
    }
  },
};
