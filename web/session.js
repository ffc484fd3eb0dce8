// One program in the terminal: its worker, its standard input fed from the
// console line, its output shown as it comes, and its end with the exit
// code and the offer to start it again.

import { decode866 } from './cp866.js';
import { splitKeys } from './keys.js';
import { newLine } from './line.js';
import { newChannel, deliver } from './channel.js';

const RED = '\x1b[91m';
const CYAN = '\x1b[96m';
const PLAIN = '\x1b[0m';
const CTRL_C = '\x03';

// `term` is an xterm.js Terminal; `module` the compiled program; `spawn()`
// gives the worker of a run; `onOutput(text)` hears what the program
// writes; `onState(state)` hears of 'running', {exit: code} and
// {stopped: text}.
export function newSession({ term, module, name, spawn, onOutput, onState }) {
  const screen = {
    cols: term.cols,
    column: () => term.buffer.active.cursorX,
    write: (text) => new Promise((done) => term.write(text, done)),
  };
  let worker = null;
  let channel = null;
  let running = false;
  let ended = false;     // the end is on the screen: Enter starts again
  let wanting = false;   // the program waits in a read
  let keys = [];         // typed ahead: a console echoes them when read
  let unread = new Uint8Array(0); // the rest of a line longer than the channel
  let line = null;
  let pumping = false;
  let run = 0;           // which start() the state above belongs to
  const stdinLog = [];   // every line given to the program, as bytes

  function show(fd, bytes) {
    const text = decode866(bytes);
    term.write(fd === 2 ? RED + text + PLAIN : text);
    onOutput(text);
  }

  // Feeds the waiting program: the rest of the last line first, else the
  // typed-ahead keys through the console line until Enter.
  async function pump() {
    if (pumping) return;
    pumping = true;
    const thisRun = run;
    try {
      while (running && wanting && run === thisRun) {
        if (unread.length > 0) {
          const n = deliver(channel, unread);
          unread = unread.subarray(n);
          wanting = false;
          break;
        }
        if (keys.length === 0) break;
        const bytes = await line.key(keys.shift());
        if (bytes && running && run === thisRun) {
          stdinLog.push(Array.from(bytes));
          unread = bytes;
        }
      }
    } finally {
      pumping = false;
      // A restart during the last key's echo: the new run may be waiting.
      if (run !== thisRun) pump();
    }
  }

  async function finish(message, state) {
    running = false;
    worker.terminate();
    keys = [];
    await screen.write('');
    const start = screen.column() > 0 ? '\r\n' : '';
    // The cursor goes: nothing reads from the terminal any more.
    await screen.write(`${start}${CYAN}${message}${PLAIN}\r\n\x1b[?25l`);
    ended = true;
    onState(state);
  }

  function endMessage(code) {
    return `Программа завершена с кодом ${code}. Enter — запустить её снова.`;
  }

  function onMessage({ data }) {
    if (!running) return;
    if (data.type === 'output') show(data.fd, data.bytes);
    else if (data.type === 'want') { wanting = true; pump(); }
    else if (data.type === 'exit') finish(endMessage(data.code), { exit: data.code });
    else if (data.type === 'crash') {
      term.write(`\r\n${RED}${data.message}${PLAIN}\r\n`);
      finish('Программа завершена аварийно. Enter — запустить её снова.', { stopped: data.message });
    }
  }

  function start() {
    run += 1;
    term.reset();
    channel = newChannel();
    line = newLine(screen);
    keys = [];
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

  // Ctrl-C stops the program at once, typed ahead or not, as in a console.
  function onData(data) {
    if (!running) {
      if (ended && data.includes('\r')) start();
      return;
    }
    if (data.includes(CTRL_C)) {
      line.end();
      term.write('^C');
      finish('Программа прервана (Ctrl+C). Enter — запустить её снова.', { stopped: 'Ctrl+C' });
      return;
    }
    keys.push(...splitKeys(data));
    pump();
  }

  term.onData(onData);
  // Whether the program waits in a read with nothing typed ahead for it.
  const isReading = () => running && wanting && keys.length === 0 && unread.length === 0 && !pumping;
  return { start, stdinLog, isReading, isRunning: () => running };
}
