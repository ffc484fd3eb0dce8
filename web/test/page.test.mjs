// The page as different people meet it, in Debian's Chromium: every kind of
// reload, a server that hangs or lacks a program, copying as in a console,
// narrow and wide windows, the keyboard alone, a screen reader's view and
// axe-core's verdict, a second visit from the cache and one without a
// network, a long output saved whole, plain HTTP from another host, and a
// phone's keyboard composing its input. Each check reads what a person
// would: the visible text, the focus, the accessibility tree, the
// clipboard, a downloaded file and the requests that reach the server.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
//   LABS_WEB_SHOTS  where the screenshots go (build-wasm/web-test)
// Without a browser the test is skipped (exit code 77).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { createRequire } from 'node:module';
import { startServer } from '../serve.mjs';
import { screenRows, waitForLastRow } from './screen.mjs';
import { pageOrSkip, launchChromium, freshPage, WAIT_MS, LAN_HOST } from './chromium.mjs';
import { FIRST_PROMPTS, X_PROMPT, ANSWER_PROMPT, checkParitySort } from './sessions.mjs';

const { root, shots } = pageOrSkip();

const END_OF_RUN = /^Программа завершена с кодом 0\. Enter — запустить её снова\.$/;

let chromium;
let server;
const figures = [];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-page-'));

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  chromium = await launchChromium();
  server = await startServer(root);
});

after(async () => {
  await chromium?.close();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  for (const line of figures) console.log(line);
});

// A copy of the page to alter: a server with a program missing, a new build.
function copyOfPage(name) {
  const dir = path.join(scratch, name);
  fs.cpSync(root, dir, { recursive: true });
  return dir;
}

const statusOf = (page) => page.$eval('#status', (s) => s.textContent);

// The prompt is on the screen and the status says the program runs.
async function waitForPrompt(page, program = 'branchcalc') {
  await waitForLastRow(page, FIRST_PROMPTS[program]);
  await page.waitForFunction(() => document.getElementById('status')?.textContent.startsWith('выполняется'),
    { timeout: WAIT_MS, polling: 20 });
}

const open = (page, program, base = server.url) => page.goto(`${base}index.html?program=${program}`);

// A line typed and sent, and its answer seen: the program runs.
async function answers(page) {
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await waitForLastRow(page, ANSWER_PROMPT);
  assert.deepEqual((await screenRows(page)).slice(-5, -2), ['Введите X = 3', 'Первая ветвь.', 'Y = 20.3393603']);
}

// A key pressed with a modifier held.
async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

const sleep = (ms) => new Promise((done) => { setTimeout(done, ms); });

test('every kind of reload, again and again, reaches the prompt', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  const cdp = await page.createCDPSession();
  await open(page, 'branchcalc');
  await waitForPrompt(page);
  const reloads = {
    'the reload button': () => page.reload(),
    'a reload bypassing the cache': () => cdp.send('Page.reload', { ignoreCache: true }),
    'a reload by the page': () => page.evaluate(() => { location.reload(); }),
    'the address again': () => open(page, 'branchcalc'),
    'the list and its link': async () => {
      await page.goto(server.url);
      await Promise.all([page.waitForNavigation(), page.click('a[href="?program=branchcalc"]')]);
    },
  };
  for (let round = 1; round <= 3; round++) {
    for (const [kind, reload] of Object.entries(reloads)) {
      await reload();
      await waitForPrompt(page).catch((e) => { throw new Error(`${kind}, round ${round}: ${e.message}`); });
    }
  }
  await answers(page);
  assert.deepEqual(errors, []);
  await close();
});

// A reload pressed while the page reloads itself into an isolated process:
// the tab stays the same, but the browser's driver holds it through the old
// process until it has attached to the new one a moment later, and a reload
// sent in between is refused. It is pressed again then, as a person would
// press the button again that seemed to do nothing.
async function reloadWhileIsolating(page) {
  for (let tries = 1; ; tries++) {
    try {
      return await page.reload({ waitUntil: 'domcontentloaded' });
    } catch (e) {
      if (!/Not attached to an active page/.test(e.message) || tries === 20) throw e;
      await sleep(50);
    }
  }
}

