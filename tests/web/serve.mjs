// The built site served as a static host that serves precompressed files
// would: name.gz in place of name, with Content-Encoding: gzip, to a browser
// that accepts it. Nothing but node itself, so scripts/web.sh can use it too:
//   node tests/web/serve.mjs FOLDER PORT
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// Every response is counted in served: its path and the bytes of its body.
export function serve(folder, port = 0, host = '127.0.0.1') {
  folder = resolve(folder);
  const served = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    // Asked again, a file is checked against its tag, as static hosts do: a
    // second request for the same file sends no body.
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Vary': 'Accept-Encoding' };
    const packed = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && existsSync(file + '.gz');
    const sent = packed ? file + '.gz' : file;
    const stat = statSync(sent);
    headers['ETag'] = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${packed ? '-gz' : ''}"`;
    if (packed) headers['Content-Encoding'] = 'gzip';
    if (request.headers['if-none-match'] === headers['ETag']) {
      served.push({ path, bytes: 0 });
      response.writeHead(304, headers).end();
      return;
    }
    const body = readFileSync(sent);
    headers['Content-Length'] = body.length;
    served.push({ path, bytes: body.length });
    response.writeHead(200, headers);
    response.end(body);
  });
  server.served = served;
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  const server = await serve(folder, Number(port || 8080));
  console.log(`web: open http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
}
