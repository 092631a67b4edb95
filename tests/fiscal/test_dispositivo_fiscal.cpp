/*
 * Tests the fiscal device layer through its free functions against the component ecf, which
 * records each call with its arguments in chamadas, refuses the names put in recusa and exposes
 * emLinha and estado. Each test activates a model on a port and then sells, closes, prints card
 * receipts or reports, comparing the recorded calls exactly, so number formats such as two
 * decimals with a dot are checked too. The spooler NFC-e cases answer without calling the
 * component.
 */
#include "base/arquivo_ini.h"
#include "dispositivo_teste.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/modelo_dispositivo.h"
#include "fiscal/tlib_fiscal.h"
#include "support/impressao_qt.h"
#include "util/aplicacao_qt.h"

#include <QDir>
#include <QFile>

namespace {

// One row holds the model and port given in, then the ECF model, mode, model number and type
// expected from them.
struct CasoModo {
    const char* modelo;
    const char* porta;
    ModeloEcf esperado;
    ModoDispositivo modo;
    int numero;
    const char* tipo;
};

class ModoDoDispositivo : public ::testing::TestWithParam<CasoModo> {};

TEST_P(ModoDoDispositivo, ModeloEPortaDecidemOModo)
{
    const CasoModo c = GetParam();
    const ModeloDispositivo m = Modelo_Do_Nome(c.modelo);
    EXPECT_EQ(m.modeloEcf, c.esperado) << c.modelo;
    EXPECT_EQ(Modo_Do_Dispositivo(m, c.porta), c.modo) << c.modelo << " " << c.porta;
    EXPECT_EQ(m.numeroModelo, c.numero);
    EXPECT_EQ(m.tipo, QString(c.tipo));
}

using M = ModeloEcf;
using D = ModoDispositivo;
// Case is ignored in the name, but extra words around ecfSwedaSTX map it to ecfSweda. For
// ecfNaoFiscal the port decides: serial, parallel, device, tcp and .prn paths keep
// ImpressoraFiscal, while a printer name, a .pdf path or an empty port go to the spooler. Names
// with NFC-e give model 23, type NFC-E and no ECF model.
INSTANTIATE_TEST_SUITE_P(Tabela, ModoDoDispositivo, ::testing::Values(
    CasoModo{"ecfBematech", "COM1", M::ecfBematech, D::ImpressoraFiscal, 1, "MFD"},
    CasoModo{"ecfDaruma", "/dev/ttyUSB0", M::ecfDaruma, D::ImpressoraFiscal, 4, "MFD"},
    CasoModo{"ecfSwedaSTX", "COM2", M::ecfSwedaSTX, D::ImpressoraFiscal, 0, "MFD"},
    CasoModo{"ecfswedastx", "COM2", M::ecfSwedaSTX, D::ImpressoraFiscal, 0, "MFD"},
    CasoModo{"modelo ecfSwedaSTX", "COM2", M::ecfSweda, D::ImpressoraFiscal, 0, "MFD"},
    CasoModo{"ecfNaoFiscal", "COM1", M::ecfNaoFiscal, D::ImpressoraFiscal, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "LPT1", M::ecfNaoFiscal, D::ImpressoraFiscal, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "/dev/usb/lp0", M::ecfNaoFiscal, D::ImpressoraFiscal, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "tcp://10.0.0.9", M::ecfNaoFiscal, D::ImpressoraFiscal, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "/srv/pdv/recibo.prn", M::ecfNaoFiscal, D::ImpressoraFiscal, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "EPSON TM-T20", M::ecfNaoFiscal, D::ReciboSpooler, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "/tmp/recibos/venda.pdf", M::ecfNaoFiscal, D::ReciboSpooler, 0, "MAT"},
    CasoModo{"ecfNaoFiscal", "", M::ecfNaoFiscal, D::ReciboSpooler, 0, "MAT"},
    CasoModo{"NFC-e-Epson", "USB", M::ecfNenhum, D::ImpressoraNfce, 23, "NFC-E"},
    CasoModo{"Caixa NFC-e-Spooler", "EPSON", M::ecfNenhum, D::ImpressoraNfce, 23, "NFC-E"},
    CasoModo{"desconhecido", "COM1", M::ecfNenhum, D::ImpressoraFiscal, 0, "MFD"}));

class LayerFiscal : public DispositivoTeste {};

TEST_F(LayerFiscal, NaoFiscalNumaImpressoraDoSpoolerDaUsbTxtAoComponenteEEsqueceDocumentoInterrompido)
{
    // Estado 4 and an unrelated key are seeded so the test can see activation rewrite only Estado,
    // to 2.
    ArquivoIni ini(QDir(pasta.caminho("")).filePath("AcbrECF001.ini"));
    ini.grava("Variaveis", "Estado", "4");
    ini.grava("Outra", "Chave", "fica");
    ASSERT_TRUE(ini.salva());

    // A spooler printer name reaches the component as usb.txt while the layer keeps the real name
    // in porta and sets spooler; a serial port later goes through unchanged and clears the flag.
    EXPECT_TRUE(Ativar_Impressora("EPSON TM-T20", "ecfNaoFiscal", false, 2));
    EXPECT_TRUE(ecf->chamadas.contains("setPorta(usb.txt)"));
    EXPECT_TRUE(libFiscal().spooler);
    EXPECT_FALSE(libFiscal().ecfReal);
    EXPECT_EQ(libFiscal().porta, "EPSON TM-T20");
    ArquivoIni depois(ini.caminho());
    EXPECT_EQ(depois.le("Variaveis", "Estado"), "2");
    EXPECT_EQ(depois.le("Outra", "Chave"), "fica");

    EXPECT_TRUE(Ativar_Impressora("COM1", "ecfNaoFiscal", false, 2));
    EXPECT_TRUE(ecf->chamadas.contains("setPorta(COM1)"));
    EXPECT_FALSE(libFiscal().spooler);
}

TEST_F(LayerFiscal, AtivacaoConfiguraSoQuandoOComponenteResponde)
{
    // The layer's speed and the last argument of activation both reach the component; the speed
    // goes back to 0 afterwards.
    libFiscal().velocidade = 115200;
    EXPECT_TRUE(Ativar_Impressora("COM3", "ecfBematech", false, 3));
    EXPECT_TRUE(ecf->chamadas.contains("setVelocidade(115200)"));
    EXPECT_TRUE(ecf->chamadas.contains("setConfiguracao(3)"));
    libFiscal().velocidade = 0;

    // An offline component fails activation before any configuration call is made.
    ecf->emLinha = false;
    ecf->chamadas.clear();
    EXPECT_FALSE(Ativar_Impressora("COM3", "ecfBematech", false, 2));
    EXPECT_FALSE(ecf->chamadas.join(" ").contains("setConfiguracao"));
}

TEST_F(LayerFiscal, ImpressoraNfceSpoolerRespondeLivreSemTocarDispositivo)
{
    // The NFC-e spooler answers from fixed values: Livre, "0" for counters and unknown names, one
    // 00^ payment form and a fixed serial. Items are counted locally, closing gives -1000 and no
    // Cupom call reaches the component.
    EXPECT_TRUE(Ativar_Impressora("EPSON", "NFC-e-Spooler", false, 2));
    EXPECT_EQ(Status_Impressora(), "Livre");
    for (const char* nome : {"nroCupom", "nroccf", "subtotal"})
        EXPECT_EQ(Info_Impressora(nome), "0") << nome;
    EXPECT_EQ(Info_Impressora("formaspagamento"), "00^");
    EXPECT_EQ(Info_Impressora("nroSerie"), "nfce-serie-000");
    EXPECT_EQ(Info_Impressora("qualquer"), "0");
    EXPECT_TRUE(Abrir_Cupom());
    EXPECT_TRUE(Vender_Item("1", "ARROZ", "", "UN", false, 0, 5, 1, 18, "00"));
    EXPECT_EQ(Info_Impressora("nroitem"), "1");
    FechamentoCupom f;
    EXPECT_EQ(Fechar_Cupom(f), -1000);
    EXPECT_FALSE(ecf->chamadas.join(" ").contains("Cupom"));
}

TEST_F(LayerFiscal, InformacoesDaImpressoraFiscal)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    // Names match in any case and values come as the component reports them; an unknown name gives
    // an empty string here, unlike the "0" of the NFC-e spooler, and the non-fiscal model reports
    // its model name in lower case.
    EXPECT_EQ(Info_Impressora("NroCupom"), "000123");
    EXPECT_EQ(Info_Impressora("SubTotal"), "12,5");
    EXPECT_EQ(Info_Impressora("formaspagamento"), "01=DINHEIRO^03=CARTAO^");
    EXPECT_EQ(Info_Impressora("nromodelo"), "MP-4000 TH FI");
    EXPECT_EQ(Info_Impressora("data"), "13/12/2026");
    EXPECT_EQ(Info_Impressora("hora"), "10:20:30");
    EXPECT_EQ(Info_Impressora("nada"), "");
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfNaoFiscal", false, 2));
    EXPECT_EQ(Info_Impressora("nromodelo"), "ecfnaofiscal");
}

