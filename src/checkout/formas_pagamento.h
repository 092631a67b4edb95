#pragma once
// The payment forms offered at a till (the payment screen's tblFormas): one
// record per form of formaPagamento, loaded once for the till's number and
// then read and filled by the till, the payment screen and the closing flow.
#include <QString>
#include <vector>

class TdtmPDV;

struct FormaPagamentoVenda {
    int Codigo = 0;              // for_cod, unique in the list
    QString nome_merkal;         // 30, for_nom: shown to the cashier, stored with the sale
    QString nome_ecf;            // 30, for_nom_ecf: the form's name in the fiscal printer
    double Vlr_pago = 0;         // entered on the payment screen; 0 = not used
    int Tecla_direta = 0;        // for_tec_dir: 1 F4, 2 F6, 3 F3, 11..21 Ctrl+F2..Ctrl+F12
    QString forma_vinc;          // 3, "Sim" when a linked receipt is printed, else "Nao"
    QString tem_parcelas;        // 1, for_parcela: "S" instalments (needs a customer)
    int nro_dias = 0;            // for_prazo_venc: days to an instalment's due date
    QString Ind_forma_no_ecf;    // 2, the device's index, filled when the device opens
    QString Tem_Tef;             // 1, for_tem_tef: N, L, S, C, P, M or B
};

// True for the card-service values of the SITEF manager (1, and 2 with PIX):
// only then are the forms of the SITEF and dial-up card services offered.
bool Servico_Cartao_Sitef(int ecfTefCb);

// The active forms of till `numeroPdv` ("ecfTefCb"/"ecfPrintVinculado" + the
// number decide the card forms and the linked receipts), in the order the
// payment screen walks them: alphabetical by nome_merkal. A code that appears
// twice keeps its first row in the order of for_nom_ecf descending.
std::vector<FormaPagamentoVenda> Load_formas_pgto(TdtmPDV& pdv, int numeroPdv);
