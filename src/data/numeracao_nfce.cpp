/*
 * Keeps NFC-e document numbers per series in NFCE_NUMEROS_DOC: one NRO_ATUAL row holds the last
 * number issued and REPOR rows hold numbers to be reissued. Busca_Nros_Nfce and Repor_Nros_Nfce
 * run inside Em_Transacao_Propria on dtbPDV with their own fb::Transacao, while Numeros_Repor_Nfce
 * and Grava_Numeros_Nfce use the module's qryprocesso and commit nothing themselves. The series is
 * read from the setting nfce_edtSerieNfce, and each number taken is also stored in
 * nfce_edtUltimoNroNfce.
 */
#include "data/numeracao_nfce.h"

#include "base/textos.h"
#include "data/config_geral.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "data/transacao_propria.h"

namespace {

QString Condicao(const QString& tipo, qint64 serie)
{
    return QStringLiteral("where nfce_tipo = %1 and nfce_serie = %2").arg(Aspas(tipo), Inteiro_Sql(serie));
}

// An integer setting written in the short transaction (the store's own writer
// works on the module's long one).
void Grava_Inteiro(fb::Transacao& t, const QString& chave, qint64 valor)
{
    const QString condicao = QStringLiteral("where Campo_Ref = ") + Aspas(Chave_Configuracao(chave));
    fb::Consulta q(t);
    Abre_Select(q, {QStringLiteral("select count(*) from CONFIG_GERAL ") + condicao});
    const bool existe = q.campo(0).asInteger() > 0;
    q.fecha();
    // The count picks update or insert, so the key ends with one row when none existed.
    if (existe)
        Executa_Comando(q, {QStringLiteral("update CONFIG_GERAL set Campo_integer = ") + Inteiro_Sql(valor), condicao});
    else
        Executa_Comando(q, {QStringLiteral("insert into CONFIG_GERAL (Campo_Ref, Campo_integer) values (%1, %2)")
                                .arg(Aspas(Chave_Configuracao(chave)), Inteiro_Sql(valor))});
}

qint64 Serie_Nfce(TdtmPDV& pdv)
{
    return Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtSerieNfce"), QStringLiteral("I")).toLongLong();
}

}  // namespace

qint64 Busca_Nros_Nfce(TdtmPDV& pdv, const QString& qual)
{
    // The name is matched in any case; a name other than the two gives 0 without touching the
    // database.
    const QString q = qual.toLower();
    if (q == QLatin1String("serie_nfce"))
        return Serie_Nfce(pdv);
    if (q != QLatin1String("numero_nfce"))
        return 0;

    const qint64 serie = Serie_Nfce(pdv);
    const QString condicao = Condicao(QStringLiteral("NRO_ATUAL"), serie);
    qint64 numero = 0;
    Em_Transacao_Propria(pdv.dtbPDV, [&](fb::Transacao& t) {
        fb::Consulta c(t);
        // The increment locks the row: a till taking a number at the same
        // moment waits for this commit instead of reading the same value.
        Executa_Comando(c, {QStringLiteral("update NFCE_NUMEROS_DOC set nfce_numero = coalesce(nfce_numero, 0) + 1"),
                            condicao});
        // After the increment max() reads the new value, e.g. a stored 41 gives 42. With no
        // NRO_ATUAL row the update changed nothing, the max is null, and 1 is used and inserted.
        Abre_Select(c, {QStringLiteral("select max(nfce_numero) from NFCE_NUMEROS_DOC"), condicao});
        const bool temLinha = !c.campo(0).isNull();
        numero = temLinha ? c.campo(0).asInteger() : 1;
        c.fecha();
        if (!temLinha)
            Executa_Comando(c, {QStringLiteral("insert into NFCE_NUMEROS_DOC (nfce_tipo, nfce_serie, nfce_numero)"),
                                QStringLiteral("values ('NRO_ATUAL', %1, 1)").arg(Inteiro_Sql(serie))});
        // Written in the same transaction t, so the last-number setting goes with the counter.
        Grava_Inteiro(t, QStringLiteral("nfce_edtUltimoNroNfce"), numero);
    });
    return numero;
}

