// The page's file server (serve.mjs) against what a network and a file
// system can do to it: malformed request lines and targets, names that
// leave its folder, files that vanish or are larger than 2 GiB, ranges,
// HEAD, the precompressed twins and the headers every answer carries. After
// each attack the same server must still answer.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import net from 'node:net';
import zlib from 'node:zlib';
import { startServer, segmentsOf, acceptedEncodings, rangeOf } from '../serve.mjs';

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-serve-'));
const outside = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-outside-'));
const SPARSE_BYTES = 3 * 2 ** 30;
let server;
let isolatedServer;

before(async () => {
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(dir, 'a.js'), 'const a = 1;\n'.repeat(100));
  fs.writeFileSync(path.join(dir, 'a.js.br'), zlib.brotliCompressSync(fs.readFileSync(path.join(dir, 'a.js'))));
  fs.writeFileSync(path.join(dir, 'a.js.gz'), zlib.gzipSync(fs.readFileSync(path.join(dir, 'a.js'))));
  fs.writeFileSync(path.join(dir, 'digits.txt'), '0123456789');
  fs.writeFileSync(path.join(dir, '.secret'), 'hidden');
  fs.mkdirSync(path.join(dir, '.git'));
  fs.writeFileSync(path.join(dir, '.git', 'config'), 'hidden');
  fs.mkdirSync(path.join(dir, 'sub'));
  fs.writeFileSync(path.join(dir, 'sub', 'index.html'), 'sub page');
  fs.writeFileSync(path.join(outside, 'passwd'), 'root:x:0:0');
  fs.symlinkSync(path.join(outside, 'passwd'), path.join(dir, 'passwd'));
  fs.symlinkSync(outside, path.join(dir, 'out'));
  fs.symlinkSync(path.join(dir, 'digits.txt'), path.join(dir, 'inside.txt'));
  // A twin that is a link out of the folder is no twin.
  fs.writeFileSync(path.join(dir, 'b.js'), 'plain');
  fs.writeFileSync(path.join(outside, 'b.js.br'), 'not brotli');
  fs.symlinkSync(path.join(outside, 'b.js.br'), path.join(dir, 'b.js.br'));
  // Sparse: 3 GiB of size, no blocks.
  fs.closeSync(fs.openSync(path.join(dir, 'huge.bin'), 'w'));
  fs.truncateSync(path.join(dir, 'huge.bin'), SPARSE_BYTES);
  server = await startServer(dir);
  isolatedServer = await startServer(dir, 0, { isolated: true });
});

after(async () => {
  await server?.close();
  await isolatedServer?.close();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(outside, { recursive: true, force: true });
});

const port = () => Number(new URL(server.url).port);

// The raw bytes a server answers to `request` sent as they are: its first
// answer whole, or what came before the connection ended.
function raw(request) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port(), '127.0.0.1');
    const chunks = [];
    socket.on('data', (c) => {
      chunks.push(c);
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      if (end < 0) return;
      const length = Number(/\r\ncontent-length: *(\d+)/i.exec(all.subarray(0, end).toString('latin1'))?.[1] ?? 0);
      if (all.length >= end + 4 + length) socket.destroy();
    });
    socket.on('close', () => resolve(Buffer.concat(chunks).toString('latin1')));
    socket.on('error', reject);
    socket.setTimeout(5000, () => socket.destroy());
    // Written, not ended: a client that closes its side gets no answer.
    socket.write(request);
  });
}

const statusLine = (text) => text.split('\r\n', 1)[0];

async function stillServes() {
  const r = await fetch(`${server.url}digits.txt`);
  assert.equal(r.status, 200);
  assert.equal(await r.text(), '0123456789');
}

