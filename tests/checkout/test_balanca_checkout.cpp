// The checkout scale: the replies read from frames, and the scale module
// reading the simulated scale on a pseudo-terminal in both modes.
#include "checkout/balanca_checkout.h"
#include "util/configuracao_geral.h"
#include "tela_pdv_teste.h"
#include "support/banco_teste.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray Q(const char* conteudo) { return QByteArray(1, STX_BALANCA) + conteudo + QByteArray(1, ETX_BALANCA); }

}  // namespace

TEST(ProtocoloBalanca, DirectRepliesGiveTheWeightOfTheLastCompleteFrame)
{
    struct Caso {
        const char* tipo;
        QByteArray recebido;
        double peso;
    };
    const Caso casos[] = {
        {"T", Q("01250"), 1.25},
        {"T", Q("0125099"), 1.25},                 // only the first five digits
        {"T", QByteArray("\x7f#@12x") + Q("02500"), 2.5},  // noise before the frame
        {"T", QByteArray(1, STX_BALANCA) + "012", 0},      // half a frame: none yet
        {"F", Q("01250") + Q("02000"), 2.0},       // two frames: the last one, not one long number
        {"F", Q("01250") + QByteArray(1, STX_BALANCA) + "020", 1.25},
        {"F", QByteArray("01250"), 0},             // no end yet
        {"U", QByteArray("PESO L: 1,250kg\r\n"), 1.25},
        {"U", QByteArray("1250\r\n"), 0},          // no colon
        {"", Q("01250"), 0},                       // a model without a reply kind
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.recebido.toHex().toStdString());
        EXPECT_DOUBLE_EQ(Peso_Resposta_Direta(c.tipo, c.recebido), c.peso);
    }
}

TEST(ProtocoloBalanca, FamiliesReadTheirFramesAndRefuseInvalidWeights)
{
    EXPECT_DOUBLE_EQ(Peso_Resposta_Familia(FamiliaBalanca::Toledo, Q("01250")), 1.25);
    EXPECT_LT(Peso_Resposta_Familia(FamiliaBalanca::Toledo, Q("IIIII")), 0);  // unstable
    EXPECT_LT(Peso_Resposta_Familia(FamiliaBalanca::Toledo, Q("NNNNN")), 0);  // negative
    EXPECT_LT(Peso_Resposta_Familia(FamiliaBalanca::Toledo, QByteArray()), 0);
    EXPECT_DOUBLE_EQ(Peso_Resposta_Familia(FamiliaBalanca::Urano, "PESO L: 0,800 kg\r\n"), 0.8);
    EXPECT_DOUBLE_EQ(Peso_Resposta_Familia(FamiliaBalanca::Continua, Q("00500") + Q("00750") + "\x02" "0"), 0.75);

    EXPECT_EQ(Familia_Da_Balanca(0), FamiliaBalanca::Nenhuma);
    EXPECT_EQ(Familia_Da_Balanca(5), FamiliaBalanca::Urano);
    EXPECT_EQ(Familia_Da_Balanca(16), FamiliaBalanca::Continua);
    EXPECT_EQ(Familia_Da_Balanca(33), FamiliaBalanca::Nenhuma);
    EXPECT_EQ(Modelos_Balanca().size(), 33);
    EXPECT_EQ(Tipo_Resposta_Balanca(7), "");  // Magna: no reply kind
}

// The settings list parity as none, odd, even, mark, space: "odd" opens odd.
TEST(ProtocoloBalanca, SettingsPositionsMapToTheLine)
{
    EXPECT_EQ(Paridade_Da_Configuracao(1), pcOdd);
    EXPECT_EQ(Paridade_Da_Configuracao(2), pcEven);
    EXPECT_EQ(Paridade_Da_Configuracao(4), pcSpace);
    EXPECT_EQ(Velocidade_Da_Configuracao("57600"), br57600);
    EXPECT_EQ(Velocidade_Da_Configuracao("115200"), br115200);
    bool valida = true;
    EXPECT_EQ(Velocidade_Da_Configuracao("abc", &valida), br9600);
    EXPECT_FALSE(valida);
    EXPECT_EQ(Dispositivo_Da_Balanca("COM3"), "/dev/ttyS2");
    EXPECT_EQ(Dispositivo_Da_Balanca("/tmp/balanca"), "/tmp/balanca");
}

namespace {

// The simulated scale on a pseudo-terminal, its device linked at a path of the test folder.
class BalancaSimulada : public ::testing::Test {
protected:
    void TearDown() override
    {
        balanca.DesativaBalcanca();
        if (simulador.state() != QProcess::NotRunning) {
            simulador.terminate();
            simulador.waitForFinished(3000);
        }
    }
    void inicia(const QString& protocolo, const QString& roteiro)
    {
        const QString arquivo = pasta.caminho("roteiro.txt");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(roteiro.toUtf8());
        f.close();
        simulador.start(MERKAL_BALANCA, {"--link", porta(), "--protocolo", protocolo, "--roteiro", arquivo,
                                         "--intervalo", "50"});
        ASSERT_TRUE(simulador.waitForStarted());
        ASSERT_TRUE(simulador.waitForReadyRead(5000));  // the device is linked once it printed its name
        ASSERT_TRUE(QFileInfo(porta()).isSymLink());
    }
    QString porta() const { return pasta.caminho("balanca"); }
    int pedidos() const
    {
        QFile f(porta() + ".log");
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("ENQ")) : 0;
    }

