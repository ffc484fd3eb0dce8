// Draws the page's app icons as PNG files into DIR: a console window's
// black, its grey frame and a prompt ">_", at the sizes a phone's home
// screen and its splash screen ask for.
//   node web/icons.mjs DIR

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

export const ICON_SIZES = [192, 512];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGB image of `size` whose pixel (x, y) is colour(x, y), as PNG bytes.
export function png(size, colour) {
  const rows = Buffer.alloc(size * (1 + 3 * size));
  for (let y = 0; y < size; y++) {
    const at = y * (1 + 3 * size);
    for (let x = 0; x < size; x++) rows.set(colour(x, y), at + 1 + 3 * x);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const BLACK = [0x0c, 0x0c, 0x0c];
const GREY = [0xcc, 0xcc, 0xcc];
const FRAME = [0x5a, 0x5a, 0x5a];

// The icon in a square of side 1: a frame well inside the safe zone of a
// round mask, the ">" as two strokes and the "_" as a bar.
function iconColour(u, v) {
  const inFrame = u > 0.16 && u < 0.84 && v > 0.16 && v < 0.84;
  const onFrame = inFrame && !(u > 0.19 && u < 0.81 && v > 0.19 && v < 0.81);
  if (onFrame) return FRAME;
  const stroke = (x0, y0, x1, y1) => {
    const dx = x1 - x0;
    const dy = y1 - y0;
    const t = Math.max(0, Math.min(1, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)));
    return Math.hypot(u - (x0 + t * dx), v - (y0 + t * dy)) < 0.035;
  };
  if (stroke(0.3, 0.36, 0.44, 0.5) || stroke(0.44, 0.5, 0.3, 0.64)) return GREY;
  if (u > 0.5 && u < 0.7 && v > 0.6 && v < 0.66) return GREY;
  return BLACK;
}

export const iconFile = (size) => `icon-${size}.png`;

const dir = process.argv[2];
if (dir) {
  for (const size of ICON_SIZES) {
    fs.writeFileSync(path.join(dir, iconFile(size)), png(size, (x, y) => iconColour((x + 0.5) / size, (y + 0.5) / size)));
  }
}
