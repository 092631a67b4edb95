// What the card services share: the printer check every transaction starts
// with, the kinds of card forms, the card-receipt printer and its copies.
#include "ambiente_tef.h"

#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "tef/tfrm_tef_select.h"

#include <gtest/gtest.h>

TEST(ImpressoraTef, SoImpressorasQueImprimemComprovantesDeCartao)
{
    const struct {
        int modelo;
        bool aceita;
    } casos[] = {{0, false}, {1, true}, {4, true}, {23, true}, {2, false}};
    for (const auto& c : casos) {
        // A fresh environment per case means the recorded dialog texts belong to that model only.
        AmbienteTef amb;
        EXPECT_EQ(ImpressoraHabilitada_TEF(c.modelo), c.aceita) << c.modelo;
        EXPECT_EQ(amb.dialogos.textos(),
                  c.aceita ? QStringList{}
                           : QStringList{"A impressora selecionada não possui configuração para Vendas com TEF..."})
            << c.modelo;
    }
}

namespace {

class TefSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The upgraded local database is copied into the test folder, so the tests never change
        // the shared copy.
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
    }
    void forma(int codigo, const char* tef)
    {
        // FOR_TEM_TEF takes the letter given: "C" counts as a Cielo form and "S" as a SiTef form
        // in the checks below.
        Executa_Script(pdv->ibtPDV, QString("INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, "
                                            "FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV) VALUES (%1, 'Cartao %1', "
                                            "'N', 'CARTAO', 0, '%2', 1, 'T');")
                                        .arg(codigo)
                                        .arg(tef));
    }

    AmbienteTef amb;
    PastaTeste pasta;
    // Members are destroyed in reverse order, so the database closes before the folder holding its
    // file goes.
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(TefSelectTest, FormasImpressoraEViasDaInstalacao)
{
    {
        // The inner scope destroys this selector before forms and settings change. The values
        // checked here are the installation defaults.
        TfrmTEFSelect s(*pdv);
        EXPECT_FALSE(s.temFormasCielo());
        EXPECT_FALSE(s.temFormasSitef());
        EXPECT_EQ(s.tef(), nullptr);  // no file-exchange forms: no service
        EXPECT_EQ(s.impressora().porta, "COM1");
        EXPECT_EQ(s.impressora().modelo, "nenhum");
        EXPECT_EQ(s.vias(), 1);
    }
    forma(5, "C");
    forma(6, "S");
    // The second checkout prints the card receipts; copies below one count as one.
    Grava_Valor_Referencia(*pdv, "ecfTEF2", "B", true);
    Grava_Valor_Referencia(*pdv, "ecfPorta2", "S", "/dev/ttyS1");
    Grava_Valor_Referencia(*pdv, "ecfModelo2", "S", "ecfBematech");
    Grava_Valor_Referencia(*pdv, "Numero vias TEF", "I", 0);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    TfrmTEFSelect s(*pdv);
    EXPECT_TRUE(s.temFormasCielo());
    EXPECT_TRUE(s.temFormasSitef());
    EXPECT_EQ(s.impressora().porta, "/dev/ttyS1");
    EXPECT_EQ(s.impressora().modelo, "ecfBematech");
    // The price decimals were never written, so 2 is the default.
    EXPECT_EQ(s.impressora().decimaisPreco, 2);
    EXPECT_EQ(s.vias(), 1);
    ASSERT_NE(s.tef(), nullptr);
    EXPECT_EQ(s.tef()->impressora.porta, "/dev/ttyS1");

    // The till gives its own printer when it opens; the service prints there.
    s.defineImpressora("/dev/usb/lp0", "NFC-e-Epson");
    EXPECT_EQ(s.tef()->impressora.modelo, "NFC-e-Epson");

    QStringList painel;
    // The callback records each text shown, and "-" when the panel is hidden. "AGUARDAR_TEF" shows
    // the waiting text and an empty code hides it.
    s.painelEspera = [&](bool mostra, const QString& texto) { painel << (mostra ? texto : QString("-")); };
    s.habilitaPainel("AGUARDAR_TEF");
    s.habilitaPainel("");
    EXPECT_EQ(painel, (QStringList{"Aguardando processamento do TEF...", "-"}));
}
