/*
 * Card bill helpers: the configured product code, the product and item shaped as the bill, and an
 * undo that cancels the device coupon before clearing and committing the recovery rows.
 */
#include "checkout/recebimento_conta_tef.h"

#include "base/arredondamento.h"
#include "checkout/registro_item.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "fiscal/dispositivo_fiscal.h"

qint64 Produto_Recebimento_Tef(TdtmMerkal& merkal)
{
    const QString valor = merkal.Busca_Valor_Referencia_merkal(QStringLiteral("edtCodRefTefCR")).trimmed();
    bool ok = false;
    // The leading "0" makes a blank setting read as 0: "123" gives 123, while "-5" becomes "0-5",
    // fails to parse, and also gives 0.
    const qint64 codigo = (QStringLiteral("0") + valor).toLongLong(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

Produto Produto_Do_Recebimento(Produto produto)
{
    produto.pro_cod_bar = QString::number(produto.pro_cod);
    return produto;
}

void Prepara_Item_Recebimento(ItemVenda& item, double valor)
{
    valor = Arredonda_Decimal(valor, 2);
    item.qtd_ven = 1;
    item.vlr_uni = valor;
    item.vlr_uni_cad = valor;
    item.sub_tot = valor;
    item.cod_prom_gru = 0;
    item.cod_prom_scan = 0;
}

bool Cancela_Recebimento_Tef(TdtmPDV& pdv)
{
    if (!Cancelar_Cupom())
        return false;
    Apaga_Itens_Recuperacao(pdv);
    return pdv.dtmPdvCommit();
}
