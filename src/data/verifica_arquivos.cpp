#include "data/verifica_arquivos.h"

#include <QLibrary>

namespace {
bool Biblioteca_Presente(const char* nome, int versao)
{
    QLibrary lib(QLatin1String(nome), versao);
    const bool ok = lib.load();
    if (ok)
        lib.unload();
    return ok;
}
}  // namespace

QStringList Pecas_De_Atualizacao_Ausentes()
{
    QStringList faltam;
    // On Linux the update service's client is MariaDB's and archives (RAR
    // included) are read with libarchive.
    if (!Biblioteca_Presente("mariadb", 3))
        faltam << QStringLiteral("Será necessário o envio da LibMySql.dll");
    if (!Biblioteca_Presente("archive", 13))
        faltam << QStringLiteral("Será necessário a instalação do winrar dentro do PDV");
    return faltam;
}
