// The session's text that the page keeps for "Копировать всё" and
// "Сохранить в файл", under Node: the console's line ends, overwriting and
// tabs, and a session past its limit cut in the middle, with a line that
// says so.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { newTranscript, utf8Size, sizeText, linesText, LIMIT, TAIL } from '../transcript.js';

const textOf = (pieces, lineEnd = '\n', limits = undefined) => {
  const t = newTranscript(limits);
  for (const p of pieces) t.add(p);
  return t.text(lineEnd);
};

test('the text as a console window shows it, line by line', () => {
  const cases = [
    [['\r\n   #---#\r\n'], '\n   #---#\n', 'an empty first line stays'],
    [['Введите X = ', '3\r\n', 'Y = 20\r\n'], 'Введите X = 3\nY = 20\n', 'a typed line joins its prompt'],
    [['a  \r\n\r\n\r\n'], 'a\n', 'blanks at a line\'s end and empty lines at the end dropped'],
    [['abc\rx'], 'xbc\n', 'CR goes back over the line'],
    [['ab\bc'], 'ac\n', 'BS goes back one'],
    [['\bz'], 'z\n', 'BS at the start stays there'],
    [['a\tb\t\tc'], `a${' '.repeat(7)}b${' '.repeat(15)}c\n`, 'tabs stop every 8 columns'],
    [['ding\x07!'], 'ding!\n', 'BEL shows nothing'],
    [['ab\r\ncd'], 'ab\r\ncd\r\n', 'CR LF line ends for a file', '\r\n'],
    [['one\ntwo'], 'one\ntwo\n', 'LF alone ends a line'],
    [['x\rab', 'cd'], 'abcd\n', 'text after an overwrite goes on at the cursor'],
    [[], '', 'nothing'],
  ];
  for (const [pieces, expected, what, lineEnd] of cases) {
    assert.equal(textOf(pieces, lineEnd).text, expected, what);
    assert.equal(textOf(pieces, lineEnd).cut, null, what);
  }
});

test('sizes in UTF-8 and as a person reads them', () => {
  assert.deepEqual(['a', 'я', '█', '😀', ''].map(utf8Size), [1, 2, 3, 4, 0]);
  assert.deepEqual([90, 2048, 1.5 * 1024 * 1024, 64 * 1024 * 1024].map(sizeText), ['90 Б', '2 КБ', '1,5 МБ', '64 МБ']);
  assert.deepEqual([1, 3, 5, 11, 12, 21, 22, 111].map(linesText),
    ['1 строка', '3 строки', '5 строк', '11 строк', '12 строк', '21 строка', '22 строки', '111 строк']);
  assert.equal(LIMIT, 64 * 1024 * 1024);
  assert.ok(TAIL < LIMIT);
});

test('past its limit the session keeps its start and its end, and says what it cut', () => {
  const lines = Array.from({ length: 20 }, (_, i) => `line ${String(i).padStart(2, '0')}`);
  // Each line is 9 bytes with its CR LF: 7 lines fit the start's 70, 3 the end's 30.
  const { text, cut } = textOf(lines.map((l) => `${l}\r\n`), '\r\n', { limit: 100, tail: 30 });
  assert.deepEqual(cut, { bytes: 90, lines: 10, limit: 100, tail: 30 });
  const kept = text.split('\r\n');
  assert.deepEqual(kept.slice(0, 7), lines.slice(0, 7));
  assert.equal(kept[7], '[… Сеанс длиннее 100 Б: здесь пропущено 90 Б (10 строк). '
    + 'Копируются и сохраняются его первые 70 Б и последний 30 Б. …]');
  assert.deepEqual(kept.slice(8), [...lines.slice(17), '']);
  // What is kept, the notice aside, is within the limit.
  assert.ok(utf8Size(text) - utf8Size(kept[7]) - 2 <= 100);
});

test('a line longer than the limit: its start and its end are kept', () => {
  const long = 'я'.repeat(2000);
  const { text, cut } = textOf(['Массив A:\r\n', long, '\r\nконец\r\n'], '\n', { limit: 600, tail: 150 });
  const kept = text.split('\n');
  assert.equal(kept[0], 'Массив A:');
  assert.match(kept[1], /^я+$/);
  assert.match(kept[2], /^\[… Сеанс длиннее 600 Б: здесь пропущено \d+ К?Б\. /);
  assert.equal(kept.at(-2), 'конец');
  assert.ok(cut.bytes > 0);
  assert.match(kept.at(-3), /^я+$/, 'the end of the long line before the last');
  assert.ok(utf8Size(text) - utf8Size(kept[2]) <= 600);
});

test('a session of many short lines past its limit is cut as it comes, not by going over the kept lines again', () => {
  const t = newTranscript({ limit: 64 * 1024, tail: 16 * 1024 });
  const started = process.hrtime.bigint();
  for (let i = 0; i < 200000; i++) t.add(`${i}\r\n`);
  const { text, cut } = t.text('\n');
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  assert.ok(cut.lines > 180000);
  assert.equal(text.split('\n').at(-2), '199999');
  console.log(`200000 lines kept to 64 KB in ${ms.toFixed(0)} ms`);
});
