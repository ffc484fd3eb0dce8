// Reading the terminal as a person sees it: the text of the rows that
// xterm.js's DOM renderer puts in the page, and comparing it with an
// expected screen.

export const COLUMNS = 80;

// The rows of the terminal as the DOM shows them, blanks at a row's end and
// empty rows at the screen's end dropped.
export async function screenRows(page) {
  const rows = await page.$$eval('.xterm-rows > div',
    (divs) => divs.map((d) => d.textContent.replace(/\u00a0/g, ' ').trimEnd()));
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows;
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
