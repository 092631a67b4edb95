#pragma once
// The store's promotions as the till reads them: attaching a product's
// quantity promotion (and its promotion group) and its Scantech promotion to
// an item while it is priced, and the group names and Scantech promotion rows
// the closing's engines ask for.
#include "checkout/busca_produto.h"
#include "checkout/promocoes_scantech.h"

class TdtmMerkal;

class PromocoesLoja {
public:
    // `gruposDisponiveis`: the store has the group table (probed when the till
    // opens); `scantech`: the store setting "chkClubeScantech".
    PromocoesLoja(TdtmMerkal& merkal, bool gruposDisponiveis, bool scantech);

    // Whether the store has the promotion-group table.
    static bool Grupos_Disponiveis(TdtmMerkal& merkal);

    // The hook of the price look-up.
    void anexa(const Produto& produto, ItemVenda& item, bool precoPromocional);
    void busca_promocao_quantidade(const Produto& produto, ItemVenda& item);
    void busca_promocao_scantech(ItemVenda& item);

    QString nomeGrupo(int grupo);
    PromocaoScantech promocaoScantech(int codigo);

private:
    TdtmMerkal& merkal_;
    bool grupos_;
    bool scantech_;
};
