// The general configuration window offscreen over a real local database:
// editing and saving settings of each kind, the NFC-e numbers, the receipt
// header file, and one checkout's settings with its payment forms.
#include "aplicacao_qt.h"
#include "base/arquivo_ini.h"
#include "base/dialogos.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/tger_configura_geral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test copies the updated local database into its own folder and connects to it. The ECF
// model list and the ECF ini file path are handed to the window through servicos.
class TelaConfiguraGeralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        Instala_Dialogos(&dialogos);
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        servicos.modelosEcf = {"ecfNenhum", "ecfNaoFiscal", "ecfBematech"};
        servicos.arquivoAcbrEcf = pasta.caminho("AcbrECF001.ini");
    }
    void TearDown() override
    {
        // The window is reset before the database object it was given.
        tela.reset();
        pdv.reset();
        Instala_Dialogos(nullptr);
    }
    // WA_DeleteOnClose is cleared so closing the window, as btnSair does, does not delete a widget
    // the unique_ptr still owns.
    void abre()
    {
        tela = std::make_unique<Tger_configura_geral>(pdv.get(), servicos);
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
    }
    // Finds a child by object name and records a failure when it is absent.
    template <typename T>
    T* filho(const char* nome)
    {
        T* w = tela->findChild<T*>(nome);
        EXPECT_TRUE(w) << nome;
        return w;
    }
    void clica(const char* botao) { filho<QToolButton>(botao)->click(); }
    // The second argument is the type letter of the stored setting: I, S, B or M in these tests.
    QVariant valor(const char* chave, const char* tipo) { return Busca_Valor_Referencia(*pdv, chave, tipo); }
    QStringList linhas(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
    ServicosConfiguraGeral servicos;
    std::unique_ptr<Tger_configura_geral> tela;
};

}  // namespace

// The settings are committed before the window opens so it shows them. Settings never stored show
// 64000, 2000 and 1000 in the three boxes checked.
TEST_F(TelaConfiguraGeralTest, EditsAndSavesSettingsOfEachKind)
{
    Grava_Valor_Referencia(*pdv, "nfce_edtSerieNfce", "I", 1);
    Grava_Valor_Referencia(*pdv, "edtCabRazao", "S", "Mercado Ltda");
    ASSERT_TRUE(pdv->dtmPdvCommit());
    abre();
    // Read-only until "Editar"; zero settings show their defaults.
    EXPECT_FALSE(filho<QTabWidget>("pgcConfig")->widget(0)->isEnabled());
    EXPECT_FALSE(filho<QToolButton>("btnSalvar")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>("edtBufferAtualizar")->text(), "64000");
    EXPECT_EQ(filho<QLineEdit>("cmbTimeout")->text(), "2000");
    EXPECT_EQ(filho<QLineEdit>("cmbIntervalo")->text(), "1000");
    EXPECT_EQ(filho<QLineEdit>("edtCabRazao")->text(), "Mercado Ltda");

    clica("btnEditar");
    EXPECT_TRUE(filho<QTabWidget>("pgcConfig")->widget(0)->isEnabled());
    auto* fantasia = filho<QLineEdit>("edtCabFantasia");
    EXPECT_EQ(fantasia->maxLength(), 100);
    fantasia->setText("Mercadinho");
    filho<QCheckBox>("edtPreco_zero")->setChecked(true);
    filho<QCheckBox>("edtAtualiza_ini")->setChecked(true);
    filho<QLineEdit>("edtPdvCresceVendas")->setText("7");
    // 70000 is typed here, but after saving the test expects 64000 stored.
    filho<QLineEdit>("edtBufferAtualizar")->setText("70000");
    filho<QComboBox>("cmbBalanca")->setCurrentIndex(2);
    filho<QComboBox>("edtBal_layout")->setCurrentIndex(1);
    filho<QComboBox>("chkTipoMensCAdc")->setCurrentIndex(1);
    // btnLoadCampos adds the chosen field to MemoCF between "^" marks, giving "^p.nome^".
    filho<QComboBox>("edtCampos")->setCurrentText("p.nome");
    clica("btnLoadCampos");
    filho<QLineEdit>("edtUltimoNroNfce")->setText("120");
    // Of these lines only 118 and 119 survive. The "0" and "abc" lines are dropped, the REPOR rows
    // and the NRO_ATUAL 120 row go to series 1, and the memo is rewritten with what was kept.
    filho<QPlainTextEdit>("memoRepor")->setPlainText("118\n119\n0\nabc");
    clica("btnSalvar");

    EXPECT_FALSE(filho<QTabWidget>("pgcConfig")->widget(0)->isEnabled());
    EXPECT_EQ(valor("edtCabFantasia", "S"), "Mercadinho");
    EXPECT_TRUE(valor("edtPreco_zero", "B").toBool());
    EXPECT_EQ(valor("edtPdvCresceVendas", "I").toInt(), 7);
    EXPECT_EQ(valor("edtBufferAtualizar", "I").toInt(), 64000);
    // The scale choice at index 2 is stored twice: as the number 2 and as the text "Toledo".
    EXPECT_EQ(valor("cmbBalanca", "I").toInt(), 2);
    EXPECT_EQ(valor("cmbBalanca", "S"), "Toledo");
    EXPECT_EQ(valor("cmbModelo_Ler", "S"), "KZT");
    EXPECT_EQ(valor("cmbTimeout", "I").toInt(), 2000);
    EXPECT_EQ(valor("chkTipoMensCAdc", "S"), "padrao");
    EXPECT_EQ(valor("MemoCF", "M"), "^p.nome^");
    EXPECT_FALSE(valor("nfce_chkEmissorNoPDV", "B").toBool());
    EXPECT_EQ(linhas("select nfce_tipo || ' ' || nfce_numero from NFCE_NUMEROS_DOC where nfce_serie = 1 "
                     "order by nfce_tipo, nfce_numero"),
              (QStringList{"NRO_ATUAL 120", "REPOR 118", "REPOR 119"}));
    EXPECT_EQ(filho<QPlainTextEdit>("memoRepor")->toPlainText(), "118\n119");
    // Supervisor passwords come hashed with the data import; the window never writes them.
    EXPECT_EQ(linhas("select count(*) from CONFIG_GERAL where Campo_Ref starting with 'SENHA'"), QStringList{"0"});
    // Saving also writes the header to the ECF ini file: the corporate name at LIN000, the trade
    // name at LIN004, and Aviso_Legal as "NAO".
    ArquivoIni ini(servicos.arquivoAcbrEcf);
    EXPECT_EQ(ini.le("Cabecalho", "LIN000"), "Mercado Ltda");
    EXPECT_EQ(ini.le("Cabecalho", "LIN004"), "Mercadinho");
    EXPECT_EQ(ini.le("Variaveis", "Aviso_Legal"), "NAO");
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("\n").toStdString();
}

