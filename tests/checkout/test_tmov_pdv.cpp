// The till screen on the offscreen platform: codes typed into the code field
// with Enter, the running total, the quantity key and closing with a sale.
#include "base/rotina_atual.h"
#include "checkout/conexao_loja.h"
#include "checkout/tmov_pdv.h"
#include "data/execucao.h"
#include "data/config_geral.h"
#include "data/script_sql.h"
#include "data/senhas.h"
#include "util/busca_dados_padrao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_gravador.h"
#include "tela_pdv_teste.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

namespace {


// The first code is 20,90. After the unknown code, "2" with F8 sets quantity 2 for the next item,
// so product 20 adds 2 × 7,45 and the total becomes 35,80.
TEST_F(TelaPdvTest, CodigosDigitadosSomamNoTotal)
{
    ASSERT_TRUE(tela->entradaLiberada());
    EXPECT_FALSE(barras->isReadOnly());

    digita("7891000100103");
    EXPECT_EQ(total->text(), "20,90");
    EXPECT_EQ(Status_Impressora(), "Em venda");

    // Leaving by Tab looks nothing up.
    digita("20", Qt::Key_Tab);
    EXPECT_EQ(total->text(), "20,90");
    barras->clear();

    digita("2");
    EXPECT_TRUE(dialogos.textos().contains("Produto não localizado."));
    digita("2", Qt::Key_F8);
    digita("20");
    EXPECT_EQ(total->text(), "35,80");
    // Each recovery row reads item:product:unit, so the barcode was product 10 sold by PACOTE.
    EXPECT_EQ(recuperacao(), QStringList({"1:10:PACOTE", "2:20:UN"}));

    // One blank pending record waits for the next code.
    ASSERT_NE(tela->venda().pendente(), nullptr);
    EXPECT_EQ(tela->venda().pendente()->cod_pro, 0);
    // Three rows: the two sold items plus the blank pending one.
    EXPECT_EQ(tela->venda().tblItens().size(), 3u);
}

// Zero, negative, non-numeric and above 100000 are refused. Each refusal clears the field and
// leaves the next item at quantity 1, hence 7,45.
TEST_F(TelaPdvTest, QuantidadeInvalidaNaoMudaOItem)
{
    for (const char* quantidade : {"0", "-1", "abc", "100001"}) {
        digita(quantidade, Qt::Key_F8);
        EXPECT_TRUE(barras->text().isEmpty()) << quantidade;
    }
    digita("20");
    EXPECT_EQ(total->text(), "7,45");
}

// F10 and Escape both ask before closing. A refusal keeps the screen, and a confirmed close
// cancels the coupon and empties recovery.
TEST_F(TelaPdvTest, FecharComVendaCancelaOCupomEApagaARecuperacao)
{
    digita("20");
    ASSERT_EQ(recuperacao().size(), 1);

    dialogos.responde(false);
    tecla(barras, Qt::Key_F10);
    EXPECT_TRUE(tela->isVisible());

    dialogos.responde(true);
    tecla(barras, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_TRUE(recuperacao().isEmpty());
}

// The recording device refuses CancelaCupom, so the close stops with an ECF error dialog and the
// item stays recoverable.
TEST_F(TelaPdvTest, CancelamentoRecusadoMantemTelaERecuperacao)
{
    digita("20");
    ASSERT_EQ(recuperacao().size(), 1);
    auto gravador = std::make_unique<EcfGravador>();
    gravador->recusa.insert("CancelaCupom");
    libAcbrEcf().defineComponente(std::move(gravador));

    dialogos.responde(true);
    tecla(barras, Qt::Key_F10);
    EXPECT_TRUE(tela->isVisible());
    ASSERT_FALSE(dialogos.mostrados().empty());
    EXPECT_EQ(dialogos.mostrados().back().titulo, "Erro da ECF");
    EXPECT_EQ(recuperacao().size(), 1);
}

// 20,90 + 7,45 = 28,35. Cancelling the first item leaves 7,45, Escape in the dialog cancels
// nothing, and a new sale brings the total to 14,90.
TEST_F(TelaPdvTest, F5CancelaOItemEscolhido)
{
    digita("7891000100103");
    digita("20");
    ASSERT_EQ(total->text(), "28,35");

    // The grid starts on the last item; one row up is the first.
    quandoModal([this](QWidget* d) {
        tecla(d->findChild<QWidget*>("gridItens"), Qt::Key_Up);
        tecla(d, Qt::Key_Return);
    });
    tecla(barras, Qt::Key_F5);
    EXPECT_EQ(total->text(), "7,45");
    EXPECT_EQ(recuperacao(), QStringList({"2:20:UN"}));

    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_Escape); });
    tecla(barras, Qt::Key_F5);
    EXPECT_EQ(total->text(), "7,45");

    digita("20");
    EXPECT_EQ(total->text(), "14,90");
}