test('a reload while the first visit still loads reaches the prompt', async () => {
  for (let round = 1; round <= 3; round++) {
    const { page, errors, close } = await freshPage(chromium.browser);
    // Reloaded as soon as the page is there, and a little later each round:
    // before, during and after the worker's start and the page's own reload.
    await page.goto(`${server.url}index.html?program=branchcalc`, { waitUntil: 'domcontentloaded' });
    await sleep((round - 1) * 60);
    await reloadWhileIsolating(page);
    await waitForPrompt(page).catch((e) => { throw new Error(`round ${round}: ${e.message}`); });
    assert.deepEqual(errors, []);
    await close();
  }
});

test('a service worker that never isolates the page: after a few tries a Russian message and a reload button', async () => {
  const dir = copyOfPage('no-isolation');
  fs.writeFileSync(path.join(dir, 'sw.js'), "self.addEventListener('install', () => self.skipWaiting());\n"
    + "self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));\n");
  const plain = await startServer(dir);
  const { page, close } = await freshPage(chromium.browser);
  try {
    await open(page, 'branchcalc', plain.url);
    await page.waitForSelector('[role=alert] button', { visible: true, timeout: WAIT_MS });
    assert.match(await page.$eval('[role=alert]', (n) => n.innerText), /Браузер не дал странице подготовиться.*Обновите/s);
    assert.equal(await statusOf(page), 'не запускается');
    assert.ok(plain.served.filter((s) => s.path === '/index.html').length <= 4, 'a few tries, not a loop');
  } finally {
    await close();
    await plain.close();
  }
});

test('a service worker that does not start: a time limit, a Russian message, a reload button', async () => {
  const hung = await startServer(root);
  hung.hold.add('/sw.js');
  const { page, close } = await freshPage(chromium.browser);
  try {
    await open(page, 'branchcalc', hung.url);
    await page.waitForSelector('[role=alert] button', { visible: true, timeout: WAIT_MS });
    const note = await page.$eval('[role=alert]', (n) => n.innerText);
    assert.match(note, /не успела подготовиться.*Обновите/s);
    assert.equal(await statusOf(page), 'не запускается');
    hung.release();
    await Promise.all([page.waitForNavigation(), page.click('[role=alert] button')]);
    await waitForPrompt(page);
  } finally {
    await close();
    await hung.close();
  }
});

test('a program the server lacks or that is broken, or the front\'s core it lacks: the page says why', async () => {
  const dir = copyOfPage('broken');
  fs.rmSync(path.join(dir, 'programs/branchcalc.wasm'));
  fs.writeFileSync(path.join(dir, 'programs/tabulate.wasm'), 'not a program');
  const broken = await startServer(dir);
  const coreless = copyOfPage('no-core');
  fs.rmSync(path.join(coreless, 'front.wasm'));
  const noCore = await startServer(coreless);
  const { page, close } = await freshPage(chromium.browser);
  try {
    const cases = [
      ['branchcalc', broken, /Не удалось загрузить programs\/branchcalc\.wasm: сервер ответил 404 Not Found/],
      ['tabulate', broken, /Файл programs\/tabulate\.wasm не удалось запустить как программу: .+/],
      ['arcangle', noCore, /Не удалось загрузить front\.wasm: сервер ответил 404 Not Found/],
    ];
    for (const [program, server, reason] of cases) {
      await open(page, program, server.url);
      await page.waitForSelector('[role=alert]', { visible: true, timeout: WAIT_MS });
      assert.match(await page.$eval('[role=alert]', (n) => n.innerText), reason);
      assert.equal(await statusOf(page), 'не запускается');
      assert.deepEqual(await page.$$eval('header button', (bs) => bs.filter((b) => b.checkVisibility({ visibilityProperty: true })).map((b) => b.textContent)), [],
        'no session to copy or save');
    }
  } finally {
    await close();
    await broken.close();
    await noCore.close();
  }
});

// A drag across the terminal's cells from (column, row) to (column, row),
// counted from 0.
async function dragAcross(page, [c0, r0], [c1, r1]) {
  const box = await page.$eval('.xterm-screen', (s) => {
    const r = s.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, rows: document.querySelectorAll('.xterm-rows > div').length };
  });
  const at = (c, r) => [box.x + (c + 0.5) * (box.w / 80), box.y + (r + 0.5) * (box.h / box.rows)];
  await page.mouse.move(...at(c0, r0));
  await page.mouse.down();
  await page.mouse.move(...at(c1, r1), { steps: 5 });
  await page.mouse.up();
}

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

