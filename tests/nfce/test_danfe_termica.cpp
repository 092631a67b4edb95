// The DANFE's thermal text as plain functions: item lines, centring, the
// number line, the key, the consumer and the blocks of a print.
#include "nfce/danfe_termica.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

// The description has 81 characters. With the 13-digit code and a space in front, it makes the 95
// named in the cases.
const char* const k_biscoito =
    "BISCOITO RECHEADO CHOCOLATE COM CREME DE BAUNILHA PACOTE FAMILIA 400 GRAMAS SABOR";

RegistroItens Item(const QString& codBar, const QString& nome, double qtd, const QString& un, double preco,
                   double valor)
{
    RegistroItens i;
    i.cod_bar = codBar;
    i.nom_pro = nome;
    i.qtd_pro = qtd;
    i.un_pro = un;
    i.vlr_uni_pro = preco;
    i.sub_tot_pro = valor;
    return i;
}

// Holds the case name (which also names the test), the item, and the exact lines expected for it.
struct CasoItem {
    const char* caso;
    RegistroItens item;
    QStringList linhas;
};

class LinhasDoItem : public ::testing::TestWithParam<CasoItem> {};

TEST_P(LinhasDoItem, CabemEm56ColunasComOsValoresNoFim)
{
    // Every produced line is also checked to be at most 56 columns.
    const QStringList linhas = Linhas_Item_Danfe(GetParam().item);
    EXPECT_EQ(linhas, GetParam().linhas);
    for (const QString& l : linhas)
        EXPECT_LE(l.size(), 56) << l.toStdString();
}

// With no barcode, cod_mer 7 leads the line. adc9 is printed after "Enc.:", and pis_qtdvnd becomes
// the "Valor descontado" line.
RegistroItens Combustivel()
{
    RegistroItens i = Item("", "GASOLINA COMUM", 10.5, "LT", 5.899, 61.94);
    i.cod_mer = 7;
    i.cfop_item = "5656";
    i.adc9 = "123456,789";
    i.pis_qtdvnd = 1.94;
    return i;
}

// An item line is 56 columns. The 41-character code and description plus " 1 UN     24,90" (15
// characters) fill exactly 56, while 42 characters push the values onto a second line. A longer
// description continues after 3 spaces and is cut to what fits before the values: with "1 UN
// 12,34" the cut lands after "SABO", and the longer "3 UN x 1,50 = 4,50" cuts it sooner.
INSTANTIATE_TEST_SUITE_P(
    Tabela, LinhasDoItem,
    ::testing::Values(
        CasoItem{"quantidade 1 e descricao de 41",
                 Item("7891000100103", "ARROZ AGULHINHA TIPO 1 5 KG", 1, "UN", 24.9, 24.9),
                 {"7891000100103 ARROZ AGULHINHA TIPO 1 5 KG 1 UN     24,90"}},
        CasoItem{"quantidade 1 e descricao de 42",
                 Item("7891000100110", "FEIJAO CARIOCA TIPO 1 PCT 1K", 1, "UN", 5, 5),
                 {"7891000100110 FEIJAO CARIOCA TIPO 1 PCT 1K              ",
                  "                                          1 UN      5,00"}},
        CasoItem{"quantidade 1 e descricao de 95 cortada",
                 Item("7891000100127", k_biscoito, 1, "UN", 12.34, 12.34),
                 {"7891000100127 BISCOITO RECHEADO CHOCOLATE COM CREME DE B",
                  "   AUNILHA PACOTE FAMILIA 400 GRAMAS SABO 1 UN     12,34"}},
        CasoItem{"preco com terceira casa 0", Item("", "TOMATE ITALIANO", 2.5, "KG", 3.99, 9.98),
                 {"0 TOMATE ITALIANO                                       ",
                  "                       2,5 KG        3,99           9,98"}},
        CasoItem{"preco com tres casas", Item("7891000100134", "SABAO EM BARRA", 2, "UN", 1.235, 2.47),
                 {"7891000100134 SABAO EM BARRA                            ",
                  "                         2 UN       1,235           2,47"}},
        CasoItem{"quantidade 3 e descricao de 95",
                 Item("7891000100127", k_biscoito, 3, "UN", 1.5, 4.5),
                 {"7891000100127 BISCOITO RECHEADO CHOCOLATE COM CREME DE B",
                  "   AUNILHA PACOTE FAMILIA 400 GRAMAS  3 UN x 1,50 = 4,50"}},
        CasoItem{"combustivel com encerrante e desconto", Combustivel(),
                 {"7 GASOLINA COMUM Enc.: 123456,789                       ",
                  "                      10,5 LT       5,899          61,94",
                  "    Valor descontado: - 1,94"}}),
    [](const auto& info) {
        // gtest parameter names may not contain spaces, so spaces are replaced with underscores.
        QString n = QString::fromUtf8(info.param.caso);
        n.replace(' ', '_');
        return n.toStdString();
    });

