// The download of what a program needs before its first prompt, as a bar
// with the bytes: the large files are read as they arrive and counted. A
// slow link is no failure; only a download that stops (no byte for
// STALL_MS) or an error is.

// The size of each file of the page, as the build laid it out.
const SIZES = {/* sizes of the build */};
export const STALL_MS = 20000;
// Every file of the page but the programs, which come one at a time.
export const PAGE_FILES = Object.keys(SIZES).filter((f) => !f.startsWith('programs/'));

const kilobytes = (n) => `${Math.max(0, Math.round(n / 1024))} КБ`;

// `files` are the large files to come, each with its size known to the
// build; `show(done, total)` hears of each step. watch() resolves never,
// and rejects once the bytes have stopped coming.
export function newProgress(files, show) {
  const total = files.reduce((sum, f) => sum + (SIZES[f] ?? 0), 0);
  let done = 0;
  let last = performance.now();
  let finished = false;
  const step = (n) => {
    done += n;
    last = performance.now();
    show(Math.min(done, total), total);
  };

  // The same response, its bytes counted as they are read.
  function counted(response) {
    const counter = new TransformStream({
      transform(chunk, to) {
        step(chunk.length);
        to.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter),
      { status: response.status, statusText: response.statusText, headers: response.headers });
  }

  function watch() {
    return new Promise((_, reject) => {
      const timer = setInterval(() => {
        if (finished) clearInterval(timer);
        else if (performance.now() - last > STALL_MS) {
          clearInterval(timer);
          const error = new Error(`Загрузка остановилась: за ${STALL_MS / 1000} с не пришло ни байта `
            + `(получено ${kilobytes(done)} из ${kilobytes(total)}). Проверьте связь и обновите страницу.`);
          error.stalled = true;
          reject(error);
        }
      }, 1000);
    });
  }

  show(0, total);
  return { counted, step, watch, finish: () => { finished = true; } };
}

// The bar and its text, inside `box` until the program starts.
export function progressBar(box) {
  const bar = document.createElement('progress');
  bar.max = 1;
  bar.value = 0;
  bar.setAttribute('aria-label', 'Загрузка программы');
  const text = document.createElement('p');
  const view = document.createElement('div');
  view.className = 'loading';
  view.id = 'loading';
  view.append(bar, text);
  box.append(view);
  return {
    show(done, total) {
      bar.max = total || 1;
      bar.value = done;
      text.textContent = `Загрузка: ${kilobytes(done)} из ${kilobytes(total)}`;
    },
    remove: () => view.remove(),
  };
}
