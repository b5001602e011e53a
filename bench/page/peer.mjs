// Puts the hand-written page together in a folder: its own two files, the same two faces as the
// page, and the logo as a PNG at four times its drawn size (67 x 79), with .br and .gz beside each.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const W = 268;
const H = 316;

function readBmp(file) {
  const d = fs.readFileSync(file);
  const offset = d.readUInt32LE(10);
  const w = d.readInt32LE(18);
  const h = d.readInt32LE(22);
  const stride = (w * 3 + 3) & ~3;
  const px = (x, y) => { const i = offset + (h - 1 - y) * stride + x * 3; return [d[i + 2], d[i + 1], d[i]]; };
  return { w, h, px };
}

// Each target pixel averages the source area it covers; white is the see-through colour.
function shrink(src) {
  const out = Buffer.alloc(W * H * 4);
  const sx = src.w / W;
  const sy = src.h / H;
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      let r = 0, g = 0, b = 0, a = 0, area = 0;
      for (let v = Math.floor(y * sy); v < Math.ceil((y + 1) * sy); v++) {
        const wy = Math.min(v + 1, (y + 1) * sy) - Math.max(v, y * sy);
        for (let u = Math.floor(x * sx); u < Math.ceil((x + 1) * sx); u++) {
          const wx = Math.min(u + 1, (x + 1) * sx) - Math.max(u, x * sx);
          const [pr, pg, pb] = src.px(u, v);
          const k = wx * wy;
          area += k;
          if (pr === 255 && pg === 255 && pb === 255) continue;
          r += pr * k; g += pg * k; b += pb * k; a += k;
        }
      }
      const i = (y * W + x) * 4;
      if (a > 0) { out[i] = Math.round(r / a); out[i + 1] = Math.round(g / a); out[i + 2] = Math.round(b / a); }
      out[i + 3] = Math.round(255 * a / area);
    }
  }
  return out;
}

function png(rgba) {
  const crcTable = Array.from({ length: 256 }, (_, n) => { let c = n; for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1; return c >>> 0; });
  const crc = (buf) => { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const sum = Buffer.alloc(4); sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const raw = Buffer.alloc(H * (W * 4 + 1));
  for (let y = 0; y < H; y++) rgba.copy(raw, y * (W * 4 + 1) + 1, y * W * 4, (y + 1) * W * 4);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(W, 0); ihdr.writeUInt32BE(H, 4); ihdr[8] = 8; ihdr[9] = 6;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

export function makePeer({ out, logo, fonts }) {
  const here = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'peers', 'page');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  for (const f of ['index.html', 'sw.js']) fs.copyFileSync(path.join(here, f), path.join(out, f));
  for (const f of ['kai.woff2', 'serif.woff2']) fs.copyFileSync(path.join(fonts, f), path.join(out, f));
  fs.writeFileSync(path.join(out, 'logo.png'), png(shrink(readBmp(logo))));
  for (const f of ['index.html', 'sw.js']) {
    const data = fs.readFileSync(path.join(out, f));
    fs.writeFileSync(path.join(out, f + '.gz'), zlib.gzipSync(data, { level: 9 }));
    fs.writeFileSync(path.join(out, f + '.br'), zlib.brotliCompressSync(data));
  }
}
