#include "checkout/cancela_item.h"

#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "checkout/venda_pdv.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"

namespace {

const QString TABELA = QStringLiteral("TMP_PREVENDA_ITEM");

// Moves the row of the sale in progress from item number `de` to `para`, committed.
bool Renumera_Recuperacao(TdtmPDV& pdv, int de, int para)
{
    try {
        pdv.UPDATEFILE_Matriz(TABELA, QStringLiteral("Pre_id=0 and pre_nro_item=") + Inteiro_Sql(de),
                              {QStringLiteral("pre_nro_item"), Inteiro_Sql(para)});
    } catch (const std::exception& e) {
        pdv.dtmRollback();
        Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
        return false;
    }
    return pdv.dtmPdvCommit();
}

}  // namespace

bool Cancela_Item_Vendido(VendaPdv& venda, TdtmPDV& pdv, int codItem, int preVenda)
{
    const bool recuperacao = preVenda == 0;
    // Set aside before the device is asked: a crash from here on never offers the item again.
    if (recuperacao && !Renumera_Recuperacao(pdv, codItem, -codItem))
        return false;
    if (!Cancelar_Item(QString::number(codItem))) {
        if (recuperacao)
            (void)Renumera_Recuperacao(pdv, -codItem, codItem);
        Dialogos().Caixa_Mensagem(QStringLiteral("Mensagem"),
                                  QStringLiteral("Não foi possível cancelar o ítem.\r\nÍtem não existe ou já cancelado."),
                                  3, 0);
        return false;
    }
    Ponto_Controle(QStringLiteral("cancela item: depois do dispositivo"));
    venda.cancelaPendente();
    venda.removeItem(codItem);
    if (recuperacao) {
        // A row set aside is never restored, but it stays with the sale until
        // deleted: a refusal is tried again while the operator asks for it.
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
        pdv.DeleteRegistro(TABELA, QStringLiteral("Pre_id=0 and pre_nro_item=") + Inteiro_Sql(-codItem));
    } catch (const std::exception& e) {
        pdv.dtmRollback();
        Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
        return false;
    }
    // A failed commit is told by the module and rolled back.
    return pdv.dtmPdvCommit();
}
