// The page on a phone, in Debian's Chromium with a phone's screen and touch
// emulated: the prompt's row and the typed line in view with the on-screen
// keyboard up, the keys' help folded behind a button, the 80 columns at
// 320 px, a finger scrolling the output, a pinch zooming the page, and the
// 80 columns on a phone on its side. The screenshots of each width land in
// LABS_WEB_SHOTS (phone-*.png), to be looked at.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
//   LABS_WEB_SHOTS  where the screenshots go (build-wasm/web-test)
// Without a browser the test is skipped (exit code 77).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { screenRows, waitForLastRow } from './screen.mjs';
import { freshPage } from './chromium.mjs';
import { FIRST_PROMPTS, X_PROMPT, ANSWER_PROMPT } from './sessions.mjs';
import { browserFixture, openProgram, sleep } from './fixture.mjs';

const fixture = browserFixture();
const { shots } = fixture;

// A phone's screen: the layout viewport is what the on-screen keyboard
// leaves, as a phone's browser gives it with interactive-widget set.
const phone = (width, height, landscape = false) => ({
  width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2, isLandscape: landscape,
});

const openAt = (page, program, viewport) => openProgram(fixture, page, program, viewport);

// Where the row that ends with `text` is, against the terminal's box and
// the part of the window in view; and whether all 80 columns are in view.
function rowInView(page, text) {
  return page.evaluate((wanted) => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    const row = rows.findLast((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd().endsWith(wanted));
    const box = document.querySelector('.screen-box').getBoundingClientRect();
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const shown = window.visualViewport.height;
    const r = row?.getBoundingClientRect();
    return {
      found: Boolean(row),
      inBox: Boolean(r) && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5,
      inWindow: Boolean(r) && r.top >= 0 && r.bottom <= shown + 0.5,
      columnsInView: screen.left >= box.left - 0.5 && screen.right <= box.right + 0.5 && screen.right <= window.innerWidth,
      cell: screen.width / 80,
      pageWidth: document.documentElement.scrollWidth,
    };
  }, text.trimEnd());
}

const visible = (page, selector) => page.$eval(selector, (e) => e.checkVisibility());

