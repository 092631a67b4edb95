#pragma once
// Stock postings in the store database: sold and returned quantities, the
// retry queue of changes that could not be applied (Log_At_Estoque), stock per
// company, automatic production of composite products and the stock history.
// Everything works on the store module's transaction; the caller commits.
// Quantities change only by incremental updates computed by the database.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TdtmMerkal;

// The SET list of a flat list of triples (column, value, operator): "+"/"-"
// give col=coalesce(col,0)+(value) / -(value) with the value read as a number
// and written again with a point, "=" gives col='value'. Triples with an empty
// value are skipped, a trailing incomplete triple is ignored. Columns must be
// plain identifiers; another operator, a value that is not a number or a "="
// value with a double quote (the queue keeps the list with single quotes
// turned into double ones) throws.
struct ListaSetEstoque {
    QString atribuicoes;
    double variacaoQtdEst = 0;  // net change of the column QTD_EST
};
ListaSetEstoque Monta_Set_Estoque(const QStringList& alteracoes);

// Replays the queue, then applies the triples to the product's Mercadorias row
// (a service or a product without stock control is set back to zero stock).
// When the update fails the SET list is queued instead; when stock per company
// is on ("chkCtrl_x_Estoque") the net change of qtd_est goes to ESTOQUE_EMPRESA.
// Throws when the queue cannot be read or written: the caller's transaction
// must not go on as if the change were safe.
void Ajusta_Mercadoria(TdtmMerkal& merkal, qint64 produto, const QStringList& alteracoes, const QString& empresa);

// A pending row of the queue, its SET list with single quotes restored. The
// queue table has no key of its own: a row is known by its RDB$DB_KEY, which
// stays valid in the transaction that read it (and while the row exists).
struct LinhaFilaEstoque {
    QString chave;  // RDB$DB_KEY as 16 hex digits
    qint64 produto = 0;
    QString atribuicoes;
};
// The rows with Status 0 and a product, in the table's storage order. Throws
// on database errors.
std::vector<LinhaFilaEstoque> Fila_Estoque_Pendente(TdtmMerkal& merkal);
// Claims the row (Status 0 -> 1 by its db key, exactly one row) and applies
// its SET list under the product lock. False when another till has claimed it
// since it was read, or when the product is locked or the update fails (then
// the row is pending again). An empty SET list deletes the row. A key that is
// not 16 hex digits throws.
bool Reaplica_Da_Fila(TdtmMerkal& merkal, const LinhaFilaEstoque& linha);

// Replays every pending row (Reaplica_Da_Fila). When there was one, the
// replayed rows age by one and are deleted past 40 (errors there ignored).
// Returns the number of rows applied. A queue that cannot be read throws.
int Ajusta_Mercadoria_do_Log(TdtmMerkal& merkal);

// Adds the quantity to the product's ESTOQUE_EMPRESA row (inserted when
// missing); only for a registered product that is not a service.
void Ajusta_Mercadoria_Est_Empresa(TdtmMerkal& merkal, qint64 produto, const QString& empresa, double quantidade);

// With "chkBotaoFichaProduto" and "chkBaixaautProduto" on and a recipe in
// ProdutoComposto: produces the composite (its stock moves against `sinal`)
// and consumes its components (quantity x qtd_Comp / qtd_Formula, 3 places).
void EstoqueProducao(TdtmMerkal& merkal, qint64 produto, const QString& sinal, const QString& empresa,
                     double quantidade);

// One LogEstoque row: commas of the history become points, cut to 60.
void GravaLogEstoque(TdtmMerkal& merkal, qint64 produto, const QString& historico, const QDate& data,
                     const QString& sinal, double quantidade, qint64 documento);

// The stock write-off of a sold ("-") or returned ("+") item. `empresa` "0",
// empty or not a number means the shop's own company, `empresaDaLoja`
// (Load_Cod_Empresa). A product with cod_pro_cas moves that product's stock;
// its history stays on the product sold.
void Baixa_Mercadoria(TdtmMerkal& merkal, const QString& empresaDaLoja, qint64 produto, qint64 documento,
                      const QString& empresa, const QString& sinal, const QString& historico, bool movEstoque,
                      bool movEstoque2, const QDate& data, double quantidade);
