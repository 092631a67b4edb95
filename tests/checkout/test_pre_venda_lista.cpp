// The pre-sale list (Tmov_pdv_load_pre_venda) on the offscreen platform: what
// it lists in each mode and what its buttons and keys answer.
#include "checkout/selecao_pre_venda.h"
#include "checkout/tmov_pdv_load_pre_venda.h"
#include "data/execucao.h"
#include "data/script_sql.h"
#include "pdv_teste.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {

class ListaPreVendaTest : public PdvTeste {
protected:
    void SetUp() override
    {
        // A QApplication must exist before any widget is built.
        garanteAplicacao();
        PdvTeste::SetUp();
        // Dates must not follow the locale.
        localeAnterior = QLocale();
        // Under an English (US) locale, the expected day-first dates and comma decimals can only
        // come from formatting done by the list itself. TearDown restores the previous default.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Pre-sale 4 of Jan 10th; 7 of Jan 15th, its items sold across two
        // minutes; the sale in progress (0) and a coupon of each model.
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD, PRE_QTD, PRE_VLR_TOT, PRE_DATA, PRE_TIME)
              VALUES (4, 1, 30, 1, 5, '2024-01-10', '09:00');
            INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD, PRE_QTD, PRE_VLR_TOT, PRE_DATA, PRE_TIME)
              VALUES (7, 1, 20, 2, 13, '2024-01-15', '10:00');
            INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD, PRE_QTD, PRE_VLR_TOT, PRE_DATA, PRE_TIME)
              VALUES (7, 2, 10, 1, 20.9, '2024-01-15', '10:01');
            INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD, PRE_QTD, PRE_VLR_TOT, PRE_DATA, PRE_TIME)
              VALUES (0, 1, 20, 1, 7.45, '2024-01-16', '08:00');
            INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (50, 7);
            INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, CUP_DATA_EMI, CUP_HORA_EMI,
              CUP_VLR_TOT, CUP_ATIVO, CUP_MOD_ECF) VALUES (1, 1, 50, 123, '2024-01-05', '14:30:00', 45.45, 'T', 'NFC-E');
            INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, CUP_DATA_EMI, CUP_HORA_EMI,
              CUP_VLR_TOT, CUP_ATIVO, CUP_MOD_ECF) VALUES (2, 1, 50, 124, '2024-01-06', '08:00:00', 10, 'T', 'ECF');
        )");
    }
    void TearDown() override
    {
        QLocale::setDefault(localeAnterior);
        PdvTeste::TearDown();
    }

    // Shows the list in `modo`, runs `acao` on it and answers its result.
    struct Saida {
        int codigo;
        QString resultado;
    };
    Saida mostra(const QString& modo, const QString& acao, std::function<void(QWidget*)> noDialogo)
    {
        // A fresh dialog per call. The handler is queued before exec, which blocks until the
        // dialog closes.
        Tmov_pdv_load_pre_venda dialogo(*pdv);
        dialogo.defineModo(modo, acao);
        quandoModal(noDialogo);
        const int codigo = dialogo.exec();
        // resultado is read after exec has returned.
        return {codigo, dialogo.resultado()};
    }

    QLocale localeAnterior;
};

TEST_F(ListaPreVendaTest, BotoesETeclasNasDuasListas)
{
    auto botao = [](const char* nome) {
        return [nome](QWidget* d) { d->findChild<QPushButton*>(nome)->click(); };
    };
    auto aperta = [](int codigo) { return [codigo](QWidget* d) { tecla(d, codigo); }; };
    // The list starts on its first row, the newest pre-sale 7. btnOk, btneliminar, Return and
    // Enter accept it; Escape, F10 and btnSair reject with "0". A coupon result joins COO,
    // EQU_NRO_ECF (7, from equipment 50) and emission date with '^'.
    const struct {
        const char* modo;
        const char* acao;
        std::function<void(QWidget*)> faz;
        int codigo;
        const char* resultado;
    } casos[] = {
        {"prevenda", "imprime", botao("btnOk"), QDialog::Accepted, "7"},
        {"prevenda", "imprime", aperta(Qt::Key_Return), QDialog::Accepted, "7"},
        {"prevenda", "imprime", aperta(Qt::Key_Escape), QDialog::Rejected, "0"},
        {"prevenda", "imprime", aperta(Qt::Key_F10), QDialog::Rejected, "0"},
        {"prevenda", "elimina", botao("btneliminar"), QDialog::Accepted, "7"},
        {"prevenda", "elimina", aperta(Qt::Key_Enter), QDialog::Accepted, "7"},
        {"prevenda", "elimina", botao("btnSair"), QDialog::Rejected, "0"},
        {"cupomvenda", "NFC-E", botao("btnOk"), QDialog::Accepted, "123^7^05/01/2024"},
        {"cupomvenda", "NFC-E", aperta(Qt::Key_Return), QDialog::Accepted, "123^7^05/01/2024"},
        {"cupomvenda", "NFC-E", aperta(Qt::Key_Escape), QDialog::Rejected, "0"},
        // No coupon of the model: nothing to choose.
        {"cupomvenda", "SAT", botao("btnOk"), QDialog::Accepted, "0"},
    };
    for (const auto& caso : casos) {
        const Saida s = mostra(caso.modo, caso.acao, caso.faz);
        EXPECT_EQ(s.codigo, caso.codigo) << caso.modo << " " << caso.acao;
        EXPECT_EQ(s.resultado, caso.resultado) << caso.modo << " " << caso.acao;
    }
}

