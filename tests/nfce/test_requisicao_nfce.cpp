/*
 * Checks how an NFC-e request text is built from a note held in memory. It covers the line writer,
 * the text, number, date and rounding helpers, the split of a total across items, the precision of
 * the unit price, the GTIN check, and RequisicaoNfce as a whole, both against a reference file and
 * case by case. The ComRelogio fixture installs a fake clock at 15/01/2024 10:00 in SetUp and
 * removes it in TearDown, so the numeric code and dates come out fixed. Empresa, Item and
 * Nota_Simples build a company and a one-item note. Gera_Texto wraps construction, Gera and texto,
 * and each test calls Gera before it reads any output.
 */
#include "base/relogio.h"
#include "nfce/formatos_nfce.h"
#include "nfce/gtin.h"
#include "nfce/linhas_requisicao.h"
#include "nfce/rateio_nfce.h"
#include "nfce/requisicao_nfce.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ComRelogio : public ::testing::Test {
protected:
    // instalaRelogio registers the clock for all code under test; generation reads the time from
    // it.
    void SetUp() override { instalaRelogio(&relogio_); }
    // Uninstalling keeps the fake time from leaking into tests that run later.
    void TearDown() override { instalaRelogio(nullptr); }
    // 10:00 is 36000 seconds into the day, which is where the 6000 in the expected code 1156000
    // comes from.
    RelogioFalso relogio_{QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0))};
};

ConfigNfe Empresa()
{
    ConfigNfe e;
    e.CNPJ_EMI = QStringLiteral("12.345.678/0001-95");
    // The quotes and accented letters here run through Texto_Nfe when the name is written out.
    e.NOM_EMI = QStringLiteral("Mercado \"Bom Preço\" Ltda");
    e.FAN_EMI = QStringLiteral("Bom Preço");
    e.IE_EMI = QStringLiteral("123.456.789.110");
    e.END_EMI = QStringLiteral("Rua das Flores");
    e.NRO_END_EMI = QStringLiteral("100");
    e.BAI_EMI = QStringLiteral("Centro");
    e.COD_MUN_EMI = 3550308;
    e.MUN_EMI = QStringLiteral("São Paulo");
    e.COD_UF_EMI = 35;
    e.UF_EMI = QStringLiteral("SP");
    e.CEP_EMI = QStringLiteral("01001-000");
    e.COD_PAIS_EMI = 1058;
    e.PAIS_EMI = QStringLiteral("BRASIL");
    e.FONE_EMI = QStringLiteral("(11) 3333-4444");
    // Regime "1" is the default here; GruposDoRegimeNormalFcpEServico switches to "3" to get the
    // ICMS00 and ICMS20 groups.
    e.COD_REG_TRIB = QStringLiteral("1");
    e.TIPO_IMP_DANF = QStringLiteral("4");
    return e;
}

// Builds one item with quantity, unit price and subtotal as given, CFOP 5102, situation 0102 and
// non-taxed PIS/COFINS with CST 7. Its NCM 10063021 is accepted by every ncmValido lambda in this
// file.
RegistroItens Item(int nro, const QString& nome, double qtd, double unitario, double valor)
{
    RegistroItens i;
    i.nro_item = nro;
    i.cod_pro = QString::number(nro);
    i.cod_mer = nro;
    i.nom_pro = nome;
    i.un_pro = QStringLiteral("UN");
    i.qtd_pro = qtd;
    i.vlr_uni_pro = unitario;
    i.sub_tot_pro = valor;
    i.cfop_item = QStringLiteral("5102");
    i.st_pro = QStringLiteral("0102");
    i.cod_ncm = QStringLiteral("10063021");
    i.tipo_pis = QStringLiteral("PISNT");
    i.pis_cst = 7;
    i.tipo_cofins = QStringLiteral("COFINSNT");
    i.cofins_cst = 7;
    return i;
}

