/* The front's core as C functions over one state, for a front that cannot
   link C++ (the page, which runs it as WebAssembly). Every call is pure
   computation: no system call, no clock; time comes in as milliseconds
   from any fixed start (performance.now() will do), as a double so that
   JavaScript passes it as a number.

   The state collects what the front must do as one ordered queue of
   pieces; front_take() hands them out one by one. Bytes passed in are
   copied before the call returns; bytes handed out stay valid until the
   next call on the same state. */
#ifndef CONSOLE_WINDOW_FRONT_ABI_H
#define CONSOLE_WINDOW_FRONT_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FrontState FrontState;

/* The kinds of pieces front_take() gives. */
enum {
    FRONT_NONE = 0,        /* nothing (more) to do */
    FRONT_SCREEN = 1,      /* UTF-8 to write to the terminal */
    FRONT_PROGRAM = 2,     /* code page 866 for the program's standard input */
    FRONT_INTERRUPT = 3,   /* Ctrl+C (or the quit key): stop the program */
    FRONT_END_OF_INPUT = 4 /* the program's input ends: its next read gives 0 bytes */
};

/* Flags of front_create. */
enum {
    /* Keys typed while the program does not read wait, unshown, until
       front_reading(); a read then edits one line (as a console window
       echoes typed-ahead keys only when read). Without it every key is
       edited and shown at once, as a terminal's line discipline does. */
    FRONT_HOLD_UNTIL_READ = 1,
    /* The program reads a terminal of its own (the relay's pseudo-
       terminal): a line goes with LF, the interrupt, quit and end-of-file
       characters go into the program's bytes for that terminal to act on,
       and front_set_terminal() tells its setting. Without it a line goes
       with CR LF, as a console read gives it, and Ctrl+C is an event only. */
    FRONT_PROGRAM_TERMINAL = 2
};

/* Memory for the bytes the front passes in (WebAssembly's linear memory). */
uint8_t* front_alloc(uint32_t size);
void front_free(uint8_t* bytes);

/* A state for a terminal `width` columns wide (0 counts as 80), the cursor
   at the start of a row. NULL when memory is short. */
FrontState* front_create(uint32_t width, uint32_t flags);
void front_destroy(FrontState* state);

/* The program terminal's special characters (-1 for one disabled) and
   whether it is in canonical mode; only with FRONT_PROGRAM_TERMINAL.
   Until called: Ctrl+C, Ctrl+\, Ctrl+D, canonical. In non-canonical mode
   the keys go to the program as typed (recoded), neither edited nor shown. */
void front_set_terminal(FrontState* state, int32_t interrupt, int32_t quit, int32_t end_of_file, int32_t canonical);

/* Bytes the terminal sent (xterm.js's onData, as UTF-8; the relay's read of
   its standard input), at time now_ms. A character or an escape sequence
   cut between two calls is joined. */
void front_input(FrontState* state, const uint8_t* utf8, uint32_t size, double now_ms);

/* The time has come to now_ms with nothing typed: a lone ESC held since
   long enough is the Esc key. */
void front_tick(FrontState* state, double now_ms);

/* When front_tick() is due (in now_ms's time), or -1 when nothing waits. */
double front_next_tick(const FrontState* state);

/* The program wrote `size` bytes of code page 866 to standard output
   (stream 1) or standard error (stream 2, shown in red). */
void front_output(FrontState* state, const uint8_t* cp866, uint32_t size, int32_t stream);

/* Text of the front's own (UTF-8, already fit for the terminal) shown as
   output is: the line taken away before it and drawn again after it. */
void front_show(FrontState* state, const uint8_t* utf8, uint32_t size);

/* The terminal is now `width` columns wide (0 is ignored). */
void front_resize(FrontState* state, uint32_t width);

/* With FRONT_HOLD_UNTIL_READ: the program waits in a read. The held keys
   are edited up to the Enter that ends one line; the rest wait for the
   next read. Without the flag it does nothing. */
void front_reading(FrontState* state);

/* The last key was Esc, and is taken back: the line is again exactly as
   it was before it (text, cursor, overwrite, the line recalled) and drawn
   so (the page's Esc then Tab, which leaves the terminal, keeps the line).
   An Esc still waiting for its time or for the program's read is dropped.
   After any other key it does nothing. */
void front_take_back_escape(FrontState* state);

/* The terminal's input has ended (the relay's standard input closed): what
   is typed of the line goes to the program as it stands, then the end. */
void front_end_input(FrontState* state);

/* The next piece to act on: its kind (FRONT_NONE when there is none), its
   bytes in front_taken_data() / front_taken_size(). FRONT_INTERRUPT's
   byte is the key's control character. */
int32_t front_take(FrontState* state);
const uint8_t* front_taken_data(const FrontState* state);
uint32_t front_taken_size(const FrontState* state);

/* Code page 866 as a console window shows it, in UTF-8, without anything
   of the line: for a screen reader's log. The result is in
   front_taken_data() / front_taken_size(), valid until the next call. */
void front_recode(FrontState* state, const uint8_t* cp866, uint32_t size);

/* For the table of cases, which the page runs as the relay's test does:
   the line as it stands, drawn from column 0 at the window's width, as
   UTF-8 in front_taken_data() / front_taken_size(); the result is the
   cell the cursor is in. */
uint32_t front_line(FrontState* state);

/* For the table: 1 when Insert has switched the line to overwriting. */
int32_t front_line_overwrite(const FrontState* state);

/* For the table: the keys that `utf8` makes when read at once with
   nothing after it, by the table's names ("Left", "Ctrl+Home", "F3", a
   typed character as itself, a control key as "Ctrl+C" ...), one a line
   (each followed by LF) in front_taken_data() / front_taken_size(); the
   result is how many. The state's own line and keys are left alone. */
uint32_t front_key_names(FrontState* state, const uint8_t* utf8, uint32_t size);

/* For the table: UTF-8 in code page 866 (what the code page lacks as
   "?"), in front_taken_data() / front_taken_size(); the result is the size. */
uint32_t front_encode(FrontState* state, const uint8_t* utf8, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
