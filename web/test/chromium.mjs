// Debian's Chromium, headless, driven by puppeteer-core: finding it,
// starting it with a profile of its own, a fresh page that gathers its
// errors, a paste into the terminal and the longest the page's main thread
// is busy (screen.mjs reads the terminal as a person sees it).

import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import puppeteer from 'puppeteer-core';

export const WAIT_MS = 20000;
// A name that the browser resolves to the loopback address but does not
// count as local: the page as a host on the network serves it, over plain
// HTTP.
export const LAN_HOST = 'labs-lan.test';

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const file = path.join(dir, name);
    try { fs.accessSync(file, fs.constants.X_OK); return file; } catch { /* next */ }
  }
  return null;
}

const chromiumPath = () => process.env.CHROMIUM || onPath('chromium');

// The laid-out page (LABS_WEB_ROOT) and where screenshots go
// (LABS_WEB_SHOTS); without a browser the test is skipped (exit code 77).
export function pageOrSkip() {
  if (!chromiumPath()) {
    console.log('chromium is not on PATH: the browser test is skipped');
    process.exit(77);
  }
  const root = process.env.LABS_WEB_ROOT;
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`LABS_WEB_ROOT=${root}: no page there`);
    process.exit(1);
  }
  return { root, shots: process.env.LABS_WEB_SHOTS || path.join(os.tmpdir(), 'labs-web-test') };
}

// Resolves to { browser, close() }.
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--host-resolver-rules=MAP ${LAN_HOST} 127.0.0.1`, `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, defaultViewport: { width: 1000, height: 980 },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page in a browser context of its own, as a first visit sees the site:
// no service worker, no cache. `errors` gathers the page's errors and the
// console's error lines, `console` every console line.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  const consoleLines = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  return { context, page, errors, console: consoleLines, close: () => context.close() };
}

// A paste as the browser delivers one: a paste event on the terminal's
// input element with the text on its clipboard data.
export async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.querySelector('.xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// The longest the page's main thread went without running a timer while
// `work` ran: how long a key pressed then would have waited.
export async function longestStall(page, work) {
  await page.evaluate(() => {
    window.stall = { last: performance.now(), longest: 0, on: true };
    const tick = () => {
      const now = performance.now();
      window.stall.longest = Math.max(window.stall.longest, now - window.stall.last);
      window.stall.last = now;
      if (window.stall.on) setTimeout(tick, 0);
    };
    setTimeout(tick, 0);
  });
  await work();
  return page.evaluate(() => { window.stall.on = false; return Math.round(window.stall.longest); });
}
