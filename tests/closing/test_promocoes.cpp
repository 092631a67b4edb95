// The closing's promotion engines over plain item tables: the worked cases
// of quantity and Scantech promotions, the undo of a closing given up, and
// the discount lists they produce.
#include "checkout/promocoes_quantidade.h"
#include "checkout/promocoes_scantech.h"
#include "closing/lista_descontos.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Never reset, so every item built in this program gets a distinct cod_item.
int proximoItem = 0;

// All three unit prices are equal and sub_tot is rounded to cents: 1,2 × 10 gives 12,00.
ItemVenda Item(qint64 produto, double quantidade, double preco)
{
    ItemVenda i;
    i.cod_item = ++proximoItem;
    i.cod_pro = produto;
    i.desc_pro = QStringLiteral("PRODUTO %1").arg(produto);
    i.qtd_ven = quantidade;
    i.vlr_uni = preco;
    i.vlr_uni_arm_qtd = preco;
    i.vlr_uni_cad = preco;
    i.sub_tot = qRound64(quantidade * preco * 100) / 100.0;
    return i;
}

// qtd_desconto is the unit count that brings in vlr_uni_qtd; grupo defaults to 0, as for product 7
// in the group test.
ItemVenda Quantidade(qint64 produto, double quantidade, double preco, double limiar, double promocional, int grupo = 0)
{
    ItemVenda i = Item(produto, quantidade, preco);
    i.qtd_desconto = limiar;
    i.vlr_uni_qtd = promocional;
    i.cod_prom_gru = grupo;
    return i;
}

// papel is stored as tio_item_scan; "c" is the default and "b" marks the benefit item in the gift
// test.
ItemVenda Scantech(qint64 produto, double quantidade, double preco, int promocao, double qtdProm, double precoProm = 0,
                   double descProm = 0, const char* papel = "c")
{
    ItemVenda i = Item(produto, quantidade, preco);
    i.cod_prom_scan = promocao;
    i.qtd_prom_scan = qtdProm;
    i.prec_prom_scan = precoProm;
    i.desc_prom_scan = descProm;
    i.tio_item_scan = QString::fromLatin1(papel);
    return i;
}

std::vector<double> Totais(const std::vector<ItemVenda>& itens)
{
    std::vector<double> t;
    for (const ItemVenda& i : itens)
        t.push_back(i.sub_tot);
    return t;
}

struct Promocoes {
    std::map<int, PromocaoScantech> linhas;
    // An unknown code gives a default-built PromocaoScantech, the "sem linha da promocao" case;
    // the engine gets it through std::ref, so it calls this object rather than a copy.
    PromocaoScantech operator()(int codigo) const
    {
        const auto i = linhas.find(codigo);
        return i == linhas.end() ? PromocaoScantech{} : i->second;
    }
};

PromocaoScantech Tipo(const char* tipo, int limite = 0)
{
    // The name becomes "PROMO <tipo>", the text the coupon list shows.
    return {true, QString::fromLatin1(tipo), QStringLiteral("PROMO %1").arg(QLatin1String(tipo)), limite};
}

}  // namespace

TEST(PromocoesQuantidade, LimiarAlcancadoEPerdidoDepoisDeUmCancelamento)
{
    // 4,50 from 3 units (regular 5,00).
    std::vector<ItemVenda> itens{Quantidade(1, 1, 5, 3, 4.5), Quantidade(1, 1, 5, 3, 4.5)};
    // Two units stay below the threshold of 3: temPromocoes is set but totals stay at 5,00.
    ResumoPromocoesQuantidade r = Aplica_Promocoes_Quantidade(itens, {});
    EXPECT_TRUE(r.temPromocoes);
    EXPECT_EQ(Totais(itens), (std::vector<double>{5, 5}));

    itens.push_back(Quantidade(1, 1, 5, 3, 4.5));
    r = Aplica_Promocoes_Quantidade(itens, {});
    // The third unit reaches 3, so every unit costs 4,50 and the discount is 3 × 0,50 = 1,50.
    EXPECT_EQ(Totais(itens), (std::vector<double>{4.5, 4.5, 4.5}));
    EXPECT_DOUBLE_EQ(Desconto_Promocao_Quantidade(r.linhas.at(0)), 1.5);

    itens[2].item_ativo = false;  // cancelled before closing again
    // Only two active units remain, so the engine puts the regular price back on the items it had
    // lowered.
    Aplica_Promocoes_Quantidade(itens, {});
    EXPECT_EQ(itens[0].vlr_uni, 5);
    EXPECT_EQ(itens[1].sub_tot, 5);
}

