// Serves a built site folder over HTTP, compressed as a web server would send it (gzip when
// the browser accepts it). Used by scripts/web.sh and by the browser test.
//   node serve.mjs SITE [--host ADDRESS] [--port N]
import { createServer } from 'node:http';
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

/// Starts serving `site`; resolves to the listening server. Only files inside `site` are served.
export function serveSite(site, { host = '127.0.0.1', port = 0 } = {}) {
  const root = resolve(site);
  const zipped = new Map();  // path -> {mtime, body}: each file is compressed once per build
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const info = await stat(file);
      const type = extname(file);
      let body = await readFile(file);
      const headers = { 'Content-Type': TYPES[type] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (COMPRESSIBLE.has(type) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let hit = zipped.get(file);
        if (!hit || hit.mtime !== info.mtimeMs) zipped.set(file, hit = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) });
        body = hit.body;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (error) {
      res.writeHead(error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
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
  const site = args[0];
  if (!site) {
    console.error('usage: node serve.mjs SITE [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  const server = await serveSite(site, { host, port });
  const { port: bound } = server.address();
  console.log(`runner: serving ${site} on http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${bound}/ (Ctrl-C stops)`);
}
