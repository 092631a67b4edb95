// Product look-up, prices, scale labels and the item's tax fields against a
// store database with a few products.
#include "base/dialogos.h"
#include "checkout/busca_produto.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// Fixture that shares one store database and one NFE database across the suite. Each test gets a
// fresh BuscaProduto, so settings changed through configuracao() in one test don't carry into the
// next.
class BuscaProdutoTest : public ::testing::Test {
protected:
    // Builds both databases once for the suite: the store schema from two fixture scripts plus the
    // products below. Product 1234 carries NCM, CEST, CFOP and tax fields. 55 and 56 are on
    // promotion, 56 with type 'Q'. 60 has a price only in table 2. 70, 80 and 81 vary the ICMS
    // CST. 12340 exists so a five-digit label field finds a different product than a four-digit
    // one.
    static void SetUpTestSuite()
    {
        pasta = new PastaTeste;
        merkal = new TdtmMerkal;
        ASSERT_TRUE(merkal->dtmConectBanco(
            true, Cria_Banco_Fixture(pasta->caminho("merkal.kzt"), {"merkal.sql", "merkal_produtos.sql"})));
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_VLR_2, PRO_VLR_C_ENC,
              PRO_VLR_CUS, PRO_ICMS_PROG, PRO_ICMS_ALIQ, PRO_ICMS_CST, PRO_NCM, PRO_CEST, PRO_CFOP_EST, PRO_TRIB_PC)
              VALUES (1234, '1234', 'ARROZ KG', 'ARROZ', 'KG', 24.90, 26.00, 18.5, 17, 'T17', 17, '000',
                      '2203.00.00', '28.038.00', '5.102', 1);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_VLR_2, PRO_VLR_PROM, PRO_EM_PROM)
              VALUES (55, '55', 'CAFE', 10, 12, 8.99, 'T');
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_VLR_PROM, PRO_EM_PROM, PRO_EM_PROM_TIPO)
              VALUES (56, '7891000056000', 'LEITE', 10, 7, 'T', 'Q');
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_VLR_2) VALUES (60, '60', 'SEM PRECO', 0, 5);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_ICMS_ALIQ, PRO_ICMS_CST, PRO_TRIB_PC)
              VALUES (70, '70', 'REFRIGERANTE', 5, 18, '060', 4);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_ICMS_ALIQ, PRO_ICMS_CST)
              VALUES (80, '80', 'OLEO', 7, 12, '020');
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1, PRO_ICMS_CST) VALUES (81, '81', 'SAL', 2, '020');
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1) VALUES (90, '90', 'GRANEL', 1);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1) VALUES (12340, '12340', 'QUEIJO', 10);
            INSERT INTO MERCADORIAS (COD_RED, COD_TRI_NFCE) VALUES (80, 2);
            INSERT INTO TRIBUTOS_ICM VALUES (2, 2, 61.11);
        )");
        // The NFE database starts empty and only gets the two tables the tax look-ups read: the
        // 13.45/17 rates for NCM 22030000, which matches product 1234's '2203.00.00', and the
        // benefit codes for product 80 with CST 20.
        Cria_Banco_Vazio(pasta->caminho("Danfe_PDV.kzt"));
        nfe = new TdtmNFE(pasta->caminho("Danfe_PDV.kzt"));
        Executa_Script(nfe->ibtNFE, R"(
            CREATE TABLE NCMIMPOSTO (NRO_NCM INTEGER, ALIQ_NAC DECIMAL(15,2), C_UF INTEGER, ALIQ_EST NUMERIC(15,2));
            CREATE TABLE MERCADORIA_X_CBENEF (COD_MER INTEGER, COD_CST INTEGER, CBENEF_NFE VARCHAR(20),
              CBENEF_NFCE VARCHAR(20));
            INSERT INTO NCMIMPOSTO VALUES (22030000, 13.45, 43, 17);
            INSERT INTO MERCADORIA_X_CBENEF VALUES (80, 20, 'RS051', 'RS052011');
        )");
    }
    // Deletes in reverse order of creation.
    static void TearDownTestSuite()
    {
        delete nfe;
        delete merkal;
        delete pasta;
    }
    // Installs the scripted dialogs before the look-up object is built, so any message it shows
    // lands in dialogos. The warning-sound hook only counts, so tests can check that each shown
    // message came with exactly one sound.
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        busca = std::make_unique<BuscaProduto>(*merkal, nfe, configuracao());
        busca->defineSomAviso([this] { ++sons; });
    }
    // Uninstalls the scripted dialogs so nothing later writes into this fixture's destroyed
    // member.
    void TearDown() override { Instala_Dialogos(nullptr); }

    // Settings every test starts from: state RS and the PIS/COFINS rates that Completa_Item copies
    // into taxed items. The other fields keep ConfiguracaoBusca's defaults until a case sets them.
    static ConfiguracaoBusca configuracao()
    {
        ConfiguracaoBusca c;
        c.uf = "RS";
        c.aliquotaPis = 1.65;
        c.aliquotaCofins = 7.6;
        return c;
    }
    // The item fields the look-up may change.
    static QString resumo(const ItemVenda& i)
    {
        // Prints only the fields a look-up may write: quantity, unit price, registered price,
        // table, price with charges and cost. Comparing two summaries therefore shows whether a
        // failed read touched the item. arg() prints 24.90 as 24.9.
        return QString("qtd=%1 uni=%2 cad=%3 tab=%4 enc=%5 cus=%6")
            .arg(i.qtd_ven).arg(i.vlr_uni).arg(i.vlr_uni_cad).arg(i.nro_tab).arg(i.vlr_c_enc).arg(i.vlr_cus);
    }
    // The item as it stands before a code is read, with only the quantity typed ahead. Tests pass
    // 2.5 so a replaced quantity is visible.
    static ItemVenda pendente(double quantidade = 1)
    {
        ItemVenda i;
        i.qtd_ven = quantidade;
        return i;
    }

    // Shared by every test of the suite: created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static PastaTeste* pasta;
    static TdtmMerkal* merkal;
    static TdtmNFE* nfe;
    DialogosRoteirizados dialogos;
    std::unique_ptr<BuscaProduto> busca;
    // Warning sounds played during the current test; loops that check it per case reset it by
    // hand.
    int sons = 0;
};
PastaTeste* BuscaProdutoTest::pasta = nullptr;
TdtmMerkal* BuscaProdutoTest::merkal = nullptr;
TdtmNFE* BuscaProdutoTest::nfe = nullptr;

}  // namespace