// Products of one group count together; a group and a product with the
// same number are different promotions.
TEST(PromocoesQuantidade, GrupoSomaProdutosSemConfundirComCodigoDeProduto)
{
    std::vector<ItemVenda> itens{Quantidade(10, 2, 3, 3, 2.5, 7), Quantidade(11, 1, 3, 3, 2.5, 7),
                                 Quantidade(7, 2, 4, 3, 3.5)};
    const ResumoPromocoesQuantidade r =
        Aplica_Promocoes_Quantidade(itens, [](int grupo) { return QStringLiteral("GRUPO %1").arg(grupo); });
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.linhas[0].nom_mer, "GRUPO 7");
    EXPECT_EQ(Totais(itens), (std::vector<double>{5, 2.5, 8}));
}

// The worked cases of each kind: totals of the items after the engine.
TEST(PromocoesScantech, CasosPorTipo)
{
    // Worked: 7 units at 6,00 with take 3 pay 2 give 2 free units, 42 − 12 = 30; a limit of 1
    // leaves one, 42 − 6 = 36; the fixed price 5 covers 2 of 3 units, 2 × (6 − 5) = 2 off, 18 − 2
    // = 16.
    const struct Caso {
        const char* nome;
        PromocaoScantech promocao;
        std::vector<ItemVenda> itens;
        std::vector<double> totais;
        double descontado;
    } casos[] = {
        {"leva 3 paga 2, 7 unidades num item", Tipo("leva_paga"), {Scantech(1, 7, 6, 1, 3)}, {30}, 12},
        {"leva 3 paga 2, tres itens de uma unidade", Tipo("leva_paga"),
         {Scantech(1, 1, 6, 1, 3), Scantech(1, 1, 6, 1, 3), Scantech(1, 1, 6, 1, 3)}, {3, 3, 6}, 6},
        {"preco fixo 2 por 5,00, 3 unidades a 6,00", Tipo("preco_fixo"), {Scantech(1, 3, 6, 1, 2, 5)}, {16}, 2},
        {"limite 1 por cupom", Tipo("leva_paga", 1), {Scantech(1, 7, 6, 1, 3)}, {36}, 6},
        {"desconto fixo 3,00 em 4,00 e 10,00", Tipo("desconto_fixo"),
         {Scantech(1, 1, 4, 1, 2, 0, 3), Scantech(2, 1, 10, 1, 2, 0, 3)}, {2, 9}, 3},
        {"desconto variavel 10% de 2 unidades", Tipo("desconto_variavel"), {Scantech(1, 2, 10, 1, 2, 0, 10)}, {18}, 2},
        {"abaixo da quantidade", Tipo("preco_fixo"), {Scantech(1, 1, 6, 1, 2, 5)}, {6}, 0},
        {"sem linha da promocao", PromocaoScantech{}, {Scantech(1, 7, 6, 1, 3)}, {42}, 0},
        // 1,2 kg of a 0,4 kg promotion: three applications, not two.
        {"quociente com epsilon", Tipo("desconto_fixo"), {Scantech(1, 1.2, 10, 1, 0.4, 0, 1)}, {9}, 3},
    };
    // Each case gets its own promotion table under code 1 and its own copy of the items; every
    // case, even one with no promotion row, must give exactly one summary line.
    for (const Caso& c : casos) {
        Promocoes p;
        p.linhas[1] = c.promocao;
        std::vector<ItemVenda> itens = c.itens;
        // In doubles 1,2 / 0,4 is just under 3, so plain truncation would count two applications
        // instead of three.
        const ResumoPromocoesScantech r = Aplica_Promocoes_Scantech(itens, std::ref(p));
        EXPECT_EQ(Totais(itens), c.totais) << c.nome;
        ASSERT_EQ(r.linhas.size(), 1u) << c.nome;
        EXPECT_DOUBLE_EQ(r.linhas[0].soma_vlr_descontado, c.descontado) << c.nome;
    }
}

TEST(PromocoesScantech, PrecoFixoDaUnidadeEDesconto)
{
    Promocoes p;
    p.linhas[1] = Tipo("preco_fixo");
    std::vector<ItemVenda> itens{Scantech(1, 3, 6, 1, 2, 5)};
    Aplica_Promocoes_Scantech(itens, std::ref(p));
    // 2 units at 5,00 and 1 at 6,00 cost 16,00, spread as 16 / 3 = 5,333… rounded to 5,33; the
    // item discount is 12 − 10 = 2.
    EXPECT_DOUBLE_EQ(itens[0].vlr_uni, 5.33);
    EXPECT_DOUBLE_EQ(itens[0].vlr_desc_i_scan, 2);
}