// A sale of one item of 10,00 to a consumer without document.
NotaNfce Nota_Simples()
{
    NotaNfce nota;
    RegistroNotas& n = nota.tblNotas;
    // The note id matches the fake clock's second of the day, and the payment rows in the
    // reference test reuse it.
    n.nota = 36000;
    n.nro_not = QStringLiteral("123");
    n.serie_not = QStringLiteral("1");
    n.nro_serie_not = 1;
    n.cfop_not = QStringLiteral("5.102");
    n.nat_not = QStringLiteral("VENDA");
    n.Dat_emi_not = QStringLiteral("15/01/2024");
    n.finalidade_nfe = 1;
    n.Modelo = 65;
    n.t_fre_ct_not = QStringLiteral("9");
    n.vlr_tot_pro_not = 10;
    n.vlr_total_not = 10;
    nota.tblItens.push_back(Item(1, QStringLiteral("Arroz"), 1, 10, 10));
    return nota;
}

// ncmValido accepts only two codes, so any other NCM is written as zeros. The ajusta callback runs
// after that default and may replace it before Gera.
QString Gera_Texto(NotaNfce& nota, const std::function<void(RequisicaoNfce&)>& ajusta = {})
{
    const ConfigNfe empresa = Empresa();
    RequisicaoNfce r(nota, empresa);
    r.ncmValido = [](const QString& ncm) { return ncm == QStringLiteral("10063021") || ncm == QStringLiteral("02109900"); };
    if (ajusta)
        ajusta(r);
    r.Gera();
    return r.texto();
}

}  // namespace

// valor pads the key to 15 characters before " = " and indents by the first argument. A
// 16-character key is not padded, an empty key writes the bare value, and CR/LF inside a value are
// dropped so each entry stays on one line.
TEST(LinhasRequisicao, ChavePreenchidaAte15SecaoEValorSemQuebra)
{
    LinhasRequisicao l;
    l.secao(QStringLiteral("ide"));
    l.valor(4, QStringLiteral("cUF"), QStringLiteral("35"));
    l.valor(4, QStringLiteral("chave15caracter"), QStringLiteral("a"));
    l.valor(0, QStringLiteral("chaveDe16Letras!"), QStringLiteral("b"));
    l.valor(8, QString(), QStringLiteral("solto"));
    l.valor(4, QStringLiteral("xnome"), QStringLiteral("linha1\r\nlinha2\n"));
    EXPECT_EQ(l.texto(), QStringLiteral("[ide]\r\n"
                                        "    cUF             = 35\r\n"
                                        "    chave15caracter = a\r\n"
                                        "chaveDe16Letras! = b\r\n"
                                        "        solto\r\n"
                                        "    xnome           = linha1linha2\r\n"));
    // The writer recorded 4 table lines from the one section and five values written.
    EXPECT_EQ(l.linhasTabela().size(), 4u);
}

TEST(FormatosNfe, TextoNumeroDataEArredondamento)
{
    // ã becomes A, º becomes o, a quote becomes a space, and & < > ? ^ ~ * @ are dropped.
    EXPECT_EQ(Texto_Nfe(QStringLiteral("Pão \"Doce\" & Cia <1> nº 2? ^~*@")), QStringLiteral("PAo  Doce   Cia 1 no 2 "));
    EXPECT_EQ(Numero_Nfe(1.5, 2), QStringLiteral("1,50"));
    EXPECT_EQ(Numero_Nfe(1.5, 4), QStringLiteral("1,5000"));
    EXPECT_EQ(Data_Nfe(QStringLiteral("05/02/2024")), QStringLiteral("2024-02-05"));
    // 0.335 and 0.125 both go up to 0.34 and 0.13, the latter not to even and the former despite
    // binary 0.335 lying just below the half.
    EXPECT_EQ(Arredonda_Meio_Acima(0.335, 2), 0.34);
    EXPECT_EQ(Arredonda_Meio_Acima(0.125, 2), 0.13);
    EXPECT_EQ(Arredonda_Meio_Acima(0.3333, 2), 0.33);
}

