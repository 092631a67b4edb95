#!/usr/bin/env python3
"""Loopback HTTPS server for tests.

Usage: servidor_https_teste.py CERTIFICADO CHAVE REGISTRO

Listens on 127.0.0.1 on a free port and prints that port on the first line
of its output. Every request is appended to REGISTRO as one JSON object a
line (metodo, caminho, tipo = Content-Type, corpo) before it is answered
with 200 "OK", so a client that got its answer finds its request written.
A connection whose TLS handshake fails leaves nothing in REGISTRO.
"""
import json
import ssl
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

certificado, chave, registro = sys.argv[1:4]


class Registra(BaseHTTPRequestHandler):
    def _registra(self):
        tamanho = int(self.headers.get("Content-Length") or 0)
        corpo = self.rfile.read(tamanho).decode("latin-1")
        with open(registro, "a", encoding="utf-8") as arquivo:
            arquivo.write(json.dumps({
                "metodo": self.command,
                "caminho": self.path,
                "tipo": self.headers.get("Content-Type", ""),
                "corpo": corpo,
            }) + "\n")
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")

    do_POST = _registra
    do_GET = _registra
    do_PUT = _registra

    def log_message(self, *args):
        pass


servidor = HTTPServer(("127.0.0.1", 0), Registra)
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(certificado, chave)
servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