// Product 40 has no price, so the unit field opens for typing. A zero price is refused and the
// field stays editable, while 3,5 is accepted and locks it. The recovery row has an empty unit.
TEST_F(TelaPdvTest, ProdutoSemPrecoPedeOPrecoDigitado)
{
    auto* unitario = tela->findChild<QLineEdit*>("edtUnitario");
    digita("40");
    ASSERT_FALSE(unitario->isReadOnly());
    EXPECT_EQ(total->text(), "0,00");

    unitario->setText("0");
    tecla(unitario, Qt::Key_Return);
    EXPECT_FALSE(unitario->isReadOnly());

    unitario->setText("3,5");
    tecla(unitario, Qt::Key_Return);
    EXPECT_TRUE(unitario->isReadOnly());
    EXPECT_EQ(total->text(), "3,50");
    EXPECT_EQ(recuperacao(), QStringList({"1:40:"}));
}

// The payment key only shows a notice; the sale and its total are untouched.
TEST_F(TelaPdvTest, SemOFechamentoAsTeclasDePagamentoAvisam)
{
    digita("20");
    tecla(barras, Qt::Key_F4);
    EXPECT_TRUE(dialogos.textos().contains("Fechamento da venda não disponível nesta versão."));
    EXPECT_EQ(total->text(), "7,45");
}

// Moving to table 2 needs a confirmation, and a refusal keeps table 1. Moving back to table 1 asks
// nothing, so the count of shown dialogs does not grow.
TEST_F(TelaPdvTest, TabelaDoisPedeConfirmacaoETabelaUmNao)
{
    dialogos.responde(false);
    menu("Tabela de preço - 2");
    EXPECT_EQ(tela->venda().tabelaPreco(), 1);
    EXPECT_TRUE(dialogos.textos().contains("Confima mudança para tabela de preços 2 ?"));

    dialogos.responde(true);
    menu("Tabela de preço - 2");
    EXPECT_EQ(tela->venda().tabelaPreco(), 2);
    EXPECT_TRUE(statusLinha().endsWith(" (Tabela 2)")) << statusLinha().toStdString();

    const auto perguntas = dialogos.mostrados().size();
    menu("Tabela de preço - 1");
    EXPECT_EQ(tela->venda().tabelaPreco(), 1);
    EXPECT_EQ(dialogos.mostrados().size(), perguntas);
}

// F7 toggles price look-up. A code then fills the product fields without selling: the total stays
// 0,00, the printer stays Livre and nothing is recorded. A second F7 returns to selling.
TEST_F(TelaPdvTest, ConsultaDePrecoMostraSemVender)
{
    tecla(barras, Qt::Key_F7);
    EXPECT_EQ(statusLinha(), "Consulta de preços ativada (Tabela 1)");
    digita("7891000100103");
    EXPECT_EQ(campo("edtProduto"), "ARROZ TIPO 1 5KG");
    EXPECT_EQ(campo("edtUnitario"), "20,90");
    EXPECT_EQ(campo("edtSubTotal"), "20,90");
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(Status_Impressora(), "Livre");
    EXPECT_TRUE(recuperacao().isEmpty());

    digita("999");
    EXPECT_TRUE(dialogos.textos().contains("Produto não localizado."));

    tecla(barras, Qt::Key_F7);
    digita("20");
    EXPECT_EQ(total->text(), "7,45");
}

TEST_F(TelaPdvTest, PesoDaBalancaAcimaDoLimiteERecusado)
{
    // 100001 is one above the largest quantity accepted, the same limit the typed quantities meet.
    tela->definePresetQuantidade(100001);
    tecla(barras, Qt::Key_F8);
    EXPECT_TRUE(dialogos.textos().contains("Quantidade não suportada para vender."));
    EXPECT_EQ(tela->presetQuantidade(), 0);

    tela->definePresetQuantidade(2.5);
    tecla(barras, Qt::Key_F8);
    digita("20");
    EXPECT_EQ(total->text(), "18,62");  // 2,5 x 7,45 = 18,625: the even digit stays
}

// Records every look-up type asked for and answers each with the same fixed code.
class BuscaFixa : public ServicoBuscaDadosPadrao {
public:
    QString Busca(const QString& tipo) override
    {
        tipos << tipo;
        return codigo;
    }
    QString codigo;
    QStringList tipos;
};

