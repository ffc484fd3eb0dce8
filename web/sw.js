// The page's own service worker. It keeps every file of the page in a cache
// of this build, so that after one visit the page and its five programs open
// without a network, and it adds the headers of cross-origin isolation to
// the page's responses, so that the page may share memory with the
// program's worker even when the server sends no such headers. Other
// origins' responses pass untouched.
//
// The build writes its version and its list of files below: a new build is a
// new worker, which fills a cache of its own and drops the old one.

const VERSION = '(version of the build)';
const FILES = [/* files of the build */];
const PREFIX = 'consolelabs-';
const CACHE = PREFIX + VERSION;

// A file the server lacks is left out rather than failing the whole worker:
// the page then says what is missing when it asks for it.
async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.allSettled(FILES.map((f) => cache.add(new Request(f, { cache: 'no-cache' }))));
}

async function dropOld() {
  const names = await caches.keys();
  await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
}

self.addEventListener('install', (e) => e.waitUntil(fill().then(() => self.skipWaiting())));
self.addEventListener('activate', (e) => e.waitUntil(dropOld().then(() => self.clients.claim())));

function isolated(response) {
  if (response.status === 0) return response; // opaque: no headers to add
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {
    status: response.status,
    statusText: response.statusText,
    headers,
  });
}

// The page's folder itself is its index.html; a program's address differs
// from index.html only in its query.
async function fromCache(request) {
  const url = new URL(request.url);
  if (url.pathname === new URL(self.registration.scope).pathname) url.pathname += 'index.html';
  const cache = await caches.open(CACHE);
  return cache.match(url.href, { ignoreSearch: true });
}

async function respond(request) {
  const cached = request.method === 'GET' ? await fromCache(request) : undefined;
  return isolated(cached || await fetch(request));
}

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  e.respondWith(respond(request));
});
