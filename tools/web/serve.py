#!/usr/bin/python3
"""Serves the browser build as a web host should: each file precompressed (NAME.br, NAME.gz beside
it) goes out in the best encoding the browser accepts, with that Content-Encoding and the right
type; the service worker and the page are never kept stale by a cache. Loopback only.
    serve.py FOLDER PORT     (PORT 0: any free port, printed on the first line)
"""
import email.utils
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.html': 'text/html; charset=utf-8', '.webmanifest': 'application/manifest+json',
         '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json'}
# Tried in this order when the browser accepts them.
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'not found')
            return None
        accepted = [e.strip().split(';')[0] for e in self.headers.get('Accept-Encoding', '').split(',')]
        encoding, chosen = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, chosen = name, path + suffix
                break
        # Unchanged since the browser's copy: the service worker's install revalidates for nothing.
        modified = int(os.stat(chosen).st_mtime)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(email.utils.parsedate_to_datetime(since).timestamp()) >= modified:
                    self.send_response(304)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(chosen, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Last-Modified', email.utils.formatdate(modified, usegmt=True))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        # The worker decides what is kept; the browser's own cache must not hold an old worker.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f

    def log_message(self, format, *args):
        sys.stderr.write('%s %s\n' % (self.address_string(), format % args))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
