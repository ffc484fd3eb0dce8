// The page: without a program in its address, the list of the five; with
// ?program=NAME, that program in a terminal.

import { PROGRAMS, programNamed } from './programs.js';
import { ensureIsolation } from './isolation.js';

const app = document.getElementById('app');

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  e.append(...children);
  return e;
}

function programLink(p) {
  return element('a', { href: `?program=${p.name}` }, p.name);
}

function showList(note) {
  document.title = 'Лабораторные работы';
  const items = PROGRAMS.map((p) => element('li', {},
    programLink(p), ` — ${p.title}. `, element('span', { class: 'line' }, p.line)));
  app.replaceChildren(
    element('h1', {}, 'Лабораторные работы: пять консольных программ'),
    ...(note ? [element('p', { class: 'note' }, note)] : []),
    element('ul', { class: 'programs' }, ...items),
    element('p', { class: 'help' },
      'Программа работает в окне, как в консоли Windows с кодовой страницей 866: ',
      'Enter отправляет строку, Backspace стирает символ, Ctrl+Z и Enter — конец ввода, ',
      'Ctrl+C прерывает программу.'),
  );
}

async function compileProgram(name) {
  const response = await fetch(`programs/${name}.wasm`);
  if (!response.ok) throw new Error(`programs/${name}.wasm: ${response.status}`);
  // A host that does not serve .wasm as application/wasm defeats streaming.
  const bytes = await response.arrayBuffer();
  return WebAssembly.compile(bytes);
}

function statusText(state) {
  if (state === 'running') return 'выполняется';
  if (state.exit !== undefined) return `завершена, код выхода ${state.exit}`;
  return `прервана: ${state.stopped}`;
}

async function showProgram(p) {
  document.title = `${p.name} — ${p.title}`;
  const status = element('span', { class: 'status', id: 'status' }, 'загрузка…');
  const again = element('button', { type: 'button', id: 'again', hidden: '' }, 'Запустить снова');
  const box = element('div', { class: 'terminal', id: 'terminal' });
  app.replaceChildren(
    element('header', {},
      element('a', { href: './' }, '← все программы'),
      element('strong', {}, p.name), element('span', { class: 'title' }, p.title), status, again),
    box);

  if (!(await ensureIsolation())) {
    status.textContent = 'не запускается';
    box.replaceWith(element('p', { class: 'note' },
      'Браузер не дал странице общей памяти (SharedArrayBuffer): откройте её по HTTPS ',
      'или с localhost в браузере, где разрешены service workers.'));
    return;
  }
  const [{ Terminal }, { FitAddon }, { newSession }, module] = await Promise.all([
    import('./vendor/xterm/xterm.mjs'), import('./vendor/xterm/addon-fit.mjs'),
    import('./session.js'), compileProgram(p.name)]);

  const term = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    cursorBlink: true,
    scrollback: 1000,
    fontFamily: 'Consolas, "Lucida Console", "DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace',
    fontSize: 16,
    theme: { background: '#0c0c0c', foreground: '#cccccc', cursor: '#cccccc' },
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.open(box);
  // The programs lay out their screens for 80 columns; only the rows follow
  // the window.
  const fitRows = () => {
    const d = fit.proposeDimensions();
    if (d && d.rows > 0) term.resize(80, Math.max(d.rows, 10));
  };
  fitRows();
  window.addEventListener('resize', fitRows);

  const session = newSession({
    term, module, name: p.name,
    onState: (state) => {
      status.textContent = statusText(state);
      again.hidden = state === 'running';
      window.labs.state = state;
    },
  });
  again.addEventListener('click', () => { session.start(); term.focus(); });
  // For the browser test, and anyone curious: what the page knows of the run.
  window.labs = { term, stdinLog: session.stdinLog, state: null, reading: session.isReading };
  session.start();
  term.focus();
}

const name = new URLSearchParams(location.search).get('program');
if (name === null) showList();
else if (programNamed(name)) showProgram(programNamed(name));
else showList(`Программы «${name}» нет; выберите одну из пяти.`);
