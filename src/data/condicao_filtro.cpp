/*
 * Turns a quick-grid filter definition plus the operator's answers into an SQL condition. Operator
 * codes "01" to "09" map through the OPERADORES table to SQL text per type letter.
 * Monta_Condicao_Filtro dispatches on the mode letter: free values go to Condicao_Livre, option
 * and look-up choices go to Condicao_Escolha. Values become literals (quoted text, dates through
 * Data_Americana, numbers through Numero_Sql). A conversion failure is caught and returned as an
 * error with an empty condition, never thrown to the caller. The script_tmp helpers read the
 * "^"-separated pieces for the default condition and case sensitivity.
 */
#include "data/condicao_filtro.h"

#include "base/datas.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "data/sql_texto.h"

#include <QStringList>

#include <cmath>

const char* const MENSAGEM_OPERADOR_NAO_HABILITADO = "Operador relacional não habilitado para o tipo de dado";

namespace {

// One operator code: its SQL text for text, date and number values (empty
// where the type does not allow it) and the label before the value box.
struct Operador {
    const char* codigo;
    const char* texto;
    const char* data;
    const char* numero;
    const char* rotulo;
};

// An empty string means the code is not allowed for that type: texts take only =, <> and like;
// dates lack <> and like; numbers lack like. Codes 07, 08 and 09 share " like ", and Literal_Texto
// tells them apart by where it puts the % wildcard.
constexpr Operador OPERADORES[] = {
    {"01", " = ", " = ", " = ", "igual a..."},
    {"02", "", " >= ", " >= ", "maior igual a..."},
    {"03", "", " <= ", " <= ", "menor igual a..."},
    {"04", "", " > ", " > ", "maior a..."},
    {"05", "", " < ", " < ", "menor de..."},
    {"06", " <> ", "", " <> ", "diferente de..."},
    {"07", " like ", "", "", "contendo o texto..."},
    {"08", " like ", "", "", "contendo o texto..."},
    {"09", " like ", "", "", "contendo o texto..."},
};

const Operador* Procura_Operador(const QString& codigo)
{
    for (const Operador& o : OPERADORES)
        if (codigo == QLatin1String(o.codigo))
            return &o;
    return nullptr;
}

// Using the same start and end index returns one piece. A piece past the end is empty, e.g.
// Peca("Default^(X=1)", 2) gives "".
QString Peca(const QString& scriptTmp, int indice) { return scriptTmp.section(QLatin1Char('^'), indice, indice); }

// A typed number in the SQL form; throws EConvertError when it is not a finite number.
QString Numero_Sql(const QString& texto)
{
    // Any non-finite result is treated as unreadable, just like a failed read.
    const double valor = Texto_Para_Valor(texto);
    if (!std::isfinite(valor))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return Valor_Com_Ponto(valor);
}

// The literal of a text value, with the like code's wildcards inside the quotes.
QString Literal_Texto(const QString& codigo, const QString& valor)
{
    // "07" means starts with, "08" means contains, "09" means ends with: "ab" becomes 'ab%',
    // '%ab%' or '%ab'.
    if (codigo == QLatin1String("07"))
        return Aspas(valor + QLatin1Char('%'));
    if (codigo == QLatin1String("08"))
        return Aspas(QLatin1Char('%') + valor + QLatin1Char('%'));
    if (codigo == QLatin1String("09"))
        return Aspas(QLatin1Char('%') + valor);
    return Aspas(valor);
}

// The value of mode "F" in its SQL form, by type.
QString Literal_Livre(QChar tipo, const QString& codigo, const QString& valor, bool maiusculas)
{
    switch (tipo.unicode()) {
    case 'A': return Literal_Texto(codigo, maiusculas ? valor.toUpper() : valor);
    case 'D': return Aspas(Data_Americana(valor));
    // Only 'I' and 'N' reach this branch, because Condicao_Livre rejects other letters first.
    default: return Numero_Sql(valor);
    }
}

QString Parte(const QString& coluna, const QString& operador, const QString& valor)
{
    return QLatin1Char('(') + coluna + operador + valor + QLatin1Char(')');
}

CondicaoFiltro Erro(const QString& mensagem) { return {QString(), mensagem}; }

CondicaoFiltro Condicao_Livre(const DefinicaoFiltro& filtro, const QString& valor1, const QString& valor2)
{
    const QChar tipo = Tipo_Dado(filtro);
    if (tipo != QLatin1Char('A') && tipo != QLatin1Char('D') && tipo != QLatin1Char('I') && tipo != QLatin1Char('N'))
        return Erro(QStringLiteral("Tipo de dado do filtro não tratado: '%1'").arg(filtro.tipo_dado));

    const bool dois = Tem_Segundo_Valor(filtro);
    const QString codigo1 = Codigo_Operador(filtro.operador_filtro);
    const QString codigo2 = Codigo_Operador(filtro.operador_filtro_2);
    const QString operador1 = Operador_Sql(codigo1, tipo);
    const QString operador2 = dois ? Operador_Sql(codigo2, tipo) : QString();
    // The second operator is checked only when the logic code asks for a second value.
    if (operador1.isEmpty() || (dois && operador2.isEmpty()))
        return Erro(QString::fromUtf8(MENSAGEM_OPERADOR_NAO_HABILITADO));

    // Only text filters can be case-insensitive, and they are unless piece 3 of script_tmp is
    // exactly "CaseSensitive". In that case both the column (through upper()) and the value are
    // upper-cased, so "Ana" matches "ANA".
    const bool maiusculas = tipo == QLatin1Char('A') && !Filtro_Case_Sensitive(filtro.script_tmp);
    const QString coluna = maiusculas ? QStringLiteral("upper(") + filtro.var_filtro + QLatin1Char(')')
                                      : filtro.var_filtro;
    // Literal_Livre throws EConvertError for an unreadable number. The catch turns it into the
    // returned error.
    try {
        const QString parte1 = Parte(coluna, operador1, Literal_Livre(tipo, codigo1, valor1, maiusculas));
        if (!dois)
            return {parte1, QString()};
        const QString parte2 = Parte(coluna, operador2, Literal_Livre(tipo, codigo2, valor2, maiusculas));
        // Logic code "01" joins with and; any other code reaching here ("02") joins with or. For
        // example, two text parts give ((NOME = 'A') and (NOME <> 'B')).
        const QString juncao = Codigo_Operador(filtro.operador_logico) == QLatin1String("01") ? QStringLiteral(" and ")
                                                                                               : QStringLiteral(" or  ");
        return {QLatin1Char('(') + parte1 + juncao + parte2 + QLatin1Char(')'), QString()};
    } catch (const EConvertError& e) {
        return Erro(e.mensagem());
    }
}

// Modes "O" and "T": one value compared for equality, unquoted only for integers.
CondicaoFiltro Condicao_Escolha(const DefinicaoFiltro& filtro, const QString& valor)
{
    try {
        // For mode "T" the key is quoted unless the type is integer, so a text key 7 becomes '7'
        // and an integer key 7 stays 7.
        const QString literal = Tipo_Dado(filtro) == QLatin1Char('I') ? Numero_Sql(valor) : Aspas(valor);
        return {Parte(filtro.var_filtro, QStringLiteral(" = "), literal), QString()};
    } catch (const EConvertError& e) {
        return Erro(e.mensagem());
    }
}

}  // namespace

