/*
 * Builds the data modules' statements, either as lists of lines or as single batch statements.
 * Values always go through Aspas, and through Converte_Valor_Receber first under the receivables
 * policy. The update, insert, delete and batch texts check table and field names with
 * Exige_Identificador, which throws before any text is returned. Conditions and order clauses go
 * in as given.
 */
#include "data/sql_comandos.h"

#include "data/sql_texto.h"

QStringList Texto_SelectFile(const QString& tabela, const QString& condicao)
{
    return {QStringLiteral("Select * From %1 Where ( %2 )").arg(tabela, condicao)};
}

QStringList Texto_SelectFileOrdemCampo(const QString& tabela, const QString& condicao, const QString& ordem,
                                       const QString& campos)
{
    // An empty field list selects every column: table T, condition x=1 and no fields give «Select
    // * From T Where ( x=1 )».
    QStringList l{QStringLiteral("Select %1 From %2 Where ( %3 )")
                      .arg(campos.isEmpty() ? QStringLiteral("*") : campos, tabela, condicao)};
    if (!ordem.isEmpty())
        l << QStringLiteral("Order By ") + ordem;
    return l;
}

QStringList Texto_SelectFileQry(const QString& tabela, const QString& condicao, const QString& campos,
                                const QString& ordem)
{
    QStringList l;
    // Unlike Texto_SelectFileOrdemCampo, the condition has no parentheses here and the order
    // keyword is «Order by».
    l << (campos.isEmpty() ? QStringLiteral("Select * ") : QStringLiteral("Select ") + campos);
    l << QStringLiteral(" From ") + tabela;
    l << QStringLiteral(" Where ") + condicao;
    if (!ordem.isEmpty())
        l << QStringLiteral("Order by ") + ordem;
    return l;
}

QStringList Texto_UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    // Only the table name is checked; atribuicoes is spliced in as built, for example by
    // Atribuicoes_Matriz.
    return {QStringLiteral("UPDATE %1 SET").arg(Exige_Identificador(tabela)), atribuicoes, QStringLiteral("WHERE"),
            QStringLiteral("( %1 )").arg(condicao)};
}

QString Converte_Valor_Receber(const QString& valor, bool trocaAspasDuplas)
{
    QString v = valor;
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    v.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (trocaAspasDuplas)
        v.replace(QLatin1Char('"'), QLatin1Char(' '));
    return v;
}

QString Atribuicoes_Matriz(const QStringList& pares, PoliticaPares politica)
{
    const int n = Numero_De_Pares(pares);
    QStringList partes;
    for (int i = 0; i < n; ++i) {
        const QString& campo = pares[2 * i];
        QString valor = pares[2 * i + 1];
        if (politica == PoliticaPares::SemValorVazio && valor.isEmpty())
            continue;
        if (politica == PoliticaPares::Receber) {
            if (campo.isEmpty())
                continue;
            valor = Converte_Valor_Receber(valor, true);
        }
        // Only pairs that reach this line have their field name checked, so a skipped pair never
        // throws.
        partes << Exige_Identificador(campo) + QLatin1Char('=') + Aspas(valor);
    }
    return partes.join(QLatin1Char(','));
}

QStringList Texto_INSERTFILE(const QString& tabela, const QStringList& pares, PoliticaPares politica)
{
    const int n = Numero_De_Pares(pares);
    QStringList campos, valores;
    for (int i = 0; i < n; ++i) {
        campos << Exige_Identificador(pares[2 * i]);
        const QString& v = pares[2 * i + 1];
        // Double quotes are kept here even under Receber. No pair is skipped, so an empty field
        // name throws.
        valores << Aspas(politica == PoliticaPares::Receber ? Converte_Valor_Receber(v, false) : v);
    }
    return {QStringLiteral("Insert into ") + Exige_Identificador(tabela),
            QStringLiteral("( %1 )  ").arg(campos.join(QLatin1Char(','))),
            QStringLiteral(" Values ( %1 )  ").arg(valores.join(QLatin1Char(',')))};
}

QStringList Texto_DeleteRegistro(const QString& tabela, const QString& condicao)
{
    return {QStringLiteral("DELETE FROM ") + Exige_Identificador(tabela), QStringLiteral("WHERE"),
            QStringLiteral("( %1 )").arg(condicao)};
}

namespace {
// The pairs of a batch statement whose trimmed value is not empty.
QList<QPair<QString, QString>> Pares_Preenchidos(const QStringList& pares)
{
    const int n = Numero_De_Pares(pares);
    QList<QPair<QString, QString>> r;
    for (int i = 0; i < n; ++i) {
        // Values are trimmed both for the test and in the result: "  " is dropped and " 5 "
        // becomes '5'.
        const QString v = pares[2 * i + 1].trimmed();
        if (!v.isEmpty())
            r.append({Exige_Identificador(pares[2 * i]), v});
    }
    return r;
}
}  // namespace

QString Texto_Insert_Bloco(const QString& tabela, const QStringList& pares)
{
    const auto usados = Pares_Preenchidos(pares);
    // When no pair is filled, the result is an empty string rather than an insert with no columns.
    if (usados.isEmpty())
        return QString();
    QStringList campos, valores;
    for (const auto& [campo, valor] : usados) {
        campos << campo;
        valores << Aspas(valor);
    }
    // Table T and pairs {"a"," 1 ","b",""} give «Insert into T ( a )  Values ( '1' ) ; ».
    return QStringLiteral("Insert into %1 ( %2 )  Values ( %3 ) ; ")
        .arg(Exige_Identificador(tabela), campos.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
}

QString Texto_Update_Bloco(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    const auto usados = Pares_Preenchidos(pares);
    if (usados.isEmpty())
        return QString();
    QStringList atribuicoes;
    for (const auto& [campo, valor] : usados)
        atribuicoes << campo + QLatin1Char('=') + Aspas(valor);
    return QStringLiteral("UPDATE %1 SET %2 WHERE ( %3 ) ; ")
        .arg(Exige_Identificador(tabela), atribuicoes.join(QLatin1Char(',')), condicao);
}
