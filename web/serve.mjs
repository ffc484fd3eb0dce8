// A static file server for the page, on the loopback interface by default:
// files only, with a content type, a length and the validators a static
// host sends (ETag and Last-Modified, answered with 304 while the browser's
// copy is current), a single byte range, the file's brotli or gzip twin
// (NAME.br, NAME.gz beside it) when the request accepts that encoding, and
// `Cache-Control: no-cache`, so that the browser and the page's service
// worker always ask whether a file changed. With `isolated`, every answer
// carries the headers that isolate the page (then the page needs no second
// load under its service worker); without, the page arranges its isolation
// itself, as on any static host.
//
// Nothing a request holds and nothing the file system does ends the
// process: a bad request line or target is answered 400, a name that
// leaves the folder (by `..`, a dotfile or a symbolic link) 404, and a file
// is read through the descriptor it was opened with, so that its removal
// or growth meanwhile changes nothing of the answer under way.
//
// The browser test starts one on an ephemeral port; `node web/serve.mjs
// DIR [PORT]` serves DIR by hand (`--help` tells how).

import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
};

// The encodings a file may have a twin in, by preference.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

// The path of a request target in origin form ("/a/b?q"), decoded, as its
// segments; null when the target is no such path or a segment may not be
// served: empty of meaning (".", ".."), hidden (".name") or holding a
// separator or a NUL once decoded.
// A target in absolute form ("http://host/a") is taken by its path.
export function segmentsOf(target) {
  if (typeof target !== 'string') return null;
  if (/^https?:\/\//i.test(target)) {
    try { target = new URL(target).pathname; } catch { return null; }
  }
  if (!target.startsWith('/') || target.startsWith('//')) return null;
  const raw = target.split(/[?#]/, 1)[0];
  const segments = [];
  for (const part of raw.split('/').slice(1)) {
    let name;
    try { name = decodeURIComponent(part); } catch { return null; }
    if (name.startsWith('.') || /[/\\\0]/.test(name)) return null;
    if (name !== '') segments.push(name);
  }
  return { segments, directory: raw.endsWith('/') };
}

// Which of the encodings the request accepts, by its Accept-Encoding:
// a name with a q of 0 is refused, "*" stands for any other.
export function acceptedEncodings(header) {
  const q = new Map();
  for (const item of String(header ?? '').split(',')) {
    const [name, ...params] = item.trim().toLowerCase().split(';');
    if (!name) continue;
    const qParam = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const value = qParam === undefined ? 1 : Number(qParam.slice(2));
    q.set(name, Number.isNaN(value) ? 0 : value);
  }
  return ENCODINGS.map(([name]) => name)
    .filter((name) => (q.has(name) ? q.get(name) > 0 : (q.get('*') ?? 0) > 0));
}

// The one byte range a Range header asks of a file of `size` bytes:
// { start, end } (end included), 'whole' when the header is absent, not
// of bytes or of several ranges (which a server may answer whole), or
// 'unsatisfiable'.
export function rangeOf(header, size) {
  if (header === undefined) return 'whole';
  const m = /^bytes=\s*(\d*)-(\d*)\s*$/.exec(header);
  if (!m || (m[1] === '' && m[2] === '')) return 'whole';
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0 || size === 0) return 'unsatisfiable';
    return { start: Math.max(0, size - suffix), end: size - 1 };
  }
  const start = Number(m[1]);
  const end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
  if (start >= size || end < start) return 'unsatisfiable';
  return { start, end };
}

// The validators of a file: a weak ETag of its size, time and encoding,
// and the time.
function validators(stat, encoding) {
  const suffix = encoding ? `-${encoding}` : '';
  return {
    etag: `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${suffix}"`,
    modified: new Date(Math.floor(stat.mtimeMs / 1000) * 1000),
  };
}

// Whether the request's conditions say the browser holds this very file.
function isCurrent(req, { etag, modified }) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) return match.split(',').some((t) => t.trim() === etag || t.trim() === '*');
  const since = Date.parse(req.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && modified.getTime() <= since;
}

// Whether an If-Range lets a range be served: its ETag or date is the file's.
function rangeStillApplies(req, { etag, modified }) {
  const condition = req.headers['if-range'];
  if (condition === undefined) return true;
  if (condition.startsWith('"') || condition.startsWith('W/')) return condition === etag && !etag.startsWith('W/');
  const date = Date.parse(condition);
  return !Number.isNaN(date) && modified.getTime() <= date;
}

