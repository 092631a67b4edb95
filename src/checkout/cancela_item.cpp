#include "checkout/cancela_item.h"

#include "base/dialogos.h"
#include "checkout/venda_pdv.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"

bool Cancela_Item_Vendido(VendaPdv& venda, TdtmPDV& pdv, int codItem, int preVenda)
{
    if (!Cancelar_Item(QString::number(codItem))) {
        Dialogos().Caixa_Mensagem(QStringLiteral("Mensagem"),
                                  QStringLiteral("Não foi possível cancelar o ítem.\r\nÍtem não existe ou já cancelado."),
                                  3, 0);
        return false;
    }
    venda.cancelaPendente();
    venda.removeItem(codItem);
    if (preVenda == 0) {
        pdv.DeleteRegistro(QStringLiteral("TMP_PREVENDA_ITEM"),
                           QStringLiteral("Pre_id=0 and pre_nro_item=") + Inteiro_Sql(codItem));
        // A failed commit is told by the module; the device already cancelled the item.
        (void)!pdv.dtmPdvCommit();
    }
    return true;
}
