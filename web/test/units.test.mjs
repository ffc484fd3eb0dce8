// The page's pieces that need no browser: the file server's validators and
// its command line. (The code page and the keys are the front's core's:
// front.test.mjs.)

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startServer } from '../serve.mjs';

test('the file server sends validators and answers 304 while the file is unchanged', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-serve-'));
  fs.writeFileSync(path.join(dir, 'a.js'), 'one');
  const server = await startServer(dir);
  const get = (headers = {}) => fetch(`${server.url}a.js`, { headers });
  try {
    const first = await get();
    assert.equal(first.status, 200);
    assert.equal(await first.text(), 'one');
    const etag = first.headers.get('etag');
    const modified = first.headers.get('last-modified');
    assert.ok(etag && modified);
    const cases = [
      [{ 'If-None-Match': etag }, 304],
      [{ 'If-None-Match': `"other", ${etag}` }, 304],
      [{ 'If-None-Match': '"other"' }, 200],
      [{ 'If-Modified-Since': modified }, 304],
      [{ 'If-Modified-Since': new Date(Date.parse(modified) - 1000).toUTCString() }, 200],
      // An ETag that differs wins over a date that matches.
      [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200],
    ];
    for (const [headers, status] of cases) {
      const r = await get(headers);
      assert.equal(r.status, status, JSON.stringify(headers));
      assert.equal((await r.text()).length, status === 304 ? 0 : 3);
    }
    // A new file under the same name is a new ETag.
    fs.writeFileSync(path.join(dir, 'a.js'), 'two!');
    const changed = await get({ 'If-None-Match': etag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.get('etag'), etag);
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the file server\'s command line: --help, and one line with a non-zero exit for each thing it cannot serve', async () => {
  const serve = fileURLToPath(new URL('../serve.mjs', import.meta.url));
  const page = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-page-'));
  fs.writeFileSync(path.join(page, 'index.html'), '<!doctype html>');
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), 'labs-empty-'));
  const taken = await startServer(page);
  const takenPort = new URL(taken.url).port;
  const cases = [
    // arguments, exit code, what the first line of standard output or error says
    [['--help'], 0, /^Usage: node web\/serve\.mjs \[DIR \[PORT\]\]$/],
    [[path.join(empty, 'none')], 2, /^serve\.mjs: no folder .*none$/],
    [[empty], 2, /^serve\.mjs: .* has no index\.html/],
    [[path.join(page, 'index.html')], 2, /^serve\.mjs: .* is not a folder$/],
    [[page, '99999'], 2, /^serve\.mjs: bad port "99999"/],
    [[page, 'http'], 2, /^serve\.mjs: bad port "http"/],
    [['--port', '80'], 2, /^serve\.mjs: unknown option --port/],
    [[page, takenPort], 1, new RegExp(`^serve\\.mjs: port ${takenPort} is in use`)],
  ];
  try {
    for (const [args, code, line] of cases) {
      const run = spawnSync(process.execPath, [serve, ...args], { encoding: 'utf8', timeout: 10000 });
      const output = code === 0 ? run.stdout : run.stderr;
      assert.equal(run.status, code, `${args.join(' ')}: ${run.stderr}`);
      assert.match(output.split('\n')[0], line, args.join(' '));
      if (code !== 0) assert.equal(output.trimEnd().split('\n').length, 1, `${args.join(' ')}: one line`);
    }
  } finally {
    await taken.close();
  }
});
