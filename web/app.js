// The page: without a program in its address, the list of the five; with
// ?program=NAME, that program in a terminal.

import { PROGRAMS, programNamed } from './programs.js';
import { ensureIsolation, keepForOffline, loadAgain, TIME_LIMIT_MS } from './isolation.js';
import { newProgress, progressBar, PAGE_FILES } from './progress.js';
import { newTranscript, LIMIT, TAIL, sizeText, cutSize } from './transcript.js';

const app = document.getElementById('app');

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  e.append(...children);
  return e;
}

const NEEDS_HTTPS = 'Программы здесь не запустятся: страница открыта по обычному HTTP, а браузер '
  + 'запускает их только по защищённому адресу. Откройте её по адресу, который начинается '
  + 'с https://, или на том компьютере, где она лежит, по адресу http://localhost.';

// Browsers give the programs what they need only on HTTPS and on localhost.
const needsHttps = () => !window.isSecureContext;

function programLink(p) {
  return element('a', { href: `?program=${p.name}` }, p.name);
}

const KEYS_HELP = 'Enter отправляет строку; ← → Home End Backspace Delete Insert правят её, '
  + '↑ ↓ возвращают прежние строки, Esc стирает строку; F1–F3, F5 и F8 берут из прежних строк, '
  + 'F4 стирает до знака, Ctrl+Home и Ctrl+End — до начала и до конца; Ctrl+Z (F6) и Enter — конец ввода; '
  + 'Ctrl+C прерывает программу, а если текст выделен — копирует его. '
  + 'Esc, затем Tab выводит из окна программы к кнопкам, а набранная строка остаётся.';

const SESSION_HELP = `«Копировать всё» и «Сохранить в файл» берут весь сеанс до ${sizeText(LIMIT)}; `
  + `у более длинного — первые ${sizeText(LIMIT - TAIL)} и последний ${sizeText(TAIL)}, `
  + 'а на месте пропуска сказано, сколько пропущено.';

function showList(note) {
  document.title = 'Лабораторные работы';
  const notes = [note, needsHttps() ? NEEDS_HTTPS : null].filter(Boolean);
  const items = PROGRAMS.map((p) => element('li', {},
    programLink(p), ` — ${p.title}. `, element('span', { class: 'line' }, p.line)));
  app.replaceChildren(
    element('h1', {}, 'Лабораторные работы: пять консольных программ'),
    ...notes.map((n) => element('p', { class: 'note', role: 'alert' }, n)),
    element('ul', { class: 'programs' }, ...items),
    element('p', { class: 'help' },
      'Программа работает в окне, как в консоли Windows с кодовой страницей 866: ', KEYS_HELP, ' ', SESSION_HELP),
  );
}

// The response of `file`, its bytes counted by `progress`, or an Error
// whose message says in Russian what went wrong.
async function download(file, progress) {
  let response;
  try {
    response = await fetch(file);
  } catch (e) {
    throw new Error(`Не удалось загрузить ${file}: нет связи с сервером (${e.message}).`);
  }
  if (!response.ok) {
    throw new Error(`Не удалось загрузить ${file}: сервер ответил ${response.status} ${response.statusText}.`.replace(' .', '.'));
  }
  return progress.counted(response);
}

// A module of the page's JavaScript, read with its bytes counted.
async function importCounted(file, progress) {
  const response = await download(file, progress);
  let text;
  try {
    text = await response.text();
  } catch (e) {
    throw new Error(`Не удалось загрузить ${file}: связь прервалась (${e.message}).`);
  }
  const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
  try {
    return await import(url);
  } finally {
    URL.revokeObjectURL(url);
  }
}

// Resolves to the compiled module of `file` (a program, or the front's
// core), or throws an Error whose message says in Russian what went wrong.
async function compileModule(file, progress) {
  const response = await download(file, progress);
  try {
    // A host that does not serve .wasm as application/wasm defeats streaming.
    return response.headers.get('Content-Type') === 'application/wasm'
      ? await WebAssembly.compileStreaming(response)
      : await WebAssembly.compile(await response.arrayBuffer());
  } catch (e) {
    throw new Error(`Файл ${file} не удалось запустить как программу: ${e.message}`);
  }
}

