// The front's core, the C++ that the relay links too, compiled to
// WebAssembly (front.wasm): it reads the terminal's input bytes into keys,
// edits the line, draws it, and turns the program's code page 866 output
// into what a console window shows. This module only carries bytes in and
// out of it and keeps its timer; it knows nothing of keys or of the line.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// What the core hands out, in the order the front must act on it.
const SCREEN = 1;
const PROGRAM = 2;
const INTERRUPT = 3;
const END_OF_INPUT = 4;
// Keys typed while the program does not read wait for its read, as a
// console window echoes typed-ahead keys only then: the page's way. (0 is
// a line edited as typed, 2 the relay's program on a terminal of its own.)
export const HOLD_UNTIL_READ = 1;

// Resolves to the core of `module` (the compiled front.wasm), whose open()
// gives one run's state.
export async function newFront(module) {
  const instance = await WebAssembly.instantiate(module, {});
  const core = instance.exports;
  core._initialize();

  // One area of the core's memory for the bytes passed in, grown as needed.
  let area = 0;
  let areaSize = 0;
  function put(bytes) {
    if (bytes.length > areaSize) {
      if (area !== 0) core.front_free(area);
      areaSize = Math.max(bytes.length, 2 * areaSize, 4096);
      area = core.front_alloc(areaSize);
      if (area === 0) throw new Error('front.wasm: no memory');
    }
    new Uint8Array(core.memory.buffer, area, bytes.length).set(bytes);
    return bytes.length;
  }
  const taken = (state) => new Uint8Array(core.memory.buffer,
    core.front_taken_data(state), core.front_taken_size(state)).slice();

  // A run on a terminal `cols` wide. `to` hears what the core hands out:
  // screen(utf8) to write to the terminal, program(cp866) for the
  // program's standard input, interrupt() for Ctrl+C and endOfInput().
  // Without `timer` (a test that tells the time itself) no timer is set:
  // due() tells when tick() is wanted. With `whole`, each input holds whole
  // keys, as xterm.js hands them over (a key's sequence never comes in two
  // pieces from a browser's keyboard): what the core holds for more to come
  // is taken as it stands at once, so that Esc needs no wait.
  function open(cols, to, { timer: timed = true, whole = false, flags = HOLD_UNTIL_READ } = {}) {
    const state = core.front_create(cols, flags);
    if (state === 0) throw new Error('front.wasm: no memory');
    let timer = null;
    let closed = false;

    // After every call: each piece in its turn, then the timer of a lone
    // Esc, which is the Esc key only when nothing follows it in time.
    function drain() {
      for (let kind; !closed && (kind = core.front_take(state)) !== 0;) {
        const bytes = taken(state);
        if (kind === SCREEN) to.screen(bytes);
        else if (kind === PROGRAM) to.program(bytes);
        else if (kind === INTERRUPT) to.interrupt();
        else if (kind === END_OF_INPUT) to.endOfInput?.();
      }
      if (closed || !timed) return;
      clearTimeout(timer);
      const due = core.front_next_tick(state);
      timer = due < 0 ? null : setTimeout(() => call(core.front_tick, performance.now()),
        Math.max(0, due - performance.now()));
    }
    function call(f, ...args) {
      if (closed) return;
      f(state, ...args);
      drain();
    }
    // f(state, bytes, size, ...rest), the bytes in the core's memory.
    function callWith(f, bytes, ...rest) {
      const size = put(bytes);
      call(f, area, size, ...rest);
    }

    return {
      // The terminal's input: a text of onData, as UTF-8, or the bytes of
      // onBinary as they are.
      input(data, binary = false, now = performance.now()) {
        const bytes = binary ? Uint8Array.from(data, (c) => c.charCodeAt(0)) : encoder.encode(data);
        callWith(core.front_input, bytes, now);
        const due = closed ? -1 : core.front_next_tick(state);
        if (whole && due >= 0) call(core.front_tick, due);
      },
      tick: (now = performance.now()) => call(core.front_tick, now),
      due: () => (closed ? -1 : core.front_next_tick(state)),
      // The program waits in a read: the keys typed ahead are edited up to
      // the end of one line.
      reading: () => call(core.front_reading),
      // The Esc that was the last key is taken back: the line is again as
      // it was before it (the page's Esc then Tab leaves it so).
      takeBackEscape: () => call(core.front_take_back_escape),
      // The program's output (code page 866) from stream 1 or 2.
      output: (bytes, stream) => callWith(core.front_output, bytes, stream),
      // Text of the page's own, shown as output is.
      show: (text) => callWith(core.front_show, encoder.encode(text)),
      resize: (columns) => call(core.front_resize, columns),
      // The program's output as a console window shows it, for the screen
      // reader's log: the text alone, nothing of the line.
      recode(bytes) {
        if (closed) return '';
        const size = put(bytes);
        core.front_recode(state, area, size);
        return decoder.decode(taken(state));
      },
      // For the table of cases, which both fronts run: the relay's program
      // terminal, the end of the terminal's input, the line as it stands
      // ({ line, cursor }), whether it overwrites, the names of the keys a
      // text makes, and a text in code page 866.
      setTerminal: (...characters) => call(core.front_set_terminal, ...characters),
      endInput: () => call(core.front_end_input),
      line() {
        const cursor = core.front_line(state);
        return { line: decoder.decode(taken(state)), cursor };
      },
      overwrite: () => core.front_line_overwrite(state) === 1,
      keyNames(text) {
        const size = put(encoder.encode(text));
        const count = core.front_key_names(state, area, size);
        const names = decoder.decode(taken(state)).split('\n').slice(0, -1);
        if (names.length !== count) throw new Error(`front_key_names: ${count} keys, ${names.length} names`);
        return names;
      },
      encode(text) {
        const size = put(encoder.encode(text));
        core.front_encode(state, area, size);
        return taken(state);
      },
      close() {
        if (closed) return;
        closed = true;
        clearTimeout(timer);
        core.front_destroy(state);
      },
    };
  }

  return { open };
}
