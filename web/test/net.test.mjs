// The page on a slow mobile link, emulated on the page, its worker and its
// service worker alike: what moves before the first prompt, the bar with
// the bytes meanwhile and never a failure, the other programs fetched
// after it for use offline, a reload or a back step at any moment of a
// first visit, a download that stops, and the page as an installable app.
// From a server that sends the isolation headers, and from one that sends
// none (a plain static host: the service worker isolates the page).
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
//   LABS_WEB_SHOTS  where the screenshots go (build-wasm/web-test)
// Without a browser the test is skipped (exit code 77).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer } from '../serve.mjs';
import { waitForLastRow } from './screen.mjs';
import { pageOrSkip, launchChromium, freshPage } from './chromium.mjs';
import { FIRST_PROMPTS } from './sessions.mjs';
import { LINKS, throttleEverywhere } from './network.mjs';

const { root, shots } = pageOrSkip();
const SLOW_WAIT_MS = 60000;
const BYTES_BEFORE_PROMPT = 200 * 1000;

let chromium;
let isolating;
let plain;
const figures = [];

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  chromium = await launchChromium();
  isolating = await startServer(root, 0, { isolated: true });
  plain = await startServer(root);
});

after(async () => {
  await chromium?.close();
  await isolating?.close();
  await plain?.close();
  for (const line of figures) console.log(line);
});

const sleep = (ms) => new Promise((done) => { setTimeout(done, ms); });
const address = (server, program) => `${server.url}index.html?program=${program}`;
// A navigation set going, not waited for: the test waits for what it shows.
const go = (page, url) => { page.goto(url, { waitUntil: 'domcontentloaded', timeout: SLOW_WAIT_MS }).catch(() => {}); };

// A command to the tab, pressed again while the tab changes process when
// it isolates (a command in that moment is refused).
async function pressed(command) {
  for (let tries = 1; ; tries++) {
    try {
      return await command();
    } catch (e) {
      if (!/Not attached|detached|Target closed|Session closed/.test(e.message) || tries === 40) throw e;
      await sleep(50);
    }
  }
}

// What a person sees while the page loads, sampled: the bar's text, and
// any alert.
function watchLoading(page) {
  const seen = { bars: new Set(), alerts: new Set(), on: true };
  (async () => {
    while (seen.on) {
      const now = await page.evaluate(() => ({
        bar: document.getElementById('loading')?.innerText ?? null,
        alert: document.querySelector('[role=alert]')?.innerText ?? null,
      })).catch(() => ({}));
      if (now.bar) seen.bars.add(now.bar);
      if (now.alert) seen.alerts.add(now.alert);
      await sleep(50);
    }
  })();
  return seen;
}

async function waitForPrompt(page, program, timeout = SLOW_WAIT_MS) {
  await page.waitForFunction((text) => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')]
      .map((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd()).filter((r) => r !== '');
    return (rows[rows.length - 1] ?? '').endsWith(text) && window.labs?.reading();
  }, { timeout, polling: 20 }, FIRST_PROMPTS[program].trimEnd());
}

// A first visit to `program` over `link` from `server`: the time to its
// prompt, the bytes and files served before it, what was seen meanwhile.
async function firstVisit(server, link, program = 'branchcalc') {
  const { page, errors, close } = await freshPage(chromium.browser);
  const stop = await throttleEverywhere(page, LINKS[link]);
  const from = server.served.length;
  const seen = watchLoading(page);
  const started = Date.now();
  go(page, address(server, program));
  await waitForPrompt(page, program);
  const ms = Date.now() - started;
  seen.on = false;
  const served = server.served.slice(from);
  const bytes = served.reduce((a, s) => a + s.bytes, 0);
  return { page, errors, ms, bytes, served, seen, close: async () => { stop(); await close(); } };
}

const kb = (n) => `${(n / 1000).toFixed(1)} KB`;

