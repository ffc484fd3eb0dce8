// What the terminal hands over (a keystroke or a pasted text) as a list of
// keys: a typed character as itself, Enter as '\r' whichever line end a
// paste carries, Backspace as '\x7f', and the keys the console line acts on
// by their names (CURSOR_KEYS and TILDE_KEYS below) from xterm's escape
// sequences. Esc followed by no sequence is the Esc key; any other sequence
// (a function key) is dropped, as the console line has no use for it.

export const CLEAR_LINE = 'Esc';

const CURSOR_KEYS = { A: 'Up', B: 'Down', C: 'Right', D: 'Left', H: 'Home', F: 'End', c: 'Ctrl+Right', d: 'Ctrl+Left' };
const TILDE_KEYS = { 1: 'Home', 7: 'Home', 2: 'Insert', 3: 'Delete', 4: 'End', 8: 'End' };
const WORD_KEYS = { Left: 'Ctrl+Left', Right: 'Ctrl+Right' };

// The modifier of "ESC [ 1 ; 5 D": 1 plus a bit sum in which 4 is Ctrl.
function withCtrl(parameters) {
  const parts = parameters.split(';');
  const modifier = parts.length > 1 ? Number(parts[1]) : parameters === '5' ? 5 : 0;
  return modifier > 1 && ((modifier - 1) & 4) !== 0;
}

function cursorKey(final, ctrl) {
  const name = CURSOR_KEYS[final];
  return ctrl && WORD_KEYS[name] ? WORD_KEYS[name] : name;
}

// The key of the escape sequence at `i` (null for one the line ignores), and
// its length.
function escapeKey(data, i) {
  const next = data[i + 1];
  if (next === undefined) return [CLEAR_LINE, 1];
  if (next === 'O') return [data[i + 2] === undefined ? null : cursorKey(data[i + 2], false) ?? null, 3];
  // Esc and the next key come in one piece when typed fast.
  if (next !== '[') return [CLEAR_LINE, 1];
  let j = i + 2;
  while (j < data.length && !/[\x40-\x7e]/.test(data[j])) j++;
  if (j === data.length) return [null, j - i];
  const parameters = data.slice(i + 2, j);
  const key = data[j] === '~' ? TILDE_KEYS[parameters.split(';')[0]] : cursorKey(data[j], withCtrl(parameters));
  return [key ?? null, j + 1 - i];
}

export function splitKeys(data) {
  const keys = [];
  let i = 0;
  while (i < data.length) {
    if (data[i] === '\x1b') {
      const [key, n] = escapeKey(data, i);
      if (key) keys.push(key);
      i += n;
    } else if (data[i] === '\r' && data[i + 1] === '\n') {
      keys.push('\r');
      i += 2;
    } else {
      const ch = String.fromCodePoint(data.codePointAt(i));
      keys.push(ch === '\n' ? '\r' : ch === '\b' ? '\x7f' : ch);
      i += ch.length;
    }
  }
  return keys;
}
