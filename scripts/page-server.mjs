// Serves the built web page (scripts/web --serve) on 127.0.0.1: its files with their types,
// gzip-compressed for a browser that takes it. The headless-browser tests start it with routes of
// their own beside the page's files.
//
//   node scripts/page-server.mjs FOLDER [PORT]

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// A server for `folder`; `routes` maps a path to a handler (request, response) tried first.
export function pageServer(folder, routes = {}) {
  const compressed = new Map();
  return createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (routes[path]) return routes[path](request, response);
    const relative = normalize(path === '/' ? '/index.html' : path);
    const file = join(folder, relative);
    if (!file.startsWith(normalize(folder) + sep) && file !== normalize(folder)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      if (!compressed.has(file)) compressed.set(file, gzipSync(body, { level: 9 }));
      body = compressed.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers).end(body);
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build-web/page';
  const port = Number(process.argv[3] || 8625);
  pageServer(folder).listen(port, '127.0.0.1', () => {
    console.log(`Railyard Run's page is served: open http://127.0.0.1:${port}/ in a browser (Ctrl+C stops)`);
  });
}
