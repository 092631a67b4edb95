// The real program on a real X display, driven by real X key events: each
// step is pictured (build/e2e/capturas/<test>/) and the program must still
// be running after every box it showed was closed.
#include "programa_e2e.h"
#include "tela_x.h"

#include <QDate>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPrincipal = QStringLiteral("MERKAL - KZT Informática");
const QString kFrenteDeCaixa = QStringLiteral("Frente de caixa");
const QString kArroz = QStringLiteral("7891000100103");

class ProgramaNaTela : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString display = qEnvironmentVariable("MERKAL_TESTE_DISPLAY");
        if (display.isEmpty())
            GTEST_SKIP() << "no X display for the tests (MERKAL_TESTE_DISPLAY; scripts/test starts one)";
        tela_ = std::make_unique<TelaX>(display);
        ASSERT_TRUE(tela_->conectada()) << display.toStdString();
        tela_->reinicia();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        programa_ = std::make_unique<ProgramaE2e>(QString::fromLatin1(info->name()), *tela_);
        ASSERT_TRUE(programa_->preparaPasta()) << programa_->erro().toStdString();
    }

    void inicia()
    {
        ASSERT_TRUE(programa_->inicia()) << programa_->erro().toStdString();
        programa_->captura("tela-principal");
        // Maximised, with no window manager to do it.
        const auto principal = tela_->janelaComTitulo(kPrincipal);
        ASSERT_TRUE(principal);
        EXPECT_EQ(principal->geometria, QRect(0, 0, 1024, 768));
    }

    // Ctrl+F3 on the main window: till 1, once it waits for codes. As a
    // cashier does, the test waits for the status line to show the device
    // after the server ping: keys typed while the till starts are lost.
    void abreCaixa()
    {
        tela_->tecla("F3", {"Control_L"});
        ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa)) << programa_->saida().toStdString();
        const QString conectando = QStringLiteral("[Status] Conectando... banco de dados servidor.");
        ASSERT_TRUE(programa_->espera([&] {
            const QString saida = programa_->saida();
            const qsizetype c = saida.lastIndexOf(conectando);
            return c >= lidos_ && saida.indexOf(QStringLiteral("[Status] Impressora: "), c) > c;
        }, 20000)) << programa_->saida().toStdString();
        lidos_ = programa_->saida().size();
        programa_->captura("frente-de-caixa");
    }

    void escaneia(const QString& codigo)
    {
        tela_->digita(codigo);
        tela_->tecla("Return");
    }

    // Waits for the box that reports `texto` to hold the keyboard under `titulo`.
    void esperaCaixa(const QString& titulo, const QString& texto, TelaX::Janela& caixa)
    {
        const auto fim = programa_->esperaCaixa(QStringLiteral("[%1] %2").arg(titulo, texto), lidos_);
        ASSERT_TRUE(fim) << "no box \"" << texto.toStdString() << "\"; the program said:\n"
                         << programa_->saida().toStdString() << programa_->erro().toStdString();
        lidos_ = *fim;
        const auto janela = programa_->esperaJanelaComFoco(titulo);
        ASSERT_TRUE(janela) << "the box \"" << titulo.toStdString() << "\" never held the keyboard";
        caixa = *janela;
    }

    // Waits for the box, pictures it, presses `tecla` and checks that the box
    // is gone and the program runs on.
    void fechaCaixa(const QString& titulo, const QString& texto, const char* tecla, const QString& passo)
    {
        TelaX::Janela caixa;
        ASSERT_NO_FATAL_FAILURE(esperaCaixa(titulo, texto, caixa));
        programa_->captura(passo);
        tela_->tecla(tecla);
        ASSERT_TRUE(programa_->esperaSumir(caixa.id)) << "the box stayed open after " << tecla;
        QThread::msleep(200);
        ASSERT_TRUE(programa_->vivo()) << "the program ended when the box \"" << texto.toStdString() << "\" closed";
        programa_->captura(passo + "-fechada");
    }

    // The simulated fiscal printer's memory, where the open coupon's items are kept.
    QString memoriaEcf() const { return programa_->arquivo("AcbrECF001.ini"); }
    bool esperaNaMemoriaEcf(const QString& trecho, int ms = 15000)
    {
        return programa_->espera([&] { return memoriaEcf().contains(trecho); }, ms);
    }

    // The payment screen (a borderless 630x680 window) holding the keyboard.
    std::optional<TelaX::Janela> esperaPagamento()
    {
        return programa_->esperaFoco([](const TelaX::Janela& j) { return j.geometria.size() == QSize(630, 680); });
    }

    std::unique_ptr<TelaX> tela_;
    std::unique_ptr<ProgramaE2e> programa_;
    qsizetype lidos_ = 0;
};

}  // namespace