test('the pieces: targets, encodings accepted and ranges', () => {
  const targets = [
    ['/', { segments: [], directory: true }],
    ['/a.js?x=1#y', { segments: ['a.js'], directory: false }],
    ['/sub/%69ndex.html', { segments: ['sub', 'index.html'], directory: false }],
    ['http://host/a.js', { segments: ['a.js'], directory: false }],
    ['//[', null], ['http://[', null], ['//[::1', null], ['//x:99999/', null], ['*', null], ['', null],
    ['/../etc/passwd', null], ['/sub/../../x', null], ['/%2e%2e/x', null], ['/a%2fb', null], ['/a%00', null],
    ['/%E0%A4%A', null], ['/.secret', null], ['/.git/config', null], ['/a\\..\\b', null],
  ];
  for (const [target, expected] of targets) assert.deepEqual(segmentsOf(target), expected, target);
  const encodings = [
    [undefined, []], ['', []], ['gzip, deflate, br', ['br', 'gzip']], ['gzip', ['gzip']],
    ['br;q=0, gzip;q=0.5', ['gzip']], ['*', ['br', 'gzip']], ['*;q=0, br', ['br']], ['identity', []],
    ['BR', ['br']], ['gzip;q=x', []],
  ];
  for (const [header, expected] of encodings) assert.deepEqual(acceptedEncodings(header), expected, header);
  const ranges = [
    [undefined, 'whole'], ['bytes=0-3', { start: 0, end: 3 }], ['bytes=8-', { start: 8, end: 9 }],
    ['bytes=-3', { start: 7, end: 9 }], ['bytes=-30', { start: 0, end: 9 }], ['bytes=5-99', { start: 5, end: 9 }],
    ['bytes=10-', 'unsatisfiable'], ['bytes=4-2', 'unsatisfiable'], ['bytes=-0', 'unsatisfiable'],
    ['bytes=0-1,4-5', 'whole'], ['items=0-1', 'whole'], ['bytes=-', 'whole'],
  ];
  for (const [header, expected] of ranges) assert.deepEqual(rangeOf(header, 10), expected, header);
});

test('malformed request lines and targets are answered 400 and the server goes on', async () => {
  const requests = [
    'GET //[ HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET http://[ HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET //[::1 HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET //x:99999/ HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET /%E0%A4%A HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET * HTTP/1.1\r\nHost: x\r\n\r\n',
    'GET /a b c HTTP/1.1\r\nHost: x\r\n\r\n',
    '\x00\x01\x02 garbage\r\n\r\n',
    'GET / HTTP/9.9\r\nConnection: close\r\n\r\n',
    `GET /${'a'.repeat(100000)} HTTP/1.1\r\nHost: x\r\n\r\n`,
    'GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n',
  ];
  for (const request of requests) {
    const answer = await raw(request);
    assert.match(statusLine(answer), /^HTTP\/1\.1 (400|404|414|431) /, JSON.stringify(request.slice(0, 40)));
    await stillServes();
  }
  // A connection dropped in the middle of its request line.
  const socket = net.connect(port(), '127.0.0.1');
  await new Promise((done) => socket.on('connect', done));
  socket.write('GET /digi');
  socket.destroy();
  await stillServes();
  const post = await fetch(`${server.url}digits.txt`, { method: 'POST', body: 'x' });
  assert.equal(post.status, 405);
});

test('traversal, dotfiles and links out of the folder are refused; a link inside is served', async () => {
  const refused = ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/sub/..%2f..%2fetc/passwd', '/.secret',
    '/.git/config', '/passwd', '/out/passwd', '/nothing.js', '/index.html/x'];
  for (const target of refused) {
    const answer = await raw(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);
    assert.match(statusLine(answer), /^HTTP\/1\.1 40[04] /, target);
    assert.doesNotMatch(answer, /root:x|hidden/, target);
  }
  const inside = await fetch(`${server.url}inside.txt`);
  assert.equal(await inside.text(), '0123456789');
  const folder = await fetch(`${server.url}sub/`);
  assert.equal(await folder.text(), 'sub page');
  // A twin that links out of the folder is not sent.
  const b = await fetch(`${server.url}b.js`, { headers: { 'Accept-Encoding': 'br' } });
  assert.equal(b.headers.get('content-encoding'), null);
  assert.equal(await b.text(), 'plain');
});

