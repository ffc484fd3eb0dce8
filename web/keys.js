// What the terminal hands over (a keystroke or a pasted text) as a list of
// keys. Enter is '\r' whichever line end a paste carries; a cursor or
// function key (an escape sequence) is dropped, as the console line has no
// use for it; Escape alone clears the line, as in a console window.

export const CLEAR_LINE = 'clear-line';

function escapeLength(data, i) {
  let j = i + 1;
  if (data[j] === '[') {
    j++;
    while (j < data.length && !/[\x40-\x7e]/.test(data[j])) j++;
    return j + 1 - i;
  }
  if (data[j] === 'O') return 3;
  return j < data.length ? 2 : 1;
}

export function splitKeys(data) {
  const keys = [];
  let i = 0;
  while (i < data.length) {
    if (data[i] === '\x1b') {
      const n = escapeLength(data, i);
      if (n === 1) keys.push(CLEAR_LINE);
      i += n;
    } else if (data[i] === '\r' && data[i + 1] === '\n') {
      keys.push('\r');
      i += 2;
    } else {
      const ch = String.fromCodePoint(data.codePointAt(i));
      keys.push(ch === '\n' ? '\r' : ch);
      i += ch.length;
    }
  }
  return keys;
}