struct CasoTributo {
    double aliquota;
    const char* situacao;
    const char* codigo;
};

class CodigoTributario : public LayerFiscal, public ::testing::WithParamInterface<CasoTributo> {};

TEST_P(CodigoTributario, VendeComOCodigoDaAliquotaOuDaSituacao)
{
    const CasoTributo c = GetParam();
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    ASSERT_TRUE(Vender_Item("789", "ARROZ", "5KG", "UN", false, 0.5, 20.9, 2, c.aliquota, c.situacao));
    // Description and complement are joined with a space, and quantity, price and discount go with
    // two decimals and a dot.
    EXPECT_EQ(ecf->chamadas.last(),
              QString("VendeItem(789|ARROZ 5KG|%1|2.00|20.90|0.50|UN|$|D|-1)").arg(c.codigo));
}

// A nonzero rate is sent as its own number; at rate 0 the situation decides, 16 giving FF, 18
// giving NN, and 17 and 40 both giving II.
INSTANTIATE_TEST_SUITE_P(Tabela, CodigoTributario, ::testing::Values(
    CasoTributo{18, "00", "18"}, CasoTributo{7.5, "00", "7.5"}, CasoTributo{0, "16", "FF"},
    CasoTributo{0, "18", "NN"}, CasoTributo{0, "17", "II"}, CasoTributo{0, "40", "II"}));