// The file `segments` name inside the folder whose real path is `realRoot`,
// opened for reading: { handle, stat, file } or null. A symbolic link is
// followed only while it stays inside the folder; a folder gives its
// index.html.
async function openInside(realRoot, segments) {
  let real;
  try { real = await fs.realpath(path.join(realRoot, ...segments)); } catch { return null; }
  if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return null;
  let handle;
  try { handle = await fs.open(real, 'r'); } catch { return null; }
  try {
    const stat = await handle.stat();
    if (stat.isFile()) return { handle, stat, file: real };
    await handle.close();
    return stat.isDirectory() && segments.length < 64 ? openInside(realRoot, [...segments, 'index.html']) : null;
  } catch {
    await handle.close().catch(() => {});
    return null;
  }
}

// The file's twin in one of the encodings the request accepts, opened, or
// null: only a regular file beside it, inside the folder as it is, and no
// older than the file (a file changed since it was compressed is sent as
// it is now).
async function openTwin(realRoot, found, accepted) {
  for (const [name, extension] of ENCODINGS) {
    if (!accepted.includes(name)) continue;
    const twin = await openInside(realRoot, [path.relative(realRoot, found.file) + extension]);
    if (twin && twin.file === found.file + extension && twin.stat.mtimeMs >= found.stat.mtimeMs) {
      return { ...twin, encoding: name };
    }
    await twin?.handle.close().catch(() => {});
  }
  return null;
}

function plainAnswer(res, status, text, extra = {}) {
  if (res.headersSent) { res.destroy(); return 0; }
  const body = `${text}\n`;
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(body),
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache',
    ...extra,
  });
  res.end(body);
  return Buffer.byteLength(body);
}

// Answers one request; resolves to { status, bytes } (bytes of the body
// sent, or to be sent).
async function answer(req, res, realRoot, isolated) {
  const common = { 'X-Content-Type-Options': 'nosniff', ...(isolated ? ISOLATION : {}) };
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    return { status: 405, bytes: plainAnswer(res, 405, 'method not allowed', { ...common, Allow: 'GET, HEAD' }) };
  }
  const target = segmentsOf(req.url);
  if (!target) return { status: 400, bytes: plainAnswer(res, 400, 'bad request target', common) };
  const found = await openInside(realRoot, target.segments);
  if (!found) return { status: 404, bytes: plainAnswer(res, 404, 'not found', common) };
  const range = rangeOf(req.headers.range, found.stat.size);
  // A range is of the file itself: only a whole answer may come encoded.
  const twin = range === 'whole' ? await openTwin(realRoot, found, acceptedEncodings(req.headers['accept-encoding'])) : null;
  const sent = twin ?? found;
  if (twin) await found.handle.close().catch(() => {});
  const { handle, stat } = sent;
  const tags = validators(stat, twin?.encoding);
  const headers = {
    ...common,
    ETag: tags.etag,
    'Last-Modified': tags.modified.toUTCString(),
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
    'Accept-Ranges': 'bytes',
  };
  const close = () => handle.close().catch(() => {});
  if (isCurrent(req, tags)) {
    await close();
    res.writeHead(304, headers);
    res.end();
    return { status: 304, bytes: 0 };
  }
  headers['Content-Type'] = TYPES[path.extname(found.file)] || 'application/octet-stream';
  if (twin) headers['Content-Encoding'] = twin.encoding;
  let status = 200;
  let start = 0;
  let end = stat.size - 1;
  if (range === 'unsatisfiable' && rangeStillApplies(req, tags)) {
    await close();
    return { status: 416, bytes: plainAnswer(res, 416, 'range not satisfiable', { ...headers, 'Content-Range': `bytes */${stat.size}` }) };
  }
  if (typeof range === 'object' && rangeStillApplies(req, tags)) {
    status = 206;
    ({ start, end } = range);
    headers['Content-Range'] = `bytes ${start}-${end}/${stat.size}`;
  }
  const length = Math.max(0, end - start + 1);
  headers['Content-Length'] = length;
  res.writeHead(status, headers);
  if (req.method === 'HEAD' || length === 0) {
    await close();
    res.end();
    return { status, bytes: 0, encoding: twin?.encoding };
  }
  // Read through the descriptor opened above, up to the length announced:
  // a file that grows meanwhile sends what it had, one that shrinks ends
  // the connection early, as a client can tell from the length.
  const stream = handle.createReadStream({ start, end, autoClose: true });
  pipeline(stream, res, (error) => {
    if (error) res.destroy();
    close();
  });
  return { status, bytes: length, encoding: twin?.encoding };
}

