// Blocking reads need SharedArrayBuffer, which a browser gives only to a
// cross-origin isolated page. A plain static host sends no isolation
// headers, so the page's own service worker (sw.js) adds them to every
// same-origin response, and the page loads itself again under it.

const TRIES = 'consolelabs-isolation-tries';
const MAX_TRIES = 3;
export const TIME_LIMIT_MS = 8000;

function load() {
  // replace(), not reload(): after a reload Chromium may bring back the
  // first, unisolated document from its back-forward cache.
  location.replace(location.href);
}

// Resolves to 'isolated'; to 'insecure' when the browser gives no service
// worker here (plain HTTP other than localhost); to 'failed' when loading
// under the worker did not isolate the page after a few tries; to 'timeout'
// when the worker did not start in time. While the page loads itself again
// it does not resolve.
export function ensureIsolation() {
  if (globalThis.crossOriginIsolated) {
    sessionStorage.removeItem(TRIES);
    return Promise.resolve('isolated');
  }
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return Promise.resolve('insecure');
  const tries = Number(sessionStorage.getItem(TRIES) || 0);
  if (tries >= MAX_TRIES) {
    sessionStorage.removeItem(TRIES);
    return Promise.resolve('failed');
  }
  sessionStorage.setItem(TRIES, String(tries + 1));
  // A document brought back from the back-forward cache loads again too.
  window.addEventListener('pageshow', (e) => { if (e.persisted) load(); });
  const underWorker = (async () => {
    await navigator.serviceWorker.register(new URL('./sw.js', import.meta.url));
    await navigator.serviceWorker.ready;
    load();
    return new Promise(() => {});
  })().catch(() => 'failed');
  const late = new Promise((done) => { setTimeout(() => done('timeout'), TIME_LIMIT_MS); });
  return Promise.race([underWorker, late]).then((outcome) => {
    sessionStorage.removeItem(TRIES);
    return outcome;
  });
}

// Loads the page again from scratch, as the button after a failure does.
export function loadAgain() {
  sessionStorage.removeItem(TRIES);
  load();
}
