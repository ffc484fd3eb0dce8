// The page's pieces that need no browser: the code page both ways, and how
// the terminal's input splits into keys.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { encode866, decode866, echoOf } from '../cp866.js';
import { splitKeys, CLEAR_LINE } from '../keys.js';

test('every byte of code page 866 decodes to a character that encodes back to it', () => {
  for (let b = 0x20; b < 0x100; b++) {
    if (b === 0x7f) continue;
    assert.deepEqual([...encode866(decode866([b]))], [b], `byte ${b.toString(16)}`);
  }
});

test('Russian letters take their code page 866 bytes; others become "?"', () => {
  const cases = [
    ['Введите', [0x82, 0xa2, 0xa5, 0xa4, 0xa8, 0xe2, 0xa5]],
    ['ёЁ№', [0xf1, 0xf0, 0xfc]],
    ['y Y', [0x79, 0x20, 0x59]],
    ['é€', [0x3f, 0x3f]],
    ['😀', [0x3f]], // one character outside the basic plane, one "?"
    ['\x1a\t', [0x1a, 0x09]],
  ];
  for (const [text, bytes] of cases) assert.deepEqual([...encode866(text)], bytes, text);
  assert.equal(echoOf('é'), '?');
});

test('control bytes a console does not act on show as the OEM pictures', () => {
  assert.equal(decode866([0x1b, 0x5b, 0x32, 0x4a]), '←[2J');
  assert.equal(decode866([0x01, 0x1a, 0x7f]), '☺→⌂');
  assert.equal(decode866([0x0d, 0x0a, 0x08, 0x09, 0x07]), '\r\n\b\t\x07');
});

test('input splits into keys: one Enter per line end, escape sequences dropped', () => {
  const cases = [
    ['abc', ['a', 'b', 'c']],
    ['3\r\nn\r\n', ['3', '\r', 'n', '\r']],
    ['1\n2\r', ['1', '\r', '2', '\r']],
    ['\x1b[A\x1b[1;5C\x1bOPx', ['x']],
    ['\x1b', [CLEAR_LINE]],
    ['Да😀', ['Д', 'а', '😀']],
    ['\x7f\x1a', ['\x7f', '\x1a']],
  ];
  for (const [data, keys] of cases) assert.deepEqual(splitKeys(data), keys, JSON.stringify(data));
});
