// The two reference servers, started for one test on the ports the web build was made for,
// each with a database of its own in a temporary folder.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, openSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { config } from './config.mjs';

function startOne(name, binary, args, folder) {
  const log = openSync(path.join(folder, `${name}.log`), 'w');
  const child = spawn(binary, args, { stdio: ['ignore', 'pipe', log] });
  return new Promise((resolve, reject) => {
    let out = '';
    const giveUp = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`${name} did not say it was listening within 60 s`));
    }, 60000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('listening on')) {
        clearTimeout(giveUp);
        resolve(child);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(giveUp);
      reject(new Error(`${name} ended with ${code} before it listened (is its port in use? ` +
                       `see ${path.join(folder, `${name}.log`)})`));
    });
  });
}

// Seeds what the announcement channels say, as the operator would, before the servers start.
function runCommand(binary, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, args, { stdio: 'ignore' });
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`${binary} ${args[0]}: ${code}`))));
  });
}

export async function startServers({ seed = null } = {}) {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavora-browser-'));
  const accounts = path.join(folder, 'accounts.db');
  const scores = path.join(folder, 'scores.db');
  if (seed) await seed({ accounts, scores, run: runCommand });
  const origin = config.accountOrigin;
  let account, score;
  const launch = async () => {
    account = await startOne('tavora-server', config.accountBinary,
      ['--listen', config.accountListen, '--db', accounts, '--web-root', config.webDir,
       '--allow-origin', origin], folder);
    try {
      score = await startOne('tavora-score-server', config.scoreBinary,
        ['--listen', config.scoreListen, '--db', scores, '--allow-origin', origin], folder);
    } catch (e) {
      account.kill('SIGTERM');
      throw e;
    }
  };
  await launch();
  const stopOne = (child) => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.on('exit', resolve);
    child.kill('SIGTERM');
  });
  return {
    folder, accounts, scores,
    playUrl: `${origin}/play/`,
    async stop({ keep = false } = {}) {
      await Promise.all([stopOne(account), stopOne(score)]);
      if (!keep) rmSync(folder, { recursive: true, force: true });
    },
    // Both again on the same databases, after stop({ keep: true }).
    restart: launch,
  };
}

// A page server on another loopback address, standing for a host that is not the maker's: it
// counts what reaches it, so a test can prove that nothing did.
export async function startStranger() {
  const http = await import('node:http');
  const hits = [];
  const server = http.createServer((req, res) => {
    hits.push(req.url);
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end('<!doctype html><title>elsewhere</title><h1>Somewhere else</h1>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.2', resolve));
  return {
    url: `http://127.0.0.2:${server.address().port}/`,
    hits,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

export function writeFixture(folder, name, text) {
  const file = path.join(folder, name);
  writeFileSync(file, text);
  return file;
}