TEST_F(LayerFiscal, ModeloNaoFiscalProgramaAliquotaQueFaltaEItemRecusadoNaoConta)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfNaoFiscal", false, 2));
    // Rate 12 makes the non-fiscal model program 12.00|T before the item, and the fifth argument
    // asks for the Inmetro legend; the later item at 18 programs nothing.
    ASSERT_TRUE(Vender_Item("1", "A", "", "UN", true, 0, 1, 1, 12, "00"));
    EXPECT_TRUE(ecf->chamadas.contains("ProgramaAliquota(12.00|T)"));
    EXPECT_TRUE(ecf->chamadas.contains("LegendaInmetroProximoItem"));
    ASSERT_TRUE(Vender_Item("2", "B", "", "UN", false, 0, 1, 1, 18, "00"));
    EXPECT_EQ(ecf->chamadas.filter("ProgramaAliquota").size(), 1);
    // An item the component refuses fails and is not counted, so nroitem stays 2.
    ecf->recusa << "VendeItem";
    EXPECT_FALSE(Vender_Item("3", "C", "", "UN", false, 0, 1, 1, 18, "00"));
    EXPECT_EQ(Info_Impressora("nroitem"), "2");
}

// Every field is set, and two of the three payments are marked Sim/sim, with indexes 03 and 04.
FechamentoCupom Fechamento()
{
    FechamentoCupom f;
    f.mensagem = "Obrigado";
    f.comprovante = "Comprovante do cartao";
    f.copia = "Copia";
    f.acrescimo = 1;
    f.desconto = 2.5;
    f.impostoFederal = 1.234;
    f.impostoEstadual = 2;
    f.subtotal = 30;
    f.listaDescontos = "Leve 3^3^1,50";
    f.documentoConsumidor = "123.456.789-09";
    f.nomeConsumidor = "Maria";
    f.cidadeConsumidor = "Campinas";
    f.pagamentos = {{"DINHEIRO", 10, "Nao", "01"}, {"CARTAO", 17.5, "Sim", "03"}, {"CARTAO 2", 1, "sim", "04"}};
    return f;
}

