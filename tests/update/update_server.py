#!/usr/bin/env python3
"""Local update server for the update tests.

Serves the files of --root over HTTPS on 127.0.0.1 (and over plain HTTP on a
second port, to see whether a client was sent there). Paths:
  /files/REL            the file REL
  /redirect/https/REL   302 to /files/REL on the HTTPS port
  /redirect/http/REL    302 to /files/REL on the plain HTTP port
  /stall/REL            headers promise more than REL holds; sends REL, then stalls
  /slow/REL             sends REL in six pieces, 0.4 s apart
  /empty/ANY            200 with an empty body
  /endless/REL          REL, then spaces with no length given, until the client
                        hangs up (or ENDLESS_TAIL bytes, so a client without a
                        limit still ends)
  /announce/N/REL       Content-Length N, whatever REL holds (more or less)
Every request is appended to --log as "<scheme> <path>". The two ports are
written to --port-file as "<https> <http>" once both listen.
"""
import argparse
import http.server
import os
import ssl
import sys
import threading
import time

STOP = threading.Event()
ENDLESS_TAIL = 16 << 20


def make_handler(args, ports):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def log_message(self, fmt, *a):
            pass

        def scheme(self):
            return 'https' if isinstance(self.connection, ssl.SSLSocket) else 'http'

        def file_body(self, rel):
            root = os.path.realpath(args.root)
            path = os.path.realpath(os.path.join(root, rel))
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                return None
            with open(path, 'rb') as f:
                return f.read()

        def send(self, code, body=b'', headers=None, length=None):
            self.send_response(code)
            for k, v in (headers or {}).items():
                self.send_header(k, v)
            self.send_header('Content-Length', str(len(body) if length is None else length))
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()

        def do_GET(self):
            with open(args.log, 'a') as log:
                log.write('%s %s\n' % (self.scheme(), self.path))
            parts = self.path.lstrip('/').split('/', 2)
            kind = parts[0]
            if kind == 'files':
                body = self.file_body(self.path[len('/files/'):])
                if body is None:
                    self.send(404, b'not found')
                else:
                    self.send(200, body, {'Content-Type': 'application/octet-stream'})
            elif kind == 'redirect' and len(parts) == 3:
                if parts[1] == 'https':
                    target = 'https://127.0.0.1:%d/files/%s' % (ports[0], parts[2])
                else:
                    target = 'http://127.0.0.1:%d/files/%s' % (ports[1], parts[2])
                self.send(302, b'', {'Location': target})
            elif kind == 'stall':
                body = self.file_body(self.path[len('/stall/'):]) or b''
                self.send(200, body, length=len(body) + 100)
                STOP.wait(120)
                self.close_connection = True
            elif kind == 'slow':
                body = self.file_body(self.path[len('/slow/'):]) or b''
                self.send(200, b'', length=len(body))
                step = max(1, (len(body) + 5) // 6)
                for i in range(0, len(body), step):
                    time.sleep(0.4)
                    self.wfile.write(body[i:i + step])
                    self.wfile.flush()
            elif kind == 'empty':
                self.send(200, b'')
            elif kind == 'endless':
                body = self.file_body(self.path[len('/endless/'):]) or b''
                self.send_response(200)
                self.send_header('Connection', 'close')
                self.end_headers()
                self.close_connection = True
                try:
                    self.wfile.write(body)
                    chunk = b' ' * 65536
                    for _ in range(ENDLESS_TAIL // len(chunk)):
                        self.wfile.write(chunk)
                    self.wfile.flush()
                except OSError:
                    pass
            elif kind == 'announce' and len(parts) == 3:
                length = int(parts[1])
                body = self.file_body(parts[2]) or b''
                self.close_connection = True
                try:
                    self.send(200, body, length=length)
                    if length > len(body):
                        STOP.wait(120)
                except OSError:
                    pass
            else:
                self.send(404, b'not found')

    return Handler


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def get_request(self):
        sock, addr = self.socket.accept()
        # Handshake in the request thread, so one stuck client stops nobody.
        return self.context.wrap_socket(sock, server_side=True,
                                        do_handshake_on_connect=False), addr

    def finish_request(self, request, client_address):
        try:
            request.do_handshake()
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)


class PlainServer(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--cert', required=True)
    parser.add_argument('--key', required=True)
    parser.add_argument('--log', required=True)
    parser.add_argument('--port-file', required=True)
    args = parser.parse_args()

    ports = [0, 0]
    handler = make_handler(args, ports)
    tls = TlsServer(('127.0.0.1', 0), handler)
    tls.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.context.load_cert_chain(args.cert, args.key)
    plain = PlainServer(('127.0.0.1', 0), handler)
    ports[0] = tls.server_address[1]
    ports[1] = plain.server_address[1]

    threading.Thread(target=plain.serve_forever, daemon=True).start()
    tmp = args.port_file + '.tmp'
    with open(tmp, 'w') as f:
        f.write('%d %d\n' % (ports[0], ports[1]))
    os.replace(tmp, args.port_file)
    try:
        tls.serve_forever()
    except KeyboardInterrupt:
        pass
    STOP.set()
    return 0


if __name__ == '__main__':
    sys.exit(main())
