// The deployable folder: `node tools/web/dist.cjs BUILD DIST` copies the page's files from BUILD
// (a finished tools/web.sh build) into DIST under content-hashed names, so a host may keep them for a
// year, and writes next to them the few files that must keep their names (index.html, sw.js,
// manifest.webmanifest), each file also precompressed (.br, .gz), and HEADERS.txt: what a static host
// should send. The sizes and hashed names go into index.html for the loading bar and the service
// worker. Prints one line per file: name, raw, gzip and brotli bytes.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { draw } = require('./emblem.cjs');

const [buildDir, distDir] = process.argv.slice(2);
if (!buildDir || !distDir) { console.error('usage: node tools/web/dist.cjs BUILD DIST'); process.exit(2); }
const webDir = __dirname;

const hashOf = (body) => crypto.createHash('sha256').update(body).digest('hex').slice(0, 12);
const files = {};  // original name -> { name, size, body }
function versioned(name, body) {
  const ext = path.extname(name);
  files[name] = { name: `${path.basename(name, ext)}.${hashOf(body)}${ext}`, size: body.length, body };
}
for (const name of ['spellkeep.js', 'spellkeep.wasm', 'spellkeep.data'])
  versioned(name, fs.readFileSync(path.join(buildDir, name)));
versioned('page.js', fs.readFileSync(path.join(webDir, 'page.js')));
for (const size of [32, 180, 192, 512]) versioned(`icon-${size}.png`, draw(size, false));
versioned('icon-maskable-512.png', draw(512, true));

// The manifest keeps its name (an installed game finds its page by it); its icons are versioned.
const icon = (n, sizes, purpose) => ({ src: files[n].name, sizes, type: 'image/png', purpose });
const manifest = JSON.stringify({
  name: 'Spellkeep', short_name: 'Spellkeep', description: 'Defend the keep with spells.',
  id: './', start_url: './', scope: './', display: 'fullscreen', orientation: 'any',
  background_color: '#000000', theme_color: '#0c0f2a',
  icons: [icon('icon-192.png', '192x192', 'any'), icon('icon-512.png', '512x512', 'any'),
          icon('icon-maskable-512.png', '512x512', 'maskable')],
}, null, 2) + '\n';
versioned('manifest.webmanifest', Buffer.from(manifest));
files['manifest.webmanifest'].name = 'manifest.webmanifest';

// The version is every versioned file's hash together: a rebuild that changes any of them is a new
// version for the service worker.
const version = hashOf(Object.values(files).map((f) => f.name + hashOf(f.body)).join('\n'));
const pageBuild = { version, files: {} };
for (const n of ['spellkeep.js', 'spellkeep.wasm', 'spellkeep.data', 'page.js'])
  pageBuild.files[n] = { name: files[n].name, size: files[n].size };
let html = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
const head = `<link rel="manifest" href="manifest.webmanifest">\n` +
  `<link rel="icon" type="image/png" sizes="32x32" href="${files['icon-32.png'].name}">\n` +
  `<link rel="apple-touch-icon" href="${files['icon-180.png'].name}">\n` +
  `<meta name="theme-color" content="#0c0f2a">\n` +
  `<script>var spellkeepBuild = ${JSON.stringify(pageBuild)};</script>\n`;
html = html.replace('<link rel="icon" href="data:,">\n', head)
           .replace('<script src="page.js"></script>', `<script src="${files['page.js'].name}"></script>`);
if (!html.includes('spellkeepBuild') || !html.includes(files['page.js'].name))
  throw new Error('index.html lacks the icon link or the page.js script this script replaces');

// The service worker: the versioned files and the page, cached under this version.
const cached = ['./', ...Object.values(files).map((f) => f.name)];
const sw = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('__VERSION__', version).replace('[/* __FILES__ */]', JSON.stringify(cached));

const headers = `Headers a static host should send for this folder (tools/web.sh serve sends them):

  *.<12 hex digits>.*   Cache-Control: public, max-age=31536000, immutable
                        (the name changes whenever the content does)
  index.html, sw.js,    Cache-Control: no-cache
  manifest.webmanifest  (checked on every visit so a new version is found)
  every file            Vary: Accept-Encoding; with Content-Encoding: br (or gzip) send the
                        file's .br (or .gz) twin when the request's Accept-Encoding allows it
  .wasm                 Content-Type: application/wasm (needed for fast compiling)
  .webmanifest          Content-Type: application/manifest+json
  .data                 Content-Type: application/octet-stream

The service worker and installing need HTTPS (or http://localhost); over plain http from another
address the game still plays, without offline start.
`;

fs.rmSync(distDir, { recursive: true, force: true });
fs.mkdirSync(distDir, { recursive: true });
const out = [...Object.values(files).map((f) => [f.name, f.body]),
             ['index.html', Buffer.from(html)], ['sw.js', Buffer.from(sw)]];
const rows = [];
for (const [name, body] of out) {
  fs.writeFileSync(path.join(distDir, name), body);
  const gz = zlib.gzipSync(body, { level: 9 });
  const br = zlib.brotliCompressSync(body, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
  // A twin only where it is smaller (PNG is compressed already).
  if (gz.length < body.length) fs.writeFileSync(path.join(distDir, name + '.gz'), gz);
  if (br.length < body.length) fs.writeFileSync(path.join(distDir, name + '.br'), br);
  rows.push({ name, raw: body.length, gzip: gz.length, brotli: br.length });
}
fs.writeFileSync(path.join(distDir, 'HEADERS.txt'), headers);
fs.writeFileSync(path.join(distDir, 'sizes.json'), JSON.stringify({ version, files: rows }, null, 2) + '\n');
for (const r of rows) console.log(`${r.name.padEnd(36)} ${String(r.raw).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}`);
console.log(`version ${version}`);