// Three payment forms are put on checkout 2. Settings for a checkout carry its number as a suffix,
// as in ecfNomePdv2.
TEST_F(TelaConfiguraGeralTest, SavesOneCheckoutAndItsPaymentForms)
{
    const QString insere = "insert into formaPagamento (for_cod, for_nom, for_nom_ecf, for_tec_dir, for_cf_vinc, "
                           "for_tem_tef, for_cod_pdv, for_atv) values ";
    Executa_Script(pdv->ibtPDV, "delete from formaPagamento;" +
                                    insere + "(1, 'Dinheiro', 'DINHEIRO', 15, 'N', 'N', 2, 'T');" +
                                    insere + "(5, 'Cartão', 'CARTAO', 0, 'S', 'N', 2, 'T');" +
                                    insere + "(9, 'Vale', 'VALE', 13, 'N', 'N', 2, 'T');");
    Grava_Valor_Referencia(*pdv, "ecfNomePdv2", "S", "Balcão");
    ASSERT_TRUE(pdv->dtmPdvCommit());
    abre();
    clica("btnEditar");
    filho<QComboBox>("edtSelectPDV")->setCurrentIndex(1);
    // Loading a checkout hides the main toolbar until that checkout is saved.
    clica("btnLoadPdv");
    EXPECT_EQ(tela->pdvCarregado(), 2);
    EXPECT_FALSE(filho<QFrame>("tolBar")->isVisible());
    EXPECT_EQ(filho<QLineEdit>("ecfNomePdv")->text(), "Balcão");
    EXPECT_EQ(filho<QLineEdit>("ecf_edtSerieCNF")->text(), "5");
    auto* grid = filho<QTableWidget>("gridFormas");
    ASSERT_EQ(grid->rowCount(), 3);
    // The grid is sorted by name, so rows 0, 1 and 2 are Cartão, Dinheiro and Vale. Column 2 holds
    // the name and column 3 the ECF name.
    ASSERT_EQ(grid->item(0, 2)->text(), "Cartão");  // sorted by name

    filho<QComboBox>("ecfModelo")->setCurrentText("NFC-e-Spooler");
    filho<QComboBox>("ecfTefCb")->setCurrentIndex(6);  // "Gerenciador SMART + PIX"
    grid->item(0, 3)->setText("CARTAO TEF");
    // A click on column 7 of row 2 makes Vale inactive.
    tela->gridFormasCellClick(2, 7);  // Vale becomes inactive
    // Saving unloads the checkout and shows the toolbar again. The model, the TEF choice at index
    // 6 with ecfTEF2 on, and each form's ECF name, TEF flag and active flag are stored.
    clica("btnSalvarPdv");

    EXPECT_EQ(tela->pdvCarregado(), 0);
    EXPECT_TRUE(filho<QFrame>("tolBar")->isVisible());
    EXPECT_EQ(valor("ecfModelo2", "S"), "NFC-e-Spooler");
    EXPECT_EQ(valor("ecfTefCb2", "I").toInt(), 6);
    EXPECT_TRUE(valor("ecfTEF2", "B").toBool());
    EXPECT_EQ(linhas("select for_cod || ' ' || for_nom_ecf || ' ' || for_tem_tef || ' ' || for_atv || ' ' || "
                     "for_tec_dir from formaPagamento where for_cod_pdv = 2 order by for_cod"),
              (QStringList{"1 DINHEIRO N T 1", "5 CARTAO TEF P T 0", "9 VALE N F 13"}));
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("\n").toStdString();
}

// The scale test records MENSAGEM_BALANCA_INDISPONIVEL. Cancelling and then Sair hides the window.
TEST_F(TelaConfiguraGeralTest, ScaleTestSaysTheScaleIsNotAvailableAndSairCloses)
{
    abre();
    clica("btnEditar");
    clica("btnTestarBalanca");
    EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(MENSAGEM_BALANCA_INDISPONIVEL)});
    clica("btnCancelar");
    clica("btnSair");
    EXPECT_FALSE(tela->isVisible());
}
