// Writes beside each file of a laid-out page its brotli twin (NAME.br) and
// its gzip twin (NAME.gz), each at the strongest level, so that a server
// may send whichever a browser accepts (serve.mjs does) without compressing
// on the fly. A twin no smaller than its file is not written.
//   node web/compress.mjs DIR

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TWINS = [
  ['.br', (data) => zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  })],
  ['.gz', (data) => zlib.gzipSync(data, { level: zlib.constants.Z_BEST_COMPRESSION })],
];

const dir = process.argv[2];
if (!dir || !fs.statSync(dir, { throwIfNoEntry: false })?.isDirectory()) {
  process.stderr.write('Usage: node web/compress.mjs DIR\n');
  process.exit(2);
}
const files = fs.readdirSync(dir, { recursive: true })
  .map((f) => path.join(dir, f))
  .filter((f) => fs.statSync(f).isFile() && !TWINS.some(([extension]) => f.endsWith(extension)));
for (const file of files) {
  const data = fs.readFileSync(file);
  for (const [extension, compress] of TWINS) {
    const twin = compress(data);
    if (twin.length < data.length) fs.writeFileSync(file + extension, twin);
  }
}
