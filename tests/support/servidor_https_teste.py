#!/usr/bin/env python3
"""Loopback HTTPS server for tests.

Usage: servidor_https_teste.py CERTIFICADO CHAVE REGISTRO [PASTA]

Listens on 127.0.0.1 on a free port and prints that port on the first line
of its output. Every request is appended to REGISTRO as one JSON object a
line (metodo, caminho, tipo = Content-Type, corpo) before it is answered
with 200 "OK", so a client that got its answer finds its request written.
A connection whose TLS handshake fails leaves nothing in REGISTRO.

With PASTA, a GET serves the file of PASTA the path names: 200 and the
file, 404 when there is none, and for a path under /cortado/ the file's
full length announced but only half of it sent before the connection
closes (a cut download).
"""
import json
import os
import ssl
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

certificado, chave, registro = sys.argv[1:4]
pasta = sys.argv[4] if len(sys.argv) > 4 else None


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
        if pasta is not None and self.command == "GET":
            self._serve()
            return
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")

    def _serve(self):
        caminho = self.path.split("?", 1)[0]
        cortado = caminho.startswith("/cortado/")
        if cortado:
            caminho = caminho[len("/cortado"):]
        arquivo = os.path.join(pasta, os.path.basename(caminho))
        if not os.path.isfile(arquivo):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(arquivo, "rb") as f:
            corpo = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo[: len(corpo) // 2] if cortado else corpo)
        if cortado:
            self.close_connection = True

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
