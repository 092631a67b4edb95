#pragma once
// The statement shapes of the data modules' helpers, as lists of lines.
// Every character of a shape, blanks included, is part of the contract with
// the callers (and with what the database sees), so tests pin them verbatim.
#include <QStringList>

// How a module treats the field/value pairs of an insert or update.
enum class PoliticaPares {
    Todos,            // every pair; an empty value gives ''
    SemValorVazio,    // pairs with an empty value are skipped
    Receber,          // pairs with an empty field are skipped; in values "," -> ".", "'" and '"' -> " "
};

// «Select * From <table> Where ( <condition> )»
QStringList Texto_SelectFile(const QString& tabela, const QString& condicao);

// «Select <fields> From <table> Where ( <condition> )» and, with an order, «Order By <order>».
QStringList Texto_SelectFileOrdemCampo(const QString& tabela, const QString& condicao, const QString& ordem,
                                       const QString& campos);

// Lines "Select * " or «Select <fields>», « From <table>», « Where <condition>», «Order by <order>».
QStringList Texto_SelectFileQry(const QString& tabela, const QString& condicao, const QString& campos,
                                const QString& ordem);

// «UPDATE <table> SET», «<assignments>», "WHERE", «( <condition> )».
QStringList Texto_UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao);

// f1='v1',f2='v2' from the pairs under the module's policy (empty when no pair is used).
QString Atribuicoes_Matriz(const QStringList& pares, PoliticaPares politica);

// «Insert into <table>», «( f1,f2 )  », « Values ( 'v1','v2' )  ». Every pair is used;
// the receivables policy only converts the values (comma to point, apostrophe to blank).
QStringList Texto_INSERTFILE(const QString& tabela, const QStringList& pares, PoliticaPares politica);

// «DELETE FROM <table>», "WHERE", «( <condition> )».
QStringList Texto_DeleteRegistro(const QString& tabela, const QString& condicao);

// One statement of an EXECUTE BLOCK batch, from the pairs whose trimmed value
// is not empty (values trimmed); empty when there is none.
QString Texto_Insert_Bloco(const QString& tabela, const QStringList& pares);
QString Texto_Update_Bloco(const QString& tabela, const QString& condicao, const QStringList& pares);

// The receivables module's conversion of a value before quoting.
QString Converte_Valor_Receber(const QString& valor, bool trocaAspasDuplas);
