// "Копировать всё" and "Сохранить в файл" in Debian's Chromium: the whole
// session, far past what the terminal's scrollback holds (arraysort with a
// million elements, both of its arrays whole), and a session past the
// page's limit, whose file and status say plainly what was cut.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
// Without a browser the test is skipped (exit code 77).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitForLastRow } from './screen.mjs';
import { freshPage } from './chromium.mjs';
import { FIRST_PROMPTS, checkParitySort, endLine } from './sessions.mjs';
import { browserFixture, openProgram, chord, allowDownloads, downloaded } from './fixture.mjs';

const fixture = browserFixture();
const { figures } = fixture;
const LONG_WAIT_MS = 240000;

const statusOf = (page) => page.$eval('#status', (s) => s.textContent);

async function arraysort(page, count) {
  await page.keyboard.type(String(count));
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.labs?.state?.exit === 0, { timeout: LONG_WAIT_MS, polling: 200 });
  await waitForLastRow(page, endLine(0));
}

test('arraysort with a million elements saves and copies both arrays whole', async () => {
  const { context, page, errors, close } = await freshPage(fixture.browser);
  await context.overridePermissions(fixture.server.url.slice(0, -1), ['clipboard-read', 'clipboard-sanitized-write']);
  const downloads = await allowDownloads(fixture, context);
  try {
    await openProgram(fixture, page, 'arraysort');
    const started = Date.now();
    await arraysort(page, 1000000);
    const shown = Date.now() - started;
    // The terminal itself keeps only its last rows.
    const scrollback = await page.evaluate(() => window.labs.term.buffer.active.length);
    await page.click('#save');
    const text = await downloaded(downloads, 'arraysort.txt');
    assert.equal(await statusOf(page), 'завершена, код выхода 0 · сеанс сохранён в arraysort.txt');
    const lines = text.split('\r\n');
    assert.deepEqual(lines.slice(0, 3), [FIRST_PROMPTS.arraysort, '1000000', 'Массив A:']);
    assert.equal(lines[4], 'Массив A:');
    assert.deepEqual(lines.slice(6), [endLine(0), '']);
    const [filled, sorted] = [lines[3], lines[5]].map((l) => l.trim().split(' ').map(Number));
    assert.equal(filled.length, 1000000);
    assert.equal(sorted.length, 1000000);
    checkParitySort(filled, sorted);
    await page.click('#copy-all');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('весь сеанс скопирован'));
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, text.replaceAll('\r\n', '\n'));
    figures.push(`arraysort, n = 1000000: shown in ${shown} ms; the terminal holds ${scrollback} rows of it, `
      + `the saved file ${Buffer.byteLength(text)} bytes, both arrays whole`);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a session past the limit: the file and the status say what was cut, the start and the end are kept', async () => {
  const { context, page, errors, close } = await freshPage(fixture.browser);
  const downloads = await allowDownloads(fixture, context);
  try {
    await openProgram(fixture, page, 'arraysort');
    // The page states its limit.
    assert.match(await page.$eval('#keys', (k) => k.textContent), /весь сеанс до 64 МБ; у более длинного — первые 63 МБ и последний 1 МБ/);
    // A run with a limit of 256 KB, the last 32 KB of them kept, started
    // again after a Ctrl+C: 100000 elements write some 780 KB.
    await page.evaluate(() => { window.labs.sessionLimits = { limit: 256 * 1024, tail: 32 * 1024 }; });
    await chord(page, 'Control', 'KeyC');
    await waitForLastRow(page, /Enter — запустить её снова\.$/);
    await page.keyboard.press('Enter');
    await waitForLastRow(page, FIRST_PROMPTS.arraysort);
    await arraysort(page, 100000);
    await page.click('#save');
    const text = await downloaded(downloads, 'arraysort.txt');
    const status = await statusOf(page);
    assert.match(status, /^завершена, код выхода 0 · сеанс сохранён в arraysort\.txt без середины: пропущено \d+ КБ \(\d+ строк[аи]?\) сверх предела в 256 КБ$/);
    const lines = text.split('\r\n');
    assert.deepEqual(lines.slice(0, 3), [FIRST_PROMPTS.arraysort, '100000', 'Массив A:']);
    const notice = lines.findIndex((l) => l.startsWith('[…'));
    assert.match(lines[notice], /^\[… Сеанс длиннее 256 КБ: здесь пропущено (\d+) КБ( \(\d+ строк[аи]?\))?\. Копируются и сохраняются его первые 224 КБ и последний 32 КБ\. …\]$/);
    assert.equal(lines[notice].match(/пропущено (\d+) КБ/)[1], status.match(/пропущено (\d+) КБ/)[1], 'the file and the status say the same');
    assert.deepEqual(lines.slice(-2), [endLine(0), '']);
    assert.ok(Buffer.byteLength(text) - Buffer.byteLength(lines[notice]) - 2 <= 256 * 1024, 'within the limit');
    figures.push(`a session of arraysort at n = 100000 cut to 256 KB: ${JSON.stringify(lines[notice])}; the status: ${JSON.stringify(status)}`);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