TEST_F(ListaPreVendaTest, CadaModoMostraSuaGradeESeusBotoes)
{
    const struct {
        const char* modo;
        const char* acao;
        const char* titulo;
        const char* grade;
        const char* botoes;
    } casos[] = {{"prevenda", "imprime", "consulta de pre-venda", "gridpreVenda", "btnSair btnOk btnLoad_numero"},
                 {"prevenda", "elimina", "consulta de pre-venda", "gridpreVenda", "btnSair btneliminar btnLoad_numero"},
                 {"cupomvenda", "NFC-E", "consulta de vendas", "gridVenda", "btnSair btnOk btnLoad_numero"}};
    for (const auto& caso : casos) {
        QString titulo, grade, botoes;
        QStringList linhas;
        mostra(caso.modo, caso.acao, [&](QWidget* d) {
            titulo = d->findChild<QLabel*>("lblTitulo")->text();
            // Both grids exist in the dialog, so only the visible one is read.
            for (auto* g : d->findChildren<QTableWidget*>())
                if (g->isVisible()) {
                    grade = g->objectName();
                    for (int r = 0; r < g->rowCount(); ++r) {
                        QStringList celulas;
                        for (int c = 0; c < g->columnCount(); ++c)
                            celulas << g->item(r, c)->text();
                        linhas << celulas.join('|');
                    }
                }
            QStringList nomes;
            for (const char* b : {"btnSair", "btnOk", "btneliminar", "btnLoad_numero"})
                if (d->findChild<QPushButton*>(b)->isVisible())
                    nomes << b;
            botoes = nomes.join(' ');
            // Escape closes the list so exec returns.
            tecla(d, Qt::Key_Escape);
        });
        EXPECT_EQ(titulo, caso.titulo);
        EXPECT_EQ(grade, caso.grade);
        EXPECT_EQ(botoes, caso.botoes);
        // A pre-sale row shows number, date, the time of its first item (10:00, not 10:01), its
        // total (13 + 20,9 = 33,90) and its quantity sum (2 + 1 = 3). The coupon list shows only
        // the NFC-E model, so 124 is absent.
        if (QString(caso.modo) == "prevenda")
            // One line per pre-sale, newest first; the sale in progress is none.
            EXPECT_EQ(linhas, QStringList({"7|15/01/2024|10:00|33,90|3", "4|10/01/2024|09:00|5,00|1"}));
        else
            EXPECT_EQ(linhas, QStringList({"123|05/01/2024|14:30:00|45,45|NFC-E"}));
    }
}

TEST_F(ListaPreVendaTest, ModeloComAspasEUmTextoSo)
{
    SelecaoPreVenda selecao(*pdv);
    selecao.modo = "cupomvenda";
    // The quote is doubled in the SQL, so the whole text is compared as one value and matches no
    // coupon. sql() holds the statement line by line, and index 8 is the model filter.
    selecao.acao = "NFC-E' or ''='";
    selecao.carrega();
    EXPECT_TRUE(selecao.linhas().empty());
    EXPECT_EQ(selecao.sql()[8], " and c.cup_mod_ecf='NFC-E'' or ''''='''");
}

TEST_F(ListaPreVendaTest, ConsultarLevaAoNumeroDigitado)
{
    for (const char* modo : {"prevenda", "cupomvenda"}) {
        QString titulo, rotulo;
        const char* numero = QString(modo) == "prevenda" ? "4" : "123";
        // The action "NFC-E" is given in both modes.
        const Saida s = mostra(modo, "NFC-E", [&](QWidget* lista) {
            // A second handler is queued from inside the first, for the number dialog; it must
            // exist before the click, which blocks.
            quandoModal([&](QWidget* pedido) {
                titulo = pedido->windowTitle();
                rotulo = pedido->findChild<QLabel*>("lblint1")->text();
                EXPECT_FALSE(pedido->findChild<QLineEdit*>("edtInt2")->isVisibleTo(pedido));
                digita(pedido->findChild<QLineEdit*>("edtInt1"), numero);
                pedido->findChild<QPushButton*>("btnConfirma")->click();
            });
            lista->findChild<QPushButton*>("btnLoad_numero")->click();
            // Return then accepts the row the lookup moved to.
            tecla(lista, Qt::Key_Return);
        });
        // Section 0 of the result is the number in both modes. For pre-sale 4 it differs from the
        // starting row 7, so the lookup moved the selection.
        EXPECT_EQ(s.resultado.section('^', 0, 0), numero) << modo;
        EXPECT_EQ(titulo, QString(modo) == "prevenda" ? "Localizar numero da pre-Venda" : "Localizar numero do Cupom");
        EXPECT_EQ(rotulo, "Número do documento:");
    }
}

}  // namespace
