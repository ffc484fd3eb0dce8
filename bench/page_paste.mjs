// A paste at branchcalc's prompt on the page, in Debian's Chromium: from the
// paste to the program's answer on the screen, for pastes of 10, 30 and
// 100 KB, beside the yardstick of the same text written straight to the
// page's terminal (what xterm.js alone takes to show it), measured in the
// same page. Also the longest the page's main thread went without a turn
// during the paste: how long a key pressed then would have waited.
//
//   node bench/page_paste.mjs [build-wasm/web [ROUNDS]]
//
// Prints one line a size: the median of ROUNDS (5) and its ratio to the
// yardstick's median.

import path from 'node:path';
import { startServer } from '../web/serve.mjs';
import { launchChromium, freshPage, paste, longestStall } from '../web/test/chromium.mjs';
import { waitForLastRow } from '../web/test/screen.mjs';
import { X_PROMPT, ANSWER_PROMPT } from '../web/test/sessions.mjs';

const root = path.resolve(process.argv[2] ?? 'build-wasm/web');
const rounds = Number(process.argv[3] ?? 5);

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// One paste of `size` bytes: 3, blanks, x and CR LF, which branchcalc reads
// as 3. Resolves to { ms, stall, yardstick } in milliseconds.
async function pasteOnce(page, size) {
  const text = `3${' '.repeat(size - 4)}x\r\n`;
  const before = await page.evaluate(() => window.labs.stdinLog.length);
  let ms;
  const stall = await longestStall(page, async () => {
    const started = Date.now();
    await paste(page, text);
    await page.waitForFunction((n) => window.labs.stdinLog.length > n, { timeout: 120000, polling: 10 }, before);
    await waitForLastRow(page, ANSWER_PROMPT);
    ms = Date.now() - started;
  });
  // The yardstick: the same text written to the terminal as it stands.
  const yardstick = await page.evaluate((t) => new Promise((done) => {
    const from = performance.now();
    window.labs.term.write(t.replace('\r\n', ''), () => requestAnimationFrame(() => done(performance.now() - from)));
  }), text);
  // Back at a prompt for the next paste: y, then the next X.
  await page.keyboard.type('y');
  await page.keyboard.press('Enter');
  await waitForLastRow(page, X_PROMPT);
  return { ms, stall, yardstick };
}

const server = await startServer(root);
const chromium = await launchChromium();
try {
  const { page, close } = await freshPage(chromium.browser);
  await page.goto(`${server.url}index.html?program=branchcalc`);
  await waitForLastRow(page, X_PROMPT);
  console.log(`a paste at branchcalc's prompt on the page, ${rounds} rounds each, medians:`);
  for (const kb of [10, 30, 100]) {
    const runs = [];
    for (let i = 0; i < rounds; i++) runs.push(await pasteOnce(page, kb * 1024));
    const ms = median(runs.map((r) => r.ms));
    const yardstick = median(runs.map((r) => r.yardstick));
    console.log(`${String(kb).padStart(3)} KB: on the program's screen after ${ms} ms `
      + `(xterm.js alone shows the text in ${yardstick.toFixed(0)} ms: ${(ms / yardstick).toFixed(1)} times that); `
      + `the main thread at most ${median(runs.map((r) => r.stall)).toFixed(0)} ms without a turn`);
  }
  await close();
} finally {
  await chromium.close();
  await server.close();
}
