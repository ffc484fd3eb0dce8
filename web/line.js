// The line being typed at a console read, as a console window edits it:
// the keys move the cursor and change the line, Up and Down recall the lines
// entered before, and Enter hands the line to the program. The model is
// pure (press and shown give new values); newLine draws it on the terminal.

import { encode866, echoOf } from './cp866.js';

const ENTER = '\r';
const BACKSPACE = '\x7f';
const CTRL_Z = '\x1a';
const TAB = '\t';
const TAB_STOP = 8;
const CRLF = [13, 10];
// xterm's cursor shapes: a block while overwriting, as a console window's
// cursor grows then, and the terminal's own shape again after.
const BLOCK_CURSOR = '\x1b[2 q';
const OWN_CURSOR = '\x1b[0 q';

// `text` holds the line's characters as the program gets them (one a
// character of code page 866, Tab or Ctrl-Z); `recalled` is the index of the
// history line shown, history.length for none.
export function newState() {
  return { text: [], cursor: 0, overwrite: false, history: [], recalled: 0 };
}

const isBlank = (ch) => ch === ' ' || ch === TAB;

function wordLeft({ text, cursor }) {
  let i = cursor;
  while (i > 0 && isBlank(text[i - 1])) i--;
  while (i > 0 && !isBlank(text[i - 1])) i--;
  return i;
}

function wordRight({ text, cursor }) {
  let i = cursor;
  while (i < text.length && !isBlank(text[i])) i++;
  while (i < text.length && isBlank(text[i])) i++;
  return i;
}

function recall(state, index) {
  const text = Array.from(state.history[index]);
  return { ...state, recalled: index, text, cursor: text.length };
}

function typed(state, ch) {
  const text = state.text.slice();
  text.splice(state.cursor, state.overwrite && state.cursor < text.length ? 1 : 0, ch);
  return { ...state, text, cursor: state.cursor + 1 };
}

function removed(state, at) {
  const text = state.text.slice();
  text.splice(at, 1);
  return { ...state, text, cursor: at < state.cursor ? state.cursor - 1 : state.cursor };
}

function entered(state) {
  const line = state.text.join('');
  const last = state.history[state.history.length - 1];
  const history = line !== '' && line !== last ? [...state.history, line] : state.history;
  return { state: { ...newState(), history, recalled: history.length }, sent: line };
}

const MOVES = {
  Left: (s) => Math.max(0, s.cursor - 1),
  Right: (s) => Math.min(s.text.length, s.cursor + 1),
  Home: () => 0,
  End: (s) => s.text.length,
  'Ctrl+Left': wordLeft,
  'Ctrl+Right': wordRight,
};

function isLineCharacter(key) {
  if (Array.from(key).length !== 1) return false;
  const code = key.codePointAt(0);
  return key === TAB || key === CTRL_Z || (code >= 0x20 && code !== 0x7f);
}

// One key: { state, sent }, `sent` the line (a text) when the key was Enter,
// else null. Keys the line has no use for change nothing.
export function press(state, key) {
  if (key === ENTER) return entered(state);
  let next = state;
  if (MOVES[key]) next = { ...state, cursor: MOVES[key](state) };
  else if (key === BACKSPACE) next = state.cursor > 0 ? removed(state, state.cursor - 1) : state;
  else if (key === 'Delete') next = state.cursor < state.text.length ? removed(state, state.cursor) : state;
  else if (key === 'Insert') next = { ...state, overwrite: !state.overwrite };
  else if (key === 'Esc') next = { ...state, text: [], cursor: 0, recalled: state.history.length };
  else if (key === 'Up' && state.history.length > 0) next = recall(state, Math.max(0, state.recalled - 1));
  else if (key === 'Down' && state.recalled + 1 < state.history.length) next = recall(state, state.recalled + 1);
  else if (isLineCharacter(key)) next = typed(state, key === TAB || key === CTRL_Z ? key : echoOf(key));
  return { state: next, sent: null };
}

