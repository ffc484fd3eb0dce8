// A plain static file server on the loopback interface: files only, with a
// content type, a length and the validators a static host sends (ETag and
// Last-Modified, answered with 304 when the browser's copy is current), and
// none of the isolation headers (the page arranges its isolation itself). The browser test starts one on an
// ephemeral port; `node web/serve.mjs DIR [PORT]` serves DIR by hand
// (`--help` tells how).

import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

async function fileFor(root, urlPath) {
  let relative;
  try { relative = decodeURIComponent(urlPath); } catch { return null; }
  const file = path.join(root, path.normalize(relative));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    const stat = await fs.stat(file);
    return stat.isDirectory() ? fileFor(root, path.posix.join(urlPath, 'index.html')) : file;
  } catch {
    return null;
  }
}

// The validators of a file: a weak ETag of its size and time, and the time.
function validators(stat) {
  return {
    etag: `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`,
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

// Resolves to { url, served, hold, release(), close() }; `served` lists
// every response as { path, status, bytes } (bytes of the body). A request
// for a path in the set `hold` gets no answer until release(), as from a
// server that hangs.
export function startServer(rootDir, port = 0) {
  const root = path.resolve(rootDir);
  const served = [];
  const hold = new Set();
  let held = [];
  const server = http.createServer(async (req, res) => {
    const urlPath = new URL(req.url, 'http://x').pathname;
    if (hold.has(urlPath)) await new Promise((go) => held.push(go));
    const file = req.method === 'GET' || req.method === 'HEAD' ? await fileFor(root, urlPath) : null;
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      served.push({ path: urlPath, status: 404, bytes: 10 });
      return;
    }
    const stat = await fs.stat(file);
    const tags = validators(stat);
    const headers = { ETag: tags.etag, 'Last-Modified': tags.modified.toUTCString() };
    if (isCurrent(req, tags)) {
      res.writeHead(304, headers);
      res.end();
      served.push({ path: urlPath, status: 304, bytes: 0 });
      return;
    }
    const body = await fs.readFile(file);
    res.writeHead(200, {
      ...headers,
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
    });
    res.end(req.method === 'HEAD' ? undefined : body);
    served.push({ path: urlPath, status: 200, bytes: req.method === 'HEAD' ? 0 : body.length });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        served,
        hold,
        release: () => { hold.clear(); held.forEach((go) => go()); held = []; },
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

const USAGE = `Usage: node web/serve.mjs [DIR [PORT]]
Serves the folder DIR (default: the current folder), which must hold the
page's index.html, on http://127.0.0.1:PORT/ (default port 8080; 0 takes
a free one) until Ctrl+C. For the page as a WebAssembly build lays it out:
  node web/serve.mjs build-wasm/web 8080
`;

// What the command line asks for: { help } or { dir, port }, or { error }
// in one line.
export function parseArguments(args) {
  if (args.includes('--help') || args.includes('-h')) return { help: true };
  const unknown = args.find((a) => a.startsWith('-'));
  if (unknown !== undefined) return { error: `unknown option ${unknown} (--help tells the usage)` };
  if (args.length > 2) return { error: 'too many arguments (--help tells the usage)' };
  const [dir = '.', port = '8080'] = args;
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535)
    return { error: `bad port ${JSON.stringify(port)}: a number from 0 to 65535` };
  return { dir, port: Number(port) };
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
    const { url } = await startServer(parsed.dir, parsed.port);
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