TEST_F(ProgramaNaTela, UnknownCodeBoxClosedByEnterThenAScanSells)
{
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    escaneia("999");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Mensagem", "Produto não localizado.", "Return", "produto-nao-localizado"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    escaneia("999");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Mensagem", "Produto não localizado.", "Escape", "produto-nao-localizado-esc"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    escaneia(kArroz);
    EXPECT_TRUE(esperaNaMemoriaEcf("Item001=" + kArroz)) << memoriaEcf().toStdString();
    programa_->captura("item-vendido");
    EXPECT_TRUE(programa_->vivo());
}

TEST_F(ProgramaNaTela, ErroDaEcfClosedByEnterAndByEsc)
{
    // The device refuses a coupon for the rest of the day.
    QFile ini(programa_->pasta() + "/AcbrECF001.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("[Simulador]\r\nDiaBloqueado=" + QDate::currentDate().toString("yyyy-MM-dd") + "\r\n").toLatin1());
    ini.close();
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    escaneia(kArroz);
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Erro da ECF", "Impressora fiscal com status: ", "Return", "erro-da-ecf-enter"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    escaneia(kArroz);
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Erro da ECF", "Impressora fiscal com status: ", "Escape", "erro-da-ecf-esc"));
    EXPECT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    EXPECT_FALSE(memoriaEcf().contains("Item001="));
}

TEST_F(ProgramaNaTela, APaymentScreenRefusalKeepsThePaymentScreenOpen)
{
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    escaneia(kArroz);
    ASSERT_TRUE(esperaNaMemoriaEcf("Item001="));
    tela_->tecla("F3");  // on account, with no customer chosen
    const auto pagamento = esperaPagamento();
    ASSERT_TRUE(pagamento) << programa_->saida().toStdString();
    programa_->captura("pagamento-a-prazo");
    for (const char* tecla : {"Return", "Escape"}) {
        tela_->tecla("F9");
        ASSERT_NO_FATAL_FAILURE(fechaCaixa("Mensagem", "Cliente deve ser informado para forma de pagamento parcelada.", tecla,
                   QString("cliente-deve-ser-informado-") + tecla));
        EXPECT_TRUE(programa_->espera([&] { return tela_->foco() == pagamento->id; }, 5000))
            << "the payment screen lost the keyboard";
    }
    tela_->tecla("Escape");  // leaves the payment screen for the till
    EXPECT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    EXPECT_TRUE(programa_->vivo());
}

TEST_F(ProgramaNaTela, TheDemoCashSale)
{
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    for (const char* codigo : {"7891000100103", "2123400011960", "7894900011517"})
        escaneia(codigo);
    ASSERT_TRUE(esperaNaMemoriaEcf("Item003=")) << memoriaEcf().toStdString();
    programa_->captura("tres-itens");
    tela_->tecla("F4");
    ASSERT_TRUE(esperaPagamento());
    tela_->digita("50");
    tela_->tecla("Return");
    programa_->captura("pagamento-50");
    tela_->tecla("F9");
    EXPECT_TRUE(esperaNaMemoriaEcf("Situacao=FECHADO")) << memoriaEcf().toStdString();
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    programa_->captura("proxima-venda");
    // The next sale starts at once. Keys that reach the till while the
    // closing still records the sale are dropped when it gives the keyboard
    // back (as a till drops them): on a slow machine the cashier scans again.
    bool aberto = false;
    for (int vez = 0; vez < 3 && !aberto; ++vez) {
        escaneia(kArroz);
        aberto = esperaNaMemoriaEcf("Situacao=ABERTO", 8000);
    }
    EXPECT_TRUE(aberto) << memoriaEcf().toStdString();
    EXPECT_TRUE(programa_->vivo());
}

TEST_F(ProgramaNaTela, LeavingTheTillWithASaleOpenAsksAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    escaneia(kArroz);
    ASSERT_TRUE(esperaNaMemoriaEcf("Item001="));
    tela_->tecla("Escape");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Pergunta", "Cupom fiscal aberto.\r\nDeseja cancelar?", "Escape", "cancelar-cupom-nao"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa)) << "answering no must keep the till open";
    tela_->tecla("Escape");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Pergunta", "Cupom fiscal aberto.\r\nDeseja cancelar?", "Return", "cancelar-cupom-sim"));
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Pergunta", "Deseja gravar a venda com uma Pré-venda", "Escape", "pre-venda-nao"));
    EXPECT_TRUE(esperaNaMemoriaEcf("Situacao=CANCELADO")) << memoriaEcf().toStdString();
    EXPECT_TRUE(programa_->esperaJanelaComFoco(kPrincipal)) << "the main window comes back";
    EXPECT_TRUE(programa_->vivo());
}

TEST_F(ProgramaNaTela, ItemCancelPasswordBoxOverTheTill)
{
    ASSERT_TRUE(programa_->executaSqlLocal(
        "INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('SENHA_CANCELA_ITEM_CF', '4321');\n"))
        << programa_->erro().toStdString();
    ASSERT_NO_FATAL_FAILURE(inicia());
    ASSERT_NO_FATAL_FAILURE(abreCaixa());
    escaneia(kArroz);
    ASSERT_TRUE(esperaNaMemoriaEcf("Item001="));
    tela_->tecla("F5");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Senha", "Senha de cancelamento de item de venda", "Escape", "senha-esc"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    tela_->tecla("F5");
    // Enter with nothing typed: "Senha inválida", then the same box asks again.
    TelaX::Janela pedido;
    ASSERT_NO_FATAL_FAILURE(esperaCaixa("Senha", "Senha de cancelamento de item de venda", pedido));
    tela_->tecla("Return");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Mensagem", "Senha inválida", "Return", "senha-invalida"));
    const auto senha = programa_->esperaJanelaComFoco("Senha");
    ASSERT_TRUE(senha) << "the password box asks again";
    programa_->captura("senha-de-novo");
    tela_->tecla("Escape");
    EXPECT_TRUE(programa_->esperaSumir(senha->id));
    EXPECT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa));
    EXPECT_TRUE(programa_->vivo());
}

TEST_F(ProgramaNaTela, ClosingTheMainWindowAsksAndOnlySimEnds)
{
    ASSERT_NO_FATAL_FAILURE(inicia());
    tela_->tecla("F10");
    ASSERT_NO_FATAL_FAILURE(fechaCaixa("Pergunta", "Finalizar o sistema?", "Escape", "finalizar-cancela"));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kPrincipal));
    tela_->tecla("F10");
    TelaX::Janela pergunta;
    ASSERT_NO_FATAL_FAILURE(esperaCaixa("Pergunta", "Finalizar o sistema?", pergunta));
    programa_->captura("finalizar-confirma");
    tela_->tecla("Return");  // "Confirma"
    EXPECT_EQ(programa_->esperaFim(15000), std::optional<int>(0));
}
