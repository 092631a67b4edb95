/*
 * Registers the pending item of a sale on the fiscal device and keeps the till's state in step
 * with it. Imprimir_o_Produto fills the item from its product, opens a coupon through
 * abreCupomSeLivre when no sale is in progress, sells the item, takes the device's item number,
 * posts the record and adds to the total. gravaRecuperacao writes the recovery row in between. The
 * free functions write and delete rows of the same recovery table.
 */
#include "checkout/registro_item.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"

namespace {

const QString TABELA_RECUPERACAO = QStringLiteral("TMP_PREVENDA_ITEM");

// Text columns of the recovery table are narrower than the item's fields:
// the row must not fail after the device already sold the item.
QString Corta(const QString& texto, int largura) { return texto.left(largura); }

}  // namespace

RegistroItem::RegistroItem(VendaPdv& venda, BuscaProduto& busca, TdtmPDV& pdv)
    : venda_(venda), busca_(busca), pdv_(pdv)
{
}

bool RegistroItem::abreCupomSeLivre()
{
    // A non-zero answer from the pending card transaction check stops the coupon before the device
    // is even asked for its status.
    if (transacaoPendente_ && transacaoPendente_() != 0)
        return false;
    const QString status = Status_Impressora();
    const QString maiusculo = status.toUpper();
    if (maiusculo != QLatin1String("LIVRE") && maiusculo != QLatin1String("EM VENDA")) {
        Dialogos().Confirma(QStringLiteral("Impressora fiscal com status: ") + status, QStringLiteral("Erro da ECF"), 4);
        return false;
    }
    // With "EM VENDA" a coupon is already open and is reused. Only a freshly opened coupon marks
    // the sale in progress and zeroes the total.
    if (maiusculo == QLatin1String("LIVRE")) {
        const bool aberto = Abrir_Cupom();
        status_ = QStringLiteral("Impressora: ") + Status_Impressora();
        // A coupon that did not open is no sale in progress.
        if (!aberto)
            return false;
        venda_.setVendaEmAndamento(true);
        venda_.zeraTotal();
    }
    return true;
}

ResultadoRegistro RegistroItem::Imprimir_o_Produto(const Produto& produto, bool recalculaPreco)
{
    status_.clear();
    ItemVenda* item = venda_.pendente();
    if (!item)
        return ResultadoRegistro::SemProduto;
    busca_.Completa_Item(produto, *item, recalculaPreco, venda_.recebimentoCartao());
    if (item->cod_pro <= 0)
        return ResultadoRegistro::SemProduto;

    // The coupon opens before the price check, so a PedePreco result leaves the sale in progress,
    // and the call made after the price is typed skips opening.
    if (!venda_.vendaEmAndamento() && !abreCupomSeLivre())
        return ResultadoRegistro::Bloqueado;

    if (item->vlr_uni <= 0)
        return ResultadoRegistro::PedePreco;

    const QString descricao = opcoes_.descricaoPorNome ? item->desc_pro : item->ape_pro;
    // The device gets the barcode, or the product code when there is none.
    const QString codigo = item->cod_bar.isEmpty() ? QString::number(item->cod_pro) : item->cod_bar;
    // This is set from here until each return below, so vendendoItem is true only while the device
    // step runs.
    vendendo_ = true;
    // In NFC-e mode the device only counts items: the check comes first so
    // that a refused item never takes a number.
    if (libFiscal().nfce && validaNfce_ && !validaNfce_(*item)) {
        vendendo_ = false;
        status_ = QStringLiteral("Impressora: ") + Status_Impressora();
        return ResultadoRegistro::Recusado;
    }
    Ponto_Controle(QStringLiteral("item: antes do dispositivo"));
    const bool vendido = Vender_Item(codigo, descricao, QString(), item->uni_med, opcoes_.legenda, 0, item->vlr_uni,
                                     item->qtd_ven, item->aliq_icms, item->icm_prog);
    if (!vendido) {
        vendendo_ = false;
        status_ = QStringLiteral("Impressora: ") + Status_Impressora();
        return ResultadoRegistro::Recusado;
    }

    venda_.setVendaEmAndamento(true);
    // A reply with no number reads as item 0.
    item->cod_item = Info_Impressora(QStringLiteral("NroItem")).trimmed().toInt();
    item->vlr_uni_arm_qtd = item->vlr_uni;
    // The copy is taken before posting, so the recovery row and the total use the item exactly as
    // it was sold.
    const ItemVenda registrado = *item;
    venda_.postaPendente();

    Ponto_Controle(QStringLiteral("item: depois do dispositivo"));
    // A loaded pre-sale keeps its own rows, so only an ordinary sale writes the recovery row.
    if (opcoes_.preVenda == 0)
        gravaRecuperacao(registrado);

    venda_.somaAoTotal(registrado.sub_tot);
    status_ = QStringLiteral("Impressora: ") + Status_Impressora();
    vendendo_ = false;
    return ResultadoRegistro::Registrado;
}

void RegistroItem::gravaRecuperacao(const ItemVenda& item)
{
    Insere_Linha_Pre_Venda(pdv_, 0, item, relogio().agora());
    // A failed commit is told to the operator by the module; the item stays sold.
    (void)!pdv_.dtmPdvCommit();
    Ponto_Controle(QStringLiteral("item: depois da recuperacao"));
}

void Insere_Linha_Pre_Venda(TdtmPDV& pdv, qint64 preVenda, const ItemVenda& item, const QDateTime& quando)
{
    // Text is cut to the columns' widths (3 and 6), and the moment is split into a date field and
    // a time field.
    pdv.INSERTFILE(TABELA_RECUPERACAO,
                   {QStringLiteral("pre_id"), Inteiro_Sql(preVenda),
                    QStringLiteral("pre_nro_item"), Inteiro_Sql(item.cod_item),
                    QStringLiteral("pre_pro_cod"), Inteiro_Sql(item.cod_pro),
                    QStringLiteral("pre_qtd"), Valor_Com_Ponto(item.qtd_ven),
                    QStringLiteral("pre_vlr_uni"), Valor_Com_Ponto(item.vlr_uni),
                    QStringLiteral("pre_vlr_Tot"), Valor_Com_Ponto(item.sub_tot),
                    QStringLiteral("pre_icm_aliq"), Valor_Com_Ponto(item.aliq_icms),
                    QStringLiteral("pre_icm_aliq_st"), Valor_Com_Ponto(item.aliq_icmsSt),
                    QStringLiteral("pre_icm_prog"), Corta(item.icm_prog, 3),
                    QStringLiteral("pre_data"), Formata_Data(QStringLiteral("MM/DD/AAAA"), quando),
                    QStringLiteral("pre_time"), Formata_Data(QStringLiteral("HH:MM"), quando),
                    QStringLiteral("pre_prom_gru"), Inteiro_Sql(item.cod_prom_gru),
                    QStringLiteral("pre_uni_med"), Corta(item.uni_med, 6)});
}

void Apaga_Itens_Recuperacao(TdtmPDV& pdv)
{
    // Every pre-sale 0 row is deleted, including those set aside with a negative item number. The
    // caller commits.
    pdv.DeleteRegistro(TABELA_RECUPERACAO, QStringLiteral("pre_id=0"));
}