TEST_F(TelaPdvTest, ClienteEscolhidoFicaParaOPagamento)
{
    BuscaFixa busca;
    busca.codigo = "15";
    Instala_Busca_Dados_Padrao(&busca);
    tecla(barras, Qt::Key_F11);
    EXPECT_EQ(tela->clienteEscolhido(), 15);
    Instala_Busca_Dados_Padrao(nullptr);

    // Without the look-up window the operator is told so and nothing is kept.
    tela->zeraComponentes();
    tecla(barras, Qt::Key_F11);
    EXPECT_EQ(tela->clienteEscolhido(), 0);
    EXPECT_TRUE(dialogos.textos().contains(MENSAGEM_PESQUISA_INDISPONIVEL));
}

// Neither the inactivity close nor the price refresh acts while a sale is open. After the sale is
// cleared, the refresh removes its trigger file and the timer closes the screen.
TEST_F(TelaPdvTest, FechamentoPorInatividadeSoSemVenda)
{
    digita("20");
    tela->timerCloseTimer();
    EXPECT_TRUE(tela->isVisible());

    // The price refresh waits for the sale too: the trigger file stays.
    QFile gatilho(pasta.caminho("AtualizarDados.txt"));
    ASSERT_TRUE(gatilho.open(QIODevice::WriteOnly));
    gatilho.close();
    tela->TimerAtualizaTXTTimer();
    EXPECT_TRUE(gatilho.exists());

    tela->zeraComponentes();  // runs the refresh once
    EXPECT_FALSE(gatilho.exists());
    tela->timerCloseTimer();
    EXPECT_FALSE(tela->isVisible());
}

class TelaQueNaoFechaTest : public TelaPdvTest {
    // This reference value keeps the screen open on the inactivity timer even with no sale.
    void configura() override { Grava_Valor_Referencia(*pdv, "edtnaoFechaTelaVd", "B", true); }
};

TEST_F(TelaQueNaoFechaTest, NuncaFechaSozinha)
{
    tela->timerCloseTimer();
    EXPECT_TRUE(tela->isVisible());
}

class TelaComSenhasTest : public TelaPdvTest {
    void configura() override
    {
        // Separate passwords: "11" guards cancelling an item, "22" guards cancelling the sale.
        Grava_Senha_Operador(*pdv, "SENHA_CANCELA_ITEM_CF", "11");
        Grava_Senha_Operador(*pdv, "SENHA_CANCELA_CF", "22");
    }
};

TEST_F(TelaComSenhasTest, CancelarItemEVendaPedemAsSenhas)
{
    digita("20");
    // A cancelled password prompt opens no dialog.
    dialogos.respondeTexto(std::nullopt);
    tecla(barras, Qt::Key_F5);
    EXPECT_TRUE(dialogos.textos().contains("Senha de cancelamento de item de venda"));
    EXPECT_EQ(total->text(), "7,45");

    dialogos.respondeTexto(QString("11"));
    // The dialog opens on the last item, so Return cancels the only one and the total drops to
    // 0,00.
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_Return); });
    tecla(barras, Qt::Key_F5);
    EXPECT_EQ(total->text(), "0,00");

    digita("20");
    dialogos.respondeTexto(QString("11"));  // the item password does not cancel the sale
    dialogos.respondeTexto(std::nullopt);
    tecla(barras, Qt::Key_Escape);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(Status_Impressora(), "Em venda");

    // The answers are taken in order: the sale password, then the coupon cancel, then keeping the
    // items as a pre-sale.
    dialogos.respondeTexto(QString("22"));
    dialogos.responde(true);   // cancel the coupon
    dialogos.responde(true);   // keep it as a pre-sale
    tecla(barras, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    // No recovery row is left: the item is pre-sale 1's.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select pre_id || ':' || pre_pro_cod from tmp_prevenda_item"),
              QStringList({"1:20"}));
}

class TelaServidorForaTest : public TelaPdvTest {
    // The server path points where the ping finds no server.
    void configura() override { Grava_Valor_Referencia(*pdv, "edt_path_BD_Merkal", "S", "127.0.0.1/1:/loja/merkal.kzt"); }
};

// The status line says it is connecting until the first ping. After it, the line shows the printer
// status, and a ping during a sale leaves the server label untouched.
TEST_F(TelaServidorForaTest, PingMostraOServidorInativoEFicaDeFora)
{
    auto* servidor = tela->findChild<QLabel*>("statusPingServidor");
    EXPECT_EQ(statusLinha(), "Conectando... banco de dados servidor. (Tabela 1)");
    tela->timerPingTimer();
    EXPECT_EQ(servidor->text(), "Servidor Inativo - 127.0.0.1/1:/loja/merkal.kzt");
    EXPECT_EQ(statusLinha(), "Impressora: " + Status_Impressora() + " (Tabela 1)");  // no longer "Conectando..."

    // During a sale the server is not asked.
    servidor->clear();
    digita("20");
    tela->timerPingTimer();
    EXPECT_EQ(servidor->text(), "");
}