// As the cases show, leading zeros are dropped only in the fractional mode, in either letter case.
// A product without a price in the current table is found only when zero prices are allowed or the
// table in use has a price. Codes with SQL text, a lone zero, eighteen digits or an unknown mode
// find nothing.
TEST_F(BuscaProdutoTest, LookUpByBarcodeCodeAndLeadingZeros)
{
    const struct {
        const char* codigo;
        const char* modo;
        int tabela;
        bool precoZero;
        qint64 esperado;  // 0: not found
    } casos[] = {
        {"1234", "direta", 1, false, 1234},
        {"01234", "direta", 1, false, 0},
        {"01234", "FRACIONADA", 1, false, 1234},
        {"00000001234", "fracionada", 1, false, 1234},
        {"60", "direta", 1, false, 0},  // no price in table 1
        {"60", "direta", 1, true, 60},
        {"60", "direta", 2, false, 60},
        {"55", "cod_reduzido", 1, false, 55},
        {"0", "cod_reduzido", 1, false, 0},
        {"55 or 1=1", "cod_reduzido", 1, false, 0},
        {"1' or '1'='1", "direta", 1, true, 0},
        {"123456789012345678", "direta", 1, false, 0},
        {"1234", "outro", 1, false, 0},
    };
    // Table and zero-price flag are written straight into busca's settings before each case, since
    // they would otherwise carry over from the previous one.
    for (const auto& c : casos) {
        busca->configuracao().tabela = c.tabela;
        busca->configuracao().precoZero = c.precoZero;
        const std::optional<Produto> p = busca->pesquisa_o_produto(c.codigo, c.modo);
        EXPECT_EQ(p ? p->pro_cod : 0, c.esperado) << c.codigo << " " << c.modo;
    }
    // Looks up by product code directly, with the settings the last case left (table 1, zero
    // prices not allowed).
    EXPECT_EQ(busca->Produto_Por_Codigo(1234)->pro_nom, "ARROZ KG");
}

