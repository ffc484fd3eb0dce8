// The page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core over a loopback static server that sends no special
// headers. Each session is typed into the terminal as a person would and the
// terminal's text, read from the page's DOM, is compared with the screen
// the console would show. A screenshot of each lands in LABS_WEB_SHOTS.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
//   LABS_WEB_SHOTS  where the screenshots go (build-wasm/web-test)
//   CHROMIUM        the browser, else `chromium` from PATH
// Without a browser the test is skipped (exit code 77).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../serve.mjs';
import { screenRows, screenDifference, lastRow, waitForLastRow, COLUMNS } from './screen.mjs';
import { SESSIONS, FIRST_PROMPTS, X_PROMPT, ANSWER_PROMPT, endLine, checkParitySort } from './sessions.mjs';
import { pageOrSkip, launchChromium, freshPage as newPage, paste, longestStall, WAIT_MS } from './chromium.mjs';

const { root, shots } = pageOrSkip();

let server;
let chromium;
const figures = [];

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer(root);
  chromium = await launchChromium();
});

after(async () => {
  await chromium?.close();
  await server?.close();
  for (const line of figures) console.log(line);
});

// A page in a context of its own, so that each session loads the page as a
// first visit does (its service worker included).
const freshPage = () => newPage(chromium.browser);

// Waits until the program waits for a line, and the last row ends with
// `prompt` when one is given.
async function waitForPrompt(page, prompt) {
  await page.waitForFunction(() => window.labs?.reading(), { timeout: WAIT_MS, polling: 20 });
  if (prompt) await waitForLastRow(page, prompt);
}

async function act(page, action) {
  if (action.type !== undefined) await page.keyboard.type(action.type);
  else if (action.press) await page.keyboard.press(action.press);
  else if (action.paste) await paste(page, action.paste);
  else if (action.ctrl || action.alt) {
    const modifier = action.ctrl ? 'Control' : 'Alt';
    await page.keyboard.down(modifier);
    await page.keyboard.press(action.ctrl ?? action.alt);
    await page.keyboard.up(modifier);
  } else if (action.sent) {
    // Bytes as another terminal sends them, handed over as xterm.js hands
    // over what it reads.
    await page.evaluate((bytes) => window.labs.term.input(bytes), action.sent);
  }
}

async function openProgram(page, program) {
  const started = Date.now();
  await page.goto(`${server.url}index.html?program=${program}`);
  return started;
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.labs?.state && window.labs.state !== 'running',
    { timeout: WAIT_MS, polling: 20 });
  return page.evaluate(() => window.labs.state);
}

test('the page without a program lists the five, each linking to its address', async () => {
  const { page, errors, close } = await freshPage();
  await page.goto(server.url);
  const links = await page.$$eval('ul.programs a', (as) => as.map((a) => [a.textContent, a.getAttribute('href')]));
  assert.deepEqual(links, ['branchcalc', 'pointzone', 'tabulate', 'arcangle', 'arraysort']
    .map((p) => [p, `?program=${p}`]));
  await page.screenshot({ path: path.join(shots, 'list.png') });
  await page.goto(`${server.url}?program=nosuch`);
  assert.match(await page.$eval('p.note', (p) => p.textContent), /nosuch/);
  assert.equal(await page.$$eval('ul.programs a', (as) => as.length), 5);
  assert.deepEqual(errors, []);
  await close();
});

test('a prompt is visible before anything is typed', async () => {
  const { page, errors, close } = await freshPage();
  const before = server.served.length;
  const started = await openProgram(page, 'branchcalc');
  await waitForPrompt(page, FIRST_PROMPTS.branchcalc);
  const ms = Date.now() - started;
  const served = server.served.slice(before);
  const unique = new Map(served.filter((s) => s.status === 200).map((s) => [s.path, s.bytes]));
  const bytes = [...unique.values()].reduce((a, b) => a + b, 0);
  const transferred = served.reduce((a, s) => a + s.bytes, 0);
  const files = fs.readdirSync(root, { recursive: true, withFileTypes: true }).filter((f) => f.isFile());
  const pageBytes = files.reduce((a, f) => a + fs.statSync(path.join(f.parentPath ?? f.path, f.name)).size, 0);
  figures.push(`the page laid out in ${root}: ${files.length} files, ${pageBytes} bytes with the five programs`);
  figures.push(`load to first prompt (branchcalc, first visit, isolation reload included): ${ms} ms`);
  figures.push(`page download on a first visit to branchcalc, the whole page cached with it: ${unique.size} files, `
    + `${bytes} bytes (${transferred} bytes sent with the reload that isolates the page)`);
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  // Again, from the service worker's cache.
  const again = await openProgram(page, 'branchcalc');
  await waitForPrompt(page, FIRST_PROMPTS.branchcalc);
  figures.push(`load to first prompt (branchcalc, next visit): ${Date.now() - again} ms`);
  assert.deepEqual(errors, []);
  await close();
});

