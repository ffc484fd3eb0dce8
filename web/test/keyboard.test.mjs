// The page with the keyboard alone, in Debian's Chromium: the focus in the
// terminal shown by a ring whatever the cursor's blink, Esc then Tab out of
// it with the line being typed kept, the focus back in the terminal after
// "Копировать всё" and "Сохранить в файл", and a notice that stands until
// the next change and wraps on a narrow screen.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
//   LABS_WEB_SHOTS  where the screenshots go (build-wasm/web-test)
// Without a browser the test is skipped (exit code 77).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { screenRows, waitForLastRow, lastRow } from './screen.mjs';
import { freshPage } from './chromium.mjs';
import { X_PROMPT, ANSWER_PROMPT } from './sessions.mjs';
import { browserFixture, openProgram as open, focused, chord, sleep } from './fixture.mjs';

const fixture = browserFixture();
const { shots } = fixture;
const openProgram = (page) => open(fixture, page, 'branchcalc');

const statusOf = (page) => page.$eval('#status', (s) => s.textContent);

// The ring around the terminal's box: its outline as the page draws it.
const ring = (page) => page.$eval('.screen-box', (b) => {
  const s = getComputedStyle(b);
  return s.outlineStyle === 'none' ? null : { style: s.outlineStyle, width: parseFloat(s.outlineWidth), color: s.outlineColor };
});

test('the focus in the terminal shows as a ring, in every frame of the cursor\'s blink', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    await openProgram(page);
    assert.equal(await focused(page), 'terminal');
    // Over more than one blink of the cursor (about 600 ms on, 600 off).
    for (let i = 0; i < 6; i++) {
      const r = await ring(page);
      assert.ok(r && r.style === 'solid' && r.width >= 2, `a ring at ${i * 250} ms: ${JSON.stringify(r)}`);
      await sleep(250);
    }
    await page.screenshot({ path: path.join(shots, 'keyboard-focus-ring.png') });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), '← все программы');
    assert.equal(await ring(page), null, 'no ring once the focus has left');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('Esc then Tab leaves the terminal and keeps the line being typed; Esc before any other key empties it', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    await openProgram(page);
    await page.keyboard.type('12');
    await page.keyboard.press('Escape');
    // The Esc empties the line at once, and the status says what a Tab does now.
    await waitForLastRow(page, X_PROMPT);
    assert.equal(await statusOf(page), 'выполняется · Esc: строка стёрта; Tab выведет из окна программы и вернёт её');
    await page.keyboard.press('Tab');
    assert.equal(await statusOf(page), 'выполняется');
    assert.equal(await focused(page), '← все программы');
    assert.equal(await lastRow(page), `${X_PROMPT} 12`, 'the line stays on the screen');
    // Back through the header's buttons, and on typing where the line was left.
    for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'terminal');
    await page.keyboard.type('5');
    await waitForLastRow(page, `${X_PROMPT} 125`);
    // Out the other way, Shift+Tab, and back.
    await page.keyboard.press('Escape');
    await chord(page, 'Shift', 'Tab');
    assert.equal(await focused(page), 'Сохранить в файл');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'terminal');
    assert.equal(await lastRow(page), `${X_PROMPT} 125`);
    // Esc and then a key: the Esc empties the line before the key, as in a console.
    await page.keyboard.press('Escape');
    await page.keyboard.type('3');
    await waitForLastRow(page, `${X_PROMPT} 3`);
    assert.equal(await statusOf(page), 'выполняется');
    // Esc twice empties it too.
    await page.keyboard.type('99');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await waitForLastRow(page, X_PROMPT);
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await waitForLastRow(page, ANSWER_PROMPT);
    assert.deepEqual(await page.evaluate(() => window.labs.stdinLog), [[0x33, 0x0d, 0x0a]]);
    assert.deepEqual((await screenRows(page)).slice(-5, -2), [`${X_PROMPT} 3`, 'Первая ветвь.', 'Y = 20.3393603']);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('after "Копировать всё" or "Сохранить в файл" the keys go to the program again', async () => {
  const { context, page, errors, close } = await freshPage(fixture.browser);
  await context.overridePermissions(fixture.server.url.slice(0, -1), ['clipboard-read', 'clipboard-sanitized-write']);
  try {
    await openProgram(page);
    await page.click('#copy-all');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('весь сеанс скопирован'));
    assert.equal(await focused(page), 'terminal', 'after a click on "Копировать всё"');
    // By the keyboard: out to "Сохранить в файл", Enter presses it, and the next Enter is the program's.
    await page.keyboard.press('Escape');
    await chord(page, 'Shift', 'Tab');
    assert.equal(await focused(page), 'Сохранить в файл');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('сеанс сохранён'));
    assert.equal(await focused(page), 'terminal', 'after Enter on "Сохранить в файл"');
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await waitForLastRow(page, ANSWER_PROMPT);
    assert.deepEqual(await page.evaluate(() => window.labs.stdinLog.length), 1);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a notice stands until the next change of state, and wraps on a narrow screen rather than being cut', async () => {
  const { context, page, errors, close } = await freshPage(fixture.browser);
  await context.overridePermissions(fixture.server.url.slice(0, -1), ['clipboard-read', 'clipboard-sanitized-write']);
  try {
    await page.setViewport({ width: 320, height: 640 });
    await openProgram(page);
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('сеанс сохранён'));
    await sleep(5000);
    assert.equal(await statusOf(page), 'выполняется · сеанс сохранён в branchcalc.txt', 'still there after 5 s');
    const fits = await page.$eval('#status', (s) => ({
      whole: s.scrollWidth <= s.clientWidth && s.scrollHeight <= s.clientHeight,
      lines: Math.round(s.getBoundingClientRect().height / parseFloat(getComputedStyle(s).lineHeight)),
      inWindow: s.getBoundingClientRect().right <= window.innerWidth,
    }));
    assert.equal(fits.whole, true, 'nothing of the notice is cut');
    assert.equal(fits.inWindow, true);
    assert.ok(fits.lines >= 2, `it wraps: ${fits.lines} lines`);
    await page.screenshot({ path: path.join(shots, 'keyboard-notice-320.png') });
    // A line sent to the program is the next change.
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await waitForLastRow(page, ANSWER_PROMPT);
    assert.equal(await statusOf(page), 'выполняется');
    // A selection copied with Ctrl+C, then Ctrl+C alone: the program stops,
    // and the notice of the copy goes with the state it was told in.
    await page.evaluate(() => window.labs.term.selectAll());
    await chord(page, 'Control', 'KeyC');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('выделенное скопировано'));
    await chord(page, 'Control', 'KeyC');
    await waitForLastRow(page, 'Программа прервана (Ctrl+C). Enter — запустить её снова.');
    assert.equal(await statusOf(page), 'прервана: Ctrl+C');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
