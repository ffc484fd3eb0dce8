// The part of wasi-run.sh that runs in Node: instantiates PROGRAM.wasm with
// WASI preview 1 on the standard descriptors 0, 1 and 2 and no files, no
// environment, the program's path as its argv[0], and ends with its exit
// code. A module that cannot be loaded ends with 127, as a missing program
// does in a shell. A trap of the WebAssembly runtime is reported in one line
// on standard error and ends with 134, as an abort would natively; the
// programs must never get there.
import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);

function fail(what, error, code) {
  process.stderr.write(`wasi-run: ${basename(program ?? '')}: ${what}: ${error.message}\n`);
  process.exitCode = code;
}

let wasi, instance;
try {
  // Node 20 and later require the version; Node 18 ignores it and has no
  // getImportObject. wasiImport is preview 1's functions in both.
  wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
  const module = await WebAssembly.compile(await readFile(program));
  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
} catch (error) {
  fail('cannot load', error, 127);
}
if (instance) {
  try {
    process.exitCode = wasi.start(instance);
  } catch (error) {
    fail('trap', error, 134);
  }
}
