// The session as text, kept by the page itself as it comes (the
// terminal's scrollback keeps only its last rows): the program's output as
// a console window shows it, the lines typed and the page's own messages,
// one line of text for each line of the console, blanks at a line's end
// dropped as a copy from the screen drops them.
//
// Up to LIMIT bytes of UTF-8 are kept. A longer session keeps its start
// and its last TAIL bytes, and says in the text where and how much it cut.

export const LIMIT = 64 * 1024 * 1024;
export const TAIL = 1024 * 1024;
const TAB_STOP = 8;
const PIECE = 16 * 1024 * 1024; // characters of a line with no end that are kept at once
const MB = 1024 * 1024;

// The size of `text` in UTF-8 (a surrogate pair counts 2 + 2).
export function utf8Size(text) {
  let size = text.length;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 0x80) size += c >= 0x800 && (c < 0xd800 || c > 0xdfff) ? 2 : 1;
  }
  return size;
}

// "1,5 МБ", "12 МБ", "800 КБ", "90 Б": a size as a person reads it.
export function sizeText(bytes) {
  if (bytes < 1024) return `${bytes} Б`;
  if (bytes < MB) return `${Math.round(bytes / 1024)} КБ`;
  const mb = bytes / MB;
  return `${(mb < 10 ? Math.round(mb * 10) / 10 : Math.round(mb)).toString().replace('.', ',')} МБ`;
}

export function newTranscript({ limit = LIMIT, tail = TAIL } = {}) {
  const head = [];        // the first lines, whole, up to limit - tail bytes
  let headBytes = 0;
  let full = false;       // the start is kept; what follows goes to the end part
  let ending = [];        // the last lines, from `first` on, up to `tail` bytes,
  let sizes = [];         // and their sizes
  let first = 0;
  let endingBytes = 0;
  let cutBytes = 0;       // dropped between the start and the end part
  let cutLines = 0;
  let line = '';          // the line the cursor is on, and the cursor in it
  let column = 0;
  let broken = false;     // the line was kept in pieces, the last just now

  // A line of the console is over; the line end counts as 2 bytes (CR LF).
  function keep(whole) {
    let text = whole;
    if (!full) {
      const size = utf8Size(text) + 2;
      if (headBytes + size <= limit - tail) {
        head.push(text);
        headBytes += size;
        return;
      }
      // A line too long even for the end part: the start keeps as much of
      // it as there is room for.
      const room = size > tail ? limit - tail - headBytes - 2 : 0;
      const part = text.slice(0, Math.max(0, Math.floor(room / 3)));
      if (part !== '') {
        head.push(part);
        headBytes += utf8Size(part) + 2;
        text = text.slice(part.length);
      }
      full = true;
    }
    const size = utf8Size(text) + 2;
    ending.push(text);
    sizes.push(size);
    endingBytes += size;
    while (endingBytes > tail && ending.length - first > 1) {
      endingBytes -= sizes[first];
      cutBytes += sizes[first];
      cutLines += 1;
      first += 1;
    }
    if (first > 1024 && first * 2 > ending.length) {
      ending = ending.slice(first);
      sizes = sizes.slice(first);
      first = 0;
    }
    // One line longer than the end part keeps its own end.
    if (endingBytes > tail) {
      const only = ending[first];
      const kept = only.slice(only.length - Math.floor(tail / 3));
      const keptSize = utf8Size(kept) + 2;
      cutBytes += endingBytes - keptSize;
      ending = [kept];
      sizes = [keptSize];
      first = 0;
      endingBytes = keptSize;
    }
  }

  function endLine() {
    keep(line.trimEnd());
    line = '';
    column = 0;
  }

  // Text written at the cursor, over what is there.
  function put(text) {
    if (column === line.length) line += text;
    else if (column > line.length) line += ' '.repeat(column - line.length) + text;
    else line = line.slice(0, column) + text + line.slice(column + text.length);
    column += text.length;
    broken = false;
    // A line with no end in sight is kept in pieces, so that it cannot
    // outgrow the limit unseen.
    if (line.length > PIECE) {
      endLine();
      broken = true;
    }
  }

  // Text as the terminal shows it: CR, LF, BS, Tab and BEL act as in a
  // console window; every other character is shown.
  function add(text) {
    const controls = /[\r\n\b\t\x07]/g;
    let from = 0;
    for (let m; (m = controls.exec(text)) !== null;) {
      if (m.index > from) put(text.slice(from, m.index));
      from = m.index + 1;
      const c = m[0];
      if (c === '\n') {
        if (!broken || line !== '') endLine();
        broken = false;
      }
      else if (c === '\r') column = 0;
      else if (c === '\b') column = Math.max(0, column - 1);
      else if (c === '\t') put(' '.repeat(TAB_STOP - (column % TAB_STOP)));
    }
    if (from < text.length) put(text.slice(from));
  }

  // The session so far, each line ended by `lineEnd`, the empty lines at
  // its end dropped; `cut` is null, or what was left out ({ bytes, lines })
  // and the limits it was cut to ({ limit, tail }).
  function text(lineEnd) {
    const cut = cutBytes > 0 ? { bytes: cutBytes, lines: cutLines, limit, tail } : null;
    const all = head.concat(cut ? [cutNotice(cut)] : [], ending.slice(first), [line.trimEnd()]);
    while (all.length > 0 && all[all.length - 1] === '') all.pop();
    return { text: all.length > 0 ? all.join(lineEnd) + lineEnd : '', cut };
  }

  return { add, text, size: () => headBytes + endingBytes + cutBytes + utf8Size(line) };
}

// "1 строка", "3 строки", "12 строк".
export function linesText(n) {
  const [ten, hundred] = [n % 10, n % 100];
  const word = ten === 1 && hundred !== 11 ? 'строка'
    : ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14) ? 'строки' : 'строк';
  return `${n} ${word}`;
}

// What a cut session lost: "12 МБ (3 строки)".
export function cutSize({ bytes, lines }) {
  return lines > 0 ? `${sizeText(bytes)} (${linesText(lines)})` : sizeText(bytes);
}

// The line that stands in a cut session where its middle was.
export function cutNotice(cut) {
  return `[… Сеанс длиннее ${sizeText(cut.limit)}: здесь пропущено ${cutSize(cut)}. `
    + `Копируются и сохраняются его первые ${sizeText(cut.limit - cut.tail)} и последний ${sizeText(cut.tail)}. …]`;
}