test('a file changed after its twins were made is sent as it is now', async () => {
  const file = path.join(dir, 'changed.js');
  fs.writeFileSync(file, 'old '.repeat(100));
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(fs.readFileSync(file)));
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(fs.readFileSync(file)));
  const later = new Date(Date.now() + 5000);
  fs.writeFileSync(file, 'new');
  fs.utimesSync(file, later, later);
  const answer = await fetch(`${server.url}changed.js`, { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(answer.headers.get('content-encoding'), null);
  assert.equal(await answer.text(), 'new');
});

test('every answer says nosniff and no-cache; the isolating server adds the isolation headers', async () => {
  for (const file of ['index.html', 'a.js', 'nothing']) {
    const plain = await fetch(`${server.url}${file}`);
    assert.equal(plain.headers.get('x-content-type-options'), 'nosniff', file);
    assert.equal(plain.headers.get('cross-origin-opener-policy'), null, file);
    const isolated = await fetch(`${isolatedServer.url}${file}`);
    assert.equal(isolated.headers.get('x-content-type-options'), 'nosniff', file);
    assert.equal(isolated.headers.get('cross-origin-opener-policy'), 'same-origin', file);
    assert.equal(isolated.headers.get('cross-origin-embedder-policy'), 'require-corp', file);
    assert.equal(isolated.headers.get('cross-origin-resource-policy'), 'same-origin', file);
    if (file !== 'nothing') assert.equal(plain.headers.get('cache-control'), 'no-cache', file);
  }
  const page = await fetch(server.url);
  assert.equal(page.headers.get('content-type'), 'text/html; charset=utf-8');
});

test('the brotli or gzip twin by Accept-Encoding, each with its own ETag, the file itself otherwise', async () => {
  const text = fs.readFileSync(path.join(dir, 'a.js'), 'utf8');
  const cases = [
    ['br, gzip', 'br', 'a.js.br'], ['gzip, deflate', 'gzip', 'a.js.gz'], ['br;q=0, gzip', 'gzip', 'a.js.gz'],
    ['identity', null, 'a.js'], ['deflate', null, 'a.js'],
  ];
  const tags = new Set();
  for (const [accept, encoding, file] of cases) {
    const answer = await new Promise((resolve, reject) => {
      const socket = net.connect(port(), '127.0.0.1');
      const chunks = [];
      socket.on('data', (c) => chunks.push(c));
      socket.on('close', () => resolve(Buffer.concat(chunks)));
      socket.on('error', reject);
      socket.write(`GET /a.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: ${accept}\r\nConnection: close\r\n\r\n`);
    });
    const split = answer.indexOf('\r\n\r\n');
    const head = answer.subarray(0, split).toString('latin1');
    const body = answer.subarray(split + 4);
    assert.match(head, /^HTTP\/1\.1 200 /);
    assert.match(head, /\r\nVary: Accept-Encoding/i);
    assert.match(head, /\r\nContent-Type: text\/javascript/i);
    assert.equal(/\r\ncontent-encoding: (\w+)/i.exec(head)?.[1] ?? null, encoding, accept);
    assert.deepEqual(body, fs.readFileSync(path.join(dir, file)), accept);
    tags.add(/\r\netag: (.*)/i.exec(head)[1]);
  }
  assert.equal(tags.size, 3, 'one ETag for each encoding');
  // fetch decodes what it is sent: the same text whichever comes.
  assert.equal(await (await fetch(`${server.url}a.js`)).text(), text);
  // A range is of the file itself, never of a twin.
  const part = await fetch(`${server.url}a.js`, { headers: { Range: 'bytes=0-4', 'Accept-Encoding': 'br' } });
  assert.equal(part.status, 206);
  assert.equal(part.headers.get('content-encoding'), null);
  assert.equal(await part.text(), 'const');
});