// Heights up to 768 give 1024 × 738, leaving 30 pixels free; taller screens get the full 1024 ×
// 768.
TEST(Tamanho_Tela_PDV, TelaDeAte768PixelsDeixaTrintaLivres)
{
    const struct {
        int altura;
        QSize tamanho;
    } casos[] = {{600, {1024, 738}}, {768, {1024, 738}}, {769, {1024, 768}}, {1080, {1024, 768}}};
    for (const auto& c : casos)
        EXPECT_EQ(Tamanho_Tela_PDV(c.altura), c.tamanho) << c.altura;
}

TEST_F(TelaPdvTest, TamanhoSegueOMonitorETudoCabeNaTela)
{
    EXPECT_EQ(tela->size(), Tamanho_Tela_PDV(tela->screen()->geometry().height()));
    // QRect::bottom is inclusive, so bottom + 1 equal to the height means the status label ends
    // exactly at the window's lower edge.
    EXPECT_EQ(tela->findChild<QLabel*>("statusFrente")->geometry().bottom() + 1, tela->height());
    // Inside the window and clear of each other.
    const char* nomes[] = {"gridItens1", "edtBarras", "edtProduto", "edtQuantidade", "edtUnitario", "edtSubTotal",
                           "lblTotal", "lblOperador", "lblConsulta", "statusFrente", "imgPingServidor",
                           "statusPingServidor"};
    for (const char* a : nomes) {
        const QRect ra = tela->findChild<QWidget*>(a)->geometry();
        EXPECT_TRUE(tela->rect().contains(ra)) << a;
        for (const char* b : nomes) {
            // Comparing the pointers is enough here because every name in the array is different.
            if (a != b) {
                EXPECT_FALSE(ra.intersects(tela->findChild<QWidget*>(b)->geometry())) << a << " x " << b;
            }
        }
    }
}

// The status line shows the printer both before and after a successful ping, with no connecting
// text left over.
TEST_F(TelaPdvTest, LinhaDeStatusVoltaAoDispositivoQuandoOServidorResponde)
{
    // The activation's synchronisation reached the store: the line is the device's.
    EXPECT_EQ(statusLinha(), "Impressora: " + Status_Impressora() + " (Tabela 1)");
    tela->timerPingTimer();
    EXPECT_TRUE(tela->findChild<QLabel*>("statusPingServidor")->text().startsWith("Servidor ativo - "));
    EXPECT_EQ(statusLinha(), "Impressora: " + Status_Impressora() + " (Tabela 1)");
}

TEST_F(TelaPdvTest, VendaInterrompidaVoltaNaProximaAbertura)
{
    digita("7891000100103");
    digita("20");
    ASSERT_EQ(recuperacao().size(), 2);
    // The till goes away without closing (a crash): the coupon stays open on the device.
    tela.reset();
    Desativar_Impressora();

    dialogos.responde(true);  // restore it
    // The old pointers belonged to the destroyed screen, so the new screen's widgets are looked up
    // again. The restored total is 28,35, and one more item makes it 35,80.
    tela = std::make_unique<Tmov_PDV>(1, *pdv, *merkal, nullptr);
    tela->show();
    barras = tela->findChild<QLineEdit*>("edtBarras");
    total = tela->findChild<QLabel*>("lblTotal");
    EXPECT_EQ(total->text(), "28,35");
    EXPECT_EQ(recuperacao().size(), 2);
    EXPECT_EQ(Status_Impressora(), "Em venda");
    digita("20");
    EXPECT_EQ(total->text(), "35,80");
}

}  // namespace

TEST_F(TelaPdvTest, AsRotinasDaTelaMarcamSeuNomeParaORelatorioDeErro)
{
    // Whatever the main window marked before, an error in the till names a routine of the till.
    for (const Qt::Key t : {Qt::Key_F7, Qt::Key_F7, Qt::Key_F12, Qt::Key_F2, Qt::Key_F8}) {
        Define_Rotina_Atual("TfrmPrincipal.ChamaMenu");
        tecla(barras, t);
        EXPECT_TRUE(Rotina_Atual().startsWith("Tmov_PDV.")) << t << " " << Rotina_Atual().toStdString();
    }
    Define_Rotina_Atual("TfrmPrincipal.ChamaMenu");
    digita("7891000100103");
    EXPECT_TRUE(Rotina_Atual().startsWith("Tmov_PDV.")) << Rotina_Atual().toStdString();
}

