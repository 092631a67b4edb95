/*
 * Builds the names and folders of the files exchanged with the emitter. Each name is joined from
 * kind, a padded series-and-number middle, "#" and the company digits, then lower-cased.
 * Caminhos_Troca places it in a subfolder of the communication folder and of the monthly local
 * folder. It also builds a second remote name without the series.
 */
#include "nfce/nomes_troca.h"

#include "base/caminhos.h"
#include "base/datas.h"
#include "base/textos.h"

#include <QDir>

QString Meio_Nome_Troca(qint64 numero, qint64 serie)
{
    // Series 1 and number 123 give "001" + "000000123" = "001000000123".
    return Zeros_A_Esquerda(serie, 3) + Zeros_A_Esquerda(numero, 9);
}

QString Nome_Arquivo_Troca(const QString& nome, const QString& meio, const QString& digitosEmpresa)
{
    return (nome + meio + QLatin1Char('#') + digitosEmpresa + QStringLiteral(".txt")).toLower();
}

namespace {

QString naPasta(const QString& pastaLinux, const QString& subpasta, const QString& arquivo)
{
    QString base = pastaLinux;
    // A trailing slash is added only when missing, so the subfolder never doubles or loses its
    // separator.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return Resolve_Sem_Caixa(base + subpasta + QLatin1Char('/') + arquivo);
}

}  // namespace

CaminhosTroca Caminhos_Troca(const QString& pastaComunicacao, const QString& pastaLocal,
                             const QString& subpasta, const QString& nome, qint64 numero, qint64 serie,
                             const QString& digitosEmpresa)
{
    const QString sub = subpasta.toLower();
    const QString remota = Caminho_Local(Barra_Final(pastaComunicacao));
    CaminhosTroca c;
    c.remoto = naPasta(remota, sub, Nome_Arquivo_Troca(nome, Meio_Nome_Troca(numero, serie), digitosEmpresa));
    // The alternate name has only the nine-digit number as its middle.
    c.alternativo = naPasta(remota, sub, Nome_Arquivo_Troca(nome, Zeros_A_Esquerda(numero, 9), digitosEmpresa));
    c.local = naPasta(pastaLocal, sub, Nome_Arquivo_Troca(nome, Meio_Nome_Troca(numero, serie), digitosEmpresa));
    return c;
}

QString Pasta_Local_Troca(const QDate& dia)
{
    return Caminho_Local(QStringLiteral("NFE\\") + Mes_Abreviado(dia.month()) + QString::number(dia.year()) +
                         QLatin1Char('\\'));
}

void Cria_Pasta_Local_Troca(const QString& pastaLocal)
{
    // The subfolders are created with this exact case.
    for (const char* sub : {"-Danfes", "-Fil", "-Resp"})
        QDir().mkpath(pastaLocal + QLatin1String(sub));
}
