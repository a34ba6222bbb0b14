// Reads a server's SQLite database the way an operator would, with Debian's sqlite3.
import { execFileSync } from 'node:child_process';

export function count(db, sql) {
  const out = execFileSync('sqlite3', ['-readonly', db, sql]).toString().trim();
  return Number(out);
}

export async function waitForRows(db, sql, atLeast = 1, timeout = 60000) {
  const giveUp = Date.now() + timeout;
  for (;;) {
    const n = count(db, sql);
    if (n >= atLeast) return n;
    if (Date.now() > giveUp) return n;
    await new Promise((r) => setTimeout(r, 200));
  }
}
