// The sessions the browser test types into the page, each with the screen
// it must leave. A step waits until the program waits for a line and the
// last row ends with the step's prompt `at` (when it has one), then acts:
// `type` types a text and presses Enter; `keys` is a list of actions
// ({ type }, { press }, { ctrl }, { paste }). The prompts and the check of
// arraysort's sort serve the other browser test, page.test.mjs, too.

import assert from 'node:assert/strict';

const FRAME = '   #-------------------------------------------------------#';
const TITLE_2 = '   |  Организация разветвляющихся вычислительных процессов |';
function banner(title) {
  return ['', FRAME, `   |               ${title}                   |`, TITLE_2, FRAME];
}

export const X_PROMPT = 'Введите X =';
export const ANSWER_PROMPT = '   Продолжим тестирование? Y/N';
const POINT_X = '   Введите координату точки по оси X:';
const POINT_Y = '   Введите координату точки по оси Y:';
const METHOD = '   Выберите способ и введите его номер :';
const COUNT = 'Введите количество элементов';
const ARC_ANSWER = 'Ответ: угол равен  1 (рад).';

export function endLine(code) {
  return `Программа завершена с кодом ${code}. Enter — запустить её снова.`;
}

const BRANCHCALC = [...banner('ЛАБОРАТОРНАЯ  N 3 (2)'), ''];
const EXCEPTION_ROW = 'Exception EInOutError in module branchcalc.wasm at 00000000.';

// One pass of branchcalc: the X read, its branch and Y, and the answer to
// going on.
function branchPass(x, branch, y, answer) {
  return ['', `${X_PROMPT} ${x}`, branch, `Y = ${y}`, '', `${ANSWER_PROMPT} ${answer}`];
}

// An X that is no number: the exception report, and the end with code 1.
function notANumber(x) {
  return ['', `${X_PROMPT} ${x}`, EXCEPTION_ROW, 'Invalid numeric input.', '', endLine(1)];
}

function point(x, y, method, verdict, answer) {
  return {
    steps: [{ at: POINT_X, type: x }, { at: POINT_Y, type: y }, { at: METHOD, type: method },
      { at: ANSWER_PROMPT, type: answer }],
    rows: ['', `${POINT_X} ${x}`, `${POINT_Y} ${y}`, '', `${METHOD}${method}`, verdict, '',
      `${ANSWER_PROMPT} ${answer}`],
  };
}

const pointzonePasses = [
  point('1', '1', '1', '    Точка находиться внутри области.', 'y'),
  point('-2', '-2', '2', '    Точка находиться вне области.', 'y'),
  point('1.5', '0.75', '3', '   Переменная t_v_o=TRUE', 'n'),
];

const TABLE = [
  ['0.0000000000', '1.0000000000'], ['0.5000000000', '0.2962962963'],
  ['1.0000000000', '0.1250000000'], ['1.5000000000', '0.0640000000'],
  ['2.0000000000', '0.0370370370'], ['2.5000000000', '0.0233236152'],
  ['3.0000000000', '0.0156250000'], ['3.5000000000', '0.0109739369'],
  ['4.0000000000', '0.0080000000'], ['4.5000000000', '0.0060105184'],
  ['5.0000000000', '0.0046296296'], ['5.5000000000', '0.0036413291'],
  ['6.0000000000', '0.0029154519'], ['6.5000000000', '0.0023703704'],
  ['7.0000000000', '0.0019531250'], ['7.5000000000', '0.0016283330'],
  ['8.0000000000', '0.0013717421'], ['8.5000000000', '0.0011663508'],
  ['9.0000000000', '0.0010000000'], ['9.5000000000', '0.0008638376'],
  ['10.0000000000', '0.0007513148'],
];
const TABLE_ROWS = TABLE.map(([x, y]) => `x=${x}      y=${y}`);

// The last row each program shows before its first read.
export const FIRST_PROMPTS = {
  branchcalc: X_PROMPT,
  pointzone: POINT_X,
  tabulate: TABLE_ROWS[TABLE_ROWS.length - 1],
  arcangle: ARC_ANSWER,
  arraysort: COUNT,
};

// Seven values of 0 to 999, one blank after each.
const SEVEN_VALUES = /^\d{1,3}( \d{1,3}){6}$/;