    PastaTeste pasta;
    QProcess simulador;
    TGer_balanca_checkout balanca;
};

}  // namespace

TEST_F(BalancaSimulada, DirectModeToledoReadsEachAnswerAndWaitsForIt)
{
    inicia("toledo", "peso 1.250\nruido 2.5\nparcial 3\nmudo\ninstavel\npeso 0.4\n");
    ASSERT_TRUE(balanca.AtivaBalcanca(2, 0, 0, 0, "8", "9600", porta(), "KZT")) << balanca.ultimoErro().toStdString();
    EXPECT_EQ(balanca.tipoResposta(), "T");
    const double esperados[] = {1.25, 2.5, 0, 0, 0, 0.4};
    for (const double peso : esperados)
        EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), peso);
    EXPECT_EQ(pedidos(), 6);
}

TEST_F(BalancaSimulada, LibraryModeSpeaksTheModelsFamily)
{
    inicia("urano", "peso 0.8\nmudo\npeso 1.05\n");
    ASSERT_TRUE(balanca.AtivaBalcanca(5, 0, 1, 0, "8", "115200", porta(), "ACBR")) << balanca.ultimoErro().toStdString();
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), 0.8);
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), 0);
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), 1.05);
}

// A scale that keeps sending: nothing is asked, and the newest complete frame counts.
TEST_F(BalancaSimulada, ContinuousScaleIsReadWithoutAsking)
{
    inicia("continua", "peso 0.5\npeso 0.75\n");
    ASSERT_TRUE(balanca.AtivaBalcanca(1, 0, 0, 0, "8", "9600", porta(), "KZT"));
    EXPECT_EQ(balanca.tipoResposta(), "F");
    QThread::msleep(400);
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(500), 0.75);
    EXPECT_EQ(pedidos(), 0);
}

// A model with no reply kind reads nothing, even after one that had a kind.
TEST_F(BalancaSimulada, UnknownModelReadsZeroAfterAKnownOne)
{
    inicia("toledo", "peso 1.250\n");
    ASSERT_TRUE(balanca.AtivaBalcanca(2, 0, 0, 0, "8", "9600", porta(), "KZT"));
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), 1.25);
    ASSERT_TRUE(balanca.AtivaBalcanca(7, 0, 0, 0, "8", "9600", porta(), "KZT"));
    EXPECT_DOUBLE_EQ(balanca.Ler_Peso_Balcanca(300), 0);
    EXPECT_FALSE(balanca.AtivaBalcanca(0, 0, 0, 0, "8", "9600", porta(), "ACBR"));
    EXPECT_FALSE(balanca.AtivaBalcanca(2, 0, 0, 0, "8", "9600", pasta.caminho("nada"), "KZT"));
    EXPECT_FALSE(balanca.ultimoErro().isEmpty());
}

namespace {

// The till with its scale switched on in the settings, the simulated scale answering.
class TelaComBalancaTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        QFile f(pasta.caminho("roteiro_balanca.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("peso 0.815\nmudo\n");
        f.close();
        simulador.start(MERKAL_BALANCA, {"--link", pasta.caminho("balanca"), "--roteiro", pasta.caminho("roteiro_balanca.txt")});
        ASSERT_TRUE(simulador.waitForStarted());
        ASSERT_TRUE(simulador.waitForReadyRead(5000));
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        simulador.terminate();
        simulador.waitForFinished(3000);
    }
    void configura() override
    {
        Grava_Valor_Referencia(*pdv, "edtBal_Checkout_atv", "B", true);
        Grava_Valor_Referencia(*pdv, "cmbModelo_Ler", "S", "KZT");
        Grava_Valor_Referencia(*pdv, "cmbBalanca", "I", 2);
        Grava_Valor_Referencia(*pdv, "cmbPortaSerial", "S", pasta.caminho("balanca"));
        Grava_Valor_Referencia(*pdv, "cmbBaudRate", "S", "9600");
        Grava_Valor_Referencia(*pdv, "cmbDataBits", "S", "8");
        Grava_Valor_Referencia(*pdv, "cmbTimeout", "I", 0);  // reads as 2000: the answer is awaited
    }
    QProcess simulador;
};

}  // namespace

// The timer's reading becomes the next item's quantity and is shown; no
// answer clears it and the status line shows the printer again.
TEST_F(TelaComBalancaTest, TimerReadsTheWeightIntoThePresetQuantity)
{
    auto* status = tela->findChild<QLabel*>("statusFrente");
    ASSERT_TRUE(status);
    tela->TimerBalancaTimer();
    EXPECT_DOUBLE_EQ(tela->presetQuantidade(), 0.815);
    EXPECT_TRUE(status->text().contains("Peso da Balança = 0,815")) << status->text().toStdString();

    tela->TimerBalancaTimer();
    EXPECT_DOUBLE_EQ(tela->presetQuantidade(), 0);
    EXPECT_TRUE(status->text().startsWith("Impressora: ")) << status->text().toStdString();
}
