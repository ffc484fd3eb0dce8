// The page's console line against the table of cases that the relay's line
// editor is held to as well (tests/cases/line_editing.json).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { splitKeys } from '../keys.js';
import { newState, press, shown, redraw } from '../line.js';
import { newScreenModel } from './screen-model.mjs';

const table = JSON.parse(fs.readFileSync(new URL('../../tests/cases/line_editing.json', import.meta.url)));

// The keys of the table's names as splitKeys gives them.
const PAGE_KEYS = { Enter: '\r', Backspace: '\x7f', Tab: '\t', 'Ctrl+Z': '\x1a' };

test('every case of the table', () => {
  assert.ok(table.cases.length > 30);
  for (const c of table.cases) {
    let state = newState();
    const sent = [];
    for (const entry of c.keys) {
      const bytes = table.keys[entry] ? table.keys[entry][0] : entry;
      for (const key of splitKeys(bytes)) {
        const pressed = press(state, key);
        state = pressed.state;
        if (pressed.sent !== null) sent.push(pressed.sent);
      }
    }
    assert.deepEqual(sent, c.sent, c.what);
    const line = shown(state, 0, 80);
    assert.equal(line.cells.join(''), c.line, c.what);
    assert.equal(line.cursor, c.cursor, c.what);
    assert.equal(state.overwrite, c.overwrite ?? false, c.what);
  }
});

test('every sequence of a named key is that key; those of other keys are dropped', () => {
  for (const [name, sequences] of Object.entries(table.keys)) {
    for (const s of sequences) assert.deepEqual(splitKeys(s), [PAGE_KEYS[name] ?? name], `${name} ${JSON.stringify(s)}`);
  }
  for (const s of table.dropped) assert.deepEqual(splitKeys(s), [], JSON.stringify(s));
});

test('a Tab reaches the next stop from the column the line starts in', () => {
  const state = { ...newState(), text: ['a', '\t', 'b'], cursor: 3 };
  assert.equal(shown(state, 12, 80).cells.join(''), 'a   b');
  assert.equal(shown(state, 0, 6).cells.join(''), 'a     b');
  assert.equal(shown(state, 12, 80).cursor, 5);
});

// A small generator with a fixed seed, so that a failure comes back.
function numbers(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s;
  };
}

// A line edited at random keys from column `start` of a screen `width`
// wide, drawn after every key: the screen must show the prompt and the line
// wrapped into rows of `width`, the cursor in the cell of the line's cursor.
function editAtRandom(width, start, height, seed) {
  const keys = ['a', 'b', ' ', '\t', 'x', '\x1a', 'z', 'П', 'Left', 'Right', 'Home', 'End', '\x7f', 'Delete',
    'Insert', 'Ctrl+Left', 'Ctrl+Right', 'c', 'd', 'e'];
  const random = numbers(seed);
  const screen = newScreenModel(width, height);
  // On a low screen the prompt is on its last row, so that the line makes
  // its rows by scrolling.
  if (height < 10) screen.write('\n'.repeat(height - 1));
  const prompt = '>'.repeat(start);
  screen.write(prompt);
  const most = Math.min(4 * width + 10, height * width - start - 24);
  let state = newState();
  let was = { cells: [], cursor: 0 };
  for (let step = 0; step < 400; step++) {
    let key = random() % 3 === 0 ? keys[random() % keys.length] : keys[random() % 8];
    if (was.cells.length > most) key = state.cursor === 0 ? 'End' : '\x7f';
    state = press(state, key).state;
    const now = shown(state, start, width);
    screen.write(redraw(was, now, start, width));
    was = now;
    const cells = [...Array.from(prompt), ...now.cells];
    const expected = [];
    for (let i = 0; i < cells.length; i += width) expected.push(cells.slice(i, i + width).join('').trimEnd());
    const place = start + now.cursor;
    const promptRow = screen.y - Math.floor(place / width);
    const rows = screen.rows();
    for (let r = Math.max(0, -promptRow); promptRow + r < height; r++) {
      assert.equal(rows[promptRow + r], expected[r] ?? '', `width ${width} start ${start} height ${height} step ${step} row ${r}`);
    }
    assert.equal(screen.waiting, false, `step ${step}`);
    assert.equal(screen.x, place % width, `width ${width} start ${start} step ${step}`);
  }
}

test('the drawn line stays the line while it wraps over narrow rows', () => {
  let seed = 1;
  for (const width of [5, 7, 8, 13, 20]) {
    for (const start of [0, 1, Math.floor(width / 2), width - 1]) {
      editAtRandom(width, start, 40, seed++);
      editAtRandom(width, start, 8, seed++);
    }
  }
});
