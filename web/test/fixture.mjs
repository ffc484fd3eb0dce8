// What the browser tests of a phone, a screen reader, the keyboard and the
// session's text share: a loopback server over the laid-out page and a
// Chromium, started before a file's tests and closed after them, with the
// figures the tests measured printed last; a program opened at its first
// prompt; the focus as a person sees it; a key with a modifier; and the
// page's downloads.

import { before, after } from 'node:test';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../serve.mjs';
import { waitForLastRow } from './screen.mjs';
import { pageOrSkip, launchChromium, WAIT_MS } from './chromium.mjs';
import { FIRST_PROMPTS } from './sessions.mjs';

// { root, shots, server, browser, figures, scratch }: server and browser
// are there once the file's tests run.
export function browserFixture() {
  const { root, shots } = pageOrSkip();
  const fixture = { root, shots, server: null, browser: null, figures: [], scratch: null };
  let chromium = null;
  before(async () => {
    fs.mkdirSync(shots, { recursive: true });
    fixture.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-page-'));
    chromium = await launchChromium();
    fixture.browser = chromium.browser;
    fixture.server = await startServer(root);
  });
  after(async () => {
    await chromium?.close();
    await fixture.server?.close();
    if (fixture.scratch) fs.rmSync(fixture.scratch, { recursive: true, force: true });
    for (const line of fixture.figures) console.log(line);
  });
  return fixture;
}

export const sleep = (ms) => new Promise((done) => { setTimeout(done, ms); });

// The program at its first prompt, waiting for a line; in `viewport` when given.
export async function openProgram(fixture, page, program, viewport = null) {
  if (viewport) await page.setViewport(viewport);
  await page.goto(`${fixture.server.url}index.html?program=${program}`);
  await waitForLastRow(page, FIRST_PROMPTS[program]);
  await page.waitForFunction(() => window.labs?.reading(), { timeout: WAIT_MS, polling: 20 });
}

// 'terminal', or the text of the element that has the focus.
export const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.closest('.xterm') ? 'terminal' : e.textContent;
});

export async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// A folder the browser saves the context's downloads into.
export async function allowDownloads(fixture, context) {
  const dir = fs.mkdtempSync(path.join(fixture.scratch, 'downloads-'));
  const cdp = await fixture.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, browserContextId: context.id });
  return dir;
}

// The downloaded file once the browser has written it whole.
export async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (let i = 0; i < 1200 && !fs.existsSync(file); i++) await sleep(50);
  return fs.readFileSync(file, 'utf8');
}