TEST(RateioNfce, RestoNoUltimoItem)
{
    struct Caso {
        double total;
        std::vector<double> valores;
        bool meioAcima;
        std::vector<double> esperado;
    };
    const Caso casos[] = {
        {1.00, {1, 1, 1}, true, {0.33, 0.33, 0.34}},
        {0.10, {2, 6, 2}, true, {0.02, 0.06, 0.02}},
        {0.05, {1, 1, 1, 1}, true, {0.01, 0.01, 0.01, 0.02}},
        // 1,00 x 0,125: the discount's half goes up, the other values' to even
        {1.00, {1, 7}, true, {0.13, 0.87}},
        {1.00, {1, 7}, false, {0.12, 0.88}},
        {0.00, {5, 5}, false, {0, 0}},
    };
    // The sum of the values is passed in separately as the weight base.
    for (const Caso& c : casos) {
        double soma = 0;
        for (double v : c.valores)
            soma += v;
        EXPECT_EQ(Rateia_Valor(c.total, c.valores, soma, c.meioAcima), c.esperado) << c.total;
    }
}

// The unit price comes from value ÷ quantity, not from the unitario argument. 3.3333 × 3 rounds
// back to 10.00 and gets 4 places, while 0.3333 × 300 = 99.99 misses 100.00 and the case expects
// 10 places.
TEST(RateioNfce, PrecoUnitario)
{
    struct Caso {
        double qtd, unitario, valor, esperado;
        int casas;
    };
    const Caso casos[] = {
        {3, 3.33, 10.00, 3.3333, 4},
        {300, 0.33, 100.00, 0.3333333333, 10},
        {2, 1.25, 2.50, 1.25, 4},
        {0.5, 7.99, 4.00, 8.0, 4},
    };
    for (const Caso& c : casos) {
        const PrecoUnitarioNfce p = Preco_Unitario_Nfce(c.qtd, c.unitario, c.valor);
        EXPECT_DOUBLE_EQ(p.valor, c.esperado) << c.qtd;
        EXPECT_EQ(p.casas, c.casas) << c.qtd;
    }
}

TEST(Gtin, DigitoEFaixa)
{
    const QStringList faixas = Faixas_Gtin_Padrao();
    EXPECT_TRUE(Gtin_Valido(QStringLiteral("7891234567895"), faixas));
    EXPECT_FALSE(Gtin_Valido(QStringLiteral("7891234567896"), faixas));  // check digit
    EXPECT_FALSE(Gtin_Valido(QStringLiteral("2001234567893"), faixas));  // in-store prefix
    EXPECT_TRUE(Gtin_Valido(QStringLiteral("036000291452"), faixas));    // GTIN-12
    EXPECT_TRUE(Gtin_Valido(QStringLiteral("96385074"), faixas));        // GTIN-8
    EXPECT_FALSE(Gtin_Valido(QStringLiteral("123"), faixas));
    EXPECT_FALSE(Gtin_Valido(QStringLiteral("789123456789X"), faixas));
    // With only the range 001;019 given, the same valid code fails, so a prefix outside the listed
    // ranges is rejected.
    EXPECT_FALSE(Gtin_Valido(QStringLiteral("7891234567895"), {QStringLiteral("001;019")}));
}

