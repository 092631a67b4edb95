#pragma once
// The payment forms of one till as the general configuration edits them
// (table FormaPagamento, rows of for_cod_pdv = the till's number), and the
// card kind each form takes from the till's card service ("ecfTefCb" + n).
#include <QString>
#include <vector>

class TdtmPDV;

// One row of the configuration grid.
struct FormaPagamentoPdv {
    qint64 codigo = 0;     // for_cod
    QString nome_merkal;   // for_nom
    QString nome_ecf;      // for_nom_ecf
    int tecla_direta = 0;  // for_tec_dir: 11 = Ctrl+F2 ... 21 = Ctrl+F12
    QString tem_tef;       // for_tem_tef: "N", "L", "C", "S", "P", "M"
    QString cup_vinc;      // for_cf_vinc: "S" or "N"
    QString for_ativa;     // "S" when for_atv is "T", else "N"
};

// True when the card service `ecfTefCb` (0 to 8) turns card payment on at the
// till: every manager (1, 2, 3, 5, 6, 7, 8); not 0 (none) nor 4 (brand read only).
bool Tef_Habilitado_No_Pdv(int ecfTefCb);

// The card kind a form gets from the till's card service: forms 5 and 6 by
// the service (0 "N", 1 and 2 "S", 3 "C", 4 "L", 5 and 6 "P", 7 and 8 "M"),
// form 17 (PIX) only from the services with PIX (2 "S", 6 "P", 8 "M"), every
// other form "N".
QString Tem_Tef_Da_Forma(qint64 codigo, int ecfTefCb);

// The direct key saved for a form: "dinheiro" 1, "cheque" 2 and
// "venda a prazo" 3 (names compared in lower case), else the grid's key.
int Tecla_Direta_Da_Forma(const QString& nome, int teclaDireta);

// The forms of till `numeroPdv`, sorted by name.
std::vector<FormaPagamentoPdv> Carrega_Formas_Pagamento_Pdv(TdtmPDV& pdv, int numeroPdv);

// Writes each row back to its form of till `numeroPdv` (device name, card
// kind by `ecfTefCb`, active mark, direct key). The caller commits.
void Grava_Formas_Pagamento_Pdv(TdtmPDV& pdv, int numeroPdv, int ecfTefCb,
                                const std::vector<FormaPagamentoPdv>& formas);
