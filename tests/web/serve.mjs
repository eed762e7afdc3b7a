// Serves a built site folder over HTTP as a web server would: the build's brotli or gzip copy
// when the browser takes it, revalidation by ETag, and a year's caching for a file asked for by
// its version (?v=, which names its content). Used by scripts/web.sh, the browser test and
// the measurements, which can also slow the link, count what it sent and cut it.
//   node serve.mjs SITE [--host ADDRESS] [--port N] [--kbit RATE --latency MS]
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);
const CHUNK = 16 * 1024;

/// Reads a file and its precompressed copies once per change of the file.
function fileCache() {
  const files = new Map();
  const optional = (path) => readFile(path).catch(() => null);
  return async (file) => {
    const info = await stat(file);
    let hit = files.get(file);
    if (!hit || hit.mtime !== info.mtimeMs || hit.size !== info.size) {
      const body = await readFile(file);
      hit = { mtime: info.mtimeMs, size: info.size, body, br: await optional(`${file}.br`), gz: await optional(`${file}.gz`),
        etag: `"${createHash('sha256').update(body).digest('hex').slice(0, 20)}"` };
      // A site built without its compressed copies still goes out compressed.
      if (!hit.gz && COMPRESSIBLE.has(extname(file))) hit.gz = gzipSync(body, { level: 9 });
      files.set(file, hit);
    }
    return hit;
  };
}

/// One link shared by every response, `kbit` kbit/s with `latency` ms before each answer.
function slowLink(kbit, latency) {
  let freeAt = 0;
  return {
    latency,
    /// When the next `bytes` may leave: after the link has sent all that went before.
    slot(bytes) {
      const now = Date.now();
      freeAt = Math.max(now, freeAt) + (bytes * 8) / kbit;
      return freeAt - now;
    },
  };
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/// Starts serving `site`; resolves to the listening server. Only files inside `site` are served.
/// `server.sent` counts the bytes of headers and bodies sent; `server.log` lists each answer;
/// `server.fault`, when set, is called with each request's path and may return
/// {refuse: true} (the connection is dropped) or {cutAfter: bytes} (the body stops there).
export function serveSite(site, { host = '127.0.0.1', port = 0, kbit = 0, latency = 0 } = {}) {
  const root = resolve(site);
  const read = fileCache();
  const link = kbit > 0 ? slowLink(kbit, latency) : null;
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://x');
    const fault = server.fault ? server.fault(url.pathname) : null;
    if (fault && fault.refuse) { req.socket.destroy(); return; }
    let status = 200, body, headers;
    try {
      const path = decodeURIComponent(url.pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const hit = await read(file);
      const accepts = req.headers['accept-encoding'] || '';
      headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', ETag: hit.etag, Vary: 'Accept-Encoding',
        // A versioned name never changes its content; anything else is asked after on each use.
        'Cache-Control': url.searchParams.has('v') ? 'public, max-age=31536000, immutable' : 'no-cache' };
      body = hit.body;
      if (hit.br && /\bbr\b/.test(accepts)) { body = hit.br; headers['Content-Encoding'] = 'br'; }
      else if (hit.gz && /\bgzip\b/.test(accepts)) { body = hit.gz; headers['Content-Encoding'] = 'gzip'; }
      if (req.headers['if-none-match'] === hit.etag) { status = 304; body = Buffer.alloc(0); }
      if (req.method === 'HEAD') body = Buffer.alloc(0);
      headers['Content-Length'] = body.length;
    } catch (error) {
      status = error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 404 : 500;
      body = Buffer.from('not found\n');
      headers = { 'Content-Type': 'text/plain', 'Content-Length': body.length };
    }
    if (link) await pause(link.latency);
    res.writeHead(status, headers);
    const head = Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 20);
    server.sent += head;
    const entry = { path: url.pathname, status, bytes: 0, encoding: headers['Content-Encoding'] || null };
    server.log.push(entry);
    const end = fault && fault.cutAfter !== undefined ? Math.min(fault.cutAfter, body.length) : body.length;
    for (let at = 0; at < end; at += CHUNK) {
      const piece = body.subarray(at, Math.min(end, at + CHUNK));
      if (link) await pause(link.slot(piece.length));
      if (res.destroyed) return;
      if (!res.write(piece)) await new Promise((r) => res.once('drain', r));
      server.sent += piece.length;
      entry.bytes += piece.length;
    }
    if (end < body.length) { req.socket.destroy(); return; }
    res.end();
  });
  server.sent = 0;
  server.log = [];
  server.fault = null;
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const kbit = Number(option('--kbit', '0'));
  const latency = Number(option('--latency', '0'));
  const site = args[0];
  if (!site) {
    console.error('usage: node serve.mjs SITE [--host ADDRESS] [--port N] [--kbit RATE --latency MS]');
    process.exit(2);
  }
  const server = await serveSite(site, { host, port, kbit, latency });
  const { port: bound } = server.address();
  console.log(`runner: serving ${site} on http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${bound}/ (Ctrl-C stops)`);
}
