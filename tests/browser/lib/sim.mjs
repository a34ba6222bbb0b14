// The desktop game under the automation driver (tavora-sim), one command at a time: the
// desktop's picture of a screen, to hold beside the browser's.
import { spawn } from 'node:child_process';
import readline from 'node:readline';
import { config } from './config.mjs';

export class Sim {
  constructor(args = []) {
    this.child = spawn(config.simBinary, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    this.answers = [];
    this.waiting = [];
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      const msg = JSON.parse(line);
      if (!('re' in msg)) return;  // events are not needed here
      const w = this.waiting.shift();
      if (w) w(msg);
    });
  }

  send(line) {
    return new Promise((resolve, reject) => {
      this.waiting.push((msg) => (msg.ok ? resolve(msg.value) : reject(new Error(`${line}: ${msg.error}`))));
      this.child.stdin.write(`${line}\n`);
    });
  }

  async quit() {
    const ended = new Promise((resolve) => this.child.on('exit', resolve));
    this.child.stdin.end('quit\n');
    await ended;
  }
}

// Walks the driver's tree for the tiles of question n.
export function tilesOf(tree, n) {
  const found = [];
  const walk = (node) => {
    if (node.name === `QUS${n}`) {
      for (const c of node.children || []) if (new RegExp(`^Qus${n}\\d+$`).test(c.name)) found.push(c.name);
    }
    for (const c of node.children || []) walk(c);
  };
  walk(tree);
  return found;
}
