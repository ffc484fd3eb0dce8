// The page's build of the front's core (front.wasm, LABS_FRONT_WASM) through
// the page's own glue (front.js), under Node: the table of cases that the
// core's C++ test reads too (tests/cases/line_editing.json), the code page
// both ways, and the line's drawing on a screen of any width. What the core
// draws goes through a model of the terminal, so that each case is judged
// by what the screen shows.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { newFront } from '../front.js';
import { newScreenModel } from './screen-model.mjs';

const wasm = process.env.LABS_FRONT_WASM;
if (!wasm || !fs.existsSync(wasm)) {
  console.error(`LABS_FRONT_WASM=${wasm}: no front.wasm there`);
  process.exit(1);
}
const core = await newFront(await WebAssembly.compile(fs.readFileSync(wasm)));
const table = JSON.parse(fs.readFileSync(new URL('../../tests/cases/line_editing.json', import.meta.url)));

const BLOCK_CURSOR = '\x1b[2 q';
const OWN_CURSOR = '\x1b[0 q';
const decoder = new TextDecoder();

// One run on a screen `width` wide and `height` high, the program waiting
// in a read (and again after each line) unless `reading` is false. Time
// goes by a second between the reads of the terminal, so that a lone Esc
// is the Esc key.
function newRun({ width = 80, height = 25, reading = true } = {}) {
  const screen = newScreenModel(width, height);
  const run = { screen, sent: [], interrupted: false, overwrite: false, drawn: '', now: 0 };
  let waiting = reading;
  const front = core.open(width, {
    screen: (bytes) => {
      const text = decoder.decode(bytes);
      run.drawn += text;
      const shapes = [...text.matchAll(/\x1b\[([02]) q/g)];
      if (shapes.length > 0) run.overwrite = shapes[shapes.length - 1][0] === BLOCK_CURSOR;
      screen.write(text);
    },
    program: (bytes) => { run.sent.push(bytes); waiting = false; },
    interrupt: () => { run.interrupted = true; },
  }, { timer: false });
  run.front = front;
  const settle = () => {
    for (;;) {
      const due = front.due();
      if (due >= 0) front.tick(Math.max(due, run.now));
      if (reading && !waiting) { waiting = true; front.reading(); } else if (due < 0) break;
    }
  };
  if (reading) front.reading();
  run.type = (data) => {
    run.now += 1000;
    front.input(data, false, run.now);
    settle();
  };
  // Output of the program (code page 866 bytes).
  run.output = (bytes) => front.output(Uint8Array.from(bytes), 1);
  run.close = () => front.close();
  return run;
}

const bytesOf = (text) => Array.from(text, (c) => c.charCodeAt(0));
const lineText = (bytes) => String.fromCharCode(...bytes);

// What the case's keys type: a named key's first sequence, else the text.
const sequenceOf = (entry) => (table.keys[entry] ? table.keys[entry][0] : entry);

// The line on the screen from column 0 of the cursor's row, for a line of
// one row, and the cursor's column.
function shownLine(run) {
  return { line: run.screen.rows()[run.screen.y], cursor: run.screen.x };
}

function typeAll(entries) {
  const run = newRun();
  for (const entry of entries) run.type(sequenceOf(entry));
  return run;
}

test('every case of the table', () => {
  assert.ok(table.cases.length > 30);
  for (const c of table.cases) {
    const run = typeAll(c.keys);
    // Each line reaches the program in code page 866 with CR LF.
    const sent = run.sent.map((bytes) => {
      assert.deepEqual(bytes.slice(-2), Uint8Array.of(13, 10), c.what);
      return textOfLine(bytes.slice(0, -2));
    });
    assert.deepEqual(sent, c.sent, c.what);
    // Blanks at the line's end look on the screen as no line.
    assert.deepEqual(shownLine(run), { line: c.line.trimEnd(), cursor: c.cursor }, c.what);
    assert.equal(run.overwrite, c.overwrite ?? false, c.what);
    run.close();
  }
});

// Code page 866 bytes as the characters the core shows for them.
function decodeCp866(bytes) {
  const run = newRun({ reading: false });
  const text = run.front.recode(Uint8Array.from(bytes));
  run.close();
  return text;
}

// A line the program got as text: its control characters as they are.
const textOfLine = (bytes) => Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : decodeCp866([b]))).join('');

