// A small static server for the tests: build-web/ on 127.0.0.1 at a free port, gzip when the
// browser asks for it, and no caching, so a reload reads the files again.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

//
// For the tests that close a tab in the middle of a save, GET /zb-test-hold?... is never answered:
// the page asks it with a synchronous request, so its main thread stops right there (nothing the
// page started can finish), and server.nextHold() resolves with the request's query.
// Compressed once per file's contents: the tests load the page dozens of times.
const compressed = new Map();
function gzipped(file, body) {
  const known = compressed.get(file);
  if (known && known.raw.equals(body)) return known.gz;
  const gz = zlib.gzipSync(body, { level: 1 });
  compressed.set(file, { raw: body, gz });
  return gz;
}

function startServer(dir) {
  const holds = [], waiting = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (url.pathname === '/zb-test-hold') {
      const query = Object.fromEntries(url.searchParams);
      const w = waiting.shift();
      if (w) w(query); else holds.push(query);
      req.on('close', () => res.destroy());
      return;
    }
    const name = decodeURIComponent(url.pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipped(file, body);
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  server.nextHold = (timeoutMs = 60000) => new Promise((resolve, reject) => {
    if (holds.length) { resolve(holds.shift()); return; }
    const timer = setTimeout(() => {
      waiting.splice(waiting.indexOf(done), 1);
      reject(new Error(`no page stopped at the hold within ${timeoutMs} ms`));
    }, timeoutMs);
    const done = (query) => { clearTimeout(timer); resolve(query); };
    waiting.push(done);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(server);
  }));
}

module.exports = { startServer };
