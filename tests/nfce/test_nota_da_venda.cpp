// The NFC-e of a sale in memory: header, customer, items with their tax
// groups, totals and payments, and the panel's lines.
#include "nfce/nota_da_venda.h"

#include <gtest/gtest.h>

namespace {

// Builds a sale item with product code 100 + numero, a barcode ending in numero, quantity 1, and
// the value as both unit price and subtotal.
ItemVendaNfce Item(int numero, const char* descricao, double valor)
{
    ItemVendaNfce i;
    i.cod_item = numero;
    i.cod_pro = 100 + numero;
    i.cod_bar = QStringLiteral("789100010010") + QString::number(numero);
    i.desc_pro = QString::fromUtf8(descricao);
    i.uni_med = QStringLiteral("UN");
    i.qtd_ven = 1;
    i.vlr_uni = valor;
    i.sub_tot = valor;
    i.cfop_pro = QStringLiteral("5102");
    i.cst_icms = QStringLiteral("000");
    i.ncm_pro = QStringLiteral("22021000");
    return i;
}

VendaNfce Venda()
{
    VendaNfce v;
    v.numero = 42;
    v.serie = 1;
    v.hoje = QDate(2024, 12, 10);
    v.segundosDoDia = 36000;
    v.cnpjEmitente = QStringLiteral("12.345.678/0002-95");
    v.subtotal = v.total = 32.40;
    v.pagamentos = {{QStringLiteral("Dinheiro"), 50.00}};
    v.observacao = QStringLiteral("Obrigado");
    return v;
}

}  // namespace

TEST(NotaDaVenda, CabecalhoTotaisEPagamentosComTroco)
{
    VendaNfce v = Venda();
    v.itens = {Item(1, "Refrigerante", 12.40), Item(2, "Biscoito", 20.00)};
    // Both the inactive item and the blank record are left out, so only two of the four items
    // remain.
    ItemVendaNfce inativo = Item(3, "Cancelado", 5.00);
    inativo.item_ativo = false;
    ItemVendaNfce pendente;  // the blank record being edited: no number, no product
    v.itens.push_back(inativo);
    v.itens.push_back(pendente);
    v.descontoValor = 1.5;
    v.aPrazo = true;

    const NotaDaVenda r = Monta_Nota_Da_Venda(v);
    const RegistroNotas& n = r.nota.tblNotas;
    // The note id is the sale's second of the day.
    EXPECT_EQ(n.nota, 36000);
    EXPECT_EQ(n.nro_not, "42");
    EXPECT_EQ(n.serie_not, "1");
    EXPECT_EQ(n.Dat_emi_not, "10/12/2024");
    EXPECT_EQ(n.nat_not, "VENDA A PRAZO");
    // The item CFOP 5102 is written with a dot in the header.
    EXPECT_EQ(n.cfop_not, "5.102");
    EXPECT_EQ(n.Modelo, 65);
    EXPECT_EQ(n.obs_Geral, "Obrigado");
    EXPECT_DOUBLE_EQ(n.vlr_desc_not, 1.5);
    EXPECT_TRUE(n.nom_not.isEmpty());  // no customer
    ASSERT_EQ(r.nota.tblItens.size(), 2u);
    EXPECT_EQ(r.nota.tblItens[1].nro_item, 2);
    // The product code becomes text, 100 + 2 = 102.
    EXPECT_EQ(r.nota.tblItens[1].cod_pro, "102");

    ASSERT_EQ(r.nota.tblFatura.size(), 2u);
    EXPECT_EQ(r.nota.tblFatura[0].nro_fat, "pgt-nfce-DINHEIRO");
    EXPECT_EQ(r.nota.tblFatura[1].nro_fat, "TROCO");
    // The change is 50.00 − 32.40 = 17.60, added as a TROCO row after the payment.
    EXPECT_DOUBLE_EQ(r.nota.tblFatura[1].valor_fat, 17.60);

    // The panel: each item on two lines, then the payments and the hand-over.
    ASSERT_GE(r.painel.size(), 4);
    // The first panel line holds the 13-digit barcode and the name padded with 30 spaces, then
    // after CRLF the quantity, unit, unit price and subtotal with comma decimals.
    EXPECT_EQ(r.painel[0], QStringLiteral("7891000100101 Refrigerante") + QString(30, ' ') + "\r\n" + QString(5, ' ') +
                               "         1 UN            12,40                12,40");
    EXPECT_TRUE(r.painel.contains("          Dinheiro  =  50,00"));
    EXPECT_TRUE(r.painel.join('\n').contains("Número: 42   Série: 1   Emissão: 10/12/2024"));
    EXPECT_TRUE(r.painel.last().contains("Aguarde retorno NFC-e..."));
}

