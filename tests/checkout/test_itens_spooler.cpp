// Item lines of a non-fiscal receipt on the spooler.
#include "checkout/itens_spooler.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_fiscal.h"
#include "support/impressao_qt.h"
#include "util/aplicacao_qt.h"

#include <gtest/gtest.h>

namespace {

// Product code is fixed at 12 and the name is "NOME " plus the nickname, so tests can tell which
// field a description came from.
ItemVenda Item(int numero, const QString& codBarras, const QString& apelido, double qtd, const QString& unidade,
               double unitario, double total)
{
    ItemVenda i;
    i.cod_item = numero;
    i.cod_pro = 12;
    i.cod_bar = codBarras;
    i.ape_pro = apelido;
    i.desc_pro = "NOME " + apelido;
    i.qtd_ven = qtd;
    i.uni_med = unidade;
    i.vlr_uni = unitario;
    i.sub_tot = total;
    return i;
}

// Groups come four at a time. Here item number 1234 prints as "234", the empty barcode falls back
// to product code 12, and the unit price keeps three decimals.
TEST(ItensSpooler, QuantidadeDiferenteDeUmComPrecoDeTresOuDuasCasas)
{
    const QStringList tres = Grupos_Itens_NF_Spooler({Item(1234, "", "FEIJAO", 2.5, "KG", 3.456, 8.64)},
                                                     ModoDescricao::Apelido);
    const QStringList esperado{"005", "234", "=", "E",
                               "050", "12 FEIJAO" + QString(62, ' '), "+", "E",
                               "340", "2,5 KG  ", "=", "D",
                               "455", "3,456", "=", "D",
                               "570", "8,64", "+", "D"};
    EXPECT_EQ(tres, esperado);

    // A price with two decimals prints with two: "3,45".
    const QStringList duas = Grupos_Itens_NF_Spooler({Item(7, "", "FEIJAO", 2.5, "KG", 3.45, 8.63)},
                                                     ModoDescricao::Apelido);
    ASSERT_EQ(duas.size(), 20);
    EXPECT_EQ(duas[13], "3,45");
}

TEST(ItensSpooler, QuantidadeUmPeloTamanhoDaLinha)
{
    // Nickname lengths sit around the break. Descriptions of 9 and 41 characters take the
    // 15-character tail, 43 takes the 12-character one, and 45 goes on its own padded line before
    // the tail.
    const QString cauda = " 1 UN     20,00";  // value right-aligned in 8
    const QString simples = " 1 UN  20,00";   // 12 characters: lines up to 44 stay on one line
    const QString de43 = "789 " + QString(39, 'A');
    const QString de45 = "789 " + QString(41, 'B');
    const struct {
        QString apelido;
        QStringList grupos;
    } casos[] = {
        {"ARROZ", {"005", "001", "=", "E", "050", "789 ARROZ", "=", "E", "570", cauda, "+", "D"}},
        {QString(37, 'C'), {"005", "001", "=", "E", "050", "789 " + QString(37, 'C'), "=", "E", "570", cauda, "+", "D"}},
        {QString(39, 'A'), {"005", "001", "=", "E", "050", de43, "=", "E", "570", simples, "+", "D"}},
        {QString(41, 'B'), {"005", "001", "=", "E", "050", de45 + QString(49, ' '), "+", "E", "570", cauda, "+", "D"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Grupos_Itens_NF_Spooler({Item(1, "789", c.apelido, 1, "UN", 20, 20)}, ModoDescricao::Apelido),
                  c.grupos)
            << c.apelido.size();
}

TEST(ItensSpooler, NomeEDescontoScantech)
{
    ItemVenda i = Item(2, "789", "LEITE", 1, "UN", 5, 4.5);
    i.vlr_desc_i_scan = 0.5;
    // Name mode uses desc_pro, and a Scantech discount adds a fourth group with the discounted
    // amount.
    const QStringList grupos = Grupos_Itens_NF_Spooler({i}, ModoDescricao::Nome);
    ASSERT_EQ(grupos.size(), 16);
    EXPECT_EQ(grupos[5], "789 NOME LEITE");
    EXPECT_EQ(grupos.mid(12), (QStringList{"040", "Valor descontado: - 0,50", "+", "E"}));
}

TEST(ItensSpooler, ImprimeSoNoModoSpooler)
{
    garanteAplicacao();
    TLibFiscal& lib = libFiscal();
    // The shared fiscal settings are copied so they can be restored at the end.
    const TLibFiscal antes = lib;
    TfrmPrintNFC_E& impressao = frmPrintNFC_E();
    impressao.setTipoImpressora(TfrmPrintNFC_E::SPOOLER);
    // A spooler document is opened so that printing shows up as its position moving.
    ASSERT_TRUE(impressao.documento().abre(""));
    const int inicio = impressao.documento().posicao();
    const std::vector<ItemVenda> itens{Item(1, "789", "ARROZ", 1, "UN", 20, 20)};

    // Printing happens only with the spooler on and NFC-e off. Spooler with NFC-e, and neither of
    // them, both return false and write nothing.
    lib.spooler = true;
    lib.nfce = true;
    EXPECT_FALSE(Imprime_itens_NF_Spooler(itens, ModoDescricao::Apelido));
    lib.spooler = false;
    lib.nfce = false;
    EXPECT_FALSE(Imprime_itens_NF_Spooler(itens, ModoDescricao::Apelido));
    EXPECT_EQ(impressao.documento().posicao(), inicio);

    lib.spooler = true;
    EXPECT_TRUE(Imprime_itens_NF_Spooler(itens, ModoDescricao::Apelido));
    EXPECT_GT(impressao.documento().posicao(), inicio);
    // The document is cancelled and the settings are restored, so later tests see the earlier
    // state.
    impressao.documento().cancela();
    lib = antes;
}

} // namespace