for (const [name, server, route] of [
  ['isolating', () => isolating, 'the server\'s isolation headers'],
  ['plain', () => plain, 'the service worker\'s second load'],
]) {
  test(`a first visit on each slow link from a ${name} server (${route}): only what the program needs, a bar with the bytes, no failure`, async () => {
    for (const link of Object.keys(LINKS)) {
      const visit = await firstVisit(server(), link);
      try {
        const files = [...new Set(visit.served.filter((s) => s.status === 200).map((s) => s.path))];
        figures.push(`${name} server, ${link}: first prompt of branchcalc after ${visit.ms} ms, `
          + `${kb(visit.bytes)} in ${visit.served.length} answers before it (${files.join(' ')})`);
        assert.ok(visit.bytes <= BYTES_BEFORE_PROMPT, `${visit.bytes} bytes before the prompt`);
        assert.deepEqual(files.filter((f) => f.startsWith('/programs/')), ['/programs/branchcalc.wasm'],
          'no other program before the prompt');
        const unencoded = visit.served.filter((s) => s.status === 200 && s.bytes > 2000 && s.encoding !== 'br');
        assert.deepEqual(unencoded, [], 'every larger file came as brotli');
        assert.deepEqual([...visit.seen.alerts], [], 'no failure is shown while the page loads');
        assert.ok([...visit.seen.bars].some((b) => /^Загрузка: \d+ КБ из \d+ КБ$/.test(b.trim())),
          `a bar with the bytes: ${[...visit.seen.bars].join(' | ')}`);
        if (name === 'isolating') {
          assert.equal(visit.served.filter((s) => s.path === '/index.html').length, 1, 'one load of the page');
        }
        if (link === '400 kbit/s, 400 ms') {
          await visit.page.screenshot({ path: path.join(shots, `slow-loaded-${name}.png`) });
        }
        // After the prompt the other programs come, for use offline.
        await visit.page.waitForFunction(() => document.documentElement.dataset.offline === 'ready',
          { timeout: SLOW_WAIT_MS, polling: 100 });
        const later = server().served.slice(visit.served.length);
        assert.ok(later.some((s) => s.path === '/programs/arraysort.wasm'), 'the other programs follow');
        // The repeat visit, from the cache.
        const again = Date.now();
        go(visit.page, address(server(), 'branchcalc'));
        await waitForPrompt(visit.page, 'branchcalc');
        figures.push(`${name} server, ${link}: repeat visit to the first prompt ${Date.now() - again} ms`);
        assert.deepEqual(visit.errors, []);
      } finally {
        await visit.close();
      }
    }
  });
}

test('the bar while the bytes come, at 400 kbit/s: a screenshot of the page loading', async () => {
  const { page, close } = await freshPage(chromium.browser);
  const stop = await throttleEverywhere(page, LINKS['400 kbit/s, 400 ms']);
  try {
    go(page, address(isolating, 'tabulate'));
    await page.waitForFunction(() => /Загрузка: [1-9]\d* КБ/.test(document.getElementById('loading')?.innerText ?? ''),
      { timeout: SLOW_WAIT_MS, polling: 20 });
    await page.screenshot({ path: path.join(shots, 'slow-loading.png') });
    await waitForPrompt(page, 'tabulate');
  } finally {
    stop();
    await close();
  }
});

test('F5, a reload or a back step at any moment of a slow first visit ends at the prompt', async () => {
  const moments = [0, 300, 900, 1800, 3000];
  for (const [name, server] of [['plain', plain], ['isolating', isolating]]) {
    for (const ms of moments) {
      for (const kind of ['reload', 'back']) {
        const { page, errors, close } = await freshPage(chromium.browser);
        const stop = await throttleEverywhere(page, LINKS['400 kbit/s, 400 ms']);
        const seen = watchLoading(page);
        try {
          if (kind === 'back') await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: SLOW_WAIT_MS });
          go(page, address(server, 'branchcalc'));
          // The moments count from the page's arrival in the tab: before
          // it, F5 would reload the page before.
          while (!page.url().includes('?program=')) await sleep(10);
          await sleep(ms);
          if (kind === 'reload') await pressed(() => page._client().send('Page.reload'));
          else {
            // Back to the list, and forward to the program again.
            await pressed(() => page.goBack({ waitUntil: 'domcontentloaded', timeout: SLOW_WAIT_MS }));
            await pressed(() => page.goForward({ waitUntil: 'domcontentloaded', timeout: SLOW_WAIT_MS }));
          }
          await waitForPrompt(page, 'branchcalc').catch(async (e) => {
            const shown = await page.evaluate(() => document.body.innerText).catch((x) => x.message);
            await page.screenshot({ path: path.join(shots, `reload-failed-${name}-${kind}-${ms}.png`) }).catch(() => {});
            throw new Error(`${name} server, ${kind} after ${ms} ms: ${e.message}; the page shows ${JSON.stringify(shown)}`);
          });
          seen.on = false;
          assert.deepEqual([...seen.alerts], [], `${name} server, ${kind} after ${ms} ms: no failure shown`);
          assert.deepEqual(errors, []);
        } finally {
          seen.on = false;
          stop();
          await close();
        }
      }
    }
  }
});