async function runSession(page, session) {
  await openProgram(page, session.program);
  for (const step of session.steps) {
    await waitForPrompt(page, step.at);
    if (step.keys) for (const a of step.keys) await act(page, a);
    else { await act(page, { type: step.type }); await act(page, { press: 'Enter' }); }
  }
  const state = await waitForEnd(page);
  const rows = await screenRows(page);
  assert.deepEqual(state, { exit: session.exit });
  const difference = screenDifference(rows, session.rows);
  assert.equal(difference, null, `${difference}\n${rows.join('\n')}`);
  if (session.check === 'parity sort') {
    const [filled, sorted] = rows.filter((r) => /^\d+( \d+)+$/.test(r)).map((r) => r.split(' ').map(Number));
    checkParitySort(filled, sorted);
  }
  if (session.stdin) assert.deepEqual(await page.evaluate(() => window.labs.stdinLog), session.stdin);
  if (session.errorRow) {
    // The report on standard error stands apart: its rows are red.
    const red = await page.$$eval('.xterm-rows > div', (divs, text) => {
      const row = divs.find((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd() === text);
      return row ? [...row.querySelectorAll('span')].some((s) => /xterm-fg-(1|9)\b/.test(s.className)) : null;
    }, session.errorRow);
    assert.equal(red, true, 'the exception report is shown in red');
  }
}

for (const session of SESSIONS) {
  test(session.what, async () => {
    const { page, errors, close } = await freshPage();
    try {
      await runSession(page, session);
      assert.deepEqual(errors, []);
    } finally {
      // The screen as the session left it, passed or failed.
      await page.screenshot({ path: path.join(shots, `${session.id}.png`) });
      await close();
    }
  });
}

test('a line longer than the shared buffer reaches the program whole', async () => {
  const { page, errors, close } = await freshPage();
  await openProgram(page, 'branchcalc');
  await waitForPrompt(page, FIRST_PROMPTS.branchcalc);
  // 3, then blanks past the 4 KiB that one hand-over carries: the rest of
  // the line is skipped and the next line is the answer.
  const long = `3${' '.repeat(5000)}x`;
  await paste(page, `${long}\r\nn\r\n`);
  assert.deepEqual(await waitForEnd(page), { exit: 0 });
  const rows = await screenRows(page);
  // The echo wraps as the console's does: the x is the 5014th character
  // from the start of the prompt's row, in column 53 of its row.
  assert.deepEqual(rows.slice(-6), [`${' '.repeat(53)}x`, 'Первая ветвь.', 'Y = 20.3393603', '',
    `${ANSWER_PROMPT} n`, endLine(0)]);
  assert.deepEqual(await page.evaluate(() => window.labs.stdinLog.map((l) => l.length)), [long.length + 2, 3]);
  assert.deepEqual(errors, []);
  await close();
});

test('a paste of 100 KB at a prompt reaches the program and the screen whole', async () => {
  const { page, errors, close } = await freshPage();
  await openProgram(page, 'branchcalc');
  await waitForPrompt(page, FIRST_PROMPTS.branchcalc);
  // 3, blanks to 100 KB, then x: one line, which the program reads as 3.
  const long = `3${' '.repeat(100 * 1024 - 2)}x`;
  let ms;
  const stall = await longestStall(page, async () => {
    const started = Date.now();
    await paste(page, `${long}\r\n`);
    await waitForLastRow(page, ANSWER_PROMPT);
    ms = Date.now() - started;
  });
  figures.push(`a paste of 100 KB at branchcalc's prompt: on the program's screen after ${ms} ms, `
    + `the page's main thread at most ${stall} ms without a turn`);
  assert.deepEqual(await page.evaluate(() => window.labs.stdinLog.map((l) => l.length)), [long.length + 2]);
  const rows = await screenRows(page);
  // The x is the 102411th character from the start of the prompt's row.
  const x = (X_PROMPT.length + 1 + long.length - 1) % COLUMNS;
  assert.deepEqual(rows.slice(-5), [`${' '.repeat(x)}x`, 'Первая ветвь.', 'Y = 20.3393603', '', ANSWER_PROMPT]);
  assert.deepEqual(errors, []);
  await close();
});

test('Ctrl-C stops the program at once', async () => {
  const { page, errors, close } = await freshPage();
  await openProgram(page, 'branchcalc');
  await waitForPrompt(page, FIRST_PROMPTS.branchcalc);
  await act(page, { type: '12' });
  await act(page, { press: 'ArrowLeft' });
  await act(page, { ctrl: 'c' });
  assert.deepEqual(await waitForEnd(page), { stopped: 'Ctrl+C' });
  const rows = await screenRows(page);
  assert.deepEqual(rows.slice(-2), ['Введите X = 12^C', 'Программа прервана (Ctrl+C). Enter — запустить её снова.']);
  assert.deepEqual(await page.evaluate(() => window.labs.stdinLog), []);
  assert.deepEqual(errors, []);
  await close();
});

test('Enter after the end starts the program again', async () => {
  const { page, errors, close } = await freshPage();
  await openProgram(page, 'arcangle');
  await waitForPrompt(page, FIRST_PROMPTS.arcangle);
  await page.keyboard.press('Enter');
  assert.deepEqual(await waitForEnd(page), { exit: 0 });
  assert.equal(await lastRow(page), endLine(0));
  await page.keyboard.press('Enter');
  await waitForPrompt(page, FIRST_PROMPTS.arcangle);
  const rows = await screenRows(page);
  assert.equal(rows[0].startsWith('Задача:'), true, rows.join('\n'));
  assert.equal(rows.includes(endLine(0)), false);
  assert.deepEqual(errors, []);
  await close();
});
