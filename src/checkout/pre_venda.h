#pragma once
// Pre-sales: item lists saved in the local database (TMP_PREVENDA_ITEM rows
// with a pre_id above 0) without a coupon, sold later at this till; and the
// coupons the other checkout of this program recorded in the same database,
// read to be issued again here. No widgets.
#include "checkout/pagamento_venda.h"
#include "checkout/restauracao_venda.h"
#include "checkout/venda_pdv.h"

#include <QDateTime>
#include <optional>
#include <vector>

class TdtmPDV;

// Saves the sold items of `venda` (active, numbered, with a product; so never
// a cancelled one) under the next free pre-sale number, dated `quando`, in one
// commit. Returns the number; 0 when there was nothing to save or the commit
// failed (rolled back and told by the module).
qint64 Gravar_pre_venda(TdtmPDV& pdv, const VendaPdv& venda, const QDateTime& quando);

// Deletes pre-sale `numero` and commits; false when the commit failed.
bool Elimina_Pre_Venda(TdtmPDV& pdv, qint64 numero);

// The checkout whose coupons this one issues again: 2 for checkout 1, else 1.
int Pdv_Outro(int numeroPdv);
// Checkout 2 always may; checkout 1 only with a second one configured ("ecfAtivo2").
bool Reemissao_Permitida(int numeroPdv, bool ecfAtivo2);

enum class SituacaoCupomOutroPdv {
    NaoLocalizado,
    JaReimpresso,  // recorded without moving stock: itself a re-issue
    Localizado,
};

struct PagamentoCupom {
    int codigo = 0;   // payment form
    double valor = 0;
};

struct CupomOutroPdv {
    SituacaoCupomOutroPdv situacao = SituacaoCupomOutroPdv::NaoLocalizado;
    qint64 id1 = 0, id2 = 0, coo = 0;
    std::vector<ItemDocumento> itens;        // every item row, in item order
    std::vector<PagamentoCupom> pagamentos;
    std::optional<ClientePagamento> cliente;  // from its instalment rows, when it has any
};

// Coupon `coo` of checkout `pdvOutro`; its items, payments and customer only
// when it may be issued again.
CupomOutroPdv Le_Cupom_Outro_Pdv(TdtmPDV& pdv, qint64 coo, int pdvOutro);

// The coupon's payments on the payment forms of the same code (a code paid
// twice adds up; a code this till lacks is left out) and its customer.
void Aplica_Pagamento_Cupom(PagamentoVenda& pagamento, const CupomOutroPdv& cupom);