QChar Tipo_Dado(const DefinicaoFiltro& filtro)
{
    // tipo_dado is not trimmed, so a leading blank yields a blank letter, which Condicao_Livre
    // rejects.
    return filtro.tipo_dado.isEmpty() ? QChar() : filtro.tipo_dado.at(0).toUpper();
}

QChar Modo_Filtro(const DefinicaoFiltro& filtro)
{
    const QString modo = filtro.tem_sql.trimmed();
    return modo.isEmpty() ? QChar() : modo.at(0).toUpper();
}

// A field shorter than two characters is returned whole.
QString Codigo_Operador(const QString& campo) { return campo.left(2); }

bool Tem_Segundo_Valor(const DefinicaoFiltro& filtro)
{
    const QString logico = Codigo_Operador(filtro.operador_logico);
    return logico == QLatin1String("01") || logico == QLatin1String("02");
}

bool Filtro_Padrao(const QString& scriptTmp)
{
    // "Default" is matched in any case, unlike "CaseSensitive", which must match exactly.
    return Peca(scriptTmp, 0).compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString Condicao_Padrao(const QString& scriptTmp) { return Peca(scriptTmp, 1); }

bool Filtro_Case_Sensitive(const QString& scriptTmp) { return Peca(scriptTmp, 2) == QLatin1String("CaseSensitive"); }

QString Operador_Sql(const QString& codigo, QChar tipo)
{
    // An unknown code, or a type letter with no column in the table, yields an empty string.
    // Condicao_Livre reports that as the operator not being enabled.
    const Operador* o = Procura_Operador(codigo);
    if (!o)
        return QString();
    switch (tipo.unicode()) {
    case 'A': return QString::fromLatin1(o->texto);
    case 'D': return QString::fromLatin1(o->data);
    case 'I':
    case 'N': return QString::fromLatin1(o->numero);
    default: return QString();
    }
}

QString Rotulo_Operador(const QString& codigo)
{
    const Operador* o = Procura_Operador(codigo);
    return o ? QString::fromUtf8(o->rotulo) : QString();
}

QList<OpcaoFiltro> Opcoes_Do_Filtro(const QString& scriptSql)
{
    QString texto = scriptSql;
    // CRLF is replaced before lone CR, so each Windows line break becomes one "\n" rather than
    // two.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<OpcaoFiltro> opcoes;
    for (const QString& linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The split is at the first '=' only, so a value may itself contain '=': "Ativo=SIT='A'"
        // gives caption "Ativo" and value "SIT='A'". A line without '=' gives an empty value.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            opcoes.append({linha, QString()});
        else
            opcoes.append({linha.left(igual), linha.mid(igual + 1)});
    }
    return opcoes;
}

// 7 options give 1 column, 8 give 2, and 16 give 3.
int Colunas_Opcoes(int quantidade) { return quantidade > 15 ? 3 : quantidade > 7 ? 2 : 1; }

CondicaoFiltro Monta_Condicao_Filtro(const DefinicaoFiltro& filtro, const QString& valor1, const QString& valor2)
{
    // Mode "S", an empty mode and any other letter fall to the error branch.
    switch (Modo_Filtro(filtro).unicode()) {
    case 'F': return Condicao_Livre(filtro, valor1, valor2);
    case 'O':
    case 'T': return Condicao_Escolha(filtro, valor1);
    default: return Erro(QStringLiteral("Filtro sem condição: modo '%1'").arg(filtro.tem_sql));
    }
}
