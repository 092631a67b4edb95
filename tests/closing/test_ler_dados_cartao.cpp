// The card brand dialog over a store database with three brands.
#include "base/dialogos.h"
#include "closing/tmov_pdv_ler_dados_cartao.h"
#include "data/dtm_merkal.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Each test gets a fresh database in a test folder with the three brands, scripted message boxes
// and one dialog object, which a test may reuse across several exec calls to see what state
// survives.
class LerDadosCartaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        // Message boxes go to `dialogos`, which records them, so tests can count them through
        // mostrados().
        Instala_Dialogos(&dialogos);
        ASSERT_TRUE(merkal.dtmConectBanco(
            true, Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql", "merkal_bandeiras.sql"})));
        // The list follows DESC_BAND, not the text it shows.
        Executa_Script(merkal.ibtMerkal, R"(
            INSERT INTO MER_BAND_CRT VALUES (1, '01.027.058/0001-91', 'VISA', 'Crédito Visa', 10);
            INSERT INTO MER_BAND_CRT VALUES (2, '05577343000137', 'MASTERCARD', 'Master crédito', 20);
            INSERT INTO MER_BAND_CRT VALUES (7, '', 'ELO', 'Elo débito', 30);
        )");
        // Built after the inserts and over the same connection, so the brand list it shows comes
        // from these rows.
        dialogo = std::make_unique<TMov_pdv_ler_dados_cartao>(merkal);
    }
    void TearDown() override
    {
        // The dialog goes before the scripted boxes are uninstalled, undoing SetUp in reverse
        // order.
        dialogo.reset();
        Instala_Dialogos(nullptr);
    }

    // A showing: picks the brand shown as `bandeira` (none when empty), types
    // the authorisation and confirms with Enter; then `depois` runs.
    int mostra(const QString& bandeira, const QString& autorizacao, std::function<void(QWidget*)> depois = {})
    {
        // Scheduled before exec, which blocks in its own loop until the window closes; the keys
        // follow the dialog's fields: Enter after the combo, the authorisation, Enter again, then
        // Enter on Confirma.
        quandoModal([=](QWidget* j) {
            auto* combo = j->findChild<QComboBox*>("edtcombo");
            // An empty name leaves the combo as the dialog opened it; a name not in the list makes
            // findText return -1, which clears the selection.
            if (!bandeira.isEmpty())
                combo->setCurrentIndex(combo->findText(bandeira));
            tecla(j, Qt::Key_Return);
            digita(j, autorizacao);
            tecla(j, Qt::Key_Return);
            tecla(j, Qt::Key_Return);  // on "Confirma"
            // Runs after Confirma, so it can see whether a failed check kept the window open.
            if (depois)
                depois(j);
        });
        return dialogo->exec();
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    TdtmMerkal merkal;
    std::unique_ptr<TMov_pdv_ler_dados_cartao> dialogo;
};

// The first exec only reads the combo's items and closes the window, so its result is ignored; the
// second confirms Visa, whose code comes back as the text "1" and whose CNPJ loses its dots, slash
// and dash.
TEST_F(LerDadosCartaoTest, ConfirmaDevolveCodigoCnpjSoDigitosEAutorizacao)
{
    QStringList lista;
    quandoModal([&](QWidget* j) {
        auto* combo = j->findChild<QComboBox*>("edtcombo");
        for (int i = 0; i < combo->count(); ++i)
            lista << combo->itemText(i);
        j->close();
    });
    dialogo->exec();
    EXPECT_EQ(lista, QStringList({"Elo débito", "Master crédito", "Crédito Visa"}));

    EXPECT_EQ(mostra("Crédito Visa", "A12345"), QDialog::Accepted);
    EXPECT_EQ(dialogo->bandeira(), "1");
    EXPECT_EQ(dialogo->cnpjBandeira(), "01027058000191");
    EXPECT_EQ(dialogo->autorizacao(), "A12345");
    EXPECT_TRUE(dialogos.mostrados().empty());
}

TEST_F(LerDadosCartaoTest, SemBandeiraNemAutorizacaoUmaMensagemComOsDois)
{
    bool continuaAberto = false;
    // After Confirma the window must still be visible; Escape then rejects it, and exactly one box
    // lists both missing fields, each line ending in CRLF.
    EXPECT_EQ(mostra("", "", [&](QWidget* j) {
                  continuaAberto = j->isVisible();
                  tecla(j, Qt::Key_Escape);
              }),
              QDialog::Rejected);
    EXPECT_TRUE(continuaAberto);
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    const QString texto = dialogos.mostrados()[0].texto;
    EXPECT_TRUE(texto.startsWith("Campos não informados:")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Bandeira não selecionada\r\n")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Autorização não informada\r\n")) << texto.toStdString();
    EXPECT_EQ(dialogo->bandeira(), "0");
}

TEST_F(LerDadosCartaoTest, NovaExibicaoLimpaAutorizacaoMantemBandeiraECancelarDevolveVazio)
{
    ASSERT_EQ(mostra("Master crédito", "777"), QDialog::Accepted);
    EXPECT_EQ(dialogo->cnpjBandeira(), "05577343000137");

    // autorizacao starts as "?" so the empty check below fails if the lambda never ran.
    QString autorizacao = "?", bandeira;
    quandoModal([&](QWidget* j) {
        autorizacao = j->findChild<QLineEdit*>("edtAutorizacao")->text();
        bandeira = j->findChild<QComboBox*>("edtcombo")->currentText();
        tecla(j, Qt::Key_F10);
    });
    EXPECT_EQ(dialogo->exec(), QDialog::Rejected);
    EXPECT_EQ(autorizacao, "");
    EXPECT_EQ(bandeira, "Master crédito");
    // F10 cancels, and a cancel clears all three results even though the previous showing
    // confirmed Master.
    EXPECT_EQ(dialogo->bandeira(), "0");
    EXPECT_EQ(dialogo->cnpjBandeira(), "");
    EXPECT_EQ(dialogo->autorizacao(), "");
}

}  // namespace
