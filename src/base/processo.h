#pragma once
// Running console programs and listing files.
#include <QString>
#include <QStringList>

struct ResultadoProcesso {
    bool iniciou = false;  // false: the program could not be started
    int codigoSaida = -1;  // exit code (only when it started and ended normally)
    QString saida;         // all it wrote to its output and error, in order; or the failure text
};

// Starts `programa` with `argumentos` in `pasta` (the current folder when
// empty) without a shell: every argument reaches the program exactly as given.
// A program named with a folder ("\" or "/") and the folder go through
// Caminho_Local; a bare name is looked up in PATH. The child's input is closed.
// Waits for the end while the screen repaints (no input is taken).
ResultadoProcesso Executa_Programa(const QString& programa, const QStringList& argumentos, const QString& pasta);

// Executa_Programa's output. When the program could not be started, the text
// "Não foi possível executar o programa <programa>: <reason>".
QString RunProg(const QString& programa, const QStringList& argumentos, const QString& pasta);

// The regular files of `pasta` whose names match `mascara` ("*.txt"; letters
// compared without regard to case), sorted by name; with the folder (as a local
// path) when `comCaminho`. A missing folder gives an empty list.
QStringList GetFileList(const QString& pasta, const QString& mascara, bool comCaminho);
