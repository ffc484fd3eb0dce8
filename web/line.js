// The line being typed at a console read: what it echoes, how Backspace
// takes a character back, and the bytes Enter sends.

import { encode866, echoOf } from './cp866.js';
import { CLEAR_LINE } from './keys.js';

const ENTER = '\r';
const CTRL_Z = '\x1a';
const TAB = '\t';
const TAB_STOP = 8;
const CRLF = [13, 10];

function isBackspace(key) { return key === '\x7f' || key === '\b'; }

// `screen` is { column(): the cursor's column, write(text): queues the text
// and resolves once it is on the screen, cols }. Echoes are queued without
// waiting, so that a long paste goes out at once; only Tab and Backspace,
// which depend on where the cursor stands, wait for the screen first.
// Each typed character remembers its echo's width, so that Backspace wipes
// exactly the cells it took, across a wrapped row too.
export function newLine(screen) {
  let typed = [];

  async function eraseCell() {
    await screen.write('');
    const x = screen.column();
    if (x >= screen.cols) await screen.write(`\x1b[${screen.cols}G\x1b[X`);
    else if (x > 0) await screen.write('\b\x1b[X');
    else await screen.write(`\x1b[A\x1b[${screen.cols}G\x1b[X`);
  }

  async function eraseLast() {
    const last = typed.pop();
    for (let i = 0; i < last.width; i++) await eraseCell();
  }

  function type(ch, shown) {
    typed.push({ ch, width: shown.length });
    screen.write(shown);
  }

  async function tabEcho() {
    await screen.write('');
    const x = Math.min(screen.column(), screen.cols - 1);
    return ' '.repeat(TAB_STOP - (x % TAB_STOP));
  }

  // Takes one key; resolves to the line's bytes (CR LF included) when the
  // key was Enter, to null otherwise.
  async function key(k) {
    if (k === ENTER) {
      const bytes = [...encode866(typed.map((t) => t.ch).join('')), ...CRLF];
      typed = [];
      screen.write('\r\n');
      return new Uint8Array(bytes);
    }
    if (isBackspace(k)) {
      if (typed.length > 0) await eraseLast();
    } else if (k === CLEAR_LINE) {
      while (typed.length > 0) await eraseLast();
    } else if (k === CTRL_Z) {
      type(k, '^Z');
    } else if (k === TAB) {
      type(k, await tabEcho());
    } else if (k.codePointAt(0) >= 0x20 && k !== '\x7f') {
      type(k, echoOf(k));
    }
    return null;
  }

  return { key };
}
