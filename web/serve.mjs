// A plain static file server on the loopback interface: files only, with a
// content type and a length, and none of the isolation headers (the page
// arranges its isolation itself). The browser test starts one on an
// ephemeral port; `node web/serve.mjs DIR [PORT]` serves DIR by hand.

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

// Resolves to { url, served, close() }; `served` lists every response as
// { path, bytes }.
export function startServer(rootDir, port = 0) {
  const root = path.resolve(rootDir);
  const served = [];
  const server = http.createServer(async (req, res) => {
    const urlPath = new URL(req.url, 'http://x').pathname;
    const file = req.method === 'GET' || req.method === 'HEAD' ? await fileFor(root, urlPath) : null;
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const body = await fs.readFile(file);
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
    });
    res.end(req.method === 'HEAD' ? undefined : body);
    served.push({ path: urlPath, bytes: body.length });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        served,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir = '.', port = '8080'] = process.argv.slice(2);
  const { url } = await startServer(dir, Number(port));
  console.log(`Serving ${path.resolve(dir)} at ${url} (Ctrl+C stops)`);
}
