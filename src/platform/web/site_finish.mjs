// Finishes the built site after the link (node site_finish.mjs SITE ASSETS WEB_SOURCES):
// the game's font for the page's own texts (font/), the game's icon at 192
// and 512 px for an installed page, the web app
// manifest, the service worker named by a digest of every file it keeps, and a
// gzip-compressed copy (name.gz) of each file that compresses, for static hosts
// that serve those in place of the file.
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import { join, relative } from 'node:path';
import { deflateSync, gzipSync, constants } from 'node:zlib';

const [site, assets, sources] = process.argv.slice(2);

// The page draws its loading bar before the game's data is in: it reads the
// font on its own.
mkdirSync(join(site, 'font'), { recursive: true });
for (const name of ['normal.fnt', 'normal.px']) copyFileSync(join(assets, 'fonts', name), join(site, 'font', name));

// ---- PNG of a .px picture, each pixel a scale x scale block ----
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
function scaledPng(px, scale) {
  const width = px.readUInt16LE(0), height = px.readUInt16LE(2);
  const side = width * scale;
  const rows = Buffer.alloc((side * 4 + 1) * height * scale);
  let at = 0;
  for (let y = 0; y < height * scale; y++) {
    rows[at++] = 0;  // no filter
    for (let x = 0; x < side; x++, at += 4) {
      const from = 4 + (Math.floor(y / scale) * width + Math.floor(x / scale)) * 4;
      px.copy(rows, at, from, from + 4);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(height * scale, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const icon = readFileSync(join(assets, 'img', 'icon.px'));
const iconSide = icon.readUInt16LE(0);
mkdirSync(join(site, 'icon'), { recursive: true });
const icons = [];
for (const side of [192, 512]) {
  const name = `icon/velmora-${side}.png`;
  writeFileSync(join(site, name), scaledPng(icon, Math.ceil(side / iconSide)));
  icons.push({ src: name, sizes: `${Math.ceil(side / iconSide) * iconSide}x${Math.ceil(side / iconSide) * iconSide}`,
               type: 'image/png', purpose: 'any' });
}

// ---- The web app manifest ----
writeFileSync(join(site, 'velmora.webmanifest'), JSON.stringify({
  name: 'Velmora',
  short_name: 'Velmora',
  description: 'Bring the two halves of a broken heart together.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'any',
  background_color: '#000000',
  theme_color: '#1a0f2e',
  icons,
}, null, 2) + '\n');

// ---- The service worker: every file of the site, under a name of this build ----
const gzipped = (folder) => {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) gzipped(path);
    else if (name.endsWith('.gz')) rmSync(path);
  }
};
gzipped(site);
const kept = [];
const walk = (folder) => {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (!name.endsWith('.gz') && name !== 'sw.js' && name !== 'velmora.html') kept.push(relative(site, path));
  }
};
walk(site);
const digest = createHash('sha256');
for (const name of kept) digest.update(name).update(readFileSync(join(site, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = readFileSync(join(sources, 'service_worker.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...kept]));
writeFileSync(join(site, 'sw.js'), worker);

// ---- Compressed copies ----
for (const name of [...kept, 'sw.js']) {
  if (name.endsWith('.png')) continue;  // already compressed
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION });
  if (packed.length < bytes.length * 0.9) writeFileSync(join(site, name + '.gz'), packed);
}
console.log(`site: ${kept.length} files kept offline by sw.js, build ${version}`);