test('every sequence of a named key is that key; those of other keys are dropped', () => {
  // Around a line "ab|cd" (the cursor after b), with a line entered before
  // it to recall: the key must act as its first sequence does.
  const around = (sequence) => {
    const run = newRun();
    for (const data of ['x', '\r', 'abcd', '\x1b[D', '\x1b[D', sequence, 'y']) run.type(data);
    const shown = { ...shownLine(run), sent: run.sent.map(lineText), overwrite: run.overwrite };
    run.close();
    return shown;
  };
  for (const [name, sequences] of Object.entries(table.keys)) {
    const expected = around(sequences[0]);
    for (const s of sequences.slice(1)) assert.deepEqual(around(s), expected, `${name} ${JSON.stringify(s)}`);
  }
  const untouched = around('');
  for (const s of table.dropped) assert.deepEqual(around(s), untouched, JSON.stringify(s));
});

test('every byte of code page 866 shows as a character that types back as that byte', () => {
  for (let b = 0x20; b < 0x100; b++) {
    if (b === 0x7f) continue;
    const shown = decodeCp866([b]);
    assert.equal(Array.from(shown).length, 1, `byte ${b.toString(16)}`);
    const run = typeAll([shown, 'Enter']);
    assert.deepEqual(Array.from(run.sent[0]), [b, 13, 10], `byte ${b.toString(16)} as ${shown}`);
    run.close();
  }
});

test('what is typed reaches the program in code page 866; a character it lacks as "?"', () => {
  const cases = [
    ['Введите', [0x82, 0xa2, 0xa5, 0xa4, 0xa8, 0xe2, 0xa5]],
    ['ёЁ№', [0xf1, 0xf0, 0xfc]],
    ['y Y', [0x79, 0x20, 0x59]],
    ['é€', [0x3f, 0x3f]],
    ['😀', [0x3f]], // one character outside the basic plane, one "?"
    ['\x1a\t', [0x1a, 0x09]],
  ];
  for (const [text, bytes] of cases) {
    const run = typeAll([text, 'Enter']);
    assert.deepEqual(Array.from(run.sent[0]), [...bytes, 13, 10], text);
    run.close();
  }
});

test('control bytes a console does not act on show as the OEM pictures', () => {
  assert.equal(decodeCp866([0x1b, 0x5b, 0x32, 0x4a]), '←[2J');
  assert.equal(decodeCp866([0x01, 0x1a, 0x7f]), '☺→⌂');
  assert.equal(decodeCp866([0x0d, 0x0a, 0x08, 0x09, 0x07]), '\r\n\b\t\x07');
  // On the screen too: no escape byte reaches the terminal.
  const run = newRun({ reading: false });
  run.output(bytesOf('A\x1b[31mB\x01C'));
  assert.equal(run.drawn.includes('\x1b[31m'), false, JSON.stringify(run.drawn));
  assert.equal(run.screen.rows()[0], 'A←[31mB☺C');
  run.close();
});

test('keys typed while the program does not read wait for its read, one line a read', () => {
  const run = newRun({ reading: false });
  run.type('3\r\nn\r\n');
  assert.deepEqual(run.sent, []);
  assert.equal(run.screen.rows()[0], '', 'nothing shown before the read');
  run.front.reading();
  assert.deepEqual(run.sent.map(lineText), ['3\r\n']);
  run.output(bytesOf('Y?'));
  run.front.reading();
  assert.deepEqual(run.sent.map(lineText), ['3\r\n', 'n\r\n']);
  assert.deepEqual(run.screen.rows().slice(0, 2), ['3', 'Y?n']);
  run.close();
});