test('a download that stops is a failure, told with the bytes that came and a reload button', async () => {
  const hung = await startServer(root, 0, { isolated: true });
  hung.hold.add('/programs/pointzone.wasm');
  const { page, close } = await freshPage(chromium.browser);
  try {
    await page.goto(address(hung, 'pointzone'));
    await page.waitForSelector('#loading', { visible: true });
    await page.waitForSelector('[role=alert] button', { visible: true, timeout: SLOW_WAIT_MS });
    assert.match(await page.$eval('[role=alert]', (n) => n.innerText),
      /^Загрузка остановилась: за 20 с не пришло ни байта \(получено \d+ КБ из \d+ КБ\)/);
    hung.release();
    await Promise.all([page.waitForNavigation(), page.click('[role=alert] button')]);
    await waitForPrompt(page, 'pointzone');
  } finally {
    await close();
    await hung.close();
  }
});

test('installable: a manifest with a Russian short name, icons, start_url and display; Chromium reports no installability error', async () => {
  // The browser's own profile, not a context of the moment: an app is not
  // installed from a private window.
  const page = await chromium.browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    for (const server of [isolating, plain]) {
      await page.goto(server.url);
      const manifestUrl = await page.$eval('link[rel=manifest]', (l) => l.href);
      const manifest = await (await fetch(manifestUrl)).json();
      assert.match(manifest.name, /[а-яё]/i);
      assert.match(manifest.short_name, /^[А-Яа-яЁё ]{1,12}$/, 'a Russian short name a home screen shows whole');
      assert.equal(manifest.start_url, './');
      assert.equal(manifest.display, 'standalone');
      for (const icon of manifest.icons) {
        const answer = await fetch(new URL(icon.src, manifestUrl));
        assert.equal(answer.status, 200, icon.src);
        assert.equal(answer.headers.get('content-type'), 'image/png', icon.src);
        const bytes = Buffer.from(await answer.arrayBuffer());
        const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
        assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      }
      const cdp = await page.createCDPSession();
      let installability;
      // The browser reads the manifest after the page has loaded.
      for (let i = 0; i < 50; i++) {
        installability = await cdp.send('Page.getInstallabilityErrors');
        if (installability.installabilityErrors.length === 0) break;
        await sleep(100);
      }
      figures.push(`installability errors (${server === isolating ? 'isolating' : 'plain'} server): `
        + JSON.stringify(installability.installabilityErrors));
      assert.deepEqual(installability.installabilityErrors, []);
      const app = await cdp.send('Page.getAppManifest');
      assert.deepEqual(app.errors, []);
    }
    await page.screenshot({ path: path.join(shots, 'list-installable.png') });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// The names of a WebAssembly module's custom sections.
function customSections(bytes) {
  const names = [];
  let at = 8;
  const leb = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (!(byte & 0x80)) return value;
    }
  };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = leb();
    const end = at + size;
    if (id === 0) {
      const length = leb();
      names.push(bytes.subarray(at, at + length).toString());
    }
    at = end;
  }
  return names;
}

test('the layout: no debugging or name section in any module, each file with its brotli and gzip twins', () => {
  const files = fs.readdirSync(root, { recursive: true }).filter((f) => fs.statSync(path.join(root, f)).isFile());
  const modules = files.filter((f) => f.endsWith('.wasm'));
  assert.equal(modules.length, 6, modules.join(' '));
  for (const f of modules) {
    assert.deepEqual(customSections(fs.readFileSync(path.join(root, f))).filter((n) => n !== 'target_features'), [], f);
  }
  for (const f of files.filter((f) => !/\.(br|gz)$/.test(f))) {
    const size = fs.statSync(path.join(root, f)).size;
    for (const twin of ['.br', '.gz']) {
      const twinFile = path.join(root, f + twin);
      // A twin is left out only where it would be no smaller.
      if (!fs.existsSync(twinFile)) assert.ok(size < 100, `${f} has no ${twin}`);
    }
  }
});
