// Build step: writes NAME.br and NAME.gz beside each file of the page folder that compression makes
// smaller, so a server that serves precompressed files (nginx's gzip_static and brotli_static,
// Caddy's precompressed, Apache's type maps) sends them without compressing on every request.
// Node's own zlib holds both encoders.
//
// usage: node compress.mjs FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const folder = process.argv[2];
const SIBLING = /\.(br|gz)$/;
// Formats that are compressed already gain nothing.
const PACKED = new Set(['.woff2', '.png', '.zip']);

for (const name of fs.readdirSync(folder)) {
  const file = path.join(folder, name);
  if (SIBLING.test(name) || name.startsWith('.') || !fs.statSync(file).isFile()) continue;
  const data = fs.readFileSync(file);
  const encoded = {
    br: zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }),
    gz: zlib.gzipSync(data, { level: 9 }),
  };
  for (const [ext, bytes] of Object.entries(encoded)) {
    const sibling = `${file}.${ext}`;
    // A sibling left from an earlier build must not outlive its file's new contents.
    if (PACKED.has(path.extname(name)) || bytes.length >= data.length) fs.rmSync(sibling, { force: true });
    else fs.writeFileSync(sibling, bytes);
  }
}
// Siblings whose file is gone.
for (const name of fs.readdirSync(folder)) {
  if (SIBLING.test(name) && !fs.existsSync(path.join(folder, name.replace(SIBLING, '')))) {
    fs.rmSync(path.join(folder, name));
  }
}