// The front's core, instantiated on the page itself: the keys, the line
// and the output's recoding are its, next to the terminal.
async function loadCore(progress) {
  const [{ newFront }, module] = await Promise.all([import('./front.js'), compileModule('front.wasm', progress)]);
  return newFront(module);
}

function statusText(state) {
  if (state === 'running') return 'выполняется';
  if (state.exit !== undefined) return `завершена, код выхода ${state.exit}`;
  return `прервана: ${state.stopped}`;
}

const ISOLATION_TROUBLE = {
  insecure: NEEDS_HTTPS,
  timeout: `Страница не успела подготовиться к запуску программы за ${TIME_LIMIT_MS / 1000} с. `
    + 'Обновите её кнопкой ниже: обычно со второго раза всё работает.',
  failed: 'Браузер не дал странице подготовиться к запуску программы: он не зарегистрировал её '
    + 'служебный обработчик (service worker). Обновите её кнопкой ниже; '
    + 'если не поможет, откройте страницу в обычном (не приватном) окне.',
  refused: 'Браузер не дал странице подготовиться к запуску программы: он отказывает ей в изоляции '
    + 'от других сайтов (cross-origin isolation), без которой программа здесь не может ждать ввода. '
    + 'Обновите её кнопкой ниже; если не поможет, откройте страницу в обычном (не приватном) окне '
    + 'или в другом браузере.',
};

// The clipboard API, else the older copy command over a text area of the
// moment (a browser that asks for a permission the user has not given).
async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const focused = document.activeElement;
    const area = element('textarea', { class: 'spoken', 'aria-hidden': 'true' });
    area.value = text;
    document.body.append(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    focused?.focus();
    return copied;
  }
}

// The status after an Esc: the line is emptied, and a Tab now would leave
// the terminal with the line given back.
const ESCAPE_NOTICE = 'Esc: строка стёрта; Tab выведет из окна программы и вернёт её';

// What a session too long to keep whole lost, for the status.
const cutText = (cut) => `пропущено ${cutSize(cut)} сверх предела в ${sizeText(cut.limit)}`;

