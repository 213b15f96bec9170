// The game's emblem, drawn as the page's icons: a stone keep with three towers under a glowing
// spell orb, on a night-blue tile. `node tools/web/emblem.cjs DIR` writes icon-32.png (the tab),
// icon-180.png (home screens that want a square), icon-192.png and icon-512.png (the manifest) and
// icon-maskable-512.png (the same drawing inside the 80 % safe circle, the tile bleeding to the edge).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function png(size, rgba) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(td));
    return Buffer.concat([len, td, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0); header.writeUInt32BE(size, 4);
  header[8] = 8; header[9] = 6;  // 8 bits per channel, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16) / 255);
const inRect = (x, y, x0, y0, x1, y1) => x >= x0 && x <= x1 && y >= y0 && y <= y1;
// Battlements: merlons of width w with gaps of width w along [x0, x1] above height y.
const merlons = (x, y, x0, x1, top, h) => {
  if (!inRect(x, y, x0, top - h, x1, top)) return false;
  const n = Math.round((x1 - x0) / (2 * (x1 - x0) / 5)) * 2 + 1, w = (x1 - x0) / n;
  return Math.floor((x - x0) / w) % 2 === 0;
};
const stone = hex('#c9c1b2'), stoneDark = hex('#8d8577'), door = hex('#1a1430');
const skyTop = hex('#26306e'), skyBottom = hex('#0c0f2a'), orbCore = hex('#f4fdff'), orbGlow = hex('#5fd6ff');

// Colour and coverage of one point of the drawing (unit square, y down), or null outside it.
function shade(x, y) {
  // A tower: body, its battlements, and a darker right side for the light from the left.
  const tower = (x0, x1, top) => {
    if (inRect(x, y, x0, top, x1, 0.84) || merlons(x, y, x0, x1, top, 0.06))
      return mix(stone, stoneDark, x > x0 + (x1 - x0) * 0.62 ? 0.55 : 0);
    return null;
  };
  // The gate: an arch in the keep, and a narrow window in each side tower.
  const archR = 0.07;
  if (inRect(x, y, 0.43, 0.67, 0.57, 0.84) || Math.hypot(x - 0.5, y - 0.67) < archR) return door;
  if (inRect(x, y, 0.235, 0.56, 0.265, 0.64) || inRect(x, y, 0.735, 0.56, 0.765, 0.64)) return door;
  const body = tower(0.33, 0.67, 0.42) || tower(0.18, 0.32, 0.52) || tower(0.68, 0.82, 0.52);
  if (body) return body;
  if (inRect(x, y, 0.16, 0.84, 0.84, 0.88)) return stoneDark;  // the wall's footing
  // The orb and its four-pointed sparkle above the keep.
  const dx = x - 0.5, dy = y - 0.22, r = Math.hypot(dx, dy);
  if (r < 0.075) return mix(orbCore, orbGlow, r / 0.075 * 0.6);
  const ax = Math.abs(dx), ay = Math.abs(dy);
  if (ax * ay < 0.0006 && r < 0.17) return mix(orbCore, orbGlow, r / 0.17);
  return null;
}

// The tile behind: a vertical gradient lit by the orb; rounded unless it is the maskable icon.
function background(x, y, rounded) {
  const corner = 0.2;
  if (rounded) {
    const cx = Math.min(Math.max(x, corner), 1 - corner), cy = Math.min(Math.max(y, corner), 1 - corner);
    if (Math.hypot(x - cx, y - cy) > corner) return null;
  }
  const glow = Math.max(0, 1 - Math.hypot(x - 0.5, y - 0.22) / 0.45);
  return mix(mix(skyTop, skyBottom, y), orbGlow, glow * glow * 0.45);
}

function draw(size, maskable) {
  const out = Buffer.alloc(size * size * 4);
  const samples = 4, scale = maskable ? 0.8 : 1, offset = (1 - scale) / 2;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const u = (px + (sx + 0.5) / samples) / size, v = (py + (sy + 0.5) / samples) / size;
          const bg = background(u, v, !maskable);
          if (!bg) continue;
          const c = shade((u - offset) / scale, (v - offset) / scale) || bg;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const i = (py * size + px) * 4, n = samples * samples;
      if (a) { out[i] = Math.round(r / a * 255); out[i + 1] = Math.round(g / a * 255); out[i + 2] = Math.round(b / a * 255); }
      out[i + 3] = Math.round(a / n * 255);
    }
  }
  return png(size, out);
}

if (require.main === module) {
  const dir = process.argv[2];
  if (!dir) { console.error('usage: node tools/web/emblem.cjs DIR'); process.exit(2); }
  fs.mkdirSync(dir, { recursive: true });
  for (const size of [32, 180, 192, 512]) fs.writeFileSync(path.join(dir, `icon-${size}.png`), draw(size, false));
  fs.writeFileSync(path.join(dir, 'icon-maskable-512.png'), draw(512, true));
}
module.exports = { draw };