async function allowDownloads(context) {
  const dir = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await chromium.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, browserContextId: context.id });
  return dir;
}

async function downloaded(dir, name) {
  const file = path.join(dir, name);
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await sleep(50);
  return fs.readFileSync(file, 'utf8');
}

test('Ctrl+C copies a selection and the program goes on; without one it stops; the whole session copies and saves', async () => {
  const { context, page, errors, close } = await freshPage(chromium.browser);
  await context.overridePermissions(server.url.slice(0, -1), ['clipboard-read', 'clipboard-sanitized-write']);
  const downloads = await allowDownloads(context);
  await open(page, 'branchcalc');
  await waitForPrompt(page);
  // The banner's title: row 2 (from 0), columns 3 to 59 (the drag ends
  // before the cell it stops in).
  await dragAcross(page, [3, 2], [60, 2]);
  await chord(page, 'Control', 'KeyC');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('скопировано'));
  assert.equal(await clipboard(page), '|               ЛАБОРАТОРНАЯ  N 3 (2)                   |');
  assert.match(await statusOf(page), /^выполняется/);
  await answers(page);
  await page.keyboard.type('y');
  await page.keyboard.press('Enter');
  await waitForLastRow(page, X_PROMPT);
  await page.keyboard.type('12');
  await chord(page, 'Control', 'KeyC');
  await waitForLastRow(page, 'Программа прервана (Ctrl+C). Enter — запустить её снова.');

  await page.click('#copy-all');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('сеанс скопирован'));
  const session = await clipboard(page);
  const lines = session.split('\n');
  assert.deepEqual(lines.slice(0, 3), ['', '   #-------------------------------------------------------#',
    '   |               ЛАБОРАТОРНАЯ  N 3 (2)                   |']);
  assert.deepEqual(lines.slice(-5), ['   Продолжим тестирование? Y/N y', '', 'Введите X = 12^C',
    'Программа прервана (Ctrl+C). Enter — запустить её снова.', '']);
  await page.click('#save');
  assert.equal(await downloaded(downloads, 'branchcalc.txt'), session.replaceAll('\n', '\r\n'));
  assert.deepEqual(errors, []);
  await close();
});

// The text a person sees in the header and whether each of the 80 columns
// is in view.
async function layout(page) {
  return page.evaluate(() => {
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const box = document.querySelector('.screen-box');
    const boxRect = box.getBoundingClientRect();
    return {
      pageWidth: document.documentElement.scrollWidth,
      viewport: window.innerWidth,
      cell: screen.width / 80,
      columnsInView: screen.left >= boxRect.left && screen.right <= boxRect.right,
      sideways: box.scrollWidth > box.clientWidth,
      header: document.querySelector('header').getBoundingClientRect().height,
    };
  });
}

test('every width shows the 80 columns, the header wraps and keeps its height, no class collides with the terminal\'s', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  const widths = [[320, 640], [375, 740], [768, 1024], [1280, 900]];
  for (const [width, height] of widths) {
    await page.setViewport({ width, height, isMobile: width < 500, hasTouch: width < 500, deviceScaleFactor: width < 500 ? 2 : 1 });
    await page.goto(server.url);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, 'the list page fits');
    await page.screenshot({ path: path.join(shots, `list-${width}.png`) });
    await open(page, 'arcangle');
    await waitForPrompt(page, 'arcangle');
    const running = await layout(page);
    assert.equal(running.pageWidth, width, `${width} px: the page does not scroll sideways`);
    assert.ok(running.cell >= 3.5, `${width} px: a cell of ${running.cell} px`);
    // Only a window narrower than 80 cells of 3.5 px (a narrow screen gives
    // the terminal its whole width, but for the scrollbar) scrolls it.
    const fits = width - 14 >= 80 * 3.5;
    assert.equal(running.columnsInView, fits, `${width} px: all 80 columns in view`);
    assert.equal(running.sideways, !fits, `${width} px: the terminal scrolls sideways`);
    assert.equal(await page.$eval('.sideways', (n) => n.checkVisibility()), !fits, `${width} px: the page says so`);
    await page.screenshot({ path: path.join(shots, `program-${width}.png`) });
    await page.keyboard.press('Enter');
    await waitForLastRow(page, END_OF_RUN);
    await page.waitForSelector('#again', { visible: true });
    const ended = await layout(page);
    assert.equal(ended.header, running.header, `${width} px: the header keeps its height`);
    assert.equal(ended.pageWidth, width);
  }
  // No rule of the page's own style sheet reaches into the terminal.
  const collisions = await page.evaluate(() => {
    const sheet = [...document.styleSheets].find((s) => s.href?.endsWith('/style.css'));
    const terminal = document.querySelector('.xterm');
    const inside = [terminal, ...terminal.querySelectorAll('*')];
    return [...sheet.cssRules].filter((r) => r.selectorText)
      .filter((r) => inside.some((e) => e.matches(r.selectorText))).map((r) => r.selectorText);
  });
  assert.deepEqual(collisions, []);
  assert.deepEqual(errors, []);
  await close();
});

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.closest('.xterm') ? 'terminal' : e.textContent;
});