// The hook set with definePromocoes runs once per price look-up. It gets the price chosen, whether
// it was promotional, and the item's table already set, so the recorded strings follow the cases
// in order.
TEST_F(BuscaProdutoTest, PricePerTableAndPromotionWithTheHook)
{
    QStringList chamadas;
    busca->definePromocoes([&](const Produto& p, ItemVenda& item, double preco, bool promocional) {
        chamadas << QString("%1 %2 %3 %4").arg(p.pro_cod).arg(preco).arg(promocional).arg(item.nro_tab);
    });
    const struct {
        qint64 produto;
        int tabela;
        double preco;
        int nroTab;
    } casos[] = {
        {1234, 1, 24.90, 1}, {1234, 2, 26.00, 2}, {55, 2, 8.99, 4}, {56, 1, 10, 1}, {56, 2, 0, 2},
    };
    // A fresh ItemVenda per case, so only the look-up sets nro_tab. For 55 in table 2 the
    // promotional 8.99 wins over 12 and the table becomes 4. Product 56, with promotion type 'Q',
    // gets plain prices: 10 in table 1, and 0 in table 2 where it has none.
    for (const auto& c : casos) {
        busca->configuracao().tabela = c.tabela;
        ItemVenda item;
        EXPECT_DOUBLE_EQ(busca->busca_preco_de_venda(*busca->Produto_Por_Codigo(c.produto), item), c.preco) << c.produto;
        EXPECT_EQ(item.nro_tab, c.nroTab) << c.produto;
    }
    // arg() prints the promotional flag as 0 or 1.
    EXPECT_EQ(chamadas, QStringList({"1234 24.9 0 1", "1234 26 0 2", "55 8.99 1 4", "56 10 0 1", "56 0 0 2"}));
}

TEST_F(BuscaProdutoTest, ScaleLabelsAndCodeValueFillThePendingItem)
{
    const struct {
        const char* codigo;
        int tamanho;
        int tabela;
        const char* item;
        const char* campo;
    } casos[] = {
        {"2123400123459", 4, 1, "qtd=4.958 uni=24.9 cad=24.9 tab=1 enc=18.5 cus=17", "1234"},
        {"2123400123459", 0, 2, "qtd=4.748 uni=26 cad=26 tab=2 enc=18.5 cus=17", "1234"},
        {"2123400123459", 5, 1, "qtd=12.345 uni=10 cad=10 tab=1 enc=0 cus=0", "12340"},
        {"1234/550", 4, 1, "qtd=0.221 uni=24.9 cad=24.9 tab=1 enc=18.5 cus=17", "1234"},
        {"90/1000", 4, 1, "qtd=10 uni=1 cad=1 tab=1 enc=0 cus=0", "90"},
        {"90/10000000", 4, 1, "qtd=100000 uni=1 cad=1 tab=1 enc=0 cus=0", "90"},
        {"2005500089909", 4, 1, "qtd=10 uni=8.99 cad=8.99 tab=4 enc=0 cus=0", "0055"},  // promotional price
    };
    for (const auto& c : casos) {
        busca->configuracao().tamanhoEtiqueta = c.tamanho;
        busca->configuracao().tabela = c.tabela;
        ItemVenda item = pendente(2.5);
        // False asks for a sale rather than a consultation. On success the pending quantity 2.5 is
        // replaced, and codigoCampo keeps the field as printed, zeros included. For 0055, product
        // 55 is sold at its promotional 8.99 with table 4: 89.90 / 8.99 = 10.
        const CodigoResolvido r = busca->e_mercadoria_de_balanca(c.codigo, item, false);
        ASSERT_TRUE(r.localizado) << c.codigo;
        EXPECT_EQ(resumo(item), c.item) << c.codigo;
        EXPECT_EQ(r.codigoCampo, c.campo) << c.codigo;
    }
    // None of these successful reads shows a message.
    EXPECT_TRUE(dialogos.mostrados().empty());
}

