/*
 * Collects every reason a note or an item cannot go into an NFC-e, without stopping at the first
 * one found. Codes are read from the digits of their text, so "5.102" and "5102" compare alike.
 * Sets of allowed CST and CFOP codes drive the item checks. ValidarNotas returns a list, while
 * Testar_campo_dos_itens joins its messages into one text.
 */
#include "nfce/validacao_nfce.h"

#include "base/textos.h"

#include <QSet>

namespace {

// The number the digits of a text form (0 without any).
qint64 Numero(const QString& texto) { return Apenas_Digitos(texto).left(18).toLongLong(); }

}  // namespace

QStringList ValidarNotas(const NotaNfce& nota)
{
    QStringList m;
    const RegistroNotas& n = nota.tblNotas;
    // A model of 0 is treated like 65 here, so a note without a model must also have a CFOP
    // starting with "5".
    if ((n.Modelo == 65 || n.Modelo == 0) && !n.cfop_not.trimmed().startsWith(QLatin1Char('5')))
        m << QStringLiteral("CFOP ") + n.cfop_not + QStringLiteral(" Invalido p/ NFC-E ");
    for (const RegistroItens& i : nota.tblItens) {
        // A kind that still holds the literal "PIS" or "COFINS" counts as not chosen.
        if (i.tipo_pis.trimmed() == QLatin1String("PIS"))
            m << QStringLiteral("Tipo de Pis do produto: ") + i.nom_pro + QStringLiteral(" nao Informado  / ");
        if (i.tipo_cofins.trimmed() == QLatin1String("COFINS"))
            m << QStringLiteral("Tipo de Cofins do produto: ") + i.nom_pro + QStringLiteral(" nao Informado  / ");
        const qint64 ncm = Numero(i.cod_ncm);
        // An NCM of 1 to 99 is only a chapter. An NCM with no digits reads 0 and passes this
        // check.
        if (ncm >= 1 && ncm <= 99)
            m << QStringLiteral("NCM : ") + i.cod_ncm + QStringLiteral(" = ") + i.nom_pro + QStringLiteral(" Inconsistente  / ");
    }
    return m;
}

// Example: "2203.00.00" gives "22030000" and "123" gives "00000123". More than 8 digits are kept
// as they are, since rightJustified does not truncate here.
QString Ncm_Oito_Digitos(const QString& ncm) { return Apenas_Digitos(ncm).rightJustified(8, QLatin1Char('0')); }

QString Testar_campo_dos_itens(const ItemParaNfce& item)
{
    QStringList m;
    const qint64 cfop = Numero(item.cfop);
    if (!item.servico) {
        // The tax situation after the origin digit.
        const qint64 c = Numero(item.cstIcms.mid(1, 5));
        // Example: "060" gives c = 60, which is allowed but needs a substitution CFOP (5403, 5405,
        // 5656 or 5667). "0102" gives 102, which needs 5101 to 5104, 5115 or 5949. CST 61 is
        // allowed but in neither group, so only the general CFOP list below applies to it.
        static const QSet<qint64> permitidos{0, 20, 40, 41, 60, 61, 90, 102, 103, 300, 400, 500, 900};
        static const QSet<qint64> tributados{0, 20, 40, 41, 90, 102, 103, 300, 400, 900};
        static const QSet<qint64> cfopTributados{5101, 5102, 5103, 5104, 5115, 5949};
        static const QSet<qint64> cfopSubstituicao{5403, 5405, 5656, 5667};
        if (!permitidos.contains(c))
            m << QStringLiteral("CST de ICMS ") + item.cstIcms + QStringLiteral(" não permitido para NFC-e");
        // Only CST 00 demands an ICMS rate.
        if (c == 0 && item.aliquotaIcms <= 0)
            m << QStringLiteral("Aliquota de ICMS não informada.");
        if ((tributados.contains(c) && !cfopTributados.contains(cfop)) ||
            ((c == 60 || c == 500) && !cfopSubstituicao.contains(cfop)))
            m << QStringLiteral("CST de ICMS ") + item.cstIcms + QStringLiteral(" com CFOP ") + item.cfop +
                     QStringLiteral(" não permitido.");
    } else {
        // For a service, cstIcms holds the list code and aliquotaIcms the ISS rate, and only CFOP
        // 5933 is accepted.
        if (item.cstIcms.trimmed().isEmpty())
            m << QStringLiteral("Codigo lista de serviço não informada.");
        if (item.aliquotaIcms <= 0)
            m << QStringLiteral("Aliquota de ISS-QN não informada.");
        if (cfop != 5933)
            m << QStringLiteral("CFOP ") + item.cfop + QStringLiteral(" Inválido para serviço.");
    }
    const qint64 ncm = Numero(item.ncm);
    // The length is checked on the text as given. "22030000" and "2203000" pass, while
    // "2203.00.00" (10 characters) is reported as a bad format even though its digits are fine.
    if (ncm >= 1 && ncm <= 99)
        m << QStringLiteral("Codigo NCM não permitido somente o gênero.");
    else if (ncm >= 100 && item.ncm.size() != 7 && item.ncm.size() != 8)
        m << QStringLiteral("Codigo NCM = ") + item.ncm + QStringLiteral(", com formato inválido");
    // Every item, goods or service, is also checked against this list, so one bad CFOP can produce
    // two different messages.
    static const QSet<qint64> cfops{5101, 5102, 5103, 5104, 5115, 5403, 5405, 5949, 5656, 5667, 5933};
    if (!cfops.contains(cfop))
        m << QStringLiteral("CFOP ") + item.cfop + QStringLiteral(" Inválido.");
    if (item.unidade.trimmed().isEmpty())
        m << QStringLiteral("Unidade de venda não informada");
    const qint64 cst = Numero(item.cstPisCofins);
    // Only digits count, so "01" and "1" both read as 1. An empty CST reads 0 and is reported.
    static const QSet<qint64> csts{1, 2, 4, 5, 6, 7, 8, 9, 49};
    if (!csts.contains(cst))
        m << QStringLiteral("CST de PIS/COFINS = ") + item.cstPisCofins + QStringLiteral(" Inválido.");
    if ((cst == 1 || cst == 2) && item.aliquotaPis <= 0)
        m << QStringLiteral("CST de PIS tributado sem aliquota informada.");
    if ((cst == 1 || cst == 2) && item.aliquotaCofins <= 0)
        m << QStringLiteral("CST de COFINS tributado sem aliquota informada.");
    // Each message is preceded by CR LF, so a non-empty result starts with a line break and an
    // empty result means the item passed.
    QString texto;
    for (const QString& s : m)
        texto += QStringLiteral("\r\n") + s;
    return texto;
}
