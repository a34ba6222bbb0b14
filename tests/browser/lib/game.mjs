// The game's page, played as a child's finger would: every tap and drag is a touch event sent
// through the DevTools protocol at the place where the game draws the object. The page's test
// hooks (window.tavora, docs/browser.md) only say where things are and what screen is up.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { config } from './config.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Game {
  constructor(page) {
    this.page = page;
    this.cdp = null;
  }

  static async open(page, url) {
    const game = new Game(page);
    game.cdp = await page.createCDPSession();
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.tavora && window.tavora.started, { timeout: 60000 });
    return game;
  }

  // The display tree as the automation driver prints it.
  async tree() {
    const text = await this.page.evaluate(() => window.tavora.tree());
    return JSON.parse(text);
  }

  // The label of the screen the game is on (the root clip's current label).
  async label() {
    return this.page.evaluate(() => window.tavora.label());
  }

  // A named object (or a path of names) in the tree, as the driver finds it.
  async find(name) {
    const tree = await this.tree();
    return findIn(tree, name.split('/'));
  }

  // Watches the display tree, in the page and from now on, for a text that comes and goes (the
  // ticker's line). `seen(limit)` tells whether it was there at some moment, waiting up to
  // `limit` ms more for it if it has not been yet.
  watchForText(text) {
    let found = false;
    const watching = this.page.waitForFunction((t) => window.tavora.tree().includes(t),
      { polling: 100, timeout: 0 }, text).then(() => { found = true; }, () => {});
    return {
      seen: async (limit) => {
        if (!found) await Promise.race([watching, sleep(limit)]);
        return found;
      },
    };
  }

  async waitFor(what, test, timeout = 60000) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > giveUp) {
        const shot = await this.keepScreen(`gave-up-${what.replace(/[^A-Za-z0-9]+/g, '-')}`);
        throw new Error(`gave up waiting for ${what} (the page then: ${shot})`);
      }
      await sleep(100);
    }
  }

  // One label, or any of several that name the same screen (the home screen is "playfrm" and
  // "home").
  async waitForLabel(label, timeout = 60000) {
    const labels = [].concat(label);
    await this.waitFor(`the screen "${labels.join('" or "')}"`, async () => labels.includes(await this.label()), timeout);
  }

  async waitForObject(name, timeout = 60000) {
    return this.waitFor(name, async () => {
      const o = await this.find(name);
      return o && o.visibleOnStage ? o : null;
    }, timeout);
  }

  // Stage units to the page's CSS pixels, through the stage's place on the page.
  async toPage(x, y) {
    const s = await this.page.evaluate(() => window.Module.tavoraStage);
    return { x: s.left + x * s.scale, y: s.top + y * s.scale };
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 6, radiusY: 6, force: 1 })),
    });
  }

  async tapAt(x, y) {
    const p = await this.toPage(x, y);
    await this.touch('touchStart', [p]);
    await sleep(60);
    await this.touch('touchEnd', []);
    await sleep(60);
  }

  async tap(name) {
    const o = await this.waitForObject(name);
    await this.tapAt(o.x + o.w / 2, o.y + o.h / 2);
  }

  // A finger presses on one object, slides to another over a few frames, and lifts.
  async drag(name, target) {
    const from = await this.waitForObject(name);
    const to = await this.waitForObject(target);
    const a = await this.toPage(from.x + from.w / 2, from.y + from.h / 2);
    const b = await this.toPage(to.x + to.w / 2, to.y + to.h / 2);
    await this.touch('touchStart', [a]);
    for (let i = 1; i <= 6; i++) {
      await sleep(20);
      await this.touch('touchMove', [{ x: a.x + ((b.x - a.x) * i) / 6, y: a.y + ((b.y - a.y) * i) / 6 }]);
    }
    await sleep(30);
    await this.touch('touchEnd', []);
    await sleep(60);
  }

  // Typing goes where a tablet's keyboard would: into the page's input element, which the game
  // brought up when its text box took the focus.
  // What the box held before goes first, with the keyboard's backspace, as a child would clear it.
  async typeInto(name, text) {
    await this.tap(name);
    await this.page.waitForFunction(() => document.activeElement && document.activeElement.tagName === 'INPUT',
      { timeout: 30000 }).catch(() => { throw new Error(`gave up waiting for the page's input to take ${name}'s typing`); });
    const before = [...((await this.find(name))?.text || '')].length;
    await this.page.keyboard.press('End');
    for (let i = 0; i < before; i++) await this.page.keyboard.press('Backspace');
    await this.page.keyboard.type(text, { delay: 30 });
  }

  async textOf(name) {
    const o = await this.find(name);
    assert.ok(o, `no ${name} in the tree`);
    return o.text;
  }

  // The whole page as it looks now, kept among the tests' artifacts for a failing test's reader.
  async keepScreen(name) {
    const file = path.join(config.artifacts, `${name}.png`);
    try {
      mkdirSync(config.artifacts, { recursive: true });
      await this.page.screenshot({ path: file });
    } catch { /* the page may be gone */ }
    return file;
  }

  // The canvas's picture at the stage's own size (1024 x 768), as PNG bytes.
  async stagePicture() {
    const data = await this.page.evaluate(() => window.tavora.stagePng());
    return Buffer.from(data.replace(/^data:image\/png;base64,/, ''), 'base64');
  }
}

// Finds a path of names: the first part anywhere (bottom of the drawing order first), the rest
// as children, as the automation driver does. Visibility of the whole chain rides along.
function findIn(tree, parts) {
  const starts = [];
  const walk = (node, visible) => {
    const shown = visible && node.visible;
    if (node.name === parts[0]) starts.push({ node, shown });
    for (const c of node.children || []) walk(c, shown);
  };
  walk(tree, true);
  for (const { node, shown } of starts) {
    let at = node;
    let seen = shown;
    for (const part of parts.slice(1)) {
      at = (at.children || []).find((c) => c.name === part);
      if (!at) break;
      seen = seen && at.visible;
    }
    if (at) return { ...at, visibleOnStage: seen };
  }
  return null;
}