qint64 Repor_Nros_Nfce(TdtmPDV& pdv, qint64 serie, qint64 numero)
{
    const QString condicao =
        Condicao(QStringLiteral("REPOR"), serie) + QStringLiteral(" and nfce_numero = ") + Inteiro_Sql(numero);
    Em_Transacao_Propria(pdv.dtbPDV, [&](fb::Transacao& t) {
        fb::Consulta c(t);
        // A number already queued for this series is not inserted twice.
        Abre_Select(c, {QStringLiteral("select count(*) from NFCE_NUMEROS_DOC"), condicao});
        const bool existe = c.campo(0).asInteger() > 0;
        c.fecha();
        if (!existe)
            Executa_Comando(c, {QStringLiteral("insert into NFCE_NUMEROS_DOC (nfce_tipo, nfce_serie, nfce_numero)"),
                                QStringLiteral("values ('REPOR', %1, %2)").arg(Inteiro_Sql(serie), Inteiro_Sql(numero))});
    });
    // Always 0, whether or not a row was added.
    return 0;
}

QList<qint64> Numeros_Repor_Nfce(TdtmPDV& pdv, qint64 serie)
{
    QList<qint64> numeros;
    fb::Consulta& q = pdv.qryprocesso;
    Abre_Select(q, {QStringLiteral("select nfce_numero from NFCE_NUMEROS_DOC"), Condicao(QStringLiteral("REPOR"), serie),
                    QStringLiteral("order by nfce_numero")});
    // Numbers come in ascending order; the list is empty when the series has none.
    for (; !q.eof(); q.proximo())
        numeros << q.campo(0).asInteger();
    q.fecha();
    return numeros;
}

void Grava_Numeros_Nfce(TdtmPDV& pdv, qint64 serie, qint64 ultimo, const QStringList& linhas)
{
    fb::Consulta& q = pdv.qryprocesso;
    const QString atual = Condicao(QStringLiteral("NRO_ATUAL"), serie);
    Abre_Select(q, {QStringLiteral("select count(*) from NFCE_NUMEROS_DOC"), atual});
    const bool existe = q.campo(0).asInteger() > 0;
    q.fecha();
    // Sets the counter to ultimo directly, whatever it held, creating the NRO_ATUAL row when
    // missing.
    if (existe)
        Executa_Comando(q, {QStringLiteral("update NFCE_NUMEROS_DOC set nfce_numero = ") + Inteiro_Sql(ultimo), atual});
    else
        Executa_Comando(q, {QStringLiteral("insert into NFCE_NUMEROS_DOC (nfce_tipo, nfce_serie, nfce_numero)"),
                            QStringLiteral("values ('NRO_ATUAL', %1, %2)").arg(Inteiro_Sql(serie), Inteiro_Sql(ultimo))});

    // All REPOR rows of the series are replaced by the numbers in linhas.
    Executa_Comando(q, {QStringLiteral("delete from NFCE_NUMEROS_DOC"), Condicao(QStringLiteral("REPOR"), serie)});
    QList<qint64> gravados;
    for (const QString& linha : linhas) {
        bool ok = false;
        // Each line is reduced by Apenas_Digitos; a line that gives no number, 0 or a number
        // already written is skipped, so each number gets at most one row.
        const qint64 numero = Apenas_Digitos(linha).toLongLong(&ok);
        if (!ok || numero <= 0 || gravados.contains(numero))
            continue;
        gravados << numero;
        Executa_Comando(q, {QStringLiteral("insert into NFCE_NUMEROS_DOC (nfce_tipo, nfce_serie, nfce_numero)"),
                            QStringLiteral("values ('REPOR', %1, %2)").arg(Inteiro_Sql(serie), Inteiro_Sql(numero))});
    }
}
