// Blocking reads need SharedArrayBuffer, which a browser gives only to a
// cross-origin isolated page. A plain static host sends no isolation
// headers, so the page's own service worker (sw.js) adds them to every
// same-origin response, and the page reloads once under it.

const TRIED = 'consolelabs-isolation-reload';

// Resolves true when the page is isolated, false when it cannot be; while a
// reload is under way it never resolves.
export async function ensureIsolation() {
  if (globalThis.crossOriginIsolated) {
    sessionStorage.removeItem(TRIED);
    return true;
  }
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return false;
  if (sessionStorage.getItem(TRIED)) {
    // Reloaded under the worker already and still not isolated.
    sessionStorage.removeItem(TRIED);
    return false;
  }
  sessionStorage.setItem(TRIED, '1');
  await navigator.serviceWorker.register(new URL('./sw.js', import.meta.url));
  await navigator.serviceWorker.ready;
  location.reload();
  return new Promise(() => {});
}
