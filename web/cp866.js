// The console's code page 866, both ways. The browser decodes its upper half
// (TextDecoder knows "ibm866"); the lower half is ASCII, taken byte for byte
// because some decoders map a few control bytes elsewhere. The browser cannot
// encode the code page, so the encoder is the decoding table turned round.

const decoder = new TextDecoder('ibm866');

const charOfByte = [];
for (let b = 0; b < 256; b++) {
  charOfByte.push(b < 0x80 ? String.fromCharCode(b) : decoder.decode(new Uint8Array([b])));
}

const byteOfChar = new Map(charOfByte.map((ch, b) => [ch, b]));

const QUESTION_MARK = 0x3f;

// The bytes of a typed text; a character the code page lacks becomes "?",
// as a console does. Iterating by code points keeps a character outside the
// basic plane (two UTF-16 units) one "?".
export function encode866(text) {
  const bytes = [];
  for (const ch of text) {
    const b = byteOfChar.get(ch);
    bytes.push(b === undefined ? QUESTION_MARK : b);
  }
  return new Uint8Array(bytes);
}

// The pictures a console window shows for the control bytes it does not act
// on (those of the OEM font). Acting on them as a terminal would, an escape
// byte starting a sequence, would let stray bytes rewrite the screen.
const CONTROL_GLYPHS = Array.from(' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼');
const DELETE_GLYPH = '⌂';

// Bytes a console acts on: bell, backspace, tab, line feed, carriage return.
const ACTED_ON = new Set([0x07, 0x08, 0x09, 0x0a, 0x0d]);

function shownChar(b) {
  if (b < 0x20 && !ACTED_ON.has(b)) return CONTROL_GLYPHS[b];
  if (b === 0x7f) return DELETE_GLYPH;
  return charOfByte[b];
}

// The text a console window shows for bytes the program wrote.
export function decode866(bytes) {
  let shown = '';
  for (const b of bytes) shown += shownChar(b);
  return shown;
}

// The character a typed character reaches the program as, shown in the echo.
export function echoOf(ch) {
  return decode866(encode866(ch));
}
