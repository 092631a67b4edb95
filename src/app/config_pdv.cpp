/*
 * Keeps the database connection string in the program's INI file and converts it to and from its
 * server and path parts, which the path dialog and the start use.
 */
#include "app/config_pdv.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"

#include <QFileInfo>

namespace {
const QString kSecao = QStringLiteral("CONFIG");
const QString kChave = QStringLiteral("PATH_BD");
}  // namespace

QString Arquivo_Config_PDV() { return Pasta_Programa() + QStringLiteral("Config_PDV.ini"); }

bool Existe_Config_PDV() { return QFileInfo(Caminho_Local(Arquivo_Config_PDV())).isFile(); }

QString Le_Path_BD() { return ArquivoIni(Arquivo_Config_PDV()).le(kSecao, kChave); }

bool Grava_Path_BD(const QString& pathBD)
{
    ArquivoIni ini(Arquivo_Config_PDV());
    ini.grava(kSecao, kChave, pathBD);
    // The result of salva is the success reported to the caller.
    return ini.salva();
}

PathBD Divide_Path_BD(const QString& pathBD)
{
    const qsizetype doisPontos = pathBD.indexOf(QLatin1Char(':'));
    if (doisPontos < 0)
        return {pathBD, QString()};
    // A leading colon gives an empty server, and a trailing colon an empty path.
    return {pathBD.left(doisPontos), pathBD.mid(doisPontos + 1)};
}

bool Eh_Servidor_Local(const QString& servidor)
{
    return servidor.toUpper() == QLatin1String("LOCALHOST");
}

QString Monta_Path_BD(bool local, const QString& servidor, const QString& caminho, bool paraTeste)
{
    if (local)
        return (paraTeste ? QStringLiteral("localhost:") : QStringLiteral("localHost:")) + caminho;
    return servidor + QLatin1Char(':') + caminho;
}

// Through the path layer, so the folder and the file name join into one
// native path (an existing "bd" folder is found whatever its case).
QString Caminho_Padrao_BD() { return Caminho_Local(QStringLiteral("BD\\Merkal_PDV.KZT")); }
