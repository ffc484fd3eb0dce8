// The page's own service worker. It keeps the files of the page in a cache
// of this build, so that after one visit the page and its five programs open
// without a network, and it adds the headers of cross-origin isolation to
// the page's responses, so that the page may share memory with the
// program's worker even when the server sends no such headers. Other
// origins' responses pass untouched.
//
// It starts at once, with nothing downloaded: on a slow link the first
// program must not wait for the other four. Before the page loads itself
// again under it, the page asks it for what one program needs
// ({ prepare: 'programs/NAME.wasm' }: the page's files and that program),
// told as the bytes come; what the page loads passes through it into the
// cache too; the rest comes when the page asks for it ('fill'), once its
// program is running.
//
// The build writes its version and its list of files below: a new build is a
// new worker, which fills a cache of its own and drops the old one.

const VERSION = '(version of the build)';
const FILES = [/* files of the build */];
const PREFIX = 'consolelabs-';
const CACHE = PREFIX + VERSION;

const scope = () => new URL(self.registration.scope);
// The cache's key of a file of the page: its address without a query, the
// page's folder itself being its index.html.
function keyOf(url) {
  const key = new URL(url);
  key.search = '';
  key.hash = '';
  if (key.pathname === scope().pathname) key.pathname += 'index.html';
  return key.href;
}
const isPageFile = (key) => FILES.some((f) => new URL(f, scope()).href === key);

// The files not yet in the cache, fetched one after another: in the
// background, without taking the link from the page. A file the server
// lacks is left out: the page says what is missing when it asks for it.
let filling = null;
async function fill() {
  const cache = await caches.open(CACHE);
  for (const f of FILES) {
    const key = new URL(f, scope()).href;
    if (await cache.match(key)) continue;
    try {
      const response = await fetch(new Request(key, { cache: 'no-cache' }));
      if (response.ok) await cache.put(key, response);
    } catch { /* offline for now: the next visit fills it */ }
  }
}

// What one program needs, in the cache: the files just loaded by the page
// come from the browser's own cache as they are, the others from the
// network, all at once. `told(bytes)` hears of the bytes as they come.
async function prepare(program, told) {
  const cache = await caches.open(CACHE);
  const needed = FILES.filter((f) => !f.startsWith('programs/') || f === program);
  await Promise.all(needed.map(async (f) => {
    const key = new URL(f, scope()).href;
    if (await cache.match(key)) return;
    const response = await fetch(new Request(key, { cache: 'force-cache' }));
    if (!response.ok) return;
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      told(value.length);
    }
    await cache.put(key, new Response(new Blob(parts), { status: response.status, headers: response.headers }));
  }));
}

async function dropOld() {
  const names = await caches.keys();
  await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
}

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (e) => e.waitUntil(dropOld().then(() => self.clients.claim())));
self.addEventListener('message', (e) => {
  const port = e.ports[0];
  if (typeof e.data?.prepare === 'string') {
    port?.postMessage({ taken: true });
    e.waitUntil(prepare(e.data.prepare, (bytes) => port?.postMessage({ bytes }))
      .then(() => port?.postMessage({ done: true }), () => port?.postMessage({ done: false })));
    return;
  }
  if (e.data !== 'fill') return;
  filling ??= fill().finally(() => { filling = null; });
  e.waitUntil(filling.then(() => e.ports[0]?.postMessage('filled')));
});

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

// A file of the page from the cache, else from the network, kept on its way.
async function respond(event) {
  const request = event.request;
  const key = request.method === 'GET' ? keyOf(request.url) : null;
  const cache = key ? await caches.open(CACHE) : null;
  const cached = cache ? await cache.match(key) : undefined;
  if (cached) return isolated(cached);
  const response = await fetch(request);
  if (cache && response.status === 200 && isPageFile(key)) {
    event.waitUntil(cache.put(key, response.clone()).catch(() => {}));
  }
  return isolated(response);
}

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  e.respondWith(respond(e));
});
