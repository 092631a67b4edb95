#pragma once
// The DANFE of a recorded NFC-e printed again: the note is rebuilt in memory
// from the sale the till recorded (items, payments, customer), the values the
// emitter gave it (key, protocol, QR content) are read from its DANFENFE row,
// and it is printed on the till's NFC-e printer. Nothing is sent to the
// emitter and the note keeps its number.
#include "fiscal/reimpressao_venda.h"
#include "nfce/danfe_dados.h"
#include "nfce/nota_da_venda.h"

#include <QDate>
#include <optional>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;

// The sale as the note builder takes it: nature "VENDA", the stored items,
// payments and totals, the customer of the instalments, else the registered
// one.
VendaNfce Venda_Nfce_Da_Copia(const CopiaVenda& venda, qint64 serie, const QString& cnpjEmitente,
                              const QString& ufEmitente, const std::optional<PessoaNfce>& cliente);

// The print arguments: the totals block as the closing prints it, the copy
// "Via consumidor" (`primeiraVia`) and/or "Via estabelecimento"
// (`segundaVia`); the printer fields are left to the caller.
ArgumentosDanfe Argumentos_Reimpressao_Danfe(const CopiaVenda& venda, double impostos, bool primeiraVia,
                                             bool segundaVia);

// Prints the DANFE of the NFC-e `numero` recorded on `data` by the device
// `numeroEcf` (the sale list's second part), under the till's NFC-e series;
// `loja` names the items the till's product table lacks. False, with the
// operator told, when the sale or the note is not found or the DANFE did not
// print.
bool Reimprime_Danfe_Nfce(TdtmPDV& pdv, TdtmNFE& nfe, TdtmMerkal* loja, qint64 numero, qint64 numeroEcf,
                          const QDate& data, bool primeiraVia, bool segundaVia);