TEST(NotaDaVenda, GruposDeImpostoDosItens)
{
    struct Caso {
        const char* nome;
        std::function<void(ItemVendaNfce&)> ajusta;
        std::function<void(const RegistroItens&)> confere;
    };
    const Caso casos[] = {
        {"CST 020 reduz a base",
         [](ItemVendaNfce& i) { i.cst_icms = "020"; i.aliq_icms = 18; i.aliq_bc_icm = 61.11; i.sub_tot = 10; },
         [](const RegistroItens& r) {
             EXPECT_EQ(r.st_pro, "020");
             // A 61.11% base on 10 gives a base of 6.11 and a reduction of 100 − 61.11 = 38.89.
             EXPECT_DOUBLE_EQ(r.bc_icms, 6.11);
             EXPECT_DOUBLE_EQ(r.perc_red_icms, 38.89);
             EXPECT_DOUBLE_EQ(r.sub_tot_pro, 10.00);  // the item's value stays
         }},
        {"aliquota zero sem base",
         [](ItemVendaNfce& i) { i.cst_icms = "060"; i.aliq_icms = 0; },
         [](const RegistroItens& r) { EXPECT_DOUBLE_EQ(r.bc_icms, 0); }},
        {"FCP sobre o valor",
         [](ItemVendaNfce& i) { i.aliqFcp = 2; i.sub_tot = 12.40; },
         [](const RegistroItens& r) {
             EXPECT_DOUBLE_EQ(r.bc_fcp, 12.40);
             // 2% of 12.40 is 0.248, which becomes 0.25.
             EXPECT_DOUBLE_EQ(r.vlr_fcp, 0.25);
         }},
        {"PIS tributado", [](ItemVendaNfce& i) { i.trib_pc = 1; i.aliq_pis = 1.65; i.aliq_cofins = 7.6; i.sub_tot = 10; },
         [](const RegistroItens& r) {
             EXPECT_EQ(r.tipo_pis, "PISALIQ");
             EXPECT_EQ(r.tipo_cofins, "COFINSALIQ");
             EXPECT_DOUBLE_EQ(r.pis_ppis, 1.65);
             EXPECT_DOUBLE_EQ(r.cofins_aliq, 7.6);
             // For taxed PIS/COFINS the base is the item's subtotal of 10.
             EXPECT_DOUBLE_EQ(r.pis_vbc, 10);
         }},
        {"PIS outras", [](ItemVendaNfce& i) { i.trib_pc = 49; },
         [](const RegistroItens& r) { EXPECT_EQ(r.tipo_pis, "PISOUTR"); EXPECT_EQ(r.pis_cst, 49); }},
        {"PIS não tributado", [](ItemVendaNfce& i) { i.trib_pc = 4; },
         [](const RegistroItens& r) { EXPECT_EQ(r.tipo_cofins, "COFINSNT"); EXPECT_DOUBLE_EQ(r.pis_vbc, 0); }},
        {"serviço com ISS",
         [](ItemVendaNfce& i) { i.e_servico = "T"; i.cst_icms = "1401"; i.aliq_icms = 5; i.sub_tot = 30; },
         [](const RegistroItens& r) {
             // A service turns the situation into 040. The ISS base is the subtotal of 30, the
             // rate comes from aliq_icms, and the service code is the CST padded to five digits.
             EXPECT_EQ(r.st_pro, "040");
             EXPECT_DOUBLE_EQ(r.iss_vbc, 30);
             EXPECT_DOUBLE_EQ(r.iss_aliq, 5);
             EXPECT_EQ(r.iss_clisTserv, "01401");
         }},
        {"desconto Scantech", [](ItemVendaNfce& i) { i.vlr_desc_i_scan = 0.9; },
         [](const RegistroItens& r) { EXPECT_DOUBLE_EQ(r.pis_qtdvnd, 0.9); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        VendaNfce v = Venda();
        ItemVendaNfce i = Item(1, "Produto", 10);
        c.ajusta(i);
        v.itens = {i};
        // Each case starts from a fresh sale and a single item.
        const NotaDaVenda r = Monta_Nota_Da_Venda(v);
        ASSERT_EQ(r.nota.tblItens.size(), 1u);
        c.confere(r.nota.tblItens[0]);
    }
}

TEST(NotaDaVenda, BaseDoIcmsMenosODescontoDaVendaESomada)
{
    VendaNfce v = Venda();
    ItemVendaNfce a = Item(1, "A", 10), b = Item(2, "B", 20);
    a.aliq_icms = b.aliq_icms = 18;
    v.itens = {a, b};
    v.descontoPercentual = 10;
    const NotaDaVenda r = Monta_Nota_Da_Venda(v);
    // The 10% sale discount cuts each base, 10 → 9 and 20 → 18. The note's base is 27, and 18% of
    // 27 = 4.86.
    EXPECT_DOUBLE_EQ(r.nota.tblItens[0].bc_icms, 9.00);
    EXPECT_DOUBLE_EQ(r.nota.tblItens[1].bc_icms, 18.00);
    EXPECT_DOUBLE_EQ(r.nota.tblNotas.base_icm_not, 27.00);
    EXPECT_DOUBLE_EQ(r.nota.tblNotas.vlr_icm_not, 4.86);
}

TEST(NotaDaVenda, ClienteCadastradoOuConsumidorIdentificado)
{
    VendaNfce v = Venda();
    v.itens = {Item(1, "A", 32.40)};
    PessoaNfce p;
    p.pes_tipo = "J";
    p.pes_cnpj = "11.222.333/0001-81";
    p.pes_cpf = "123.456.789-09";
    p.pes_nom = "Mercearia";
    p.pes_end = "Rua A";
    p.pes_end_nro = "10";
    p.pes_cid = "Campinas";
    p.pes_uf = "SP";
    v.cliente = p;
    RegistroNotas n = Monta_Nota_Da_Venda(v).nota.tblNotas;
    // A legal person ("J") sends its CNPJ, and street and number are joined with a space.
    EXPECT_EQ(n.cnpj_not, "11.222.333/0001-81");
    EXPECT_EQ(n.end_not, "Rua A 10");
    EXPECT_EQ(n.cod_pais, 1058);
    EXPECT_EQ(n.nome_pais, "BRASIL");
    EXPECT_EQ(n.mun_not, "Campinas");

    v.cliente->pes_tipo = "F";
    // A natural person ("F") sends the CPF instead.
    EXPECT_EQ(Monta_Nota_Da_Venda(v).nota.tblNotas.cnpj_not, "123.456.789-09");

    // Typed on the payment screen: the city goes as the address.
    v.cliente.reset();
    v.consumidorNome = "Maria";
    v.consumidorDocumento = "123.456.789-09";
    v.consumidorCidade = "Santos";
    n = Monta_Nota_Da_Venda(v).nota.tblNotas;
    EXPECT_EQ(n.nom_not, "Maria");
    EXPECT_EQ(n.end_not, "Santos");
    // For a consumer typed at payment there is no city field and the country code is 0.
    EXPECT_TRUE(n.mun_not.isEmpty());
    EXPECT_EQ(n.cod_pais, 0);
}

TEST(NotaDaVenda, GasLiquefeitoLevaOGrupoDoCombustivel)
{
    VendaNfce v = Venda();
    ItemVendaNfce i = Item(1, "GLP 13kg", 110);
    i.cfop_pro = "5656";
    i.qtd_ven = 1;
    v.itens = {i};
    v.ufEmitente = "SP";
    // The callback is asked for fuel data for the item's product. The values it returns are copied
    // into the item's additional fields.
    v.combustivel = [](qint64) {
        CombustivelNfce c;
        c.cod_anp = "210203001";
        c.ind_uni_trib = 13;
        c.uni_trib = "KG";
        c.pGLP = 60;
        c.pGNn = 30.5;
        c.pGNi = 9.5;
        c.vPart = 85;
        c.desc_anp = "GLP";
        return std::optional<CombustivelNfce>(c);
    };
    const RegistroItens r = Monta_Nota_Da_Venda(v).nota.tblItens.at(0);
    EXPECT_TRUE(r.printAdc);
    EXPECT_EQ(r.adc10, "123 KZT E COMBUSTIVEL 123");
    EXPECT_EQ(r.adc2, "210203001");
    EXPECT_EQ(r.adc5, "SP");
    EXPECT_EQ(r.un_prod_trib, "KG");
    // With one unit sold, the taxable quantity is 13 in KG.
    EXPECT_DOUBLE_EQ(r.qtd_pro_trib, 13);
    // The fuel description and its four values are joined with '^' in the order LP, Nn, Ni, vPt.
    EXPECT_EQ(r.adc1, "GLP^LP=60^Nn=30.5^Ni=9.5^vPt=85");
    EXPECT_EQ(r.desc_anp, "GLP");
}
