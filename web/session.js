// One program in the terminal: its worker, its standard input fed from the
// console line, its output shown as it comes, and its end with the exit
// code and the offer to start it again.

import { newChannel, deliver } from './channel.js';

const RED = '\x1b[91m';
const CYAN = '\x1b[96m';
const PLAIN = '\x1b[0m';

// `term` is an xterm.js Terminal; `module` the compiled program; `core` the
// front's core (front.js); `spawn()` gives the worker of a run;
// `onText(text, kind)` hears the session as the console shows it, in
// order: what the program writes ('output'), each line typed as it reaches
// the program ('typed') and the page's own messages ('page'), CR LF and
// all; `onState(state)` hears of 'running', {exit: code} and {stopped: text}.
export function newSession({ term, module, core, name, spawn, onText, onState }) {
  const written = (text) => new Promise((done) => term.write(text, done));
  let worker = null;
  let channel = null;
  let front = null;      // this run's state of the core: the line, the keys typed ahead
  let width = 0;         // the terminal's columns, as the core knows them
  let running = false;
  let ended = false;     // the end is on the screen: Enter starts again
  let wanting = false;   // the program waits in a read
  let unread = new Uint8Array(0); // the rest of a line longer than the channel
  const stdinLog = [];   // every line given to the program, as bytes
  let shown = '';        // the line being typed when Ctrl+C came, which its echo ends

  // The waiting program gets what there is of the line it reads.
  function feed() {
    if (!running || !wanting || unread.length === 0) return;
    const n = deliver(channel, unread);
    unread = unread.subarray(n);
    wanting = false;
  }

  function show(fd, bytes) {
    front.output(bytes, fd);
    onText(front.recode(bytes), 'output');
  }

  async function finish(message, state) {
    running = false;
    worker.terminate();
    await written('');
    front.close();
    const start = term.buffer.active.cursorX > 0 ? '\r\n' : '';
    // The cursor goes: nothing reads from the terminal any more.
    await written(`${start}${CYAN}${message}${PLAIN}\r\n\x1b[?25l`);
    onText(`${start}${message}\r\n`, 'page');
    ended = true;
    onState(state);
  }

  function endMessage(code) {
    return `Программа завершена с кодом ${code}. Enter — запустить её снова.`;
  }

  function onMessage({ data }) {
    if (!running) return;
    if (data.type === 'output') show(data.fd, data.bytes);
    else if (data.type === 'want') {
      wanting = true;
      // A new read, and not the rest of the last line: the core edits the
      // keys typed ahead up to the end of a line.
      if (unread.length === 0) front.reading();
      feed();
    } else if (data.type === 'exit') finish(endMessage(data.code), { exit: data.code });
    else if (data.type === 'crash') {
      front.show(`\r\n${RED}${data.message}${PLAIN}\r\n`);
      onText(`\r\n${data.message}\r\n`, 'page');
      finish('Программа завершена аварийно. Enter — запустить её снова.', { stopped: data.message });
    }
  }

  function start() {
    front?.close();
    term.reset();
    width = term.cols;
    front = core.open(width, {
      screen: (bytes) => term.write(bytes),
      program: (bytes) => {
        stdinLog.push(Array.from(bytes));
        onText(typedText(bytes), 'typed');
        unread = bytes;
        feed();
      },
      // Ctrl-C stops the program at once, typed ahead or not, as in a
      // console; the core has shown "^C".
      interrupt: () => {
        onText(`${shown}^C`, 'page');
        finish('Программа прервана (Ctrl+C). Enter — запустить её снова.', { stopped: 'Ctrl+C' });
      },
    }, { whole: true });
    shown = '';
    channel = newChannel();
    unread = new Uint8Array(0);
    wanting = false;
    running = true;
    ended = false;
    worker = spawn();
    worker.onmessage = onMessage;
    worker.onerror = (e) => {
      e.preventDefault();
      onMessage({ data: { type: 'crash', message: e.message || 'worker error' } });
    };
    worker.postMessage({ module, name, channel });
    onState('running');
  }

  // What the terminal hands over goes to the core as it comes.
  function onInput(data, binary) {
    if (running) {
      // The line is read off the core only for a Ctrl+C: a key costs the
      // same on a long line as on a short one.
      if (data.includes('\x03')) shown = front.line().line;
      front.input(data, binary);
    } else if (ended && data.includes('\r')) start();
  }

  term.onData((data) => onInput(data, false));
  term.onBinary((data) => onInput(data, true));
  // The rows follow the window's height; only a new width moves the line.
  term.onResize(({ cols }) => {
    if (running && cols !== width) front.resize(cols);
    width = cols;
  });
  // Whether the program waits in a read with no line typed ahead for it.
  const isReading = () => running && wanting && unread.length === 0;
  // A line as the console showed it when typed: the end of input (Ctrl+Z)
  // as ^Z, the rest as the program's output would show.
  function typedText(bytes) {
    const text = bytes.subarray(0, bytes.length - 2);
    const parts = [];
    for (let from = 0, at; from <= text.length; from = at + 1) {
      at = text.indexOf(0x1a, from);
      if (at < 0) at = text.length;
      parts.push(front.recode(text.subarray(from, at)));
    }
    return `${parts.join('^Z')}\r\n`;
  }

  // The Esc just typed is taken back: the line is again as it was before it.
  const takeBackEscape = () => {
    if (running) front.takeBackEscape();
  };

  return { start, stdinLog, isReading, takeBackEscape, isRunning: () => running };
}
