// Serves the deployable folder (build-web/dist) and nothing else, as a static host should: the
// precompressed twin a request's Accept-Encoding allows (brotli, then gzip), a year's caching for the
// content-hashed names and a check on every visit for the rest. `node tools/web/serve.cjs DIST`
// listens on HOST:PORT (127.0.0.1:8080 unless set; HOST=0.0.0.0 lets a phone on the same network
// play, PORT=0 picks a free port) and prints "serving http://HOST:PORT/".
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8' };
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings a request's Accept-Encoding allows ("br;q=0" refuses one).
function acceptedEncodings(header) {
  const allowed = new Set();
  for (const part of (header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    const q = params.find((x) => x.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) allowed.add(token);
  }
  return allowed;
}

// The response for one path: [status, headers, file to send] (a file of `root` only).
function route(root, urlPath, acceptEncoding) {
  let name;
  try { name = decodeURIComponent(urlPath); } catch (e) { return [400, {}, null]; }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || /\.(br|gz)$/.test(file) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile())
    return [404, { 'Content-Type': 'text/plain' }, null];
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding',
                    'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
                    'X-Content-Type-Options': 'nosniff' };
  const allowed = acceptedEncodings(acceptEncoding);
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (allowed.has(enc) && fs.existsSync(file + ext)) return [200, { ...headers, 'Content-Encoding': enc }, file + ext];
  }
  return [200, headers, file];
}

function serveDist(root, host, port) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }); res.end(); return; }
    const [status, headers, file] = route(root, new URL(req.url, 'http://x').pathname, req.headers['accept-encoding']);
    if (!file) { res.writeHead(status, headers); res.end(status === 404 ? 'not found\n' : ''); return; }
    const size = fs.statSync(file).size;
    res.writeHead(status, { ...headers, 'Content-Length': size });
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => { server.once('error', reject); server.listen(port, host, () => resolve(server)); });
}

if (require.main === module) {
  const root = process.argv[2] || 'build-web/dist';
  const host = process.env.HOST || '127.0.0.1', port = Number(process.env.PORT || 8080);
  if (!fs.existsSync(path.join(root, 'index.html'))) { console.error(`serve: no ${root}/index.html (run tools/web.sh dist)`); process.exit(1); }
  serveDist(root, host, port).then((server) => {
    const at = server.address().port;
    console.log(`serving http://${host}:${at}/ (Ctrl-C stops)`);
    if (host === '0.0.0.0' || host === '::') {
      for (const list of Object.values(os.networkInterfaces()))
        for (const a of list) if (a.family === 'IPv4' && !a.internal) console.log(`  on this network: http://${a.address}:${at}/`);
    }
  }, (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
module.exports = { serveDist };
