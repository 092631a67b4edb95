#pragma once
// The SQL condition of one quick-grid filter, built from the filter's
// definition and the operator's answer. No database and no widgets here.
//
// Typed values never reach the condition as they were typed: texts go in as
// quoted literals (apostrophes doubled), numbers and dates are read first and
// written again in the SQL forms (decimal point, month/day/year); a value that
// cannot be read gives an error and no condition.
#include <QList>
#include <QString>

// A row of MENU_GRID_RAPIDO_FILTROS as the filter dialog uses it.
struct DefinicaoFiltro {
    qint64 nro_mrg = 0;
    qint64 nro_mrg_fil = 0;
    QString nome_filtro;
    QString var_filtro;         // column or expression the condition applies to
    QString tipo_dado;          // first letter: "A" text, "D" date, "I" integer, "N" number
    QString tem_sql;            // "F" free values, "O" option list, "T" look-up list, "S" password
    QString operador_filtro;    // first two characters: operator code of the first value
    QString operador_filtro_2;  // same for the second value; for "T" the look-up's shown field
    QString operador_logico;    // "01" and, "02" or, else one value; for "T" the look-up's key field
    QString script_sql;         // "O": caption=value lines; "T": the look-up's select
    QString script_tmp;         // "^" pieces: "Default", default condition, "CaseSensitive"
};

extern const char* const MENSAGEM_OPERADOR_NAO_HABILITADO;  // "Operador relacional não habilitado..."

// The type letter of the definition, upper-cased ('\0' when empty).
QChar Tipo_Dado(const DefinicaoFiltro& filtro);
// The dialog mode letter, upper-cased ('\0' when empty).
QChar Modo_Filtro(const DefinicaoFiltro& filtro);
// The first two characters of an operator field.
QString Codigo_Operador(const QString& campo);
// True when the filter takes two values (logic code "01" or "02").
bool Tem_Segundo_Valor(const DefinicaoFiltro& filtro);

// Pieces of script_tmp.
bool Filtro_Padrao(const QString& scriptTmp);            // piece 1 is "Default", any case
QString Condicao_Padrao(const QString& scriptTmp);       // piece 2
bool Filtro_Case_Sensitive(const QString& scriptTmp);    // piece 3 is "CaseSensitive"

// The operator as it stands in the condition (" = ", " like "...) for a code
// and a type letter; empty when the code is not allowed for that type.
QString Operador_Sql(const QString& codigo, QChar tipo);
// The label shown before the value box of that operator ("igual a..."); empty for an unknown code.
QString Rotulo_Operador(const QString& codigo);

// The lines of an option list ("caption=value"); empty lines are skipped.
struct OpcaoFiltro {
    QString legenda;
    QString valor;
};
QList<OpcaoFiltro> Opcoes_Do_Filtro(const QString& scriptSql);
// Columns of the option group: 1, 2 past 7 options, 3 past 15.
int Colunas_Opcoes(int quantidade);

struct CondicaoFiltro {
    QString condicao;
    QString erro;  // not empty: no condition, show this to the operator
    bool ok() const { return erro.isEmpty(); }
};

// The condition for the answer. `valor1`/`valor2` are the texts of the value
// boxes (mode "F": text, number or date "dd/mm/aaaa" by type), the chosen
// option's value (mode "O") or the chosen row's key (mode "T").
CondicaoFiltro Monta_Condicao_Filtro(const DefinicaoFiltro& filtro, const QString& valor1,
                                     const QString& valor2 = QString());
