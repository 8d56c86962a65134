// A static file server for the web build's pages, on 127.0.0.1 only. Paths are resolved
// inside the served folder (or a file added by name); anything else is 404.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
};

/**
 * Serves root on 127.0.0.1:port (0 for any free port). extra maps URL paths to files outside
 * root (an input script). Resolves to the server; its address is server.url.
 */
export function serve(root, port = 0, extra = {}) {
    const base = path.resolve(root);
    const server = http.createServer((request, response) => {
        let file = null;
        const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        if (Object.prototype.hasOwnProperty.call(extra, urlPath)) {
            file = extra[urlPath];
        } else {
            const candidate = path.resolve(base, '.' + (urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
            if (candidate === base || candidate.startsWith(base + path.sep)) {
                file = candidate;
            }
        }
        fs.readFile(file || '', (error, data) => {
            if (error || request.method !== 'GET') {
                response.writeHead(404, { 'Content-Type': 'text/plain' });
                response.end('not found\n');
                return;
            }
            response.writeHead(200, {
                'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store',
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            server.url = 'http://127.0.0.1:' + server.address().port + '/';
            resolve(server);
        });
    });
}
