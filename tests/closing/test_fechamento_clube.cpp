// A sale of a club customer closed at the till on the simulated fiscal
// printer, with the simulated club manager: the club's price reaches the
// coupon and the recorded sale, the voucher becomes the payment's discount
// and the manager receives the final report.
#include "../checkout/tela_pdv_teste.h"
#include "checkout/clube_cresce_vendas.h"
#include "closing/fluxo_fechamento.h"
#include "support/banco_teste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#ifdef MERKAL_CLUBE

namespace {

// Reads the whole file as UTF-8 and returns an empty string when it can't be opened, so the
// polling loop in the test keeps waiting while the manager process has not yet written its log.
QString Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Order in SetUp: the closing service and the club are installed and the manager process started
// before the base SetUp builds the screen. TearDown undoes this in reverse.
class FechamentoClubeTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        Instala_Servico_Fechamento(&fechamento);
        // The configuration is built on demand by the lambda from troca, the folder shared with
        // the manager process, and a local folder under the test's directory.
        auto clube = std::make_unique<ClubeCresceVendas>(
            [this] { return ConfiguracaoClube{troca, 7, pasta.caminho("local")}; });
        clube->esperas() = {150, 150, 20};
        Instala_Clube_Cresce_Vendas(std::move(clube));
        QFile cenario(pasta.caminho("cenario.txt"));
        ASSERT_TRUE(cenario.open(QIODevice::WriteOnly));
        // With this scenario the manager answers the initial send with a club price of 18 for one
        // unit of 7891000100103 and a voucher of 5. The assertions below follow from these two
        // values.
        cenario.write("envio_inicial;item=7891000100103:18:1;ValeDesconto=5\n");
        cenario.close();
        // The manager runs as a separate process and exchanges files with the till through troca.
        gerenciador.start(MERKAL_CLUBE, {"--pasta", troca, "--intervalo", "20", "--cenario", cenario.fileName()});
        ASSERT_TRUE(gerenciador.waitForStarted());
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        // The manager is killed and waited for before the club is uninstalled, so no exchange is
        // still running when the club object goes.
        gerenciador.kill();
        gerenciador.waitForFinished(3000);
        Instala_Clube_Cresce_Vendas(nullptr);
        Instala_Servico_Fechamento(nullptr);
    }
    void configura() override
    {
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
              VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');
        )");
        // The CHKCRESCEVENDAS flag is what makes the club button visible, as the test's first
        // assertion checks.
        Executa_Script(merkal->ibtMerkal, "INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('CHKCRESCEVENDAS', 'SIM');");
    }

    PastaTeste pasta;
    const QString troca = pasta.caminho("clube");
    QProcess gerenciador;
    FechamentoVenda fechamento;
};

}  // namespace

TEST_F(FechamentoClubeTest, PrecoDoClubeValeECupomNoRelatorioFinal)
{
    // Fails here if the club flag written in configura did not reach the screen.
    ASSERT_TRUE(tela->findChild<QPushButton*>("btnCresceVendas")->isVisibleTo(tela.get()));
    ClubeCresceVendas& clube = *Clube_Cresce_Vendas();
    clube.edtCpf_cnpj = "123.456.789-09";
    clube.edtCliente = "MARIA";
    // The customer is put straight on the club object, marked as already consulted, so the closing
    // uses it without a lookup.
    clube.consultado = true;
    digita("7891000100103");
    digita("7891000100103");
    // Two units at the registered price, 2 × 20,90, before the club's price applies at closing.
    ASSERT_EQ(total->text(), "41,80");

    // The answer is queued before F4, so the voucher question asked during closing gets a yes.
    dialogos.responde(true);  // the voucher is used
    QString cpf, cliente;
    // The customer dialog shown at closing is read before F9 confirms it, to check that it arrived
    // filled from the club object.
    quandoModal([&](QWidget* d) {
        cpf = d->findChild<QLineEdit*>("edtCpfCnpj")->text();
        cliente = d->findChild<QLineEdit*>("edtCliente")->text();
        tecla(d, Qt::Key_F9);
    });
    tecla(barras, Qt::Key_F4);

    const QStringList textos = dialogos.textos();
    EXPECT_TRUE(textos.contains("Clube de Descontos\r\n\r\nDeseja utilizar o Vale Compras disponivel: 5,00"))
        << textos.join('|').toStdString();
    EXPECT_EQ(cpf, "123.456.789-09");
    EXPECT_EQ(cliente, "MARIA");
    // 38.90 = 20.90 + 18.00: only one of the two units takes the club's price.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(sum(ite_vlr_tot) as numeric(9,2)) from ecf_item"),
              QStringList{"38.9"});
    // The coupon's total is 38.90 less the 5.00 voucher.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"),
              QStringList{"33.9"});
    EXPECT_EQ(Status_Impressora(), "Livre");
    // The sale's reset forgets the club's customer.
    EXPECT_FALSE(clube.consultado);

    QString log;
    QElapsedTimer espera;
    espera.start();
    // Polls the shared log every 20 ms for up to 10 s, because the manager writes the final report
    // on its own schedule.
    while (!(log = Le(troca + "/clube.log")).contains("ENVIO_FINAL") && espera.elapsed() < 10000)
        QThread::msleep(20);
    // Only the text after the final send's marker is checked, so entries from the initial send
    // can't satisfy the expectations.
    const QString relatorio = log.section("QUAL_OPERACAO=ENVIO_FINAL", 1);
    // The CPF is sent without punctuation. The two discounts are the club-priced item and a second
    // entry with code 0, and the total matches the recorded coupon's 33.9.
    for (const char* linha : {"CPF_CNPJ_CADASTRO=12345678909", "TOTALITENS=2", "TOTALDESC=2", "TOTAL=33.9",
                              "[DESC1]\ncode=7891000100103\nquantity=1", "[DESC2]\ncode=0\nquantity=1"})
        EXPECT_TRUE(relatorio.contains(linha)) << linha << "\n" << log.toStdString();
}

#endif
