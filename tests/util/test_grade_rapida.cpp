// The quick grid and its side panel over a real upgraded database, offscreen.
#include "aplicacao_qt.h"
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/grid_sql.h"
#include "support/banco_teste.h"
#include "util/grade_rapida.h"
#include "util/menu_rapido.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class GradeRapidaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before any widget in these tests is built.
        garanteAplicacao();
        Instala_Dialogos(&dialogos);
        Cria_Banco_Vazio(pasta.caminho("pdv.kzt"));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        // The grid metadata "cad_produto" and the cash screen's shortcuts and filters come from
        // this upgrade, so the test stops here if it fails.
        ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    DialogosRoteirizados dialogos;
    PastaTeste pasta;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(GradeRapidaTest, ShowsRowsWithNumbersRightAlignedAndKeepsTheRowOnReopen)
{
    // 1234.5 checks the thousands separator and the decimal places; codes 1 and 2 match name
    // order, so ARROZ is row 0 and FEIJAO is row 1.
    pdv->INSERTFILE("Produto", {"pro_cod", "1", "pro_nom", "ARROZ", "pro_vlr_1", "1234.5"});
    pdv->INSERTFILE("Produto", {"pro_cod", "2", "pro_nom", "FEIJAO", "pro_vlr_1", "7"});
    const OpcaoGrid o = Le_Opcao_Grid(*pdv, "cad_produto");
    fb::Consulta q(pdv->ibtPDV);
    q.SQL = Texto_Grid_SQL(o, false, o.scriptWhere);

    GradeRapida grade;
    grade.carrega(q);
    ASSERT_EQ(grade.rowCount(), 2);
    // The first column stays hidden, yet chaveAtual still reads it for the selected row.
    EXPECT_TRUE(grade.isColumnHidden(0));
    int colunaValor = -1;
    for (int c = 0; c < grade.columnCount(); ++c)
        if (grade.horizontalHeaderItem(c)->text() == "Valor de venda 1")
            colunaValor = c;
    ASSERT_GE(colunaValor, 0);
    // The stored 1234.5 is shown with a dot for thousands, a comma for decimals and four places.
    EXPECT_EQ(grade.item(0, colunaValor)->text(), "1.234,5000");  // numeric(18,4); ARROZ first by name
    EXPECT_TRUE(grade.item(0, colunaValor)->textAlignment() & Qt::AlignRight);

    // Row 1 is FEIJAO, code 2; after ReopenGrid the selection is found again by that key rather
    // than by position.
    grade.selectRow(1);
    EXPECT_EQ(grade.chaveAtual(), "2");
    q.SQL = Texto_Grid_SQL(o, false, o.scriptWhere);
    grade.ReopenGrid(q);
    EXPECT_EQ(grade.chaveAtual(), "2");
}

TEST_F(GradeRapidaTest, SidePanelShortcutsAndFiltersOfTheCashScreen)
{
    const OpcaoGrid o = Le_Opcao_Grid(*pdv, "cad_caixa_abertura_fechamento");
    // The panel gets the option's name and the filters read by its nroMrg; the list is read again
    // below to know which ones are defaults.
    PainelMenuRapido painel(o.nome, Filtros_Da_Opcao(*pdv, o.nroMrg));
    QTreeWidget* arvore = painel.arvoreAtalhos();
    ASSERT_GE(arvore->topLevelItemCount(), 2);
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), "Suprimento de caixa");
    EXPECT_EQ(arvore->topLevelItem(1)->text(0), "Sangria de caixa");
    int escolhido = 0;
    painel.aoEscolherAtalho = [&](int codigo) { escolhido = codigo; };
    // Emitting itemActivated drives the panel as activating that row would; the second entry must
    // hand code 2 to aoEscolherAtalho.
    emit arvore->itemActivated(arvore->topLevelItem(1), 0);
    EXPECT_EQ(escolhido, 2);

    // "Aberto / Fechado" is on by default; the others start unticked.
    const QList<FiltroDaLista> filtros = Filtros_Da_Opcao(*pdv, o.nroMrg);
    ASSERT_EQ(filtros.size(), 4);
    QList<qint64> padrao;
    for (const FiltroDaLista& f : filtros)
        if (f.padrao)
            padrao << f.nroMrgFil;
    // Exactly one of the four filters is a default, so filtrosMarcados must list that one alone.
    ASSERT_EQ(padrao.size(), 1);
    EXPECT_EQ(painel.filtrosMarcados(), padrao);

    // An operator who cancels the filter dialog leaves the box unticked.
    painel.aoMudarFiltro = [](qint64, bool) { return false; };
    // Picks a filter that is not the default: the last one if the first is the default, otherwise
    // the first.
    QCheckBox* outro = painel.caixaDoFiltro(filtros.first().padrao ? filtros.last().nroMrgFil : filtros.first().nroMrgFil);
    outro->setChecked(true);
    // The callback returns false, so the panel undoes the tick and the marked list stays as it
    // was.
    EXPECT_FALSE(outro->isChecked());
    EXPECT_EQ(painel.filtrosMarcados(), padrao);
}