// Resolves to { url, served, hold, release(), close() }; `served` lists
// every response as { path, status, bytes, encoding } (bytes of the body
// as sent, and the encoding of a twin sent, else null). A request
// for a path in the set `hold` gets no answer until release(), as from a
// server that hangs. `isolated` adds the isolation headers to every answer;
// `host` is the address to listen on.
export async function startServer(rootDir, port = 0, { isolated = false, host = '127.0.0.1' } = {}) {
  const realRoot = await fs.realpath(path.resolve(rootDir));
  const served = [];
  const hold = new Set();
  let held = [];
  const server = http.createServer(async (req, res) => {
    const urlPath = String(req.url).split(/[?#]/, 1)[0];
    try {
      if (hold.has(urlPath)) await new Promise((go) => held.push(go));
      const { status, bytes, encoding = null } = await answer(req, res, realRoot, isolated);
      served.push({ path: urlPath, status, bytes, encoding });
    } catch {
      plainAnswer(res, 500, 'server error');
      served.push({ path: urlPath, status: 500, bytes: 0, encoding: null });
    }
  });
  // A request line that the parser refuses: 400, then the connection ends.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.destroyed && error.code !== 'ECONNRESET') {
      socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    } else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.removeListener('error', reject);
      server.on('error', () => {});
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolve({
        url: `http://${shown}:${address.port}/`,
        served,
        hold,
        release: () => { hold.clear(); held.forEach((go) => go()); held = []; },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

const USAGE = `Usage: node web/serve.mjs [DIR [PORT]]
       node web/serve.mjs --plain [DIR [PORT]]
Serves the folder DIR (default: the current folder), which must hold the
page's index.html, on http://127.0.0.1:PORT/ (default port 8080; 0 takes
a free one) until Ctrl+C, with the headers that isolate the page; --plain
leaves them out, as a static host that cannot send them does. For the page
as a WebAssembly build lays it out:
  node web/serve.mjs build-wasm/web 8080
`;

// What the command line asks for: { help } or { dir, port, isolated }, or
// { error } in one line.
export function parseArguments(args) {
  if (args.includes('--help') || args.includes('-h')) return { help: true };
  const isolated = !args.includes('--plain');
  const rest = args.filter((a) => a !== '--plain');
  const unknown = rest.find((a) => a.startsWith('-'));
  if (unknown !== undefined) return { error: `unknown option ${unknown} (--help tells the usage)` };
  if (rest.length > 2) return { error: 'too many arguments (--help tells the usage)' };
  const [dir = '.', port = '8080'] = rest;
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535)
    return { error: `bad port ${JSON.stringify(port)}: a number from 0 to 65535` };
  return { dir, port: Number(port), isolated };
}

// Why DIR cannot be served, in one line, or null.
export async function folderProblem(dir) {
  const stat = await fs.stat(dir).catch(() => null);
  if (!stat) return `no folder ${dir}`;
  if (!stat.isDirectory()) return `${dir} is not a folder`;
  const index = await fs.stat(path.join(dir, 'index.html')).catch(() => null);
  if (!index || !index.isFile()) return `${dir} has no index.html: is it the page's folder (build-wasm/web)?`;
  return null;
}

function listenProblem(error, port) {
  if (error.code === 'EADDRINUSE') return `port ${port} is in use: name another one, or 0 for a free one`;
  if (error.code === 'EACCES') return `port ${port} is not open to this user: take one above 1023`;
  return `cannot listen on port ${port}: ${error.message}`;
}

async function main(args) {
  const parsed = parseArguments(args);
  if (parsed.help) {
    process.stdout.write(USAGE);
    return 0;
  }
  const problem = parsed.error ?? (await folderProblem(parsed.dir));
  if (problem) {
    process.stderr.write(`serve.mjs: ${problem}\n`);
    return 2;
  }
  try {
    const { url } = await startServer(parsed.dir, parsed.port, { isolated: parsed.isolated });
    console.log(`Serving ${path.resolve(parsed.dir)} at ${url} (Ctrl+C stops)`);
    return null;
  } catch (error) {
    process.stderr.write(`serve.mjs: ${listenProblem(error, parsed.port)}\n`);
    return 1;
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const code = await main(process.argv.slice(2));
  if (code !== null) process.exitCode = code;
}
