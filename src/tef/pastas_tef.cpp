/*
 * Maps each card service name to its fixed set of Windows folders. It creates those folders on
 * demand and turns a folder plus a file name into a local path through Caminho_Local.
 */
#include "tef/pastas_tef.h"

#include "base/caminhos.h"

#include <QDir>

namespace {

// The request, response and backup folders always sit inside the work folder. The two multi-card
// folders are filled only when multi is set and stay empty otherwise.
PastasTef Conjunto(const QString& servico, const QString& trabalho, const QString& local, const QString& programa,
                   bool multi)
{
    PastasTef p;
    p.servico = servico;
    p.trabalho = trabalho;
    p.requisicao = trabalho + QStringLiteral("\\REQ");
    p.resposta = trabalho + QStringLiteral("\\RESP");
    p.backup = trabalho + QStringLiteral("\\BKPINTPOS");
    p.local = local;
    p.programa = trabalho + QLatin1Char('\\') + programa;
    if (multi) {
        p.multi = p.backup + QStringLiteral("\\Multi");
        p.localMulti = local + QStringLiteral("\\multi");
    }
    return p;
}

} // namespace

PastasTef Pastas_Tef(const QString& servico)
{
    // Upper-cased, so "sitef" finds the SITEF set; an empty or unknown name falls through to
    // TEF_DIAL.
    const QString s = servico.toUpper();
    if (s == QLatin1String("SITEF"))
        return Conjunto(s, QStringLiteral("C:\\CLIENT"), QStringLiteral("c:\\pelvacor\\tmp\\tef_Sitef"),
                        QStringLiteral("ClientSiTef.exe"), true);
    if (s == QLatin1String("TEF_MP"))
        return Conjunto(s, QStringLiteral("c:\\pelvacor\\tef_web_MP"), QStringLiteral("c:\\pelvacor\\tmp\\tef_web_MP"),
                        QStringLiteral("ClientSiTef.exe"), true);
    if (s == QLatin1String("TEF_POS"))
        return Conjunto(s, QStringLiteral("c:\\pelvacor\\tef_web_POS"),
                        QStringLiteral("c:\\pelvacor\\tmp\\tef_web_POS"), QStringLiteral("ClientSiTef.exe"), true);
    return Conjunto(QStringLiteral("TEF_DIAL"), QStringLiteral("C:\\TEF_DIAL"), QStringLiteral("c:\\pelvacor\\tmp\\tef"),
                    QStringLiteral("tef_dial.exe"), false);
}

bool Cria_Pastas_Tef(const PastasTef& pastas)
{
    bool ok = true;
    for (const QString& pasta : {QStringLiteral("c:\\pelvacor\\tmp"), pastas.trabalho, pastas.requisicao,
                                 pastas.resposta, pastas.backup, pastas.local, pastas.multi, pastas.localMulti}) {
        if (!pasta.isEmpty())
            ok = QDir().mkpath(Caminho_Local(pasta)) && ok;
    }
    return ok;
}

QString Arquivo_Tef(const QString& pasta, const QString& nome)
{
    return Caminho_Local(pasta + QLatin1Char('\\') + nome);
}
