/*
 * Invoice tax helpers. Busca_Aliq_ImpostoNota reads an NCM's national and state rates for a state
 * from NcmImposto and returns them as "national^state" text. CalulaImpostoNota_Fed_Est splits that
 * text to compute one tax value. Busca_cBenef_Mercadorias looks up a product's benefit code for a
 * CST and a document model. Both lookups absorb database errors and fall back to default rates or
 * an empty code.
 */
#include "util/impostos_nota.h"

#include "base/arredondamento.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/dtm_nfe.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

#include <QDate>
#include <utility>

namespace {

// Digits of a code as a number; 0 when there are none or too many.
qint64 Numero_Dos_Digitos(const QString& texto)
{
    // toLongLong fails on an empty string or a value beyond qint64; both give 0.
    bool ok = false;
    const qint64 n = Apenas_Digitos(texto).toLongLong(&ok);
    return ok ? n : 0;
}

QDate Data_Do_Registro(const QString& texto)
{
    const QString t = texto.trimmed();
    // The first format that yields a valid date is used; no match returns an invalid date.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

}  // namespace

int Codigo_IBGE_UF(const QString& uf)
{
    // Maps a state abbreviation to its IBGE code; an unknown or empty abbreviation gives 0.
    static const std::pair<const char*, int> ufs[] = {
        {"AC", 12}, {"AL", 27}, {"AM", 13}, {"AP", 16}, {"BA", 29}, {"CE", 23}, {"DF", 53},
        {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MG", 31}, {"MS", 50}, {"MT", 51}, {"PA", 15},
        {"PB", 25}, {"PE", 26}, {"PI", 22}, {"PR", 41}, {"RO", 11}, {"RR", 14}, {"RJ", 33},
        {"RN", 24}, {"RS", 43}, {"SC", 42}, {"SE", 28}, {"SP", 35}, {"TO", 17}};
    const QString sigla = uf.trimmed().toUpper();
    for (const auto& [nome, codigo] : ufs)
        if (sigla == QLatin1String(nome))
            return codigo;
    return 0;
}

QString Busca_Aliq_ImpostoNota(TdtmNFE& nfe, const QString& ncm, const QString& uf)
{
    // A code without digits skips the query and goes straight to the default rates.
    const qint64 numero = Numero_Dos_Digitos(ncm);
    if (numero > 0) {
        try {
            fb::Consulta q(nfe.ibtNFE);
            if (Abre_Select(q, {QStringLiteral("select Aliq_Nac, Aliq_Est from NcmImposto"),
                                QStringLiteral("where c_uf=") + Inteiro_Sql(Codigo_IBGE_UF(uf)) +
                                    QStringLiteral(" and nro_ncm=") + Inteiro_Sql(numero)})) {
                // Only the first matching row is read.
                const QString taxas = Formata_Numero(QStringLiteral("#0.00"), q.campo(0).asFloat()) + QLatin1Char('^') +
                                      Formata_Numero(QStringLiteral("#0.00"), q.campo(1).asFloat());
                q.fecha();
                return taxas;
            }
            q.fecha();
        } catch (const std::exception&) {
            // The rates only inform the customer: a till whose rate table was
            // never imported still sells, with the default rates.
        }
    }
    return QStringLiteral("18,1^12,2");
}

double CalulaImpostoNota_Fed_Est(const QString& aliquotas, const QString& tipo, double valor)
{
    // Points become commas, so rates written either way are read the same way as the comma
    // default.
    const QString taxas = QString(aliquotas).replace(QLatin1Char('.'), QLatin1Char(','));
    // Rate "F" takes the part before '^'; any other type takes the part after it. For example,
    // "18,1^12,2" with "F" and 100 gives 18.10, and with another type gives 12.20. An empty part
    // counts as 0.
    const QString parte = (tipo == QLatin1String("F") ? Antes_De(taxas, QLatin1Char('^')) : Depois_De(taxas, QLatin1Char('^'))).trimmed();
    const double taxa = parte.isEmpty() ? 0 : Texto_Para_Valor(parte);
    return Arredonda_Decimal(valor * taxa / 100, 2);
}

void Busca_cBenef_Mercadorias(TdtmNFE& nfe, qint64 produto, const QString& situacao, QString& codigo,
                              const QString& modelo)
{
    codigo.clear();
    const QString doc = modelo.trimmed().toUpper();
    if (situacao.size() > 3 || (doc != QLatin1String("NFE") && doc != QLatin1String("NFCE")))
        return;
    // A 3-character situation drops its first character: "040" becomes 40, while "00" becomes 0
    // and returns with no code.
    const qint64 cst = Numero_Dos_Digitos(situacao.size() == 3 ? situacao.mid(1) : situacao);
    if (cst <= 0)
        return;
    try {
        fb::Consulta q(nfe.ibtNFE);
        QString achado;
        // The column name is built from doc, which the check above limits to NFE or NFCE.
        if (Abre_Select(q, {QStringLiteral("select cBenef_") + doc + QStringLiteral(" from MERCADORIA_X_CBENEF"),
                            QStringLiteral("where cod_mer=") + Inteiro_Sql(produto) +
                                QStringLiteral(" and cod_cst=") + Inteiro_Sql(cst)}))
            achado = q.campo(0).asString().trimmed();
        q.fecha();
        if (!achado.isEmpty()) {
            // The register of codes with an end of validity.
            const QDate hoje = relogio().hoje();
            // Rows of the validity register: the first column is compared with the code found, and
            // the second is read as its end date. An unreadable date never expires a code.
            if (Abre_Select(q, {QStringLiteral("select cBenef_NFE, cBenef_NFCE from MERCADORIA_X_CBENEF"),
                                QStringLiteral("where cod_mer=-100 and cod_cst=999")})) {
                for (; !q.eof(); q.proximo()) {
                    const QDate validade = Data_Do_Registro(q.campo(1).asString());
                    if (q.campo(0).asString().trimmed() == achado && validade.isValid() && validade < hoje) {
                        achado = QStringLiteral("SEM CBENEF");
                        break;
                    }
                }
            }
            q.fecha();
        }
        codigo = achado;
    } catch (const std::exception&) {
        // Any database error leaves the code empty, even when one was found before the error.
        codigo.clear();
    }
}