test('the keyboard alone: Esc then Tab leaves the terminal, as the page says; Tab alone once the program ends', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  await open(page, 'branchcalc');
  await waitForPrompt(page);
  assert.match(await page.$eval('#keys', (k) => k.innerText), /Esc, затем Tab выводит из окна программы/);
  assert.equal(await focused(page), 'terminal');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'terminal', 'a Tab alone is typed into the line');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), '← все программы');
  // Back with Tab through the header into the terminal, and out the other way.
  for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'terminal');
  await page.keyboard.press('Escape');
  await chord(page, 'Shift', 'Tab');
  assert.equal(await focused(page), 'Сохранить в файл');
  await chord(page, 'Shift', 'Tab');
  assert.equal(await focused(page), 'Копировать всё', 'the hidden restart button takes no Tab');
  // Into the terminal again; the program still reads the line.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'terminal');
  // Leaving kept the line: the Tab typed first is in it still.
  await page.keyboard.press('Backspace');
  await answers(page);
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  await waitForLastRow(page, END_OF_RUN);
  await chord(page, 'Shift', 'Tab');
  assert.equal(await focused(page), 'Сохранить в файл');
  for (let i = 0; i < 2; i++) {
    await chord(page, 'Shift', 'Tab');
  }
  assert.equal(await focused(page), 'Запустить снова');
  await page.keyboard.press('Enter');
  await waitForPrompt(page);
  assert.deepEqual(errors, []);
  await close();
});

function flatten(node, list = []) {
  list.push(node);
  for (const child of node.children ?? []) flatten(child, list);
  return list;
}

async function axe(page) {
  const require = createRequire(import.meta.url);
  await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
  const result = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length }));
  });
  return result;
}

test('a screen reader hears the output and the status in Russian, and axe-core finds nothing serious', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  await page.goto(server.url);
  const listViolations = await axe(page);
  await open(page, 'branchcalc');
  await waitForPrompt(page);
  await answers(page);
  const nodes = flatten(await page.accessibility.snapshot({ interestingOnly: false }));
  const named = (role, name) => nodes.find((n) => n.role === role && name.test(n.name ?? ''));
  assert.ok(named('heading', /^branchcalc Лабораторная № 3 \(2\)/), 'the program page has a heading');
  assert.ok(named('textbox', /^Ввод для программы branchcalc$/), 'the terminal\'s input has a Russian label');
  assert.ok(named('status', /.*/), 'the status is a live region');
  const log = nodes.find((n) => n.role === 'log');
  assert.equal(log?.name, 'Вывод программы');
  const heard = flatten(log).map((n) => n.name ?? '').join('\n');
  for (const text of ['ЛАБОРАТОРНАЯ  N 3 (2)', X_PROMPT, 'Y = 20.3393603', 'Продолжим тестирование? Y/N']) {
    assert.ok(heard.includes(text), `the output in the accessibility tree has ${JSON.stringify(text)}`);
  }
  const controls = nodes.filter((n) => ['button', 'link', 'textbox'].includes(n.role) && !n.hidden);
  for (const c of controls) assert.match(c.name, /[а-яё]/i, `${c.role} ${JSON.stringify(c.name)} speaks Russian`);
  assert.match(await statusOf(page), /^выполняется/);
  const programViolations = await axe(page);
  figures.push(`axe-core, the list page: ${JSON.stringify(listViolations)}`);
  figures.push(`axe-core, the program page: ${JSON.stringify(programViolations)}`);
  for (const v of [...listViolations, ...programViolations]) {
    assert.ok(!['serious', 'critical'].includes(v.impact), `axe-core: ${v.id} (${v.impact})`);
  }
  assert.deepEqual(errors, []);
  await close();
});

