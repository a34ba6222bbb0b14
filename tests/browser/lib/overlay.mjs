// The web page overlay as a child sees it: an iframe over the canvas, exactly where the game
// asked for its viewport, and the game's close button that takes it away.
import assert from 'node:assert/strict';


// The shown iframe's rectangle on the page, or null.
async function shownFrame(page) {
  return page.evaluate(() => {
    for (const f of document.querySelectorAll('iframe')) {
      const s = getComputedStyle(f);
      if (s.display === 'none' || s.visibility === 'hidden') continue;
      const r = f.getBoundingClientRect();
      if (r.width > 0 && r.height > 0) return { x: r.left, y: r.top, w: r.width, h: r.height, src: f.src };
    }
    return null;
  });
}

export async function expectOverlayAt(game, timeout = 30000) {
  const frame = await game.waitFor('a web page over the canvas', () => shownFrame(game.page), timeout);
  const views = await game.page.evaluate(() => window.tavora.webViews());
  const shown = views.filter((v) => v.attached);
  assert.equal(shown.length, 1, `one web view shown: ${JSON.stringify(views)}`);
  const { x, y, w, h } = shown[0].viewport;  // what the game asked for, in stage units
  const a = await game.toPage(x, y);
  const b = await game.toPage(x + w, y + h);
  for (const [got, want, what] of [[frame.x, a.x, 'left'], [frame.y, a.y, 'top'],
    [frame.x + frame.w, b.x, 'right'], [frame.y + frame.h, b.y, 'bottom']]) {
    assert.ok(Math.abs(got - want) <= 1.5, `the frame's ${what} edge at ${got}, the viewport's at ${want}`);
  }
  return frame;
}

export async function closeOverlay(game) {
  await game.tap('closebtn');
  await game.waitFor('the page to go', async () => !(await shownFrame(game.page)), 30000);
}

// A link on the maker's page to a host that is not the maker's: the child taps it, and nothing
// of the other host loads.
export async function expectLinkOffTheSiteRefused(game, stranger) {
  const frame = game.page.frames().find((f) => f !== game.page.mainFrame() && f.url().startsWith('http'));
  assert.ok(frame, 'the page is in a frame of its own');
  await frame.evaluate((url) => {
    const a = document.createElement('a');
    a.href = url;
    a.textContent = 'elsewhere';
    a.id = 'tavora-test-elsewhere';
    document.body.prepend(a);
  }, stranger.url);
  // The page's policy refuses the navigation before anything is sent; the refusal is awaited
  // (a fixed wait would pass a slow request by) and then nothing may have reached the host.
  const origin = new URL(stranger.url).origin;
  await game.page.evaluate(() => {
    window.tavoraTestRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.tavoraTestRefused.push(e.blockedURI));
  });
  await frame.click('#tavora-test-elsewhere');
  await game.page.waitForFunction((o) => window.tavoraTestRefused.some((u) => u.startsWith(o)),
    { timeout: 60000 }, origin).catch(() => {
    throw new Error(`gave up waiting for the page's policy to refuse the link to ${origin}`);
  });
  assert.deepEqual(stranger.hits, [], 'nothing reached the other host');
}
