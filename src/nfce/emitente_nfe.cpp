/*
 * Reads the CONFIGNFE rows into EmitenteNFE records, finds a company by comparing CNPJ digits as
 * numbers, and picks the exchange folder for a document kind. Le_Emitentes_NFE fills the list that
 * Procura_Emitente searches by index; the folder and branch helpers each work on one record or one
 * digit string.
 */
#include "nfce/emitente_nfe.h"

#include "base/textos.h"
#include "data/dtm_nfe.h"

namespace {

// A column the query lacks gives empty text instead of an error.
QString texto(const fb::Consulta& q, const char* coluna)
{
    const QString nome = QLatin1String(coluna);
    return q.temCampo(nome) ? q.campo(nome).asString().trimmed() : QString();
}

// Digits without leading zeros: equal texts are equal numbers, whatever the length.
QString numeroDe(const QString& cnpj)
{
    // For example, "00.012.345/0001-95" gives the digits "00012345000195" and then "12345000195";
    // an all-zero CNPJ gives an empty text.
    QString d = Apenas_Digitos(cnpj);
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

}  // namespace

QList<EmitenteNFE> Le_Emitentes_NFE(TdtmNFE& dtm)
{
    QList<EmitenteNFE> lista;
    if (!dtm.SelectFileOrdem(QStringLiteral("3"), QStringLiteral("CONFIGNFE"), QStringLiteral("NOM_EMI"),
                             QStringLiteral("1=1")))
        return lista;
    fb::Consulta& q = dtm.qrySelect3;
    for (; !q.eof(); q.proximo()) {
        EmitenteNFE e;
        e.cnpj = texto(q, "CNPJ_EMI");
        e.pathComunicacao = texto(q, "PATH_COMUNICACAO");
        e.pathNfce = texto(q, "PATH_COMUNICACAO_NFC_E");
        e.pathNfse = texto(q, "PATH_COMUNICACAO_NFS_E");
        e.pathBdEmissor = texto(q, "PATH_BD_EMISSOR_NFE");
        e.emailCtb = texto(q, "EMAIL_CTB");
        e.nome = texto(q, "NOM_EMI");
        e.contingencia = q.temCampo(QStringLiteral("CONTINGENCIA"))
                             ? static_cast<int>(q.campo(QStringLiteral("CONTINGENCIA")).asInteger())
                             : 0;
        lista << e;
    }
    q.fecha();
    return lista;
}

int Procura_Emitente(const QList<EmitenteNFE>& emitentes, const QString& cnpj)
{
    const QString procurado = numeroDe(cnpj);
    // A CNPJ with no non-zero digit matches no company.
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < emitentes.size(); ++i)
        if (numeroDe(emitentes[i].cnpj) == procurado)
            return i;
    return -1;
}

QString Pasta_Comunicacao(const EmitenteNFE& emitente, const QString& tipo)
{
    QString pasta = emitente.pathComunicacao;
    if (tipo == QLatin1String("NFCE"))
        pasta = emitente.pathNfce;
    else if (tipo == QLatin1String("NFSE"))
        pasta = emitente.pathNfse;
    if (pasta.trimmed().size() <= 2)
        pasta = emitente.pathComunicacao;
    return Barra_Final(pasta.trimmed());
}

// For example, "12345678000195" gives "000195". Shorter input gives whatever lies from the ninth
// character on, or an empty text.
QString Filial_Do_Cnpj(const QString& digitos) { return digitos.mid(8, 6); }
