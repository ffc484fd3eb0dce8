// Blocking reads need SharedArrayBuffer, which a browser gives only to a
// cross-origin isolated page. A server that sends the isolation headers
// (serve.mjs does) isolates the page at once. A plain static host sends
// none, so the page's own service worker (sw.js) adds them to every
// same-origin response, and the page loads itself again under it: the
// worker starts with nothing to download, and takes what the program needs
// before that second load, which then comes from its cache.
//
// Only a page loaded once the worker is there (it controls the page, or is
// active and should have), and that is still not isolated, counts as a
// try: a reload (F5, the back button) before the worker took over counts
// for nothing, however slow the link.

const TRIES = 'consolelabs-isolation-tries';
const MAX_TRIES = 2;
// How long the worker may take to start: its registration and activation,
// which download only sw.js, not the page.
export const TIME_LIMIT_MS = 8000;

function load() {
  // replace(), not reload(): after a reload Chromium may bring back the
  // first, unisolated document from its back-forward cache.
  location.replace(location.href);
}

// Resolves to 'isolated'; to 'insecure' when the browser gives no service
// worker here (plain HTTP other than localhost); to 'refused' when pages
// under the worker were still not isolated a few times running (the
// browser refuses isolation); to 'failed' when the worker could not be
// registered; to 'timeout' when the worker did not start in time. While
// the page loads itself again it does not resolve. `beforeReload(worker)`,
// when given, runs once the worker is there and before the page loads
// itself again (the time limit is over then: a slow download is no
// failure); whatever it ends with, the page loads itself again.
export async function ensureIsolation({ beforeReload } = {}) {
  if (globalThis.crossOriginIsolated) {
    sessionStorage.removeItem(TRIES);
    return 'isolated';
  }
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return 'insecure';
  const there = navigator.serviceWorker.controller
    || (await navigator.serviceWorker.getRegistration().catch(() => null))?.active;
  if (there) {
    const tries = Number(sessionStorage.getItem(TRIES) || 0);
    if (tries >= MAX_TRIES) {
      sessionStorage.removeItem(TRIES);
      return 'refused';
    }
    sessionStorage.setItem(TRIES, String(tries + 1));
  }
  // A document brought back from the back-forward cache loads again too.
  window.addEventListener('pageshow', (e) => { if (e.persisted) load(); });
  // Once the page has said that the worker is late, the reload is the
  // person's, by the button: the page does not reload under their eyes.
  let late = false;
  let started = false;
  const underWorker = (async () => {
    await navigator.serviceWorker.register(new URL('./sw.js', import.meta.url));
    const registration = await navigator.serviceWorker.ready;
    if (late) return new Promise(() => {});
    started = true;
    if (beforeReload && registration.active) await beforeReload(registration.active).catch(() => {});
    load();
    return new Promise(() => {});
  })().catch(() => 'failed');
  const limit = new Promise((done) => {
    setTimeout(() => { if (!started) { late = true; done('timeout'); } }, TIME_LIMIT_MS);
  });
  return Promise.race([underWorker, limit]).then((outcome) => {
    sessionStorage.removeItem(TRIES);
    return outcome;
  });
}

// Once the program runs: the service worker, registered if the server's
// headers made it needless so far, fetches the rest of the page for use
// without a network. Resolves when that is done (false when the browser
// has no service worker here).
export async function keepForOffline() {
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return false;
  await navigator.serviceWorker.register(new URL('./sw.js', import.meta.url));
  const registration = await navigator.serviceWorker.ready;
  const worker = registration.active;
  if (!worker) return false;
  const done = new Promise((resolve) => {
    const { port1, port2 } = new MessageChannel();
    port1.onmessage = () => resolve(true);
    worker.postMessage('fill', [port2]);
  });
  return done;
}

// Loads the page again from scratch, as the button after a failure does.
export function loadAgain() {
  sessionStorage.removeItem(TRIES);
  load();
}
