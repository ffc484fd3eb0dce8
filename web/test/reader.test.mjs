// The page as a screen reader meets it, in Debian's Chromium: the output
// log in the accessibility tree (CDP's full tree, as a screen reader gets
// it) holds the whole dialogue in order, the typed answers and the end
// message with the way to start again included; and axe-core finds no
// violation on the list, on a program running, ended, and on a phone with
// the keys' help unfolded.
//
//   LABS_WEB_ROOT   the laid-out page (build-wasm/web)
// Without a browser the test is skipped (exit code 77).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { waitForLastRow } from './screen.mjs';
import { freshPage, WAIT_MS } from './chromium.mjs';
import { X_PROMPT, ANSWER_PROMPT, endLine } from './sessions.mjs';
import { browserFixture, openProgram as open } from './fixture.mjs';

const fixture = browserFixture();
const { figures } = fixture;
const require = createRequire(import.meta.url);
const openProgram = (page, program) => open(fixture, page, program);

async function answer(page, text, next) {
  await page.waitForFunction(() => window.labs?.reading(), { timeout: WAIT_MS, polling: 20 });
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
  await waitForLastRow(page, next);
}

// The texts under the output log, in the order a screen reader reads
// them, from the browser's full accessibility tree.
async function heardInLog(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const log = nodes.find((n) => n.role?.value === 'log');
  assert.ok(log, 'the page has a log');
  assert.equal(log.name?.value, 'Вывод программы');
  const live = log.properties?.find((p) => p.name === 'live')?.value.value;
  assert.equal(live, 'polite', 'the log is read as it comes');
  const texts = [];
  const walk = (node) => {
    if (node.role?.value === 'StaticText' && !node.ignored) texts.push(node.name.value);
    for (const id of node.childIds ?? []) walk(byId.get(id));
  };
  walk(log);
  return texts;
}

// Each of `expected` is heard on a line after the one before it: a short
// text (a typed answer) as the whole line, a longer one within it.
function assertInOrder(heard, expected) {
  const lines = heard.join('\n').split(/\r?\n/).map((l) => l.trim());
  let at = -1;
  for (const text of expected) {
    const next = lines.findIndex((l, i) => i > at && (text.length > 3 ? l.includes(text) : l === text));
    assert.ok(next > at, `${JSON.stringify(text)} heard after ${JSON.stringify(lines[at])}:\n${lines.join('\n')}`);
    at = next;
  }
}

test('a screen reader hears the whole dialogue in order, the answers typed and the end with the way to start again', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    await openProgram(page, 'branchcalc');
    await answer(page, '3', ANSWER_PROMPT);
    await answer(page, 'y', X_PROMPT);
    await answer(page, '1.5', ANSWER_PROMPT);
    await answer(page, 'n', /Enter — запустить её снова\.$/);
    assertInOrder(await heardInLog(page), ['ЛАБОРАТОРНАЯ  N 3 (2)', X_PROMPT, '3', 'Первая ветвь.', 'Y = 20.3393603',
      'Продолжим тестирование? Y/N', 'y', X_PROMPT, '1.5', 'Y = -10.9344284', 'Продолжим тестирование? Y/N', 'n', endLine(0)]);
    // Enter starts it again; the new run is heard after the end of the last.
    await page.keyboard.press('Enter');
    await waitForLastRow(page, X_PROMPT);
    await page.keyboard.type('12');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    const stopped = 'Программа прервана (Ctrl+C). Enter — запустить её снова.';
    await waitForLastRow(page, stopped);
    const heard = await heardInLog(page);
    assertInOrder(heard, [endLine(0), 'ЛАБОРАТОРНАЯ  N 3 (2)', X_PROMPT, '12^C', stopped]);
    figures.push(`the log's last entries as a screen reader hears them: ${JSON.stringify(heard.slice(-4))}`);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

async function axe(page) {
  await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
  return page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) }));
  });
}

test('axe-core finds no violation: the list, a program running and ended, a phone with the keys\' help unfolded', async () => {
  const { page, errors, close } = await freshPage(fixture.browser);
  try {
    const results = {};
    await page.goto(fixture.server.url);
    results['the list'] = await axe(page);
    await openProgram(page, 'branchcalc');
    results['branchcalc running'] = await axe(page);
    await answer(page, '3', ANSWER_PROMPT);
    await answer(page, 'n', /Enter — запустить её снова\.$/);
    results['branchcalc ended'] = await axe(page);
    await page.setViewport({ width: 375, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await openProgram(page, 'arraysort');
    await page.click('#keys-button');
    results['arraysort on a phone, the keys\' help unfolded'] = await axe(page);
    await page.click('#copy-all');
    results['arraysort on a phone, after a copy'] = await axe(page);
    figures.push(`axe-core ${require('axe-core/package.json').version}: ${JSON.stringify(results)}`);
    for (const [where, violations] of Object.entries(results)) assert.deepEqual(violations, [], where);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