// Each pair maps a text length to the expected count of leading spaces. Lengths of 56, 57 and 70,
// which reach or pass the line width, still get a positive count.
TEST(DanfeTermica, CentralizaComEspacosNuncaNegativos)
{
    const struct {
        int tamanho;
        int espacos;
    } casos[] = {{0, 29}, {15, 22}, {23, 18}, {56, 1}, {57, 1}, {70, 6}};
    for (const auto& c : casos)
        EXPECT_EQ(Centraliza_Danfe(QString(c.tamanho, 'x')), QString(c.espacos, ' ') + QString(c.tamanho, 'x'))
            << c.tamanho;
}

// The number is padded to 6 digits, and a longer one like 1234567 is kept whole. The series is
// padded to 3 digits, and the time comes from the time part of dhRecebimento.
TEST(DanfeTermica, NumeroPreenchidoENuncaCortadoSerieComTresDigitos)
{
    ValoresEmissorDanfe v;
    v.dhRecebimento = "2024-12-10T10:15:30-03:00";
    RegistroNotas n;
    n.Dat_emi_not = "10/12/2024";
    n.nro_not = "42";
    n.serie_not = "1";
    EXPECT_EQ(Linha_Numero_Danfe(n, v), "Número: 000042  Série: 001  Emissão: 10/12/2024 10:15:30");
    n.nro_not = "1234567";
    EXPECT_EQ(Linha_Numero_Danfe(n, v), "Número: 1234567  Série: 001  Emissão: 10/12/2024 10:15:30");
}

// The 44-digit key becomes 11 groups of 4 digits joined by dots.
TEST(DanfeTermica, ChaveEmOnzeGruposDeQuatro)
{
    EXPECT_EQ(Chave_Em_Grupos("35241212345678000295650010000000421000042421"),
              "3524.1212.3456.7800.0295.6500.1000.0000.4210.0004.2421");
}

// With no document there is a single "Não identificado" line. A document alone goes on the
// Consumidor line. With a name, the name takes that line and the document moves to a line of its
// own.
TEST(DanfeTermica, Consumidor)
{
    RegistroNotas n;
    EXPECT_EQ(Linhas_Consumidor_Danfe(n), QStringList{"Consumidor: Não identificado"});
    n.cnpj_not = "123.456.789-09";
    EXPECT_EQ(Linhas_Consumidor_Danfe(n), QStringList{"Consumidor: CNPJ/CPF: 123.456.789-09"});
    n.nom_not = "MARIA DA SILVA";
    EXPECT_EQ(Linhas_Consumidor_Danfe(n), (QStringList{"Consumidor: MARIA DA SILVA", "CNPJ/CPF: 123.456.789-09"}));
}