TEST_F(LayerFiscal, FecharCupomNaImpressoraFiscal)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    ecf->chamadas.clear();
    // EfetuaPagamento is refused, yet the expected calls still close the cupom, so a refused
    // payment does not stop the closing.
    ecf->recusa << "EfetuaPagamento";
    FechamentoCupom f = Fechamento();
    f.numeroRodape = 77;
    EXPECT_EQ(Fechar_Cupom(f), 123);
    // The footer is 48 dashes, then the discount list split at ^ into columns of 26, 11 and 11
    // after one space, then the tax line with 1.234 shown as 1,23 and 2 as 2,00, then the message.
    const QString rodape = QString(48, '-') + "\r\n " + QString("Leve 3").leftJustified(26) +
                           QString("3").leftJustified(11) + QString("1,50").leftJustified(11) +
                           "\r\nVlr.aprox.trib.: Fed.:1,23 Est.:2,00 (IBPT)\r\nObrigado";
    // With a discount of 2.5 the subtotal call gets -2.50; Nao pays as simples and Sim/sim as
    // vinculado; the footer number is cleared, then set to 77. After the close one receipt opens,
    // for the first Sim payment (03, 17.50), with the copy and the receipt text split by a blank
    // line.
    EXPECT_EQ(ecf->chamadas, (QStringList{
        "AbreGaveta",
        "IdentificaConsumidor(123.456.789-09|Maria|Campinas)",
        "SubtotalizaCupom(-2.50)",
        "EfetuaPagamento(01|10.00||simples)",
        "EfetuaPagamento(03|17.50||vinculado)",
        "EfetuaPagamento(04|1.00||vinculado)",
        "setRodapePreVenda()",
        "setRodapePreVenda(77)",
        "FechaCupom(" + rodape + ")",
        "NumCupom",
        "AbreCupomVinculado(123|03|17.50)",
        "LinhaCupomVinculado(Copia\r\n\r\nComprovante do cartao)",
        "FechaRelatorio"}));
}

TEST_F(LayerFiscal, ComprovanteVinculadoSoParaOPrimeiroSimForaDe00EComTexto)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    FechamentoCupom f = Fechamento();
    f.pagamentos = {{"CARTAO", 5, "Sim", "00"}};
    ecf->chamadas.clear();
    Fechar_Cupom(f);
    EXPECT_TRUE(ecf->chamadas.filter("Vinculado").isEmpty());

    // The receipt goes with the first "sim" payment of a real index.
    f.pagamentos = {{"CARTAO", 5, "Sim", "00"}, {"CARTAO", 6, "Sim", "03"}, {"CARTAO", 7, "Sim", "04"}};
    ecf->chamadas.clear();
    Fechar_Cupom(f);
    EXPECT_EQ(ecf->chamadas.filter("AbreCupomVinculado"), QStringList{"AbreCupomVinculado(123|03|6.00)"});

    // A payment marked TEF opens no receipt, and neither does an empty comprovante.
    f.pagamentos = {{"CARTAO", 5, "TEF", "03"}};
    ecf->chamadas.clear();
    Fechar_Cupom(f);
    EXPECT_TRUE(ecf->chamadas.filter("Vinculado").filter("Abre").isEmpty());

    f.pagamentos = {{"CARTAO", 5, "Sim", "03"}};
    f.comprovante.clear();
    ecf->chamadas.clear();
    Fechar_Cupom(f);
    EXPECT_TRUE(ecf->chamadas.filter("Vinculado").filter("Abre").isEmpty());
}