test('with the on-screen keyboard up, the prompt\'s row and the typed line stay in view', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    for (const [width, height] of [[375, 350], [320, 350]]) {
      // The keyboard comes up over a page already open, as a tap on the terminal brings it.
      await openAt(page, 'branchcalc', phone(width, 740));
      await page.setViewport(phone(width, height));
      await sleep(200);
      await page.keyboard.type('1.25');
      await waitForLastRow(page, `${X_PROMPT} 1.25`);
      const typing = await rowInView(page, `${X_PROMPT} 1.25`);
      assert.deepEqual([typing.found, typing.inBox, typing.inWindow], [true, true, true],
        `${width}x${height}: the typed line in view: ${JSON.stringify(typing)}`);
      assert.equal(typing.columnsInView, true, `${width}x${height}: all 80 columns in view`);
      await page.screenshot({ path: path.join(shots, `phone-${width}-keyboard-up.png`) });
      await page.keyboard.press('Enter');
      await waitForLastRow(page, ANSWER_PROMPT);
      const next = await rowInView(page, ANSWER_PROMPT);
      assert.deepEqual([next.inBox, next.inWindow], [true, true], `${width}x${height}: the next prompt in view`);
      // The keyboard goes down again: the rows follow, the prompt stays.
      await page.setViewport(phone(width, 740));
      await sleep(200);
      const down = await rowInView(page, ANSWER_PROMPT);
      assert.deepEqual([down.inBox, down.inWindow], [true, true], `${width}x740: the prompt in view`);
      await page.screenshot({ path: path.join(shots, `phone-${width}-keyboard-down.png`) });
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a device with no keyboard folds the keys\' help behind a button; one with a keyboard shows it', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    await openAt(page, 'branchcalc', phone(375, 740));
    assert.equal(await page.evaluate(() => matchMedia('(hover: none) and (pointer: coarse)').matches), true);
    assert.equal(await visible(page, '#keys'), false, 'the help is folded');
    const button = await page.$('#keys-button');
    assert.equal(await visible(page, '#keys-button'), true);
    assert.equal(await button.evaluate((b) => b.getAttribute('aria-expanded')), 'false');
    const box = await button.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await visible(page, '#keys'), true, 'the button unfolds it');
    assert.equal(await button.evaluate((b) => b.getAttribute('aria-expanded')), 'true');
    assert.match(await page.$eval('#keys', (k) => k.innerText), /Esc, затем Tab/);
    const prompt = await rowInView(page, X_PROMPT);
    assert.deepEqual([prompt.inBox, prompt.inWindow], [true, true], 'the prompt in view above the help');
    await page.screenshot({ path: path.join(shots, 'phone-375-keys-help.png') });
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await visible(page, '#keys'), false, 'and folds it again');

    await openAt(page, 'branchcalc', { width: 1280, height: 900 });
    assert.equal(await visible(page, '#keys'), true, 'with a keyboard the help is shown');
    assert.equal(await visible(page, '#keys-button'), false, 'and no button folds it');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('every width from 320 px shows all 80 columns; on its side a phone shows them at 8 px a cell or more', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    const screens = [
      ['320', phone(320, 640), 3.5], ['375', phone(375, 740), 4],
      ['375-landscape', phone(740, 375, true), 8], ['375-landscape-keyboard-up', phone(740, 200, true), 8],
      ['667-landscape', phone(667, 375, true), 8],
      ['768', { width: 768, height: 1024 }, 8], ['1280', { width: 1280, height: 900 }, 8],
    ];
    for (const [name, viewport, smallest] of screens) {
      await openAt(page, 'branchcalc', viewport);
      await page.keyboard.type('12');
      await waitForLastRow(page, `${X_PROMPT} 12`);
      const seen = await rowInView(page, `${X_PROMPT} 12`);
      assert.equal(seen.pageWidth, viewport.width, `${name}: the page does not scroll sideways`);
      assert.equal(seen.columnsInView, true, `${name}: all 80 columns in view`);
      assert.ok(seen.cell >= smallest, `${name}: a cell of ${seen.cell} px, not under ${smallest}`);
      assert.deepEqual([seen.inBox, seen.inWindow], [true, true], `${name}: the typed line in view`);
      assert.equal(await visible(page, '.sideways'), false, `${name}: nothing to move sideways`);
      // The banner's frame, 61 characters wide, is read whole off the screen.
      assert.ok((await screenRows(page)).includes(`   #${'-'.repeat(55)}#`));
      await page.screenshot({ path: path.join(shots, `phone-${name}.png`) });
      const font = await page.evaluate(() => window.labs.term.options.fontSize);
      fixture.figures.push(`${name} (${viewport.width}x${viewport.height}): a cell of ${seen.cell.toFixed(2)} px, `
        + `the font ${font} px, ${await page.evaluate(() => window.labs.term.rows)} rows`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// A finger on the touch screen, as the browser gets it from the device.
async function drag(cdp, x, y0, y1, steps = 12) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: y0 }] });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y0 + ((y1 - y0) * i) / steps }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('a finger drawn down the terminal scrolls back through its output, and up again to the end', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  const cdp = await page.createCDPSession();
  try {
    await openAt(page, 'arraysort', phone(375, 740));
    // 3000 values fill far more rows than the screen holds.
    await page.keyboard.type('3000');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await waitForLastRow(page, /Enter — запустить её снова\.$/);
    const box = await (await page.$('.screen-box')).boundingBox();
    const x = box.x + box.width / 2;
    const last = (await screenRows(page)).at(-1);
    assert.ok(!(await screenRows(page)).includes(FIRST_PROMPTS.arraysort), 'the start is out of view');
    for (let i = 0; i < 40 && !(await screenRows(page)).includes(FIRST_PROMPTS.arraysort); i++) {
      await drag(cdp, x, box.y + 20, box.y + box.height - 20);
    }
    const top = await screenRows(page);
    assert.equal(top[0], FIRST_PROMPTS.arraysort, 'the finger brought the start of the output into view');
    await page.screenshot({ path: path.join(shots, 'phone-375-scrolled-back.png') });
    for (let i = 0; i < 40 && (await screenRows(page)).at(-1) !== last; i++) {
      await drag(cdp, x, box.y + box.height - 20, box.y + 20);
    }
    assert.equal((await screenRows(page)).at(-1), last, 'and back to the end');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('two fingers spread apart zoom the page: nothing forbids a pinch', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  const cdp = await page.createCDPSession();
  try {
    await openAt(page, 'branchcalc', phone(375, 740));
    const meta = await page.$eval('meta[name=viewport]', (m) => m.content);
    assert.doesNotMatch(meta, /user-scalable\s*=\s*(no|0)|maximum-scale/);
    const rows = await page.evaluate(() => window.labs.term.rows);
    const box = await (await page.$('.screen-box')).boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x - 10, y, id: 0 }, { x: x + 10, y, id: 1 }] });
    for (let i = 1; i <= 10; i++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
        touchPoints: [{ x: x - 10 - i * 8, y, id: 0 }, { x: x + 10 + i * 8, y, id: 1 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
    const scale = await page.evaluate(() => window.visualViewport.scale);
    assert.ok(scale > 1.5, `zoomed ${scale} times`);
    fixture.figures.push(`a pinch over the terminal zoomed the page ${scale.toFixed(2)} times`);
    assert.equal(await page.evaluate(() => window.labs.term.rows), rows, 'the zoom leaves the terminal\'s rows as they were');
    await page.screenshot({ path: path.join(shots, 'phone-375-pinched.png') });
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