test('Range: one range of the file, 416 past its end, the whole file for several; 304 with the validators', async () => {
  const cases = [
    ['bytes=2-5', 206, '2345', 'bytes 2-5/10'], ['bytes=7-', 206, '789', 'bytes 7-9/10'],
    ['bytes=-2', 206, '89', 'bytes 8-9/10'], ['bytes=0-0,3-4', 200, '0123456789', null],
    ['bytes=10-', 416, null, 'bytes */10'],
  ];
  for (const [range, status, body, contentRange] of cases) {
    const r = await fetch(`${server.url}digits.txt`, { headers: { Range: range } });
    assert.equal(r.status, status, range);
    assert.equal(r.headers.get('content-range'), contentRange, range);
    const text = await r.text();
    if (body !== null) assert.equal(text, body, range);
  }
  const first = await fetch(`${server.url}digits.txt`);
  assert.equal(first.headers.get('accept-ranges'), 'bytes');
  const etag = first.headers.get('etag');
  const again = await fetch(`${server.url}digits.txt`, { headers: { 'If-None-Match': etag } });
  assert.equal(again.status, 304);
  // A weak ETag cannot hold a range: If-Range with it gets the whole file.
  const ifRange = await fetch(`${server.url}digits.txt`, { headers: { Range: 'bytes=0-1', 'If-Range': etag } });
  assert.equal(ifRange.status, 200);
  assert.equal(await ifRange.text(), '0123456789');
});

test('a file past 2 GiB: its length, a range at its end, HEAD without reading it, GET streamed', async () => {
  const head = await fetch(`${server.url}huge.bin`, { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers.get('content-length')), SPARSE_BYTES);
  const end = await fetch(`${server.url}huge.bin`, { headers: { Range: `bytes=${SPARSE_BYTES - 4}-` } });
  assert.equal(end.status, 206);
  assert.equal(end.headers.get('content-range'), `bytes ${SPARSE_BYTES - 4}-${SPARSE_BYTES - 1}/${SPARSE_BYTES}`);
  assert.deepEqual(new Uint8Array(await end.arrayBuffer()), new Uint8Array(4));
  // The first 512 MiB of a GET, read and dropped: the server holds no
  // copy of the file, only what is on its way.
  const rss = process.memoryUsage.rss();
  const get = await fetch(`${server.url}huge.bin`);
  assert.equal(Number(get.headers.get('content-length')), SPARSE_BYTES);
  const reader = get.body.getReader();
  let read = 0;
  while (read < 512 * 2 ** 20) read += (await reader.read()).value.length;
  await reader.cancel();
  const grown = process.memoryUsage.rss() - rss;
  assert.ok(grown < 256 * 2 ** 20, `the process grew by ${grown} bytes while 512 MiB went out`);
  assert.ok(server.served.some((s) => s.path === '/huge.bin' && s.status === 200 && s.bytes === 0), 'HEAD sent no body');
  await stillServes();
});

test('a file removed while it is sent, or between its look-up and its opening, never stops the server', async () => {
  const file = path.join(dir, 'going.bin');
  fs.writeFileSync(file, Buffer.alloc(1 << 20, 7));
  const get = await fetch(`${server.url}going.bin`);
  fs.rmSync(file);
  // The file was open: its removal changes nothing of the answer under way.
  assert.equal((await get.arrayBuffer()).byteLength, 1 << 20);
  // A file made and removed over and over while it is asked for: each
  // answer is the file or 404, never an error of the server.
  let churning = true;
  const churn = (async () => {
    for (let i = 0; churning && i < 2000; i++) {
      fs.writeFileSync(file, 'x'.repeat(1000));
      fs.rmSync(file, { force: true });
      await new Promise((done) => { setImmediate(done); });
    }
  })();
  const statuses = new Set();
  for (let i = 0; i < 200; i++) statuses.add((await fetch(`${server.url}going.bin`)).status);
  churning = false;
  await churn;
  for (const s of statuses) assert.ok([200, 404].includes(s), `status ${s}`);
  // A file that shrinks under an answer cuts the connection, as its length
  // tells the client; the server goes on.
  fs.writeFileSync(file, Buffer.alloc(8 << 20, 1));
  const shrinking = await fetch(`${server.url}going.bin`);
  fs.truncateSync(file, 10);
  await assert.rejects(shrinking.arrayBuffer());
  // One that grows sends what it had when it was opened.
  fs.writeFileSync(file, 'abc');
  const growing = await fetch(`${server.url}going.bin`, { headers: { 'Accept-Encoding': 'identity' } });
  fs.appendFileSync(file, 'def');
  assert.equal(await growing.text(), 'abc');
  await stillServes();
});

test('the server listens on the loopback address only by default', async () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});