// A card receipt's amount comes as the screen writes it, thousands grouped.
TEST_F(LayerFiscal, ComprovanteDeCartaoVinculadoAbreComOValorDoTexto)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    // A comma marks decimals and the dots before it group thousands, so 1.234,56 gives 1234.56;
    // with no comma, 1234.56 keeps its dot as the decimal point, while 1.234.567 is grouped and
    // gives 1234567.00.
    const struct { const char* texto; const char* valor; } casos[] = {
        {"10,50", "10.50"}, {"1.234,56", "1234.56"}, {"1.234.567,89", "1234567.89"},
        {"1234.56", "1234.56"}, {"25", "25.00"}, {"1.234.567", "1234567.00"}};
    for (const auto& c : casos) {
        ecf->chamadas.clear();
        EXPECT_EQ(Abrir_Vinculado_TEF("03", c.texto, "123"), 0) << c.texto;
        EXPECT_EQ(ecf->chamadas.filter("AbreCupomVinculado"),
                  QStringList{QString("AbreCupomVinculado(123|03|%1)").arg(c.valor)}) << c.texto;
    }
    // Never a receipt of another amount.
    for (const char* invalido : {"", "abc", "12,3,4", "1.23,45", "-5,00"}) {
        // Empty text, letters, two commas, a misplaced group and a negative amount each return 1
        // and open nothing.
        ecf->chamadas.clear();
        EXPECT_EQ(Abrir_Vinculado_TEF("03", invalido, "123"), 1) << invalido;
        EXPECT_TRUE(ecf->chamadas.filter("AbreCupomVinculado").isEmpty()) << invalido;
    }
}

TEST_F(LayerFiscal, VinculadoRecusadoViraRelatorioGerencial)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    FechamentoCupom f = Fechamento();
    // With no discount the surcharge goes as SubtotalizaCupom(1.00), and the refused receipt's
    // text is printed on the managerial report right after that report opens.
    f.acrescimo = 1;
    f.desconto = 0;
    ecf->recusa << "AbreCupomVinculado";
    ecf->chamadas.clear();
    EXPECT_EQ(Fechar_Cupom(f), 123);
    EXPECT_TRUE(ecf->chamadas.contains("SubtotalizaCupom(1.00)"));
    const int i = ecf->chamadas.indexOf("AbreRelatorioGerencial");
    ASSERT_GE(i, 0);
    EXPECT_EQ(ecf->chamadas[i + 1], "LinhaRelatorioGerencial(Copia\r\n\r\nComprovante do cartao)");
}

TEST_F(LayerFiscal, FalhaAntesDoNumeroDaZero)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    // A refused FechaCupom comes before the cupom number is known, so 0 is returned.
    ecf->recusa << "FechaCupom";
    EXPECT_EQ(Fechar_Cupom(Fechamento()), 0);
}

TEST_F(LayerFiscal, TextoEmBlocos)
{
    QStringList linhas;
    for (int i = 1; i <= 7; ++i)
        linhas << QString("L%1").arg(i);
    // With type TEF the text splits into three-line blocks joined by CR LF, and the final CR LF
    // adds no empty block: 7 lines give 3, 3 and 1.
    EXPECT_EQ(Blocos_De_Texto(linhas.join("\r\n") + "\r\n", "TEF"),
              (QStringList{"L1\r\nL2\r\nL3", "L4\r\nL5\r\nL6", "L7"}));
    EXPECT_EQ(Blocos_De_Texto(linhas.join("\n"), "").size(), 1);
}