// Units for the fixed price used up by the first item: the second keeps its
// registered price with no discount (never a price of 0).
TEST(PromocoesScantech, PrecoFixoEsgotadoMantemOPrecoRegistrado)
{
    Promocoes p;
    p.linhas[1] = Tipo("preco_fixo", 1);
    std::vector<ItemVenda> itens{Scantech(1, 2, 6, 1, 2, 5), Scantech(1, 2, 6, 1, 2, 5)};
    Aplica_Promocoes_Scantech(itens, std::ref(p));
    // The first item takes the one allowed application, 2 × 5,00 = 10; the second keeps 2 × 6,00 =
    // 12.
    EXPECT_EQ(Totais(itens), (std::vector<double>{10, 12}));
    EXPECT_EQ(itens[1].vlr_uni, 6);
    EXPECT_EQ(itens[1].vlr_desc_i_scan, 0);
}

// Gift and extra discount: the benefit items take the discount, as many
// times as condition units allow.
TEST(PromocoesScantech, AdicionaisDaoDescontoAosItensDeBeneficio)
{
    Promocoes p;
    p.linhas[1] = Tipo("adicional_desconto");
    std::vector<ItemVenda> itens{Scantech(1, 2, 10, 1, 2, 0, 50, "c"), Scantech(2, 1, 8, 1, 2, 0, 50, "b")};
    Aplica_Promocoes_Scantech(itens, std::ref(p));
    // The condition item's 2 units meet qtdProm 2 once, so the benefit item's 8,00 takes the 50%
    // and becomes 4,00 while the condition item stays 20,00.
    EXPECT_EQ(Totais(itens), (std::vector<double>{20, 4}));
}

// A closing given up and taken again ends with the same items.
TEST(PromocoesScantech, DesfazerEAplicarDeNovoDaOMesmoResultado)
{
    Promocoes p;
    p.linhas[1] = Tipo("leva_paga");
    std::vector<ItemVenda> itens{Scantech(1, 1, 6, 1, 3), Scantech(1, 1, 6, 1, 3), Scantech(1, 1, 6, 1, 3)};
    Aplica_Promocoes_Scantech(itens, std::ref(p));
    const std::vector<double> primeira = Totais(itens);
    // Undo restores 6,00 per item and clears the Scantech discount; applying again then repeats
    // {3, 3, 6}.
    Desfaz_Promocoes_Scantech(itens);
    EXPECT_EQ(Totais(itens), (std::vector<double>{6, 6, 6}));
    EXPECT_EQ(itens[0].vlr_desc_i_scan, 0);
    Aplica_Promocoes_Scantech(itens, std::ref(p));
    EXPECT_EQ(Totais(itens), primeira);
}

TEST(ListaDescontos, TelaECupom)
{
    std::vector<ItemVenda> itens{Quantidade(1, 3, 5, 3, 4.5), Scantech(2, 7, 6, 1, 3)};
    Promocoes p;
    p.linhas[1] = Tipo("leva_paga");
    // Both engines run over one vector, quantity first; product 1 becomes 3 × 4,50 = 13,50 (1,50
    // off) and product 2 becomes 30,00 (12,00 off).
    const ResumoPromocoesQuantidade q = Aplica_Promocoes_Quantidade(itens, {});
    const ResumoPromocoesScantech s = Aplica_Promocoes_Scantech(itens, std::ref(p));
    // 43,50 is the net total passed in; the last three right-hand lines are the gross 15 + 42 =
    // 57,00, the discounts 1,50 + 12,00 = 13,50 and that 43,50.
    const ListaDescontos l = Lista_Descontos_Tela(q, s, 43.5);
    EXPECT_DOUBLE_EQ(l.totalDescontos, 13.5);
    EXPECT_EQ(l.esquerda.mid(2, 1), QStringList{"PRODUTO 1"});
    EXPECT_EQ(l.direita.mid(2, 1), QStringList{"3 = 1,50(-)"});
    EXPECT_EQ(l.direita.mid(l.direita.size() - 3),
              QStringList({"57,00", "(-)  13,50", "43,50"}));
    // Fields are joined by ^ and lines end in CRLF, each section opening with its own heading
    // line.
    EXPECT_EQ(Lista_Descontos_Cupom(q, s), "Produtos com descontos^Quantidade^Valor\r\nPRODUTO 1^3^1,50^(-)\r\n"
                                           "Produtos clubde de descontos^Quantidade^Valor\r\nPROMO leva_paga^7^12,00^(-)\r\n");
}
