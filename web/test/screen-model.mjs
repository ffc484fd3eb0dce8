// What a terminal of a fixed size shows after some output, as far as the
// line's drawing needs: characters with xterm's wrap (the cursor waits in
// the last column until the next character), CR, LF with scrolling, BS, and
// the sequences that move the cursor (A, B, G) or set its shape.

export function newScreenModel(width, height) {
  const blankRow = () => Array(width).fill(' ');
  const screen = { width, height, cells: Array.from({ length: height }, blankRow), x: 0, y: 0, waiting: false };

  function lineFeed() {
    if (screen.y + 1 < height) screen.y++;
    else {
      screen.cells.shift();
      screen.cells.push(blankRow());
    }
  }

  function put(ch) {
    if (screen.waiting) {
      screen.waiting = false;
      screen.x = 0;
      lineFeed();
    }
    screen.cells[screen.y][screen.x] = ch;
    if (screen.x + 1 < width) screen.x++;
    else screen.waiting = true;
  }

  function sequence(parameters, final) {
    const count = Number(parameters.replace(/[^0-9]/g, '')) || 1;
    screen.waiting = false;
    if (final === 'A') screen.y = Math.max(0, screen.y - count);
    else if (final === 'B') screen.y = Math.min(height - 1, screen.y + count);
    else if (final === 'G') screen.x = Math.min(width - 1, count - 1);
  }

  screen.write = (text) => {
    const chars = Array.from(text);
    for (let i = 0; i < chars.length; i++) {
      const ch = chars[i];
      if (ch === '\x1b' && chars[i + 1] === '[') {
        let j = i + 2;
        while (!/[\x40-\x7e]/.test(chars[j])) j++;
        sequence(chars.slice(i + 2, j).join(''), chars[j]);
        i = j;
      } else if (ch === '\r') {
        screen.x = 0;
        screen.waiting = false;
      } else if (ch === '\n') {
        screen.waiting = false;
        lineFeed();
      } else if (ch === '\b') {
        screen.waiting = false;
        screen.x = Math.max(0, screen.x - 1);
      } else put(ch);
    }
  };
  screen.rows = () => screen.cells.map((row) => row.join('').trimEnd());
  return screen;
}