test('after one visit the page opens from its cache, and without a network; a new build replaces it', async () => {
  const dir = copyOfPage('cached');
  const own = await startServer(dir);
  const { page, errors, console: consoleLines, close } = await freshPage(chromium.browser);
  const requested = [];
  const events = [];
  page.on('request', (r) => { requested.push(new URL(r.url()).pathname); events.push(`asked ${new URL(r.url()).pathname}`); });
  page.on('requestfinished', (r) => events.push(`got ${new URL(r.url()).pathname}`));
  try {
    await measureOn(own, page, 'branchcalc');
    const repeat = await measureOn(own, page, 'branchcalc');
    assert.equal(repeat.served.filter((s) => s.status === 200 && s.path !== '/sw.js').length, 0,
      'a repeat visit downloads nothing but the service worker\'s check');
    // The shim is part of the worker's one module, and says nothing.
    assert.deepEqual(requested.filter((p) => p.includes('browser_wasi_shim')), []);
    // The worker is on its way before the program has come.
    assert.ok(events.indexOf('asked /worker.js') >= 0);
    assert.ok(events.indexOf('asked /worker.js') < events.indexOf('got /programs/branchcalc.wasm'), events.join('\n'));
    assert.deepEqual(consoleLines.filter((l) => l.startsWith('wasi:')), []);

    await own.close();
    const offline = Date.now();
    for (const program of Object.keys(FIRST_PROMPTS)) {
      await open(page, program, own.url);
      await waitForPrompt(page, program);
    }
    figures.push(`the five programs opened without a server: ${Date.now() - offline} ms in all`);
    await page.goto(own.url);
    assert.equal(await page.$$eval('ul.programs a', (as) => as.length), 5);

    // A new build on the same address: the next visits show it.
    fs.writeFileSync(path.join(dir, 'programs.js'),
      fs.readFileSync(path.join(dir, 'programs.js'), 'utf8').replace("'Табулирование функции'", "'Табулирование функции (новая сборка)'"));
    fs.writeFileSync(path.join(dir, 'sw.js'),
      fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    const next = await startServer(dir, Number(new URL(own.url).port));
    try {
      let shown = false;
      for (let visit = 1; visit <= 3 && !shown; visit++) {
        await page.goto(next.url);
        await sleep(300);
        shown = (await page.$eval('ul.programs', (u) => u.innerText)).includes('(новая сборка)');
      }
      assert.ok(shown, 'the new build shows within three visits');
    } finally {
      await next.close();
    }
  } finally {
    await close();
    await own.close();
  }
  assert.deepEqual(errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource/.test(e)), []);
});

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

test('figures: the first prompt on a first and a repeat visit, over loopback', async () => {
  const rounds = [];
  for (let i = 0; i < 3; i++) {
    const { page, close } = await freshPage(chromium.browser);
    rounds.push({ first: await measureOn(server, page, 'branchcalc'), repeat: await measureOn(server, page, 'branchcalc') });
    await close();
  }
  const [first, repeat] = ['first', 'repeat'].map((k) => rounds.map((r) => r[k]));
  const line = (visits) => `${median(visits.map((v) => v.ms))} ms (${visits.map((v) => v.ms).join(', ')}), `
    + `${median(visits.map((v) => v.requests))} requests, ${median(visits.map((v) => v.bytes))} bytes from the server`;
  figures.push(`first prompt, first visit (branchcalc; the isolating reload and the caching of the whole page included): ${line(first)}`);
  figures.push(`first prompt, repeat visit: ${line(repeat)}; `
    + `${(median(first.map((v) => v.ms)) / median(repeat.map((v) => v.ms))).toFixed(1)} times as fast as a first visit`);
});

