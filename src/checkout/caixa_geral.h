#pragma once
// The store's cash book fed by the till's sales: which account a sale or its
// reversal goes to, and its history line.
#include <QDate>
#include <QString>

class TdtmMerkal;

// Posts a sale ("Venda") or its reversal ("Estorno") into the cash book when
// the store setting "chkLib_Lanc_Cx_Geral" is on. Cash payments (flag other
// than "S") go to "pc_Venda_Vista"/"pc_Est_Venda_Vista" with the money account
// "pc_Ven_din"; payments on account (flag "S") go to "Pc_Venda_Prazo"/
// "Pc_Est_Venda_Prazo" without one, only when "chkLancaCx_V_Prazo" is on.
// Another kind posts nothing. False when the cash book's database could not be
// reached or its commit failed.
[[nodiscard]] bool Lanca_caixa_geral(TdtmMerkal& merkal, const QString& tipo, const QString& aPrazo,
                                     const QDate& data, double valor, const QString& nome,
                                     const QString& referencia);

// The history line of a posting ("Venda <referencia>  <nome>").
QString Historico_Caixa_Geral(const QString& tipo, const QString& referencia, const QString& nome);

// How many rows of the cash book already carry this posting (same history,
// date and value): a posting replayed after a crash is made only when missing.
// 0 while the store posts nothing; throws when the cash book is out of reach.
int Lancamentos_Caixa_Geral_Feitos(TdtmMerkal& merkal, const QString& tipo, const QDate& data, double valor,
                                   const QString& nome, const QString& referencia);