namespace {

class TelaLojaQueCaiTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        // The test is skipped before the fixture builds any screen when no test server is
        // configured.
        if (Servidor_Teste().isEmpty())
            GTEST_SKIP() << "needs the test server";
        TelaPdvTest::SetUp();
    }
    // The store path names the test store's own database, so a dropped attachment can be
    // reconnected.
    void configura() override { Grava_Valor_Referencia(*pdv, "edt_path_BD_Merkal", "S", merkal->dtbMerkal.nome()); }
};

}  // namespace

TEST_F(TelaLojaQueCaiTest, OCodigoSeguinteReconectaEVendeSemCaixaDeErro)
{
    // The store connection is dropped, and the next code reconnects silently and sells.
    Derruba_Anexo(merkal->dtbMerkal);
    digita("20");
    EXPECT_EQ(total->text(), "7,45");
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("\n").toStdString();
}

TEST_F(TelaLojaQueCaiTest, ServidorForaAvisaUmaVezPorCodigoEVoltaQuandoResponde)
{
    Derruba_Anexo(merkal->dtbMerkal);
    // The path now points at an unreachable server and is committed. One code gives one warning,
    // sells nothing and marks the server inactive.
    Grava_Valor_Referencia(*pdv, "edt_path_BD_Merkal", "S", "127.0.0.1/1:/loja/merkal.kzt");
    ASSERT_TRUE(pdv->dtmPdvCommit());
    digita("20");
    EXPECT_EQ(dialogos.textos(), QStringList({QString::fromUtf8(MENSAGEM_SERVIDOR_FORA)}));
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_TRUE(tela->findChild<QLabel*>("statusPingServidor")->text().startsWith("Servidor Inativo - "));

    // The server answers again: the next code sells.
    Grava_Valor_Referencia(*pdv, "edt_path_BD_Merkal", "S", merkal->dtbMerkal.nome());
    ASSERT_TRUE(pdv->dtmPdvCommit());
    digita("20");
    EXPECT_EQ(total->text(), "7,45");
    // Once the path is restored the code sells, and no second warning appears.
    EXPECT_EQ(dialogos.textos().size(), 1);
}

TEST_F(TelaLojaQueCaiTest, OPingQueVoltaReconectaEMandaOQueFicouPendente)
{
    // A sale the store missed, recorded while it was down.
    Executa_Script(pdv->ibtPDV, R"(
        INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (9, 3);
        INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, CUP_DATA_EMI, CUP_VLR_TOT, CUP_ATIVO,
                               CUP_NRO_PDV, CUP_BX_EST, CUP_SINC)
          VALUES (1, 1, 9, 77, '12/01/2026', 0, 'T', 1, 'T', 0);
    )");
    // The server went away and came back between two pings.
    Derruba_Anexo(merkal->dtbMerkal);
    // The ping reconnects and sends the pending coupon: the store gets number 77, and the local
    // row is marked with cup_sinc 1.
    tela->timerPingTimer();
    EXPECT_TRUE(tela->findChild<QLabel*>("statusPingServidor")->text().startsWith("Servidor ativo - "));
    EXPECT_EQ(Primeira_Coluna(merkal->ibtMerkal, "select NRO_CUPOM from CUPOM_FISCAL"), QStringList({"77"}));
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_sinc from ecf_cupom"), QStringList({"1"}));
}

TEST_F(TelaLojaQueCaiTest, CadaPingEntreVendasMandaDezDoQueFicouParaTras)
{
    Executa_Script(pdv->ibtPDV, "INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (9, 3);");
    for (int coo = 1; coo <= 12; ++coo)
        Executa_Script(pdv->ibtPDV, QString("INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, "
                                            "CUP_DATA_EMI, CUP_ATIVO, CUP_NRO_PDV, CUP_BX_EST, CUP_SINC) "
                                            "VALUES (%1, 1, 9, %1, '12/01/2026', 'T', 1, 'T', 0);").arg(coo));
    // With twelve pending coupons, the first ping sends ten and leaves two, and the second sends
    // the rest, so the store holds all twelve.
    tela->timerPingTimer();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom where cup_sinc=0"), QStringList({"2"}));
    tela->timerPingTimer();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom where cup_sinc=0"), QStringList({"0"}));
    EXPECT_EQ(Primeira_Coluna(merkal->ibtMerkal, "select count(*) from CUPOM_FISCAL"), QStringList({"12"}));
}
