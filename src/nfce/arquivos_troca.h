#pragma once
// Moving files to and from the emitter's folders. A request appears under its
// final name only by rename, so the emitter never reads half of one; a
// response is read only once it stopped growing.
#include <QString>

// Hands a request over: copies `local` to `remoto` + "x", waits 250 ms
// (esperador), removes `remoto` and renames the copy onto it. False at once
// when the copy or the rename fails (share down, folder missing): the caller
// reports the request as not generated instead of waiting for a response.
bool Entrega_Pedido(const QString& local, const QString& remoto);

// Keeps a copy of a response: up to 10 attempts 500 ms apart, each removing
// `local` and copying `remoto` to it. True at the first good attempt.
bool Copia_Retorno(const QString& remoto, const QString& local);

// Writes a request's bytes to the local file. False when it cannot be written.
bool Grava_Arquivo_Troca(const QString& caminho, const QByteArray& dados);

// Removes a file; errors are ignored.
void Apaga_Arquivo_Troca(const QString& caminho);

// The path as it exists now, matched without regard to case ("" when no such file).
QString Arquivo_Existente(const QString& caminho);

// True when the file has content and its size is the same over two looks
// 100 ms apart (esperador): the emitter has finished writing it.
bool Arquivo_Completo(const QString& caminho);