test('Ctrl-C shows "^C" after the whole line and stops the program, typed ahead or not', () => {
  const run = newRun();
  for (const data of ['12', '\x1b[D', '\x03']) run.type(data);
  assert.equal(run.interrupted, true);
  assert.equal(run.screen.rows()[0], '12^C');
  assert.deepEqual(run.sent, []);
  run.close();
});

test('a Tab reaches the next stop from the column the line starts in', () => {
  for (const [start, width, shown] of [[12, 80, 'a   b'], [0, 6, 'a     b']]) {
    const run = newRun({ width, reading: false });
    run.output(bytesOf('>'.repeat(start)));
    run.front.reading();
    run.type('a\tb');
    const cells = run.screen.cells.slice(0, 2).map((row) => row.join('')).join('');
    assert.equal(cells.slice(start).trimEnd(), shown, `from column ${start} of ${width}`);
    run.close();
  }
});

// A small generator with a fixed seed, so that a failure comes back.
function numbers(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s;
  };
}

const KEYS = ['a', 'b', ' ', '\t', 'x', '\x1a', 'z', 'П', '\x1b[D', '\x1b[C', '\x1b[H', '\x1b[F', '\x7f',
  '\x1b[3~', '\x1b[2~', '\x1b[1;5D', '\x1b[1;5C', 'c', 'd', 'e'];

// A line edited at random keys after a prompt of `start` cells on a screen
// `width` wide, drawn after every key: the screen must show what the same
// keys show when they come in one read and the line is drawn once, the
// cursor in the same cell. On a low screen the prompt is on its last row,
// so that the line makes its rows by scrolling; the rows are compared from
// a mark in the row above the prompt, which the scrolling moves alike.
const MARK = '#';
function editAtRandom(width, start, height, seed) {
  const random = numbers(seed);
  const prompted = () => {
    const run = newRun({ width, height, reading: false });
    if (height < 10) run.output(Array(height - 2).fill(10));
    run.output(bytesOf(`${MARK}\r\n${'>'.repeat(start)}`));
    run.front.reading();
    return run;
  };
  // The rows from the mark's on, and the cursor's place from the mark.
  const fromMark = ({ screen }) => {
    const rows = screen.rows();
    const mark = rows.lastIndexOf(MARK);
    assert.ok(mark >= 0, 'the mark is on the screen');
    while (rows.length > mark + 1 && rows[rows.length - 1] === '') rows.pop();
    return { rows: rows.slice(mark), x: screen.x, y: screen.y - mark, waiting: screen.waiting };
  };
  const edited = prompted();
  const typed = [];
  const most = Math.min(4 * width + 10, (height - 1) * width - start - 24);
  let length = 0; // the cells the line takes, at most
  for (let step = 0; step < 300; step++) {
    let key = random() % 3 === 0 ? KEYS[random() % KEYS.length] : KEYS[random() % 8];
    // A line grown too long loses its last character: End, then Backspace.
    if (length > most) {
      key = '\x1b[F\x7f';
      length -= 1;
    } else if (!key.startsWith('\x1b') && key !== '\x7f') length += key === '\t' ? 8 : 2;
    typed.push(key);
    edited.type(key);
    const atOnce = prompted();
    atOnce.type(typed.join(''));
    const where = `width ${width} start ${start} height ${height} step ${step}`;
    assert.deepEqual(fromMark(edited), fromMark(atOnce), where);
    assert.equal(edited.screen.waiting, false, where);
    atOnce.close();
  }
  edited.close();
}

test('the line drawn key by key is the line drawn at once, while it wraps over narrow rows', () => {
  let seed = 1;
  for (const width of [5, 7, 8, 13, 20]) {
    for (const start of [0, 1, Math.floor(width / 2), width - 1]) {
      editAtRandom(width, start, 40, seed++);
      editAtRandom(width, start, 8, seed++);
    }
  }
});
