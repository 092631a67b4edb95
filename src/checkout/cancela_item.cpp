#include "checkout/cancela_item.h"

#include "base/dialogos.h"
#include "base/ponto_controle.h"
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
    Ponto_Controle(QStringLiteral("cancela item: depois do dispositivo"));
    venda.cancelaPendente();
    venda.removeItem(codItem);
    if (preVenda == 0) {
        // The device already cancelled the item: a recovery row left behind
        // would offer it for sale again after a crash, so a refusal is tried
        // again while the operator asks for it.
        while (!Apaga_Recuperacao_Do_Item(pdv, codItem)
               && Dialogos().Pergunta(QStringLiteral("O item foi cancelado na impressora, mas não foi apagado do banco de "
                                                     "dados do PDV.\r\nTentar gravar novamente?"))) {
        }
        Ponto_Controle(QStringLiteral("cancela item: depois do commit"));
    }
    return true;
}

bool Apaga_Recuperacao_Do_Item(TdtmPDV& pdv, int codItem)
{
    try {
        pdv.DeleteRegistro(QStringLiteral("TMP_PREVENDA_ITEM"),
                           QStringLiteral("Pre_id=0 and pre_nro_item=") + Inteiro_Sql(codItem));
    } catch (const std::exception& e) {
        pdv.dtmRollback();
        Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
        return false;
    }
    // A failed commit is told by the module and rolled back.
    return pdv.dtmPdvCommit();
}
