/*
 * Reads and writes CONFIG_GERAL rows through TdtmPDV. The key is normalised by Chave_Configuracao,
 * SelectFile locates the row into qryCfg, and the type letter chooses which Campo_* column holds
 * the value. Busca_Valor_Referencia closes qryCfg after reading. Grava_Valor_Referencia closes it
 * before updating or inserting, so the query is closed again before either function returns.
 */
#include "data/config_geral.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

QString Chave_Configuracao(const QString& chave) { return chave.left(100).toUpper(); }

QVariant Busca_Valor_Referencia(TdtmPDV& pdv, const QString& chave, const QString& tipo)
{
    const QString t = tipo.toUpper();
    const bool encontrado =
        pdv.SelectFile(QStringLiteral("CFG"), QStringLiteral("CONFIG_GERAL"),
                       QStringLiteral("Campo_Ref=") + Aspas(Chave_Configuracao(chave)));
    fb::Consulta& q = pdv.qryCfg;
    // For an unknown type letter no branch matches and r stays an invalid QVariant.
    QVariant r;
    if (t == QLatin1String("S"))
        r = encontrado ? q.campo(QStringLiteral("Campo_Valor")).asString() : QString();
    else if (t == QLatin1String("M"))
        r = encontrado ? q.campo(QStringLiteral("Campo_Memo")).asString() : QString();
    else if (t == QLatin1String("D")) {
        const QDate d = encontrado ? q.campo(QStringLiteral("Campo_Date")).asDate() : QDate();
        // A missing row and a null date both give an invalid QDate, which is replaced by
        // Data_Zero.
        r = d.isValid() ? d : Data_Zero();
    } else if (t == QLatin1String("I"))
        r = encontrado ? q.campo(QStringLiteral("Campo_integer")).asInteger() : qint64(0);
    else if (t == QLatin1String("F") || t == QLatin1String("N"))
        r = encontrado ? q.campo(QStringLiteral("Campo_Float")).asFloat() : 0.0;
    else if (t == QLatin1String("B"))
        r = encontrado && q.campo(QStringLiteral("Campo_Valor")).asString().toUpper() == QLatin1String("SIM");
    q.fecha();
    return r;
}

namespace {

bool Valor_Logico(const QVariant& v)
{
    // Text is read leniently: " sim ", "True", "t" and "1" are all true. Non-text values follow
    // QVariant::toBool.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("SIM") || s == QLatin1String("TRUE") || s == QLatin1String("T") ||
               s == QLatin1String("1");
    }
    return v.toBool();
}

// Column and text of the value for a type letter; empty column for an unknown letter.
std::pair<QString, QString> Coluna_E_Valor(const QString& tipo, const QVariant& valor)
{
    if (tipo == QLatin1String("S"))
        return {QStringLiteral("Campo_Valor"), valor.toString().left(100)};
    if (tipo == QLatin1String("M"))
        return {QStringLiteral("Campo_Memo"), valor.toString()};
    if (tipo == QLatin1String("D")) {
        const QDate d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        // A QDateTime is reduced to its date. The date is written as month/day/year text through
        // Formata_Data.
        return {QStringLiteral("Campo_Date"), Formata_Data(QStringLiteral("MM/DD/AAAA"), d)};
    }
    if (tipo == QLatin1String("I"))
        return {QStringLiteral("Campo_integer"), QString::number(valor.toLongLong())};
    if (tipo == QLatin1String("F") || tipo == QLatin1String("N"))
        return {QStringLiteral("Campo_Float"), Valor_Com_Ponto(valor.toDouble())};
    if (tipo == QLatin1String("B"))
        return {QStringLiteral("Campo_Valor"), Valor_Logico(valor) ? QStringLiteral("SIM") : QStringLiteral("NAO")};
    return {};
}

}  // namespace

void Grava_Valor_Referencia(TdtmPDV& pdv, const QString& chave, const QString& tipo, const QVariant& valor)
{
    // The letter is upper-cased first, so "s" behaves like "S".
    const auto [coluna, texto] = Coluna_E_Valor(tipo.toUpper(), valor);
    if (coluna.isEmpty())
        return;
    const QString chaveGravada = Chave_Configuracao(chave);
    const QString condicao = QStringLiteral("Campo_Ref=") + Aspas(chaveGravada);
    const bool existe = pdv.SelectFile(QStringLiteral("CFG"), QStringLiteral("CONFIG_GERAL"), condicao);
    pdv.qryCfg.fecha();
    if (existe)
        pdv.UPDATEFILE_Matriz(QStringLiteral("CONFIG_GERAL"), condicao, {coluna, texto});
    else
        pdv.INSERTFILE(QStringLiteral("CONFIG_GERAL"), {QStringLiteral("Campo_Ref"), chaveGravada, coluna, texto});
}
