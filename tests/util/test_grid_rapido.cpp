// A quick grid end to end: statement from the metadata, search order box and
// a filter ticked in the side panel through the real filter dialog.
#include "aplicacao_qt.h"
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "support/banco_teste.h"
#include "teclado_modal.h"
#include "util/grade_rapida.h"
#include "util/grid_rapido.h"
#include "util/menu_rapido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class GridRapidoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        Instala_Dialogos(&dialogos);
        Cria_Banco_Vazio(pasta.caminho("pdv.kzt"));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
        // Code 3 is ARROZ INTEGRAL, so name order (ARROZ, ARROZ INTEGRAL, FEIJAO) differs from
        // code order (ARROZ, FEIJAO, ARROZ INTEGRAL).
        for (const auto& [cod, nome] : {std::pair{"1", "ARROZ"}, {"2", "FEIJAO"}, {"3", "ARROZ INTEGRAL"}})
            pdv->INSERTFILE("Produto", {"pro_cod", cod, "pro_nom", nome});
        // The test stops here if the three rows are not committed.
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    // Finds the column titled "Nome" by its header text, then reads it row by row, so the list
    // also shows the order of the rows.
    QStringList nomes(GradeRapida& g)
    {
        QStringList r;
        int coluna = -1;
        for (int c = 0; c < g.columnCount(); ++c)
            if (g.horizontalHeaderItem(c)->text() == "Nome")
                coluna = c;
        for (int l = 0; l < g.rowCount(); ++l)
            r << g.item(l, coluna)->text();
        return r;
    }

    DialogosRoteirizados dialogos;
    PastaTeste pasta;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(GridRapidoTest, OrdersAndAFilterChosenInTheDialogNarrowTheRows)
{
    GradeRapida grade;
    GridRapido grid(*pdv, "cad_produto", &grade);
    ASSERT_TRUE(grid.configuraGridSQL());
    EXPECT_FALSE(grid.temItens());
    EXPECT_EQ(nomes(grade), (QStringList{"ARROZ", "ARROZ INTEGRAL", "FEIJAO"}));  // default order: by name

    QWidget pai;
    // The search widget holds the combo "cmbLocalizarPor"; changing its entry reorders the grid at
    // once, with no further call.
    QWidget* pesquisa = grid.ConfiguraPesquisaRapida(&pai);
    auto* ordens = pesquisa->findChild<QComboBox*>("cmbLocalizarPor");
    ASSERT_TRUE(ordens);
    EXPECT_EQ(ordens->currentText(), "Nome");
    ordens->setCurrentIndex(ordens->findText("Código"));
    EXPECT_EQ(nomes(grade), (QStringList{"ARROZ", "FEIJAO", "ARROZ INTEGRAL"}));

    PainelMenuRapido* painel = grid.CriarMenuRapido(&pai);
    QCheckBox* nome = nullptr;
    for (QCheckBox* c : painel->findChildren<QCheckBox*>())
        if (c->text() == "Nome do produto")
            nome = c;
    ASSERT_TRUE(nome);

    // The handler fills the filter dialog that ticking the box opens, typing "integral" and
    // confirming.
    quandoModal([](QWidget* d) {
        d->findChild<QLineEdit*>("edtTexto1")->setText("integral");
        d->findChild<QPushButton*>("btnConfirma")->click();
    });
    nome->setChecked(true);
    EXPECT_TRUE(nome->isChecked());
    EXPECT_EQ(nomes(grade), QStringList{"ARROZ INTEGRAL"});
    // The typed text reaches the where line of the statement upper-cased inside a like pattern:
    // "integral" becomes '%INTEGRAL%'.
    EXPECT_TRUE(grid.consulta().SQL[LINHA_WHERE_GRID].contains("like '%INTEGRAL%'"));

    // Cancelling the dialog leaves the box unticked and the grid as it was.
    nome->setChecked(false);
    // Unticking drops the filter again, so all three products are back before the cancel case.
    EXPECT_EQ(nomes(grade).size(), 3);
    quandoModal([](QWidget* d) { d->findChild<QPushButton*>("btnCancela")->click(); });
    nome->setChecked(true);
    EXPECT_FALSE(nome->isChecked());
    EXPECT_EQ(nomes(grade).size(), 3);
}
