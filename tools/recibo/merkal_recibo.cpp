// merkal-recibo: the readable text of a receipt printer's byte stream (a file
// port's output), as the tests compare it.
#include "fiscal/escpos/decodificador_escpos.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool estilos = false;
    const char* arquivo = nullptr;
    int arquivos = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--estilos") == 0)
            estilos = true;
        else
            arquivo = argv[i], ++arquivos;
    }
    if (arquivos != 1) {
        std::fprintf(stderr, "uso: merkal-recibo [--estilos] <arquivo>\n");
        return 2;
    }
    QFile f(QFile::decodeName(arquivo));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "merkal-recibo: %s: %s\n", arquivo, qPrintable(f.errorString()));
        return 1;
    }
    QTextStream(stdout) << Decodifica_EscPos(f.readAll(), estilos);
    return 0;
}
