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

const decoder = new TextDecoder();
const FLAGS = { line: 0, console: 1, terminal: 2 };

// One state of the core and everything it gave, by kind, with the clock
// the table's cases run on.
function newTableRun(width, flags) {
  const run = { drawn: '', program: [], events: [], now: 0 };
  run.front = core.open(width, {
    screen: (bytes) => { run.drawn += decoder.decode(bytes); },
    program: (bytes) => { run.program.push(...bytes); },
    interrupt: () => run.events.push('interrupt'),
    endOfInput: () => run.events.push('end'),
  }, { timer: false, flags });
  // What a front's timer does: each tick that is due by `until`.
  run.tickUntil = (until) => {
    for (let due; (due = run.front.due()) >= 0 && due <= until;) run.front.tick(due);
    run.now = until;
  };
  return run;
}

const bytesOfKey = (entry) => (table.keys[entry] ? table.keys[entry][0] : entry);

function step(run, entry) {
  if (typeof entry === 'string') {
    run.tickUntil(run.now + 1000);
    run.front.input(bytesOfKey(entry), false, run.now);
  } else if ('read' in entry) {
    run.tickUntil(run.now + entry.after);
    run.front.input(entry.read, false, run.now);
  } else if ('output' in entry) run.front.output(run.front.encode(entry.output), 1);
  else if ('show' in entry) run.front.show(entry.show);
  else if ('resize' in entry) run.front.resize(entry.resize);
  else if ('reading' in entry) run.front.reading();
  else if ('end' in entry) run.front.endInput();
  else if ('takeBack' in entry) {
    run.tickUntil(run.now + entry.after);
    run.front.takeBackEscape();
  }
  else assert.fail(`an entry of no known kind: ${JSON.stringify(entry)}`);
}

// Code page 866 bytes as text, a control byte as itself.
function textOf(bytes) {
  const run = newTableRun(80, 0);
  const text = Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : run.front.recode(Uint8Array.of(b)))).join('');
  run.front.close();
  return text;
}

// The program's lines, each ended by `lineEnd`; what follows the last line
// end is no line yet.
function linesOf(bytes, lineEnd) {
  const lines = textOf(bytes).split(lineEnd);
  lines.pop();
  return lines;
}

test('every case of the table', () => {
  assert.ok(table.cases.length > 60);
  for (const c of table.cases) {
    const flags = FLAGS[c.front ?? 'line'];
    assert.notEqual(flags, undefined, c.front);
    const run = newTableRun(c.width ?? 80, flags);
    if (c.canonical === false) run.front.setTerminal(3, 28, 4, 0);
    for (const entry of c.keys) step(run, entry);
    run.tickUntil(run.now + 1000);
    const lineEnd = flags === FLAGS.terminal ? '\n' : '\r\n';
    if ('sent' in c) assert.deepEqual(linesOf(run.program, lineEnd), c.sent, c.what);
    if ('program' in c) assert.equal(textOf(run.program), c.program, c.what);
    if ('events' in c) assert.deepEqual(run.events, c.events, c.what);
    if ('cursor' in c) assert.deepEqual(run.front.line(), { line: c.line, cursor: c.cursor }, c.what);
    assert.equal(run.front.overwrite(), c.overwrite ?? false, c.what);
    if ('drawn' in c) assert.equal(run.drawn, c.drawn, c.what);
    run.front.close();
  }
});

function namesOf(sequence) {
  const run = newTableRun(80, 0);
  const names = run.front.keyNames(sequence);
  run.front.close();
  return names;
}

test('every sequence of a named key is that key; those of other keys give none', () => {
  for (const [name, sequences] of Object.entries(table.keys)) {
    for (const s of sequences) assert.deepEqual(namesOf(s), [name], `${name} ${JSON.stringify(s)}`);
  }
  for (const s of table.dropped) assert.deepEqual(namesOf(s), [], JSON.stringify(s));
});

test('output as a console window shows it, and as the screen reader\'s log hears it', () => {
  assert.ok(table.output.length > 4);
  for (const c of table.output) {
    const run = newTableRun(80, 0);
    const cp866 = run.front.encode(c.output);
    run.front.output(cp866, c.stream ?? 1);
    assert.equal(run.drawn, c.shown, c.what);
    if ('log' in c) assert.equal(run.front.recode(cp866), c.log, c.what);
    run.front.close();
  }
});

// The page's own way beyond the table: a run whose program reads at once
// whenever it has no line (unless `reading` is false), on a model of the
// terminal's screen `width` by `height`, the time going by a second between
// the terminal's reads.
function newRun({ width = 80, height = 25, reading = true } = {}) {
  const screen = newScreenModel(width, height);
  const run = { screen, sent: [], interrupted: false, now: 0 };
  let waiting = reading;
  const front = core.open(width, {
    screen: (bytes) => screen.write(decoder.decode(bytes)),
    program: (bytes) => { run.sent.push(bytes); waiting = false; },
    interrupt: () => { run.interrupted = true; },
  }, { timer: false });
  run.front = front;
  if (reading) front.reading();
  run.type = (data) => {
    run.now += 1000;
    front.input(data, false, run.now);
    for (;;) {
      const due = front.due();
      if (due >= 0) front.tick(Math.max(due, run.now));
      else if (reading && !waiting) { waiting = true; front.reading(); } else break;
    }
  };
  // Output of the program (code page 866 bytes).
  run.output = (bytes) => front.output(Uint8Array.from(bytes), 1);
  run.close = () => front.close();
  return run;
}

const bytesOf = (text) => Array.from(text, (c) => c.charCodeAt(0));
const lineText = (bytes) => String.fromCharCode(...bytes);
const decodeCp866 = (bytes) => {
  const run = newTableRun(80, 0);
  const text = run.front.recode(Uint8Array.from(bytes));
  run.front.close();
  return text;
};
const typeAll = (texts) => {
  const run = newRun();
  for (const text of texts) run.type(text);
  return run;
};

test('every byte of code page 866 shows as a character that types back as that byte', () => {
  for (let b = 0x20; b < 0x100; b++) {
    if (b === 0x7f) continue;
    const shown = decodeCp866([b]);
    assert.equal(Array.from(shown).length, 1, `byte ${b.toString(16)}`);
    const run = typeAll([shown, '\r']);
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
    const run = typeAll([text, '\r']);
    assert.deepEqual(Array.from(run.sent[0]), [...bytes, 13, 10], text);
    run.close();
  }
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