// Each failing code must leave the item's summary as it was and show at most the listed message,
// with one sound per message. A plain not-found shows nothing and plays nothing. Zero prices are
// allowed here, yet a label for product 60 still fails in table 1. Only 90/10000001 changes the
// item: 100000.01 is past the 100000 the previous test accepted, and the quantity comes back as 1
// instead of 2.5.
TEST_F(BuscaProdutoTest, FailuresLeaveThePendingItemAsItWas)
{
    const char* const semValor = "Produto sem valor de venda para a tabela em uso.";
    const char* const qtdInvalida = "Cálculo de quantidade inválida para emissão do item.";
    busca->configuracao().precoZero = true;
    const struct {
        const char* codigo;
        const char* mensagem;  // "" when simply not found
        double quantidade;     // of the pending item afterwards
    } casos[] = {
        {"99999", "", 2.5},
        {"1234/", "", 2.5},
        {"1234/5,50", "", 2.5},
        {"212340012A459", "", 2.5},
        {"1' or '1'='1/100", "", 2.5},
        {"2006000100009", semValor, 2.5},       // product 60 has no price in table 1
        {"2123400000009", qtdInvalida, 2.5},    // value 0
        {"1234/1", qtdInvalida, 2.5},           // 0,01 / 24,90 rounds to 0
        {"90/10000001", "Quantidade não suportada para a venda.", 1},
    };
    // Dialogs and sounds are cleared per case so each case is counted alone.
    for (const auto& c : casos) {
        dialogos.limpa();
        sons = 0;
        ItemVenda item = pendente(2.5);
        EXPECT_FALSE(busca->e_mercadoria_de_balanca(c.codigo, item, false).localizado) << c.codigo;
        ItemVenda esperado = pendente(c.quantidade);
        EXPECT_EQ(resumo(item), resumo(esperado)) << c.codigo;
        // An empty message string means no dialog at all is expected.
        EXPECT_EQ(dialogos.textos(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << c.codigo;
        EXPECT_EQ(sons, *c.mensagem ? 1 : 0) << c.codigo;
    }
}

// With true the label is only decoded: valorEtiqueta holds its 123.45 and the pending item is
// untouched.
TEST_F(BuscaProdutoTest, PriceConsultationOfBarcodesAndLabels)
{
    ItemVenda item = pendente(2.5);
    const CodigoResolvido r = busca->e_mercadoria_de_balanca("2123400123459", item, true);
    EXPECT_TRUE(r.localizado);
    EXPECT_DOUBLE_EQ(r.valorEtiqueta, 123.45);
    EXPECT_EQ(resumo(item), resumo(pendente(2.5)));

    // A plain code uses the preset quantity, or 1 when the preset is 0, so 2.5 × 24.90 = 62.25. A
    // label uses its own quantity and its printed value as the total: 123.45 rather than 4.958 ×
    // 24.90 = 123.4542. Product 55 answers with its promotional 8.99.
    const struct {
        const char* codigo;
        double preset;
        double preco, quantidade, total;
    } casos[] = {
        {"1234", 0, 24.90, 1, 24.90},
        {"1234", 2.5, 24.90, 2.5, 62.25},
        {"2123400123459", 0, 24.90, 4.958, 123.45},
        {"55", 0, 8.99, 1, 8.99},
    };
    for (const auto& c : casos) {
        const ConsultaPreco consulta = busca->Consulta_Preco(c.codigo, c.preset);
        ASSERT_TRUE(consulta.localizado) << c.codigo;
        EXPECT_DOUBLE_EQ(consulta.preco, c.preco) << c.codigo;
        EXPECT_DOUBLE_EQ(consulta.quantidade, c.quantidade) << c.codigo;
        EXPECT_DOUBLE_EQ(consulta.total, c.total) << c.codigo;
    }
    // An unknown code is reported as not found.
    EXPECT_FALSE(busca->Consulta_Preco("99999", 0).localizado);
}

TEST_F(BuscaProdutoTest, CompletedItemCarriesProductAndTaxFields)
{
    ItemVenda arroz = pendente(2);
    busca->Completa_Item(*busca->Produto_Por_Codigo(1234), arroz, true);
    EXPECT_EQ(arroz.cod_pro, 1234);
    EXPECT_EQ(arroz.desc_pro, "ARROZ KG");
    EXPECT_EQ(arroz.cod_cest, 2803800);
    EXPECT_EQ(arroz.cfop_pro, "5102");
    EXPECT_EQ(arroz.icm_prog, "T17");
    EXPECT_DOUBLE_EQ(arroz.aliq_icms, 17);
    EXPECT_DOUBLE_EQ(arroz.aliq_icmsSt, 0);
    EXPECT_DOUBLE_EQ(arroz.aliq_bc_icm, 100);
    EXPECT_DOUBLE_EQ(arroz.aliqFcp, 0);
    EXPECT_DOUBLE_EQ(arroz.aliq_pis, 1.65);
    EXPECT_DOUBLE_EQ(arroz.aliq_cofins, 7.6);
    EXPECT_DOUBLE_EQ(arroz.vlr_uni, 24.90);
    EXPECT_DOUBLE_EQ(arroz.vlr_uni_cad, 24.90);
    EXPECT_DOUBLE_EQ(arroz.sub_tot, 49.80);
    EXPECT_DOUBLE_EQ(arroz.vlr_imposto_fed, 6.70);  // 13,45% of 49,80
    EXPECT_DOUBLE_EQ(arroz.vlr_imposto_est, 8.47);  // 17%
    EXPECT_DOUBLE_EQ(arroz.vlr_impostos, 15.17);

    // CST '060' moves the product's 18% into aliq_icmsSt and leaves aliq_icms at 0. With no NCM
    // row: 13.50 × 18.1% = 2.4435 → 2.44 and 13.50 × 12.2% = 1.647 → 1.65. With no CFOP or CEST
    // stored, the item gets "5949" and 0.
    ItemVenda refrigerante = pendente(3);
    refrigerante.vlr_uni = 4.50;  // typed at the till: kept
    busca->Completa_Item(*busca->Produto_Por_Codigo(70), refrigerante, false, true);
    EXPECT_DOUBLE_EQ(refrigerante.aliq_icms, 0);
    EXPECT_DOUBLE_EQ(refrigerante.aliq_icmsSt, 18);
    EXPECT_DOUBLE_EQ(refrigerante.aliq_pis, 0);
    EXPECT_DOUBLE_EQ(refrigerante.vlr_uni, 4.50);
    EXPECT_DOUBLE_EQ(refrigerante.sub_tot, 13.50);
    EXPECT_DOUBLE_EQ(refrigerante.vlr_imposto_fed, 2.44);  // default rates 18,1 and 12,2
    EXPECT_DOUBLE_EQ(refrigerante.vlr_imposto_est, 1.65);
    EXPECT_EQ(refrigerante.cfop_pro, "5949");
    EXPECT_EQ(refrigerante.cod_cest, 0);

    // Product 80 has CST '020' and a MERCADORIAS row pointing at tax group 2, whose TRIBUTOS_ICM
    // row gives the 61.11 base and FCP 2. Its benefit code is the NFC-e column of its
    // MERCADORIA_X_CBENEF row.
    ItemVenda oleo = pendente(1);
    busca->Completa_Item(*busca->Produto_Por_Codigo(80), oleo, true);
    EXPECT_DOUBLE_EQ(oleo.aliq_bc_icm, 61.11);
    EXPECT_DOUBLE_EQ(oleo.aliqFcp, 2);
    EXPECT_DOUBLE_EQ(oleo.aliq_icms, 12);
    EXPECT_EQ(oleo.cBenef, "RS052011");

    // Product 81 also has CST '020' but has neither a MERCADORIAS row nor a benefit row.
    ItemVenda sal = pendente(1);
    busca->Completa_Item(*busca->Produto_Por_Codigo(81), sal, true);
    EXPECT_DOUBLE_EQ(sal.aliq_bc_icm, 100);  // reduced base without a tax group
    EXPECT_EQ(sal.cBenef, "");
}

// Reads ConfiguracaoBusca from a local settings database. From the fixture alone, the label size
// is 4 and the table 1. Each value written with Grava_Valor_Referencia under its key and type
// letter comes back in the matching field.
TEST(ConfiguracaoBusca, ReadFromTheSettingsStore)
{
    PastaTeste pasta;
    TdtmPDV pdv(Cria_Banco_Fixture(pasta.caminho("local.kzt"), {"local.sql"}));
    pdv.dtmConectBanco(true);
    EXPECT_EQ(Le_Configuracao_Busca(pdv).tamanhoEtiqueta, 4);
    Grava_Valor_Referencia(pdv, "edtPreco_zero", "B", true);
    Grava_Valor_Referencia(pdv, "edtTamanho_codigo_Eti_Bal", "I", 5);
    Grava_Valor_Referencia(pdv, "edtCabUf", "S", "RS");
    Grava_Valor_Referencia(pdv, "nfce_edtAliquotaPIS", "N", 1.65);
    Grava_Valor_Referencia(pdv, "nfce_edtAliquotaCofins", "N", 7.6);
    const ConfiguracaoBusca c = Le_Configuracao_Busca(pdv);
    EXPECT_TRUE(c.precoZero);
    EXPECT_EQ(c.tamanhoEtiqueta, 5);
    EXPECT_EQ(c.uf, "RS");
    EXPECT_DOUBLE_EQ(c.aliquotaPis, 1.65);
    EXPECT_DOUBLE_EQ(c.aliquotaCofins, 7.6);
    EXPECT_EQ(c.tabela, 1);
}