TEST_F(ComRelogio, TextoCompletoDaNotaIgualAoArquivoDeReferencia)
{
    NotaNfce nota;
    RegistroNotas& n = nota.tblNotas;
    // The header starts from Nota_Simples and is then given a customer, a discount of 1 on 3 and a
    // total of 2.
    n = Nota_Simples().tblNotas;
    n.nom_not = QStringLiteral("José da Silva");
    n.cnpj_not = QStringLiteral("123.456.789-09");
    n.end_not = QStringLiteral("Campinas");
    n.vlr_tot_pro_not = 3;
    n.vlr_desc_not = 1;
    n.vlr_total_not = 2;
    n.obs_Geral = QStringLiteral("Obrigado pela preferência\r\n\r\nVolte sempre");

    RegistroItens arroz = Item(1, QStringLiteral("Arroz \"Tipo 1\" 5kg"), 1, 1, 1);
    arroz.cod_bar = QStringLiteral("7891234567895");
    RegistroItens feijao = Item(2, QStringLiteral("Feijão & Cia"), 1, 1, 1);
    // An invalid barcode, an empty item CFOP, a punctuated NCM and retained ST on this item
    // exercise their fallbacks in the reference text.
    feijao.cod_bar = QStringLiteral("123");
    feijao.cfop_item.clear();
    feijao.st_pro = QStringLiteral("0500");
    feijao.vbcStRet = 1;
    feijao.pSt = 18;
    feijao.vIcmStRet = 0.18;
    feijao.cod_ncm = QStringLiteral("0713.33.19");
    feijao.tipo_pis = QStringLiteral("PISOUTR");
    feijao.pis_cst = 49;
    feijao.tipo_cofins = QStringLiteral("COFINSOUTR");
    feijao.cofins_cst = 49;
    // Three at 0.33 for a value of 1 makes the unit price need more than two places.
    RegistroItens sabao = Item(3, QStringLiteral("Sabão em pó"), 3, 0.33, 1);
    sabao.un_pro = QStringLiteral("CX");
    sabao.st_pro = QStringLiteral("1102");
    sabao.cod_ncm = QStringLiteral("34022000");
    sabao.tipo_pis = QStringLiteral("PISALIQ");
    sabao.pis_cst = 1;
    sabao.pis_vbc = 1;
    sabao.pis_ppis = 1.65;
    sabao.tipo_cofins = QStringLiteral("COFINSALIQ");
    sabao.cofins_cst = 1;
    sabao.cofins_vbc = 1;
    sabao.cofins_aliq = 7.6;
    nota.tblItens = {arroz, feijao, sabao};

    const QDate hoje(2024, 1, 15);
    RegistroFatura dinheiro{36000, hoje, QStringLiteral("pgt-nfce-DINHEIRO"), 1.5, QStringLiteral("F"), {}, {}, {}};
    RegistroFatura cartao{36000, hoje, QStringLiteral("pgt-nfce-CREDITO"), 1.0, QStringLiteral("T"),
                          QStringLiteral("01.027.058/0001-91"), QStringLiteral("02"), QStringLiteral("123456")};
    RegistroFatura troco{36000, hoje, QStringLiteral("TROCO"), 0.5, QStringLiteral("F"), {}, {}, {}};
    // Cash 1.5 plus card 1.0 minus change 0.5 pays the note's total of 2.
    nota.tblFatura = {dinheiro, cartao, troco};

    const ConfigNfe empresa = Empresa();
    RequisicaoNfce r(nota, empresa);
    r.ncmValido = [](const QString& ncm) { return ncm == QStringLiteral("10063021") || ncm == QStringLiteral("07133319") || ncm == QStringLiteral("34022000"); };
    // Tax rates are found only for state code 35, which is Empresa's COD_UF_EMI, and only for the
    // two listed NCMs. Arroz falls back to the default rates.
    r.buscaAliquotasNcm = [](int uf, const QString& ncm) -> std::optional<AliquotasNcm> {
        if (uf != 35)
            return std::nullopt;
        if (ncm == QStringLiteral("07133319"))
            return AliquotasNcm{4.2, 10, 18};
        if (ncm == QStringLiteral("34022000"))
            return AliquotasNcm{5, 12.5, 18};
        return std::nullopt;
    };
    r.Gera();

    // MMDD of the day and the last four digits of 36000 seconds.
    EXPECT_EQ(nota.Nro_Aleat_Envio, 1156000);
    EXPECT_EQ(r.textoTributos(), QStringLiteral("Vlr.aprox.trib.: Fed.:0,34 Est.:0,48 ( IBPT )"));

    QFile arquivo(QStringLiteral(MERKAL_FIXTURES_DIR "/nfce/requisicao_nfce.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray esperado = arquivo.readAll();
    const QByteArray obtido = r.bytes();
    // On a mismatch the bytes obtained are written to the temp folder so they can be compared with
    // the fixture.
    if (obtido != esperado) {
        // Kept for a diff against the reference.
        QFile saida(QDir::temp().filePath(QStringLiteral("requisicao_nfce_obtida.txt")));
        if (saida.open(QIODevice::WriteOnly))
            saida.write(obtido);
    }
    EXPECT_EQ(obtido, esperado);
}

TEST_F(ComRelogio, CasosDoTextoDaNota)
{
    struct Caso {
        const char* nome;
        std::function<void(NotaNfce&)> ajusta;
        QString presente;
        QString ausente;
    };
    const auto item = [](NotaNfce& n) -> RegistroItens& { return n.tblItens[0]; };
    // Each case changes Nota_Simples, then checks that one piece of text is present and another is
    // absent, and an empty string skips that check.
    const Caso casos[] = {
        {"qtd 3 e valor 10: 4 decimais", [&](NotaNfce& n) { item(n).qtd_pro = 3; item(n).vlr_uni_pro = 3.33; },
         QStringLiteral("    vuncom          = 3,3333\r\n"), QStringLiteral("3,3333333333")},
        {"qtd 300 e valor 100: 10 decimais",
         [&](NotaNfce& n) { item(n).qtd_pro = 300; item(n).vlr_uni_pro = 0.33; item(n).sub_tot_pro = 100; },
         QStringLiteral("    vuncom          = 0,3333333333\r\n"), QStringLiteral("= 0,3333\r\n")},
        {"sem documento do cliente", [](NotaNfce& n) { n.tblNotas.nom_not = QStringLiteral("Maria"); },
         QStringLiteral("[transp]"), QStringLiteral("[dest]")},
        {"documento so de zeros", [](NotaNfce& n) { n.tblNotas.cnpj_not = QStringLiteral("000.000.000-00"); },
         QStringLiteral("[transp]"), QStringLiteral("[enderDest]")},
        {"NCM sem aliquotas: 18,1 e 12,2", [](NotaNfce&) {},
         QStringLiteral("    vTotTrib        = 3,03\r\n"), QString()},
        {"CPF sem IE", [](NotaNfce& n) { n.tblNotas.cnpj_not = QStringLiteral("123.456.789-09"); },
         QStringLiteral("    cpf             = 12345678909\r\n    indIeDest       = 9\r\n[enderDest]\r\n"), QString()},
        {"endereco de cliente estrangeiro", [](NotaNfce& n) {
             n.tblNotas.cnpj_not = QStringLiteral("12345678909");
             n.tblNotas.end_not = QStringLiteral("Av. Corrientes 1000");
             n.tblNotas.mun_not = QStringLiteral("Buenos Aires");
             n.tblNotas.uf_not = QStringLiteral("EX");
             n.tblNotas.cep_not = QStringLiteral("1043");
         },
         QStringLiteral("[enderDest]\r\n    xlgr            = Av. Corrientes 1000\r\n    nro             = .\r\n"
                        "    xbairro         = \r\n    xmun            = Buenos Aires\r\n"
                        "    cmun            = 9999999\r\n    uf              = EX\r\n    cep             = 1043\r\n"),
         QString()},
        {"CPF com IE", [](NotaNfce& n) { n.tblNotas.cnpj_not = QStringLiteral("12345678909"); n.tblNotas.IE_not = QStringLiteral("1.2"); },
         QStringLiteral("    indIeDest       = 1\r\n    ie              = 12\r\n"), QString()},
        {"CNPJ sem IE de estado da lista", [](NotaNfce& n) { n.tblNotas.cnpj_not = QStringLiteral("11.222.333/0001-81"); n.tblNotas.uf_not = QStringLiteral("SP"); },
         QStringLiteral("    cnpj            = 11222333000181\r\n    indIeDest       = 9\r\n"), QString()},
        {"CNPJ sem IE de fora da lista", [](NotaNfce& n) { n.tblNotas.cnpj_not = QStringLiteral("11222333000181"); n.tblNotas.uf_not = QStringLiteral("RJ"); },
         QStringLiteral("    indIeDest       = 2\r\n"), QString()},
        {"NFC-e leva transportador vazio", [](NotaNfce&) {},
         QStringLiteral("[transp]\r\n    modfrete        = 9\r\n[transporta]\r\n    cpf             = \r\n"
                        "    xnome           = \r\n    xEnder          = \r\n    xmun            = \r\n"
                        "    uf              = \r\n[infadic]"),
         QString()},
        {"NCM valido ainda em vigencia", [](NotaNfce&) {},
         QStringLiteral("    ncm             = 10063021\r\n"), QString()},
        {"NCM fora da lista valida", [&](NotaNfce& n) { item(n).cod_ncm = QStringLiteral("12345678"); },
         QStringLiteral("    ncm             = 00000000\r\n"), QString()},
        {"NCM com vigencia encerrada", [&](NotaNfce& n) { item(n).cod_ncm = QStringLiteral("0210.99.00"); },
         QStringLiteral("    ncm             = 00000000\r\n"), QStringLiteral("02109900")},
        {"CFOP da nota so com digitos", [&](NotaNfce& n) { item(n).cfop_item.clear(); },
         QStringLiteral("    cfop            = 5102\r\n"), QStringLiteral("5.102")},
        {"valor com CR/LF numa linha so", [&](NotaNfce& n) { item(n).cod_pro = QStringLiteral("12\r\n3"); },
         QStringLiteral("    cprod           = 123\r\n"), QString()},
        {"desconto proprio do item", [&](NotaNfce& n) { n.tblNotas.vlr_desc_not = 5; item(n).vlr_desconto = 0.7; },
         QStringLiteral("    vdesc           = 0,70\r\n"), QString()},
        {"frete da nota no item", [](NotaNfce& n) { n.tblNotas.vlr_fre_not = 2; },
         QStringLiteral("    vFrete          = 2,00\r\n"), QString()},
        {"combustivel", [&](NotaNfce& n) {
             item(n).printAdc = true;
             item(n).adc10 = QStringLiteral("123 KZT E COMBUSTIVEL 123");
             item(n).adc2 = QStringLiteral("210203001");
             item(n).adc1 = QStringLiteral("GLP^LP=60.5^Nn=20^Ni=19.5^vPt=100");
         },
         QStringLiteral("      [COMB]\r\n        CPRODANP        = 210203001\r\n"), QString()},
        {"combustivel: gas liquefeito", [&](NotaNfce& n) {
             item(n).printAdc = true;
             item(n).adc10 = QStringLiteral("123 KZT E COMBUSTIVEL 123");
             item(n).adc1 = QStringLiteral("GLP^LP=60.5^Nn=20^Ni=19.5^vPt=100");
         },
         QStringLiteral("        pGlp            = 60.5\r\n        pGNn            = 20\r\n"
                        "        pGNi            = 19.5\r\n        vPart           = 100\r\n[IMPOSTO]"),
         QString()},
        {"sem pagamentos: dinheiro", [](NotaNfce&) {},
         QStringLiteral("[pag]\r\n    vTroco          = 0.00\r\n[detPag]\r\n    indPag          = 0\r\n"
                        "    tPag            = 01\r\n    vPag            = 10,00\r\n"),
         QStringLiteral("[Fat]")},
        {"sem observacao", [](NotaNfce&) {},
         QStringLiteral("    infcpl          = Vlr.aprox.trib.: Fed.:1,81 Est.:1,22 ( IBPT )||\r\n"), QString()},
        {"situacao 60 sem CEST", [&](NotaNfce& n) { item(n).st_pro = QStringLiteral("0060"); },
         QStringLiteral("    CEST            = 9999999\r\n"), QString()},
        {"situacao 99 fora do total", [&](NotaNfce& n) { item(n).st_pro = QStringLiteral("0099"); },
         QStringLiteral("    indtot          = 0\r\n"), QString()},
    };
    // Each case starts from a fresh note because Gera writes back into it, as Nro_Aleat_Envio
    // shows.
    for (const Caso& c : casos) {
        NotaNfce nota = Nota_Simples();
        c.ajusta(nota);
        const QString texto = Gera_Texto(nota, [](RequisicaoNfce& r) {
            // Each entry is "NCM=end date". 02109900 ended in 2018, before the clock's 2024 date,
            // so it is written as 00000000 even though ncmValido accepts it.
            r.ncmComFimVigencia = {QStringLiteral("02109900=30/06/2018"), QStringLiteral("10063021=31/12/2099")};
        });
        // For the case without rates, 10 × 18.1% + 10 × 12.2% = 1.81 + 1.22 = 3.03, which matches
        // vTotTrib and the infcpl figures.
        if (!c.presente.isEmpty()) {
            EXPECT_TRUE(texto.contains(c.presente)) << c.nome << "\n" << texto.toStdString();
        }
        if (!c.ausente.isEmpty()) {
            EXPECT_FALSE(texto.contains(c.ausente)) << c.nome << "\n" << texto.toStdString();
        }
    }
}

TEST_F(ComRelogio, AmbienteDeHomologacaoTrocaNomes)
{
    NotaNfce nota = Nota_Simples();
    nota.tblNotas.cnpj_not = QStringLiteral("12345678909");
    ConfigNfe empresa = Empresa();
    // NRO_COPIAS2 = 100 makes the customer and product names come out as the homologation text.
    empresa.NRO_COPIAS2 = 100;
    RequisicaoNfce r(nota, empresa);
    r.Gera();
    EXPECT_TRUE(r.texto().contains(QStringLiteral(
        "    xnome           = NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n")));
    EXPECT_TRUE(r.texto().contains(QStringLiteral(
        "    xprod           = NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL\r\n")));
}

TEST_F(ComRelogio, CodigoNumericoGuardadoEReusado)
{
    NotaNfce nota = Nota_Simples();
    // 3 December gives MMDD 1203, and 86399 seconds gives the last four digits 6399, so the code
    // is 12036399.
    relogio_.ajusta(QDateTime(QDate(2024, 12, 3), QTime(23, 59, 59)));  // 86399 s
    Gera_Texto(nota);
    EXPECT_EQ(nota.Nro_Aleat_Envio, 12036399);
    // Five thousand seconds later a new code would differ. Regenerating keeps the stored one,
    // which is written zero-padded to nine digits.
    relogio_.avanca(5000);
    const QString reenvio = Gera_Texto(nota);
    EXPECT_EQ(nota.Nro_Aleat_Envio, 12036399);
    EXPECT_TRUE(reenvio.contains(QStringLiteral("    cnf             = 012036399\r\n")));
}

TEST_F(ComRelogio, LinhasParaAsTabelasDoEmissor)
{
    NotaNfce nota = Nota_Simples();
    const ConfigNfe empresa = Empresa();
    RequisicaoNfce sem(nota, empresa);
    sem.Gera();
    // Without coletaLinhasTabela no table lines are kept.
    EXPECT_TRUE(sem.linhasTabela().empty());

    RequisicaoNfce com(nota, empresa);
    com.coletaLinhasTabela = true;
    com.Gera();
    const std::vector<LinhaTabelaNfce> linhas = com.linhasTabela();
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front().secao, QStringLiteral("ide"));
    EXPECT_EQ(linhas.front().nome, QStringLiteral("cUF"));
    // The first table line is cUF in section ide, taken from the company's state code 35.
    EXPECT_EQ(linhas.front().valor, QStringLiteral("35"));
    const auto prod = std::find_if(linhas.begin(), linhas.end(), [](const LinhaTabelaNfce& l) {
        return l.secao == QStringLiteral("Prod") && l.nome == QStringLiteral("vprod");
    });
    ASSERT_NE(prod, linhas.end());
    EXPECT_EQ(prod->valor, QStringLiteral("10,00"));
}

TEST_F(ComRelogio, GruposDoRegimeNormalFcpEServico)
{
    NotaNfce nota = Nota_Simples();
    RegistroItens& tributado = nota.tblItens[0];
    tributado.st_pro = QStringLiteral("000");
    tributado.bc_icms = 10;
    tributado.icm_pro = 18;
    tributado.bc_fcp = 10;
    // 10 × 18% gives vicms 1,80, and 10 × 2% gives vFcp 0,20.
    tributado.pFcp = 2;
    tributado.vlr_fcp = 0.2;
    tributado.tipo_pis = QStringLiteral("PISQTDE");
    // Two units at 0.1234 gives vpis 0.2468, written as 0,25.
    tributado.pis_qtdvnd = 2;
    tributado.pis_aliq_real = 0.1234;
    RegistroItens reduzido = Item(2, QStringLiteral("Carne"), 1, 20, 20);
    reduzido.st_pro = QStringLiteral("020");
    reduzido.bc_icms = 12;
    reduzido.icm_pro = 12;
    // 12 × 12% gives vicms 1,44 in the ICMS20 group, with a 40% base reduction.
    reduzido.perc_red_icms = 40;
    reduzido.cBenef = QStringLiteral("SP123456");
    RegistroItens servico = Item(3, QStringLiteral("Entrega"), 1, 5, 5);
    // Setting an ISS base makes this item a service. 5 × 2% gives vissqn 0,10, and cmunfg comes
    // from the company's COD_MUN_EMI.
    servico.iss_vbc = 5;
    servico.iss_aliq = 2;
    servico.iss_clisTserv = QStringLiteral("01.01");
    nota.tblItens.push_back(reduzido);
    nota.tblItens.push_back(servico);
    // The products total written is 35 − 5 = 30,00 because the service moves to ISSQNTOT.
    nota.tblNotas.vlr_tot_pro_not = 35;
    nota.tblNotas.vlr_total_not = 35;
    ConfigNfe empresa = Empresa();
    empresa.COD_REG_TRIB = QStringLiteral("3");
    RequisicaoNfce r(nota, empresa);
    r.Gera();
    const QString t = r.texto();

    const QString esperados[] = {
        QStringLiteral("      [ICMS00]\r\n        orig            = 0\r\n        cst             = 00\r\n"
                       "        modbc           = 3\r\n        vbc             = 10,00\r\n"
                       "        picms           = 18,00\r\n        vicms           = 1,80\r\n"
                       "        vbcFcp          = 10,00\r\n        pFcp            = 2,00\r\n"
                       "        vFcp            = 0,20\r\n"),
        QStringLiteral("      [pisqtde]\r\n        cst             = 03\r\n        qbcprod         = 2,0000\r\n"
                       "        valiqprod       = 0,1234\r\n        vpis            = 0,25\r\n"),
        QStringLiteral("    cBenef          = SP123456\r\n"),
        QStringLiteral("      [ICMS20]\r\n        orig            = 0\r\n        cst             = 20\r\n"
                       "        modbc           = 3\r\n        predbc          = 40,00\r\n"
                       "        vbc             = 12,00\r\n        picms           = 12,00\r\n"
                       "        vicms           = 1,44\r\n"),
        QStringLiteral("      [ISSQN]\r\n        vbc             = 5,00\r\n        valiq           = 2,00\r\n"
                       "        vissqn          = 0,10\r\n        cmunfg          = 3550308\r\n"
                       "        cListServ       = 01.01\r\n        indIss          = 1\r\n"),
        // Services leave the products total and go to their own totals.
        QStringLiteral("    vprod           = 30,00\r\n"),
        QStringLiteral("    vpis            = 0,25\r\n"),
        QStringLiteral("    vFcp            = 0,20\r\n"),
        QStringLiteral("[ISSQNTOT]\r\n    vServ           = 5,00\r\n    vbc             = 5,00\r\n"
                       "    viss            = 0,10\r\n    vpis            = 0,00\r\n    vcofins         = 0,00\r\n"
                       "    dCompet         = 2024-01-15\r\n"),
    };
    for (const QString& e : esperados)
        EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.toStdString();
    // A service item carries no ICMS group: three items, two ICMS groups.
    EXPECT_EQ(t.count(QStringLiteral("      [ICMS")), 2);
}
