// Runs one program: a WASI module whose standard input blocks on a shared
// buffer until the page sends a line, and whose output goes to the page as
// it is written.
//
// The page and this worker share `channel`: an Int32Array header
// [state, length] and a byte area behind it. This worker sets the state to
// WANT, tells the page, and sleeps; the page puts bytes in the area, sets the
// length and the state READY, and wakes it.
//
// The build bundles this module with the parts of the WASI shim it uses.

import { WASI, WASIProcExit, Fd, wasi } from '@bjorn3/browser_wasi_shim';
import { IDLE, WANT, READY, HEADER_BYTES } from './channel.js';

let state;
let area;
let pending = new Uint8Array(0); // bytes of the page's last line not yet read

function waitForBytes() {
  sendOutput();
  Atomics.store(state, 0, WANT);
  postMessage({ type: 'want' });
  Atomics.wait(state, 0, WANT);
  const length = Atomics.load(state, 1);
  pending = area.slice(0, length);
  Atomics.store(state, 0, IDLE);
}

// A console's file: the runtime reports a character device, so the program
// writes its prompts out at once as it does on a console window.
function consoleStat(rights) {
  const stat = new wasi.Fdstat(wasi.FILETYPE_CHARACTER_DEVICE, 0);
  stat.fs_rights_base = BigInt(rights);
  return { ret: wasi.ERRNO_SUCCESS, fdstat: stat };
}

class ConsoleInput extends Fd {
  fd_fdstat_get() { return consoleStat(wasi.RIGHTS_FD_READ); }
}

// Output goes to the page in batches: a program that writes each number on
// its own would otherwise send the page a message for each. A batch goes
// when it has waited a frame's time, when it is large, before a read blocks,
// and at the end, and output to the other descriptor sends it first.
const BATCH_MS = 16;
const BATCH_BYTES = 1 << 16;
let batch = { fd: 0, parts: [], bytes: 0, since: 0 };

function sendOutput() {
  if (batch.bytes === 0) return;
  const bytes = new Uint8Array(batch.bytes);
  let at = 0;
  for (const part of batch.parts) { bytes.set(part, at); at += part.length; }
  postMessage({ type: 'output', fd: batch.fd, bytes }, [bytes.buffer]);
  batch = { fd: 0, parts: [], bytes: 0, since: 0 };
}

function queueOutput(fd, data) {
  if (batch.bytes > 0 && batch.fd !== fd) sendOutput();
  if (batch.bytes === 0) batch.since = performance.now();
  batch.fd = fd;
  batch.parts.push(data);
  batch.bytes += data.length;
  if (batch.bytes >= BATCH_BYTES || performance.now() - batch.since >= BATCH_MS) sendOutput();
}

class ConsoleOutput extends Fd {
  constructor(fd) { super(); this.fd = fd; }
  fd_fdstat_get() { return consoleStat(wasi.RIGHTS_FD_WRITE); }
  fd_write(data) {
    queueOutput(this.fd, data);
    return { ret: wasi.ERRNO_SUCCESS, nwritten: data.length };
  }
}

// A read blocks only while it has nothing to give, and then gives what the
// page sent, at most one line: a console read returns one line. The shim's
// own loop over the vectors would block again on the second vector after a
// full first one, so standard input's reads are served here whole.
function readStandardInput(memory, iovsPtr, iovsLen, nreadPtr) {
  const view = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  const iovecs = wasi.Iovec.read_bytes_array(view, iovsPtr, iovsLen);
  const wanted = iovecs.reduce((sum, v) => sum + v.buf_len, 0);
  if (wanted > 0 && pending.length === 0) waitForBytes();
  let nread = 0;
  for (const v of iovecs) {
    const n = Math.min(v.buf_len, pending.length);
    bytes.set(pending.subarray(0, n), v.buf);
    pending = pending.subarray(n);
    nread += n;
    if (n < v.buf_len) break;
  }
  view.setUint32(nreadPtr, nread, true);
  return wasi.ERRNO_SUCCESS;
}

async function run({ module, name, channel }) {
  state = new Int32Array(channel, 0, 2);
  area = new Uint8Array(channel, HEADER_BYTES);
  const fds = [new ConsoleInput(), new ConsoleOutput(1), new ConsoleOutput(2)];
  // The shim logs every call unless told not to.
  const shim = new WASI([`${name}.wasm`], [], fds, { debug: false });
  const shimRead = shim.wasiImport.fd_read;
  let instance;
  shim.wasiImport.fd_read = (fd, iovs, len, nread) =>
    fd === 0 ? readStandardInput(instance.exports.memory, iovs, len, nread)
      : shimRead(fd, iovs, len, nread);
  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: shim.wasiImport });
  try {
    const code = shim.start(instance);
    sendOutput();
    postMessage({ type: 'exit', code });
  } catch (e) {
    sendOutput();
    const code = e instanceof WASIProcExit ? e.code : null;
    postMessage(code === null ? { type: 'crash', message: String(e) } : { type: 'exit', code });
  }
}

onmessage = (e) => { run(e.data); };
