// Where the browser tests find what they drive; CMake passes these in the environment, and the
// defaults fit a plain `make test` from the top of the tree.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const build = process.env.TAVORA_BUILD_DIR || path.join(top, 'build/default');

function findChromium() {
  if (process.env.TAVORA_CHROMIUM) return process.env.TAVORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH; install it (scripts/bootstrap) or set TAVORA_CHROMIUM');
}

// The web build speaks to the servers at the addresses it was built with (the defaults).
const accountUrl = new URL(process.env.TAVORA_ACCOUNT_SERVER || 'http://127.0.0.1:8765');
const scoreUrl = new URL(process.env.TAVORA_SCORE_SERVER || 'http://127.0.0.1:8766/');

export const config = {
  top,
  build,
  webDir: process.env.TAVORA_WEB_DIR || path.join(top, 'build/web'),
  simBinary: path.join(build, 'tools/tavora-sim'),
  accountBinary: path.join(build, 'server/tavora-server'),
  scoreBinary: path.join(build, 'server/tavora-score-server'),
  accountOrigin: accountUrl.origin,
  accountListen: accountUrl.host,
  scoreListen: scoreUrl.host,
  get chromium() { return findChromium(); },
  artifacts: process.env.TAVORA_BROWSER_ARTIFACTS || path.join(build, 'browser-tests'),
};
