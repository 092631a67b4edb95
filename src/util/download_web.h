#pragma once
// Fetching one file over HTTPS with libcurl: only https:// (redirects too),
// the server's certificate and host name checked, a status other than 2xx
// is a failure. The body goes to "<destino>.parcial" beside the target and
// takes the target's name only when it is complete, so a cut download never
// leaves a file where the program would use it.
#include <QString>

#include <functional>

struct OpcoesDownload {
    QString arquivoCa;          // certificates to trust instead of the system's (tests)
    int limiteConexaoMs = 15000;
    int limiteSemDadosS = 60;   // gives up when less than 1 byte/s arrives for this long
    // Bytes received and expected (0 when the server does not say).
    std::function<void(qint64 recebidos, qint64 total)> progresso;
};

// True when the whole body is in `destino` (replacing an older file);
// otherwise false with the reason in `erro` and no file left behind.
bool DownloadArquivo(const QString& url, const QString& destino, const OpcoesDownload& opcoes = {},
                     QString* erro = nullptr);

// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
QString Sha256_Arquivo(const QString& caminho);