// arraysort's second printout of the values `filled` in its first: those at
// the positions of the last position's parity in descending order, those at
// the other positions in ascending order, each set on its own positions.
export function checkParitySort(filled, sorted) {
  const classOf = (parity) => (list) => list.filter((_, i) => i % 2 === parity);
  const lastClass = classOf((filled.length - 1) % 2);
  const otherClass = classOf(filled.length % 2);
  assert.deepEqual(lastClass(sorted), lastClass(filled).sort((a, b) => b - a));
  assert.deepEqual(otherClass(sorted), otherClass(filled).sort((a, b) => a - b));
}

export const SESSIONS = [
  {
    id: 'branchcalc',
    program: 'branchcalc',
    what: 'branchcalc: 6, then y, then abc ends through the exception report',
    steps: [{ at: X_PROMPT, type: '6' }, { at: ANSWER_PROMPT, type: 'y' }, { at: X_PROMPT, type: 'abc' }],
    exit: 1,
    rows: [...BRANCHCALC, ...branchPass('6', 'Вторая ветвь.', '100.6162649', 'y'), ...notANumber('abc')],
    errorRow: EXCEPTION_ROW,
  },
  {
    id: 'pointzone',
    program: 'pointzone',
    what: 'pointzone: one point with each of the three methods',
    steps: pointzonePasses.flatMap((p) => p.steps),
    exit: 0,
    rows: [...banner('ЛАБОРАТОРНАЯ  N 3 (1)'), '', ...pointzonePasses.flatMap((p) => p.rows), endLine(0)],
  },
  {
    id: 'tabulate',
    program: 'tabulate',
    what: 'tabulate: the whole table, then Enter',
    steps: [{ at: FIRST_PROMPTS.tabulate, type: '' }],
    exit: 0,
    rows: [...banner('ЛАБОРАТОРНАЯ  N 4 (1)'),
      'Задача: Вычислить значение функции y=1/exp(ln(1+x)*3 на отрезке [0;10] в точках, '
        + 'отстоящих друг от друга на шаг равный 0.5',
      'Решение:', '', ...TABLE_ROWS, '', endLine(0)],
  },
  {
    id: 'arcangle',
    program: 'arcangle',
    what: 'arcangle: the whole solution, then Enter',
    steps: [{ at: ARC_ANSWER, type: '' }],
    exit: 0,
    rows: ['Задача: расчитать, чему равен вписанный в окружность угол, который опирается '
        + 'на дугу l=10, если радиус круга r=5.',
      'Дано:', 'l=10; r=5', 'Решение:', 'l/(r*2)=', ' 1 (рад)', ARC_ANSWER,
      '', endLine(0)],
  },
  {
    id: 'arraysort',
    program: 'arraysort',
    what: 'arraysort: count 7, then Enter',
    steps: [{ at: COUNT, type: '7' }, { type: '' }],
    exit: 0,
    rows: [COUNT, '7', 'Массив A:', SEVEN_VALUES, 'Массив A:', SEVEN_VALUES, endLine(0)],
    check: 'parity sort',
  },
  {
    id: 'console-line',
    program: 'branchcalc',
    what: 'Backspace edits the line; a Russian answer reaches the program in code page 866',
    steps: [
      { at: X_PROMPT, keys: [{ type: '12' }, { press: 'Backspace' }, { press: 'Backspace' }, { type: '3' }, { press: 'Enter' }] },
      { at: ANSWER_PROMPT, type: 'Да!é' },
    ],
    exit: 0,
    rows: [...BRANCHCALC, ...branchPass('3', 'Первая ветвь.', '20.3393603', 'Да!?'), endLine(0)],
    // What the program read: 3, then the answer in code page 866 with é,
    // which it lacks, as "?".
    stdin: [[0x33, 0x0d, 0x0a], [0x84, 0xa0, 0x21, 0x3f, 0x0d, 0x0a]],
  },
  {
    id: 'paste',
    program: 'branchcalc',
    what: 'a pasted text of two lines is read as typed, line by line',
    steps: [{ at: X_PROMPT, keys: [{ paste: '3\r\nn\r\n' }] }],
    exit: 0,
    rows: [...BRANCHCALC, ...branchPass('3', 'Первая ветвь.', '20.3393603', 'n'), endLine(0)],
  },
  {
    id: 'ctrl-z',
    program: 'arraysort',
    what: 'Ctrl-Z then Enter is the end of input',
    steps: [{ at: COUNT, keys: [{ ctrl: 'z' }, { press: 'Enter' }] }],
    exit: 100,
    rows: [COUNT, '^Z', 'Runtime error 100 at 00000000', endLine(100)],
    stdin: [[0x1a, 0x0d, 0x0a]],
  },
  {
    id: 'line-editing',
    program: 'branchcalc',
    what: 'Left puts a digit in before the last; Up twice recalls the value, as in a console window',
    steps: [
      { at: X_PROMPT, keys: [{ type: '12' }, { press: 'ArrowLeft' }, { type: '3' }, { press: 'Enter' }] },
      { at: ANSWER_PROMPT, type: 'y' },
      { at: X_PROMPT, keys: [{ press: 'ArrowUp' }, { press: 'ArrowUp' }, { press: 'Enter' }] },
      { at: ANSWER_PROMPT, type: 'n' },
    ],
    exit: 0,
    rows: [...BRANCHCALC, ...branchPass('132', 'Третья ветвь.', ' 1.6E+0055', 'y'),
      ...branchPass('132', 'Третья ветвь.', ' 1.6E+0055', 'n'), endLine(0)],
    stdin: [[0x31, 0x33, 0x32, 0x0d, 0x0a], [0x79, 0x0d, 0x0a], [0x31, 0x33, 0x32, 0x0d, 0x0a], [0x6e, 0x0d, 0x0a]],
  },
  {
    id: 'console-keys',
    program: 'pointzone',
    what: 'the console window\'s keys, which only the front\'s core knows: F3 as the Linux console sends it, Esc, Alt+b dropped whole, F8',
    steps: [
      { at: POINT_X, keys: [{ type: '12' }, { press: 'ArrowLeft' }, { type: '3' }, { press: 'Enter' }] },
      // F3 copies the line before.
      { at: POINT_Y, keys: [{ sent: '\x1b[[C' }, { press: 'Enter' }] },
      // Esc empties the line at once, however soon the next key follows:
      // a browser hands over each key whole.
      { at: METHOD, keys: [{ type: '7' }, { press: 'Escape' }, { type: '1' }, { press: 'Enter' }] },
      { at: ANSWER_PROMPT, type: 'y' },
      { at: POINT_X, keys: [{ type: '3.5' }, { alt: 'b' }, { press: 'Enter' }] },
      // F8 finds the last line before that starts with what is typed.
      { at: POINT_Y, keys: [{ type: '13' }, { press: 'F8' }, { press: 'Enter' }] },
      { at: METHOD, type: '2' },
      { at: ANSWER_PROMPT, type: 'n' },
    ],
    exit: 0,
    rows: [...banner('ЛАБОРАТОРНАЯ  N 3 (1)'), '',
      ...point('132', '132', '1', '    Точка находиться вне области.', 'y').rows,
      ...point('3.5', '132', '2', '    Точка находиться вне области.', 'n').rows, endLine(0)],
    stdin: ['132', '132', '1', 'y', '3.5', '132', '2', 'n']
      .map((line) => [...Array.from(line, (c) => c.charCodeAt(0)), 0x0d, 0x0a]),
  },
  {
    id: 'line-recall',
    program: 'branchcalc',
    what: 'Up once recalls the answer entered last',
    steps: [
      { at: X_PROMPT, type: '3' },
      { at: ANSWER_PROMPT, type: 'y' },
      { at: X_PROMPT, keys: [{ press: 'ArrowUp' }, { press: 'Enter' }] },
    ],
    exit: 1,
    rows: [...BRANCHCALC, ...branchPass('3', 'Первая ветвь.', '20.3393603', 'y'), ...notANumber('y')],
  },
  {
    id: 'line-wrapped',
    program: 'branchcalc',
    what: 'a line wider than its row is edited across the wrap: Home, a digit, End, Backspace',
    steps: [
      { at: X_PROMPT, keys: [{ type: `1${' '.repeat(70)}2` }, { press: 'Home' }, { type: '3' },
        { press: 'End' }, { press: 'Backspace' }, { type: '9' }, { press: 'Delete' }, { press: 'Enter' }] },
      { at: ANSWER_PROMPT, type: 'n' },
    ],
    exit: 0,
    rows: [...BRANCHCALC, ...branchPass(`31${' '.repeat(70)}9`, 'Третья ветвь.', '1001684471215.4089360', 'n'),
      endLine(0)],
    stdin: [[0x33, 0x31, ...Array(70).fill(0x20), 0x39, 0x0d, 0x0a], [0x6e, 0x0d, 0x0a]],
  },
];
