/*
 * Answers whether a table, column, index, generator or trigger exists by querying Firebird's
 * system tables, and reads the declared length of a text column. Each test builds a select against
 * one catalogue table with the name trimmed, upper-cased and quoted by Nome. Tem_Linha opens that
 * select in the caller's transaction and reports whether any row came back.
 */
#include "data/catalogo.h"

#include "data/consulta.h"
#include "data/sql_texto.h"

namespace {

// Catalogue names are stored upper-case and blank-padded.
QString Nome(const QString& n) { return Aspas(n.trimmed().toUpper()); }

// The Consulta is a local, so it is closed and unregistered when the function returns. vazia is
// true when the select produced no row.
bool Tem_Linha(fb::Transacao& t, const QString& sql)
{
    fb::Consulta q(t);
    q.SQL = {sql};
    q.abre();
    return !q.vazia();
}

}  // namespace

bool Existe_Tabela(fb::Transacao& t, const QString& tabela)
{
    // Because the name is upper-cased before comparing, "confignfe" finds CONFIGNFE.
    return Tem_Linha(t, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = %1").arg(Nome(tabela)));
}

bool Existe_Coluna(fb::Transacao& t, const QString& tabela, const QString& coluna)
{
    return Tem_Linha(t, QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = %1 "
                                       "and RDB$FIELD_NAME = %2")
                            .arg(Nome(tabela), Nome(coluna)));
}

bool Existe_Indice(fb::Transacao& t, const QString& indice)
{
    return Tem_Linha(t, QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = %1").arg(Nome(indice)));
}

bool Existe_Gerador(fb::Transacao& t, const QString& gerador)
{
    return Tem_Linha(t, QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = %1").arg(Nome(gerador)));
}

bool Existe_Trigger(fb::Transacao& t, const QString& trigger)
{
    return Tem_Linha(t, QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = %1").arg(Nome(trigger)));
}

int Tamanho_Coluna(fb::Transacao& t, const QString& tabela, const QString& coluna)
{
    fb::Consulta q(t);
    q.SQL = {QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                            "where r.RDB$RELATION_NAME = %1 and r.RDB$FIELD_NAME = %2")
                 .arg(Nome(tabela), Nome(coluna))};
    q.abre();
    // A missing column gives no row, hence 0. A non-text column has a null character length, which
    // asInteger turns into 0 through an invalid QVariant.
    return q.vazia() ? 0 : int(q.campo(0).asInteger());
}
