#pragma once
// The store's promotions as the till reads them: attaching a product's
// quantity promotion (and its promotion group) and its Scantech promotion to
// an item while it is priced, and the group names and Scantech promotion rows
// the closing's engines ask for.
#include "checkout/busca_produto.h"
#include "checkout/promocoes_scantech.h"

#include <QHash>

class TdtmMerkal;

class PromocoesLoja {
public:
    // `gruposDisponiveis`: the store has the group table (probed when the till
    // opens); `scantech`: the store setting "chkClubeScantech".
    PromocoesLoja(TdtmMerkal& merkal, bool gruposDisponiveis, bool scantech);

    // Whether the store has the promotion-group table.
    static bool Grupos_Disponiveis(TdtmMerkal& merkal);

    // Reads the store's active Scantech items and promotion groups into
    // memory; the till does it as each sale starts, so a scan looks them up
    // without asking the store.
    void recarrega();

    // The hook of the price look-up.
    void anexa(const Produto& produto, ItemVenda& item, bool precoPromocional);
    void busca_promocao_quantidade(const Produto& produto, ItemVenda& item);
    void busca_promocao_scantech(ItemVenda& item);

    QString nomeGrupo(int grupo);
    PromocaoScantech promocaoScantech(int codigo);

private:
    struct ItemScantech {
        int id_prom = 0;
        double qtd_prom = 0, preco_prom = 0, desc_prom = 0, paga_prom = 0;
        QString tipo_item;
    };

    TdtmMerkal& merkal_;
    bool grupos_;
    bool scantech_;
    bool carregado_ = false;
    QHash<QString, ItemScantech> itensScantech_;  // by barcode: the first row
    QHash<qint64, int> gruposProduto_;            // product -> its active group
};