function saveText(text, fileName) {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  const a = element('a', { href: url, download: fileName });
  a.click();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const FONT_FAMILY = 'Consolas, "Lucida Console", "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace';
const LARGEST_FONT = 16;
const SMALLEST_CELL = 3.5; // CSS px: narrower than this the screen scrolls sideways
const SCROLLBAR = 14;    // the terminal's own scrollbar, beside the columns

// The programs lay out their screens for 80 columns: the font shrinks until
// all of them fit the width, and the rows follow the height, however
// little of it a phone's keyboard leaves: the terminal keeps its cursor's
// row, the prompt's, in view.
function fitScreen(term, fit, box) {
  const style = getComputedStyle(box);
  const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - SCROLLBAR;
  const screen = box.querySelector('.xterm-screen');
  for (let i = 0; i < 3; i++) {
    const cell = screen.getBoundingClientRect().width / term.cols;
    const size = term.options.fontSize;
    const wanted = Math.min(LARGEST_FONT, Math.floor((size * width) / (cell * term.cols) * 4) / 4);
    const smallest = Math.ceil((size * SMALLEST_CELL) / cell * 4) / 4;
    const next = Math.max(wanted, smallest);
    if (next === size) break;
    term.options.fontSize = next;
  }
  const d = fit.proposeDimensions();
  if (d && d.rows > 0) term.resize(term.cols, Math.max(d.rows, 2));
}

// A phone's on-screen keyboard may cover the bottom of the window without
// making the window smaller: the page takes the height that stays in view
// (a pinch zoom leaves it as it is).
function followVisibleHeight() {
  const view = window.visualViewport;
  if (!view) return;
  const follow = () => {
    document.documentElement.style.setProperty('--visible-height', `${Math.round(view.height * view.scale)}px`);
  };
  view.addEventListener('resize', follow);
  follow();
}

// A finger drawn up or down the terminal scrolls its output, a row for each
// row's height it moves; sideways and with two fingers (a pinch zoom) it is
// the browser's. The terminal's own handling of touches is not relied on.
function scrollByFinger(term, box) {
  let from = null; // where the finger went down, then the last point of a scroll
  let vertical = null;
  let rest = 0;
  box.addEventListener('touchstart', (e) => {
    e.stopPropagation();
    from = e.touches.length === 1 ? { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
    vertical = null;
    rest = 0;
  }, { passive: true });
  box.addEventListener('touchmove', (e) => {
    e.stopPropagation();
    if (from === null || e.touches.length !== 1) {
      from = null;
      return;
    }
    const { clientX: x, clientY: y } = e.touches[0];
    vertical ??= Math.abs(y - from.y) >= Math.abs(x - from.x);
    if (!vertical) return;
    e.preventDefault();
    const rowHeight = box.querySelector('.xterm-screen').getBoundingClientRect().height / term.rows;
    rest += from.y - y;
    from = { x, y };
    const rows = Math.trunc(rest / rowHeight);
    if (rows !== 0) {
      term.scrollLines(rows);
      rest -= rows * rowHeight;
    }
  }, { passive: false });
  box.addEventListener('touchend', (e) => {
    e.stopPropagation();
    if (e.touches.length === 0) from = null;
  }, { passive: true });
}

// Each piece of output is one entry of the log, which a screen reader reads
// as it comes; a long one is cut, and only the last entries are kept. It
// comes decoded, an escape byte shown as its picture, so it holds no escape
// sequence to take out.
const SPOKEN_ENTRIES = 200;
const SPOKEN_CHARACTERS = 2000;
function speak(log, text) {
  const shown = text.trim();
  if (shown === '') return;
  const cut = shown.length > SPOKEN_CHARACTERS
    ? `${shown.slice(0, SPOKEN_CHARACTERS)} … (ещё ${shown.length - SPOKEN_CHARACTERS} знаков; весь вывод сохраняет кнопка «Сохранить в файл»)`
    : shown;
  log.append(element('p', {}, cut));
  while (log.childElementCount > SPOKEN_ENTRIES) log.firstElementChild.remove();
}

function troubleNote(text, withReload) {
  const note = element('div', { class: 'note', role: 'alert' }, element('p', {}, text));
  if (withReload) {
    const reload = element('button', { type: 'button' }, 'Обновить страницу');
    reload.addEventListener('click', loadAgain);
    note.append(reload);
  }
  return note;
}

async function showProgram(p) {
  document.title = `${p.name} — ${p.title}`;
  const status = element('p', { class: 'status', id: 'status', role: 'status' }, 'загрузка…');
  const again = element('button', { type: 'button', id: 'again', class: 'unseen' }, 'Запустить снова');
  const copyAll = element('button', { type: 'button', id: 'copy-all' }, 'Копировать всё');
  const save = element('button', { type: 'button', id: 'save' }, 'Сохранить в файл');
  const box = element('div', { class: 'screen-box', id: 'terminal' });
  // A device with no keyboard of its own folds the keys' help behind a
  // button (the style sheet shows the one or the other).
  const help = element('p', { class: 'keys', id: 'keys' }, KEYS_HELP, ' ', SESSION_HELP);
  const helpButton = element('button', { type: 'button', id: 'keys-button', class: 'keys-button',
    'aria-expanded': 'false', 'aria-controls': 'keys' }, 'Клавиши');
  helpButton.addEventListener('click', () => {
    const open = help.classList.toggle('open');
    helpButton.setAttribute('aria-expanded', String(open));
  });
  const back = element('a', { href: './', class: 'back' }, '← все программы');
  // What the program writes, for a screen reader: the terminal's own rows
  // are hidden from it.
  const spoken = element('div', { class: 'spoken', role: 'log', 'aria-label': 'Вывод программы' });
  app.replaceChildren(
    element('header', {},
      back,
      element('h1', {}, element('span', { class: 'name' }, p.name), ' ', element('span', { class: 'title' }, p.title)),
      element('div', { class: 'bar' }, status, again, copyAll, save, helpButton)),
    box, spoken, help);

  // Without a program there is no session to copy or save.
  const cannotStart = (note) => {
    status.textContent = 'не запускается';
    copyAll.hidden = true;
    save.hidden = true;
    helpButton.hidden = true;
    box.replaceWith(note);
  };
  // Before the page loads itself again under its service worker, the
  // worker takes what this program needs, the bar showing the bytes.
  const PROGRAM = `programs/${p.name}.wasm`;
  const beforeReload = (worker) => {
    const bar = progressBar(box);
    const progress = newProgress([...PAGE_FILES, PROGRAM], bar.show);
    // A worker that does not take the request at once (of another build)
    // is not waited for: the page loads itself again all the same.
    const done = new Promise((resolve) => {
      const { port1, port2 } = new MessageChannel();
      const unanswered = setTimeout(resolve, 2000);
      port1.onmessage = ({ data }) => {
        clearTimeout(unanswered);
        if (data.bytes) progress.step(data.bytes);
        if (data.done !== undefined) resolve();
      };
      worker.postMessage({ prepare: PROGRAM }, [port2]);
    });
    return Promise.race([done, progress.watch()]).finally(progress.finish);
  };
  const isolation = await ensureIsolation({ beforeReload });
  if (isolation !== 'isolated') {
    cannotStart(troubleNote(ISOLATION_TROUBLE[isolation], isolation !== 'insecure'));
    return;
  }
  // The first run's worker loads while the program downloads.
  const newWorker = () => new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  let firstWorker = newWorker();
  // The large files come with their bytes shown; a slow link is no failure.
  const XTERM = 'vendor/xterm/xterm.mjs';
  const bar = progressBar(box);
  const progress = newProgress([XTERM, PROGRAM, 'front.wasm'], bar.show);
  let loaded;
  try {
    loaded = await Promise.race([progress.watch(), Promise.all([
      importCounted(XTERM, progress), import('./vendor/xterm/addon-fit.mjs'),
      import('./session.js'), compileModule(PROGRAM, progress), loadCore(progress), import('./channel.js')])]);
  } catch (e) {
    firstWorker.terminate();
    cannotStart(troubleNote(e.message, e.stalled === true));
    return;
  } finally {
    progress.finish();
  }
  bar.remove();
  const [{ Terminal }, { FitAddon }, { newSession }, module, core] = loaded;

  Terminal.strings.promptLabel = `Ввод для программы ${p.name}`;
  const term = new Terminal({
    cols: 80,
    rows: 25,
    cursorBlink: true,
    scrollback: 50000,
    fontFamily: FONT_FAMILY,
    fontSize: LARGEST_FONT,
    theme: { background: '#0c0c0c', foreground: '#cccccc', cursor: '#cccccc' },
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.open(box);
  // A window too narrow for 80 columns says that the terminal moves sideways.
  const sideways = element('p', { class: 'sideways', hidden: '' },
    'Все 80 столбцов здесь не помещаются: сдвиньте окно программы пальцем вбок, чтобы увидеть остальные.');
  box.before(sideways);
  const fitAll = () => {
    const rows = term.rows;
    fitScreen(term, fit, box);
    // Fewer rows, as when a phone's keyboard comes up: the prompt stays in view.
    if (term.rows < rows) term.scrollToBottom();
    sideways.hidden = box.scrollWidth <= box.clientWidth;
  };
  fitAll();
  new ResizeObserver(fitAll).observe(box);
  followVisibleHeight();
  scrollByFinger(term, box);

  // A notice stands until the next change: another notice, a line sent to
  // the program, the program's end or its new start.
  let state = 'running';
  let notice = null;
  const showStatus = () => {
    status.textContent = statusText(state) + (notice ? ` · ${notice}` : '');
  };
  const tell = (text) => {
    notice = text;
    showStatus();
  };
  const forget = () => {
    if (notice === null) return;
    notice = null;
    showStatus();
  };
  // The session's text, for "Копировать всё" and "Сохранить в файл": each
  // run is a session of its own, as the screen shows one run.
  let transcript = newTranscript();
  const session = newSession({
    term, module, core, name: p.name,
    spawn: () => {
      const w = firstWorker ?? newWorker();
      firstWorker = null;
      return w;
    },
    onText: (text, kind) => {
      transcript.add(text);
      speak(spoken, text);
      if (kind === 'typed') forget();
    },
    onState: (s) => {
      if (s === 'running') transcript = newTranscript(window.labs?.sessionLimits);
      state = s;
      notice = null;
      showStatus();
      again.classList.toggle('unseen', s === 'running');
      window.labs.state = s;
    },
  });

  // A phone's keyboard ends a composed word and sends Enter at once. The
  // terminal hands the word over a moment after the composition ends, and
  // a key in that moment makes it hand over the word as it last saw it,
  // its last letters missing: such a key waits for the word instead.
  let composed = false;
  term.textarea.addEventListener('compositionend', () => {
    composed = true;
    setTimeout(() => { composed = false; }, 0);
  });
  const KEY_DATA = {
    Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b', Delete: '\x1b[3~', Insert: '\x1b[2~',
    ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D', Home: '\x1b[H', End: '\x1b[F',
  };
  const afterComposition = (e) => {
    const data = KEY_DATA[e.key] ?? (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey ? e.key : null);
    if (data === null) return true;
    e.preventDefault();
    setTimeout(() => term.input(data), 0);
    return false;
  };

  // Keys the page takes before the terminal: Ctrl+C over a selection
  // copies it, as a console window does; Esc and then Tab leave the
  // terminal, and so does Tab alone once nothing reads from it. An Esc goes
  // to the program's line at once, and empties it as in a console; a Tab
  // right after it is the way out, and has the core take that Esc back, so
  // the line being typed stays as it was. Meanwhile the status says so.
  let escaped = false;
  term.textarea.addEventListener('paste', () => {
    if (escaped) forget();
    escaped = false;
  }, { capture: true });
  term.attachCustomKeyEventHandler((e) => {
    if (e.type !== 'keydown' || ['Shift', 'Control', 'Alt', 'Meta'].includes(e.key)) return true;
    if (composed && e.keyCode !== 229) return afterComposition(e);
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && (escaped || !session.isRunning())) {
      e.preventDefault();
      if (escaped) {
        session.takeBackEscape();
        forget();
      }
      escaped = false;
      (e.shiftKey ? save : back).focus();
      return false;
    }
    if (escaped) forget();
    escaped = e.key === 'Escape' && !e.ctrlKey && !e.altKey && !e.metaKey && session.isRunning();
    if (escaped) tell(ESCAPE_NOTICE);
    if (e.ctrlKey && !e.altKey && !e.metaKey && e.code === 'KeyC' && term.hasSelection()) {
      e.preventDefault();
      const text = term.getSelection();
      term.clearSelection();
      copyText(text).then((ok) => tell(ok ? 'выделенное скопировано' : 'скопировать не удалось'));
      return false;
    }
    return true;
  });

  again.addEventListener('click', () => { session.start(); term.focus(); });
  // After a button the keys go to the program again: an Enter then is the
  // program's, not the button's once more.
  copyAll.addEventListener('click', async () => {
    const { text, cut } = transcript.text('\n');
    const copied = await copyText(text);
    term.focus();
    tell(!copied ? 'скопировать не удалось' : cut ? `скопирован сеанс без середины: ${cutText(cut)}` : 'весь сеанс скопирован');
  });
  save.addEventListener('click', () => {
    const { text, cut } = transcript.text('\r\n');
    saveText(text, `${p.name}.txt`);
    term.focus();
    tell(cut ? `сеанс сохранён в ${p.name}.txt без середины: ${cutText(cut)}` : `сеанс сохранён в ${p.name}.txt`);
  });
  // For the browser test, and anyone curious: what the page knows of the run
  // (and sessionLimits, { limit, tail } in bytes, for the runs started after
  // it is set: a test of a cut session needs no 64 MB).
  window.labs = { term, stdinLog: session.stdinLog, state: null, reading: session.isReading };
  session.start();
  term.focus();
  // Once the program waits for its first line (or has ended), the rest of
  // the page comes for use offline.
  const prompted = setInterval(() => {
    if (session.isRunning() && !session.isReading()) return;
    clearInterval(prompted);
    keepForOffline().then((kept) => { if (kept) document.documentElement.dataset.offline = 'ready'; })
      .catch(() => {});
  }, 100);
}

// A new build of the page is a new service worker: look for one on every
// visit, so that the next visit shows it.
navigator.serviceWorker?.getRegistration().then((r) => r?.update()).catch(() => {});

const name = new URLSearchParams(location.search).get('program');
if (name === null) showList();
else if (programNamed(name)) showProgram(programNamed(name));
else showList(`Программы «${name}» нет; выберите одну из пяти.`);
