// The till screen on the offscreen platform: codes typed into the code field
// with Enter, the running total, the quantity key and closing with a sale.
#include "checkout/tmov_pdv.h"
#include "data/config_geral.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_gravador.h"
#include "pdv_teste.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class TelaPdvTest : public PdvTeste {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        PdvTeste::SetUp();
        Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", porta);
        Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "ecfBematech");
        Grava_Valor_Referencia(*pdv, "edtPreco_zero", "B", true);
        ASSERT_TRUE(pdv->dtmPdvCommit());
        tela = std::make_unique<Tmov_PDV>(1, *pdv, *merkal, nullptr);
        tela->show();
        barras = tela->findChild<QLineEdit*>("edtBarras");
        total = tela->findChild<QLabel*>("lblTotal");
        ASSERT_TRUE(barras && total);
    }
    void TearDown() override
    {
        tela.reset();
        Desativar_Impressora();
        PdvTeste::TearDown();
    }

    void tecla(QWidget* alvo, int codigo, const QString& texto = {})
    {
        QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &solta);
    }
    void digita(const QString& texto, int fim = Qt::Key_Return)
    {
        for (const QChar c : texto)
            tecla(barras, c.toUpper().unicode(), QString(c));
        tecla(barras, fim);
    }

    std::unique_ptr<Tmov_PDV> tela;
    QLineEdit* barras = nullptr;
    QLabel* total = nullptr;
};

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
    EXPECT_EQ(recuperacao(), QStringList({"1:10:PACOTE", "2:20:UN"}));

    // One blank pending record waits for the next code.
    ASSERT_NE(tela->venda().pendente(), nullptr);
    EXPECT_EQ(tela->venda().pendente()->cod_pro, 0);
    EXPECT_EQ(tela->venda().tblItens().size(), 3u);
}

TEST_F(TelaPdvTest, QuantidadeInvalidaNaoMudaOItem)
{
    for (const char* quantidade : {"0", "-1", "abc", "100001"}) {
        digita(quantidade, Qt::Key_F8);
        EXPECT_TRUE(barras->text().isEmpty()) << quantidade;
    }
    digita("20");
    EXPECT_EQ(total->text(), "7,45");
}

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

TEST_F(TelaPdvTest, TeclasAindaSemTelaAvisam)
{
    tecla(barras, Qt::Key_F4);
    EXPECT_TRUE(dialogos.textos().contains("Fechamento da venda não disponível nesta versão."))
        << dialogos.textos().join("|").toStdString();
}

}  // namespace