// tpAmb=2 in the query URL marks a test environment, and Contingencia accepts a lowercase "sim".
// With no protocol the line is the bare label; otherwise the time part of dhRecebimento follows
// the protocol number.
TEST(DanfeTermica, AmbienteDeTesteEContingenciaVemDoEmissor)
{
    ValoresEmissorDanfe v;
    v.Linha_Url_Pesquisa = "https://sefaz.exemplo/qrcode?p=3524&nVersao=100&tpAmb=2&cDest=&dhEmi=1";
    v.Contingencia = "sim";
    EXPECT_TRUE(v.ambienteDeTeste());
    EXPECT_TRUE(v.emContingencia());
    EXPECT_EQ(Linha_Protocolo_Danfe(v), "Prot. de autorização: ");
    v.Linha_Url_Pesquisa = "https://sefaz.exemplo/qrcode?p=3524&nVersao=100&tpAmb=1&cDest=&dhEmi=1";
    v.Contingencia = "NAO";
    v.nProtocolo = "135240000012345";
    v.dhRecebimento = "10/12/2024 10:15:30";
    EXPECT_FALSE(v.ambienteDeTeste());
    EXPECT_FALSE(v.emContingencia());
    EXPECT_EQ(Linha_Protocolo_Danfe(v), "Prot. de autorização: 135240000012345 10:15:30");
}

// The blocks that hold item lines, counted by the item lines they carry.
std::vector<int> Itens_Por_Bloco(const std::vector<BlocoDanfe>& blocos)
{
    std::vector<int> r;
    for (const BlocoDanfe& b : blocos) {
        // Every generated item is "1 UN", so counting " 1 UN " gives the item lines in a block;
        // blocks with none are left out.
        const int n = static_cast<int>(b.texto.count(" 1 UN "));
        if (n > 0)
            r.push_back(n);
    }
    return r;
}

TEST(DanfeTermica, OnzeItensEmDoisBlocosEAvancoAntesDaGavetaEDoCorte)
{
    NotaNfce nota;
    for (int i = 1; i <= 11; ++i)
        nota.tblItens.push_back(Item(QString::number(i), "ITEM", 1, "UN", 1, 1));
    ArgumentosDanfe args;
    const std::vector<BlocoDanfe> blocos = Blocos_Danfe_Termica(args, nota, ConfigNfe{}, ValoresEmissorDanfe{});
    EXPECT_EQ(Itens_Por_Bloco(blocos), (std::vector<int>{10, 1}));

    // Feed lines: 6 when none are configured, plus one; then drawer and cut.
    ASSERT_GE(blocos.size(), 3u);
    // The last three blocks are the text that ends with the feed lines, the drawer command and the
    // cut.
    const BlocoDanfe& ultimo = blocos[blocos.size() - 3];
    const QString avanco = QString(10, ' ');
    // Each feed line is CRLF plus 10 spaces. Matching 7 but not 8 pins the count exactly.
    EXPECT_TRUE(ultimo.texto.endsWith(QString("\r\n" + avanco).repeated(7))) << ultimo.texto.toStdString();
    EXPECT_FALSE(ultimo.texto.endsWith(QString("\r\n" + avanco).repeated(8)));
    EXPECT_EQ(blocos[blocos.size() - 2], (BlocoDanfe{"", "gav", "E"}));
    EXPECT_EQ(blocos.back(), (BlocoDanfe{"", "gui", "E"}));

    // The establishment copy leaves the items out unless asked for them.
    args.via = 2;
    EXPECT_TRUE(Itens_Por_Bloco(Blocos_Danfe_Termica(args, nota, ConfigNfe{}, ValoresEmissorDanfe{})).empty());
    // imprimirItens brings the items back on the establishment copy. linhasAvanco 2 gives 2 + 1 =
    // 3 feed lines, and these follow a line that ends in "-".
    args.imprimirItens = true;
    args.linhasAvanco = 2;
    const auto comItens = Blocos_Danfe_Termica(args, nota, ConfigNfe{}, ValoresEmissorDanfe{});
    EXPECT_EQ(Itens_Por_Bloco(comItens), (std::vector<int>{10, 1}));
    const QString avancoConfigurado = comItens[comItens.size() - 3].texto;
    EXPECT_TRUE(avancoConfigurado.endsWith("-" + QString("\r\n" + avanco).repeated(3)));
}

}  // namespace