async function measureOn(own, page, program) {
  const from = own.served.length;
  const started = Date.now();
  await open(page, program, own.url);
  await waitForPrompt(page, program);
  const served = own.served.slice(from);
  return { ms: Date.now() - started, requests: served.length, bytes: served.reduce((a, s) => a + s.bytes, 0), served };
}

test('arraysort with 100000 elements keeps its whole output, saved to a file', async () => {
  const { context, page, errors, close } = await freshPage(chromium.browser);
  const downloads = await allowDownloads(context);
  await open(page, 'arraysort');
  await waitForPrompt(page, 'arraysort');
  const started = Date.now();
  // The count, and the Enter that ends the program typed ahead.
  await page.keyboard.type('100000');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await waitForLastRow(page, END_OF_RUN);
  await page.click('#save');
  const text = await downloaded(downloads, 'arraysort.txt');
  figures.push(`arraysort, n = 100000: shown in ${Date.now() - started} ms, saved as ${text.length} characters`);
  const lines = text.split('\r\n');
  assert.deepEqual(lines.slice(0, 3), ['Введите количество элементов', '100000', 'Массив A:']);
  assert.equal(lines[4], 'Массив A:');
  assert.deepEqual(lines.slice(6), ['Программа завершена с кодом 0. Enter — запустить её снова.', '']);
  const [filled, sorted] = [lines[3], lines[5]].map((l) => l.trim().split(' ').map(Number));
  assert.equal(filled.length, 100000);
  assert.equal(sorted.length, 100000);
  checkParitySort(filled, sorted);
  assert.deepEqual(errors, []);
  await close();
});

test('on plain HTTP from another host the list page says at once that HTTPS or localhost is needed', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  const lan = server.url.replace('127.0.0.1', LAN_HOST);
  await page.goto(lan);
  const note = await page.$eval('[role=alert]', (n) => n.innerText);
  assert.match(note, /по обычному HTTP/);
  assert.match(note, /https:\/\//);
  assert.match(note, /localhost/);
  await page.screenshot({ path: path.join(shots, 'plain-http.png') });
  await open(page, 'branchcalc', lan);
  await page.waitForSelector('[role=alert]', { visible: true });
  const programNote = await page.$eval('[role=alert]', (n) => n.innerText);
  assert.match(programNote, /https:\/\//);
  assert.doesNotMatch(programNote, /SharedArrayBuffer/);
  assert.deepEqual(errors, []);
  await close();
});

test('a phone: a tap, then lines composed by the keyboard reach the program once each', async () => {
  const { page, errors, close } = await freshPage(chromium.browser);
  await page.setViewport({ width: 375, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  const cdp = await page.createCDPSession();
  async function compose(text) {
    for (let i = 1; i <= text.length; i++) {
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
    }
    // The keyboard commits the word and sends Enter at once, as Android's
    // keyboards do.
    await Promise.all([cdp.send('Input.insertText', { text }), page.keyboard.press('Enter')]);
  }
  for (let round = 1; round <= 2; round++) {
    await open(page, 'branchcalc');
    await waitForPrompt(page);
    const box = await (await page.$('.screen-box')).boundingBox();
    const tapped = page.evaluate(() => new Promise((done) => { document.addEventListener('click', done, { once: true }); }));
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await tapped;
    // A person starts typing once the keyboard is up.
    await sleep(500);
    assert.equal(await focused(page), 'terminal');
    await compose('3');
    await waitForLastRow(page, ANSWER_PROMPT);
    await compose('y');
    await waitForLastRow(page, X_PROMPT);
    await compose('1.5');
    await waitForLastRow(page, ANSWER_PROMPT);
    await compose('нет');
    await waitForLastRow(page, END_OF_RUN);
    const rows = await screenRows(page);
    for (const line of ['Введите X = 3', '   Продолжим тестирование? Y/N y', 'Введите X = 1.5', '   Продолжим тестирование? Y/N нет']) {
      assert.equal(rows.filter((r) => r === line).length, 1, `${JSON.stringify(line)} once in\n${rows.join('\n')}`);
    }
    if (round === 1) await page.screenshot({ path: path.join(shots, 'phone.png') });
  }
  assert.deepEqual(errors, []);
  await close();
});
