// The shared buffer that carries standard input from the page to the
// program's worker: an Int32Array header [state, length], then the bytes.
export const IDLE = 0;
export const WANT = 1;
export const READY = 2;
export const HEADER_BYTES = 8;
export const AREA_BYTES = 4096;

export function newChannel() {
  return new SharedArrayBuffer(HEADER_BYTES + AREA_BYTES);
}

// Gives the waiting worker up to AREA_BYTES of `bytes`; returns how many.
export function deliver(channel, bytes) {
  const state = new Int32Array(channel, 0, 2);
  const n = Math.min(bytes.length, AREA_BYTES);
  new Uint8Array(channel, HEADER_BYTES, n).set(bytes.subarray(0, n));
  Atomics.store(state, 1, n);
  Atomics.store(state, 0, READY);
  Atomics.notify(state, 0);
  return n;
}