// The line as the screen shows it from `column` of rows `width` cells wide:
// { cells, cursor }, one character a cell, Ctrl-Z the two of "^Z", a Tab the
// blanks up to the next multiple of 8 (or the row's end); `cursor` is the
// cursor's cell.
export function shown(state, column, width) {
  const cells = [];
  let cursor = 0;
  state.text.forEach((ch, i) => {
    if (i === state.cursor) cursor = cells.length;
    if (ch === CTRL_Z) cells.push('^', 'Z');
    else if (ch === TAB) {
      const x = (column + cells.length) % width;
      const stop = Math.min((Math.floor(x / TAB_STOP) + 1) * TAB_STOP, width);
      for (let n = x; n < stop; n++) cells.push(' ');
    } else cells.push(ch);
  });
  if (state.cursor === state.text.length) cursor = cells.length;
  return { cells, cursor };
}

// Moves from place `from` to `to`, places counted from the start of the
// line's first row. A place at the start of a row after the first is
// reached from the cell before it, rewriting `cellBefore` there, so that the
// row exists even at the screen's bottom: the cursor then waits to wrap, and
// `wrapNow` takes it to the next row. A cursor waiting to wrap is moved even
// to its own cell, which ends the wait.
function moveTo(from, to, start, width, cellBefore, wrapNow, waiting) {
  if (to === from && !waiting) return '';
  const rowStart = to % width === 0 && to > start;
  const place = rowStart ? to - 1 : to;
  const rows = Math.floor(place / width) - Math.floor(from / width);
  let out = rows < 0 ? `\x1b[${-rows}A` : rows > 0 ? `\x1b[${rows}B` : '';
  out += `\x1b[${(place % width) + 1}G`;
  if (rowStart) out += cellBefore + (wrapNow ? '\r\n' : '');
  return out;
}

// The text that turns the line `was` on the screen into `now`, both drawn
// from column `start` of the cursor's first row, the cursor at was.cursor:
// written from the first cell that differs, blanks over what `now` no longer
// covers, and the cursor left at now.cursor, never waiting in the last
// column.
export function redraw(was, now, start, width) {
  let out = '';
  let at = start + was.cursor;
  let common = 0;
  while (common < was.cells.length && common < now.cells.length && was.cells[common] === now.cells[common]) common++;
  const extent = Math.max(was.cells.length, now.cells.length);
  let waiting = false;
  if (common < extent) {
    out += moveTo(at, start + common, start, width, now.cells[common - 1], false, false);
    out += now.cells.slice(common).join('') + ' '.repeat(extent - now.cells.length);
    at = start + extent;
    waiting = at % width === 0;
  }
  const target = start + now.cursor;
  if (waiting) {
    if (target === at) return `${out}\r\n`;
    at -= 1;
  }
  return out + moveTo(at, target, start, width, now.cells[now.cursor - 1], true, waiting);
}

// `screen` is { column(): the cursor's column (cols while it waits to wrap),
// write(text): queues the text and resolves once it is on the screen, cols }.
// The line is drawn where the cursor stands when its first cell is typed.
export function newLine(screen) {
  let state = newState();
  let drawn = { cells: [], cursor: 0 };
  let start = 0;
  let overwriteShown = false;

  function cursorShape() {
    if (state.overwrite === overwriteShown) return '';
    overwriteShown = state.overwrite;
    return overwriteShown ? BLOCK_CURSOR : OWN_CURSOR;
  }

  async function show() {
    let out = '';
    if (drawn.cells.length === 0) {
      if (state.text.length === 0) {
        screen.write(cursorShape());
        return;
      }
      await screen.write('');
      start = screen.column();
      // After output that filled its row the line starts on the next one.
      if (start >= screen.cols) {
        out = '\r\n';
        start = 0;
      }
    }
    const now = shown(state, start, screen.cols);
    screen.write(out + redraw(drawn, now, start, screen.cols) + cursorShape());
    drawn = now;
  }

  // Takes one key; resolves to the line's bytes (CR LF included) when the
  // key was Enter, to null otherwise.
  async function key(k) {
    if (k === ENTER) {
      state = { ...state, cursor: state.text.length };
      await show();
      const { state: next, sent } = press(state, k);
      state = next;
      drawn = { cells: [], cursor: 0 };
      screen.write(`\r\n${cursorShape()}`);
      return new Uint8Array([...encode866(sent), ...CRLF]);
    }
    state = press(state, k).state;
    await show();
    return null;
  }

  // Takes the cursor to the line's end, where Ctrl-C shows "^C".
  function end() {
    if (drawn.cells.length === 0) return;
    state = { ...state, cursor: state.text.length };
    const now = shown(state, start, screen.cols);
    screen.write(redraw(drawn, now, start, screen.cols));
    drawn = now;
  }

  return { key, end };
}