TEST_F(LayerFiscal, ReducaoZPerguntaEEnviaAHora)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    // Two dialogs are answered in turn; the second asks for confirmation when a Z is pending and
    // warns of blocking when the printer is free. Answering NAO sends nothing, so ReducaoZ stays
    // at one call.
    ecf->estado = EstadoEcf::estRequerZ;
    dialogos.respondeTexto(QString("SIM"));
    dialogos.respondeTexto(QString("SIM"));
    EXPECT_TRUE(Relatorio_Fiscal("Reducao Z"));
    EXPECT_EQ(ecf->chamadas.last(), "ReducaoZ(com hora)");
    EXPECT_EQ(dialogos.mostrados().at(1).texto, "Confirma emissão da Redução Z ?");

    ecf->estado = EstadoEcf::estLivre;
    dialogos.limpa();
    dialogos.respondeTexto(QString("NAO"));
    dialogos.respondeTexto(QString("NAO"));
    EXPECT_FALSE(Relatorio_Fiscal("reducao z"));
    EXPECT_EQ(dialogos.mostrados().at(1).texto,
              "A Redução Z pode bloquear o seu ECF até as 24:00:00\nDeseja continuar?");
    EXPECT_EQ(ecf->chamadas.filter("ReducaoZ").size(), 1);
}

TEST_F(LayerFiscal, RelatoriosSoNaImpressoraFiscal)
{
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    EXPECT_TRUE(Relatorio_Fiscal("Leitura X"));
    // 1: the fiscal printer registered it; 0: it did not happen on the device.
    EXPECT_EQ(Sangria_Suprimento("Sangria", "troca", 50), 1);
    // The call carries the value with two decimals, the reason, the kind in upper case and
    // DINHEIRO.
    EXPECT_EQ(ecf->chamadas.last(), "Sangria(50.00|troca|SANGRIA|DINHEIRO)");
    ecf->recusa << "Suprimento";
    EXPECT_EQ(Sangria_Suprimento("suprimento", "fundo", 20), 0);

    // The NFC-e spooler refuses fiscal reports and returns 0 for sangria.
    ASSERT_TRUE(Ativar_Impressora("EPSON", "NFC-e-Spooler", false, 2));
    EXPECT_FALSE(Relatorio_Fiscal("Leitura X"));
    EXPECT_EQ(Sangria_Suprimento("sangria", "x", 1), 0);
}

TEST_F(LayerFiscal, FecharRelatorioDeCartaoNuncaAbertoResponde0)
{
    for (const char* modelo : {"NFC-e-Daruma", "NFC-e-Bematech", "NFC-e-Epson", "NFC-e-Spooler"}) {
        libFiscal().nfce = true;
        libFiscal().numeroModelo = 23;
        // mid(6) drops the "NFC-e-" prefix, so "NFC-e-Daruma" gives DARUMA.
        libFiscal().marcaNfce = QString(modelo).mid(6).toUpper();
        libFiscal().relatorioAberto = false;
        EXPECT_EQ(Fechar_Relatorio_TEF(), 0) << modelo;
    }
    ASSERT_TRUE(Ativar_Impressora("COM1", "ecfBematech", false, 2));
    // A fiscal printer with no report open is not asked to close one (it
    // would refuse, and the card receipt would be taken as not printed).
    ecf->recusa << "FechaRelatorio";
    EXPECT_EQ(Fechar_Relatorio_TEF(), 0);
    // With a report open, FechaRelatorio is sent, and its refusal gives 1.
    ecf->estado = EstadoEcf::estRelatorio;
    EXPECT_EQ(Fechar_Relatorio_TEF(), 1);
}

TEST_F(LayerFiscal, ComprovanteDeCartaoQueOSpoolerNaoGravaResponde1)
{
    garanteAplicacao();  // the spooler's document lays its text out with the application's fonts
    QFile arquivo(pasta.caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    libFiscal().nfce = true;
    libFiscal().numeroModelo = 23;
    libFiscal().marcaNfce = "SPOOLER";
    // porta lies under a plain file, so no PDF can be written: opening and printing give 0, but
    // closing gives 1 and still marks the report closed.
    libFiscal().porta = QDir(pasta.caminho("arquivo")).filePath("cartao.pdf");  // a folder under a file
    ASSERT_EQ(Abrir_Gerencial_TEF(), 0);
    EXPECT_EQ(Imprimir_Gerencial_TEF("VISA CREDITO\r\nAPROVADA\r\n"), 0);
    EXPECT_EQ(Fechar_Relatorio_TEF(), 1);
    EXPECT_FALSE(libFiscal().relatorioAberto);
}

} // namespace
