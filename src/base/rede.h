#pragma once
// Is the store's database server reachable? A short TCP connect to its
// Firebird port, so that an offline till finds out in half a second instead
// of waiting for the database client's own timeout.
#include <QString>

// Where a Firebird connection string connects: "server:path" or
// "server/port:path" (a port number or a service name; 3050 by default).
// `local` for a plain or drive path, a "\\server\share" path and for the
// server "localhost" (any case): those open the file embedded.
struct ServidorConexao {
    bool local = true;
    QString host;
    quint16 porta = 3050;
};
ServidorConexao Servidor_Da_Conexao(const QString& conexao);

// True when a TCP connection to host:porta is accepted within `limiteMs`
// (name resolution included). Never waits longer.
bool Porta_Aceita_Conexao(const QString& host, quint16 porta, int limiteMs);

// The server of `conexao` accepts connections on its port within 0.5 s; a local
// connection counts as reachable.
bool Testar_Ping(const QString& conexao);
