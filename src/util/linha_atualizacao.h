#pragma once
// One line of a data-update file ("Atualizacao.Txt"):
//     head=table^condition^column=value^column=value...
// The file comes from outside the program, so nothing in it may change what a
// statement does: table and column names must be plain identifiers (no "$",
// which keeps the system tables RDB$..., MON$..., SEC$... out), values only
// ever reach a statement quoted, and the condition must be one search
// condition that only reads: no ";", no comment, quotes and parentheses
// balanced, no "$" (system objects) and no generator (GEN_ID, NEXT VALUE FOR).
#include <QString>
#include <QStringList>

enum class TipoLinhaAtualizacao {
    Exclusao,         // "DELETE-<table>": delete the rows that meet the condition
    Produto,          // "produto": inserted through the block
    Pessoa,           // "pessoa": inserted through the block
    ProdutoSoPrecos,  // "produto_so_precos": prices of a product, its full line follows when it is new
    FormaPagamento,   // "formaPagamento": inserted only when absent
    Outra,            // any other table: updated, or inserted when absent
};

struct LinhaAtualizacao {
    TipoLinhaAtualizacao tipo = TipoLinhaAtualizacao::Outra;
    QString tabela;      // the table acted on ("produto" for ProdutoSoPrecos lines, never "DELETE-…")
    QString condicao;
    QStringList pares;   // column, value, column, value…
};

// True for a table or column name an update file may use.
bool Nome_Aceito_Atualizacao(const QString& nome);

// Empty when `condicao` is one search condition; otherwise why it is refused.
QString Problema_Da_Condicao(const QString& condicao);

// Reads a line (without its line break). "#13#10" in a value stands for a line
// break. Throws EDatabaseError naming the reason when the line is refused.
LinhaAtualizacao Le_Linha_Atualizacao(const QString& texto);

// Gives `campo` the value `valor`: the pair of that column (any case) is
// replaced, or a pair is added at the end.
void Define_Par(QStringList& pares, const QString& campo, const QString& valor);

// The product code a "produto" or "produto_so_precos" line names: its
// "pro_cod" pair, else a condition that is only "pro_cod=<code>"; empty
// when the line names none.
QString Codigo_Produto_Da_Linha(const LinhaAtualizacao& linha);
