// Reading the terminal as a person sees it: the text of the rows that
// xterm.js's DOM renderer puts in the page, waiting for a row, and comparing
// the rows with an expected screen.

import { WAIT_MS } from './chromium.mjs';

export const COLUMNS = 80;

// The rows of the terminal as the DOM shows them, blanks at a row's end and
// empty rows at the screen's end dropped.
export async function screenRows(page) {
  const rows = await page.$$eval('.xterm-rows > div',
    (divs) => divs.map((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd()));
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

// The last row with text on it; '' on an empty screen.
export async function lastRow(page) {
  const rows = await screenRows(page);
  return rows.length ? rows[rows.length - 1] : '';
}

// Waits until the last row that is not empty ends with `text` (a string,
// blanks at its end aside) or matches it (a regular expression); a timeout
// tells the last row and the page's status.
export async function waitForLastRow(page, text) {
  const pattern = text instanceof RegExp ? { source: text.source } : { end: text.trimEnd() };
  await page.waitForFunction((p) => {
    const rows = [...document.querySelectorAll('.xterm-rows > div')]
      .map((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd()).filter((r) => r !== '');
    const last = rows[rows.length - 1] ?? '';
    return p.source ? new RegExp(p.source).test(last) : last.endsWith(p.end);
  }, { timeout: WAIT_MS, polling: 20 }, pattern).catch(async (e) => {
    const wanted = text instanceof RegExp ? text : JSON.stringify(text);
    const status = await page.$eval('#status', (s) => s.textContent).catch(() => null);
    throw new Error(`waiting for ${wanted}: the last row is ${JSON.stringify(await lastRow(page))}, `
      + `the status ${JSON.stringify(status)}: ${e.message}`);
  });
}

// An expected screen is a list of lines, each a text (compared exactly
// after blanks at its end are dropped; a text longer than a row fills rows
// as the console wraps it) or a regular expression for one row.
export function expectedRows(lines) {
  const rows = [];
  for (const line of lines) {
    if (line instanceof RegExp) { rows.push(line); continue; }
    const text = line.trimEnd();
    if (text.length <= COLUMNS) { rows.push(text); continue; }
    for (let i = 0; i < text.length; i += COLUMNS) rows.push(text.slice(i, i + COLUMNS).trimEnd());
  }
  return rows;
}

// The first row that differs, or null when the screen is as expected.
export function screenDifference(actual, lines) {
  const expected = expectedRows(lines);
  const n = Math.max(actual.length, expected.length);
  for (let i = 0; i < n; i++) {
    const want = expected[i];
    const got = actual[i];
    const same = want instanceof RegExp ? got !== undefined && want.test(got) : got === want;
    if (!same) return `row ${i + 1}: expected ${want === undefined ? 'no row' : JSON.stringify(String(want))}, got ${got === undefined ? 'no row' : JSON.stringify(got)}`;
  }
  return null;
}
