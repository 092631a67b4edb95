// Pre-sales at the till screen: saved when a sale is given up, sold again at
// their prices, recorded or given up, deleted; and a coupon of the other
// checkout issued again. The closing is a stand-in that records the sale the
// way the real one does after an accepted payment.
#include "base/numeros.h"
#include "base/relogio.h"
#include "checkout/gravacao_venda.h"
#include "checkout/servico_fechamento.h"
#include "data/execucao.h"
#include "data/script_sql.h"
#include "data/sql_texto.h"
#include "tela_pdv_teste.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Records the sale with the payment as the payment screen would hand it over.
class FechamentoGravando : public ServicoFechamento {
public:
    FechamentoGravando(TdtmPDV& pdv, TdtmMerkal& merkal) : pdv_(pdv), merkal_(merkal) {}
    void preparaTelas(Tmov_PDV&) override {}
    // Logs each call as "mode:code" and fills the payment for the whole total in that mode. It
    // approves the customer the payment carries, then records through GravacaoVenda with the
    // pre-sale number the screen holds, so the recording path deals with the pre-sale rows.
    void chama_Tela_Fechamento(Tmov_PDV& t, const QString& modo, int codigo) override
    {
        chamadas << modo + ":" + QString::number(codigo);
        PagamentoVenda& pagamento = t.pagamento();
        pagamento.Prepara_Total(t.venda().total(), modo, codigo);
        pagamento.clienteAprovado = pagamento.cliente.codigo;
        DadosGravacao dados = Dados_Gravacao_Da_Venda(t.venda(), t.estadoFechamento().registro.opcoes().preVenda);
        // The COO is 900 plus the calls so far, so a test's first close is recorded as 901, the
        // number the reissue test queries.
        dados.coo = 900 + chamadas.size();
        GravacaoVenda gravacao(pdv_, &merkal_, nullptr, nullptr, 1);
        gravacao.defineEquipamento(1);
        // ASSERT_TRUE here only leaves this method; the test itself is marked failed and goes on.
        ASSERT_TRUE(gravacao.Gravar_a_venda(t.venda(), dados).gravadaLocal);
        // Clearing the screen and adding an empty item line leaves the till ready for the next
        // typed sale.
        t.zeraComponentes();
        t.addItem();
    }
    // The "mode:code" pairs in call order; empty while no close was asked for.
    QStringList chamadas;

private:
    TdtmPDV& pdv_;
    TdtmMerkal& merkal_;
};

class PreVendaTelaTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        // The clock and waiter are installed before the base SetUp opens the screen, so the screen
        // sees the fake time from the start. TearDown removes them only after the screen is gone.
        instalaRelogio(&relogioFalso);
        instalaEsperador(&relogioFalso);
        TelaPdvTest::SetUp();
        // Built on the base's databases, so it can only come after TelaPdvTest::SetUp.
        fechamento = std::make_unique<FechamentoGravando>(*pdv, *merkal);
        Instala_Servico_Fechamento(fechamento.get());
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        Instala_Servico_Fechamento(nullptr);
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
    }
    void configura() override
    {
        // Products 10 and 20 start with 100 in stock: a sale of one leaves 99, and a reissue
        // leaves 100.
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (10, 100);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (20, 100);
        )");
        const QString forma = "insert into formaPagamento (for_cod, for_nom, for_nom_ecf, for_parcela, for_tec_dir, "
                              "for_prazo_venc, for_cf_vinc, for_tem_tef, for_cod_pdv, for_atv) values ";
        // F4 closes with form 1 (logged as "Dinheiro:1"). The reissued coupon's credit payment
        // uses form 4. Equipment 1 is the one GravacaoVenda is given.
        Executa_Script(pdv->ibtPDV, forma + "(1, 'Dinheiro', 'DINHEIRO', 'N', 1, 0, 'N', 'N', 1, 'T');" + forma +
                                        "(4, 'A prazo', 'CREDIARIO', 'S', 3, 30, 'N', 'N', 1, 'T');" +
                                        "INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (1, 7);");
    }

    void insere(int preId, int item, qint64 produto, double quantidade, double preco, const QString& hora = "09:00")
    {
        // pre_vlr_Tot is quantity × price, e.g. 2 × 6,5 = 13. The commit lets the screen's own
        // queries see the row.
        pdv->INSERTFILE("TMP_PREVENDA_ITEM",
                        {"pre_id", Inteiro_Sql(preId), "pre_nro_item", Inteiro_Sql(item), "pre_pro_cod",
                         Inteiro_Sql(produto), "pre_qtd", Valor_Com_Ponto(quantidade), "pre_vlr_uni",
                         Valor_Com_Ponto(preco), "pre_vlr_Tot", Valor_Com_Ponto(quantidade * preco), "pre_data",
                         "01/10/2024", "pre_time", hora, "pre_prom_gru", "0"});
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    QStringList sql(const QString& consulta) { return Primeira_Coluna(pdv->ibtPDV, consulta); }
    // Every row as "pre-sale:item:product:quantity:price".
    QStringList linhas()
    {
        // The casts fix the text, with quantity to one decimal and price to two, e.g.
        // "5:3:20:2.0:7.45".
        return sql("select pre_id || ':' || pre_nro_item || ':' || pre_pro_cod || ':' || cast(pre_qtd as numeric(9,1)) "
                   "|| ':' || cast(pre_vlr_uni as numeric(9,2)) from tmp_prevenda_item "
                   "order by pre_id, pre_nro_item");
    }
    // Items on the screen as "product:quantity:price".
    QStringList itens()
    {
        QStringList r;
        for (const ItemVenda& i : tela->venda().itensVendidos())
            r << QString("%1:%2:%3").arg(i.cod_pro).arg(i.qtd_ven).arg(i.vlr_uni);
        return r;
    }
    // Opens the pre-sale list from the menu and presses `teclaLista` on it.
    void pelaLista(const QString& entrada, int teclaLista = Qt::Key_Return)
    {
        // The handler goes in before the menu entry, which blocks in the list's exec until the
        // handler answers.
        quandoModal([this, teclaLista](QWidget* d) { ::tecla(d, teclaLista); });
        menu(entrada);
    }
    void reabre()
    {
        // The old screen is destroyed first and barras and total are fetched again, since the old
        // pointers pointed into it.
        tela.reset();
        Desativar_Impressora();
        tela = std::make_unique<Tmov_PDV>(1, *pdv, *merkal, nullptr);
        tela->show();
        barras = tela->findChild<QLineEdit*>("edtBarras");
        total = tela->findChild<QLabel*>("lblTotal");
    }

    RelogioFalso relogioFalso;
    std::unique_ptr<FechamentoGravando> fechamento;
};

TEST_F(PreVendaTelaTest, VendaDesistidaGuardaOsItensAtivosEVoltaComOsMesmosPrecos)
{
    insere(4, 1, 30, 1, 5);
    digita("7891000100103");
    digita("20");
    // The "2" with F8 makes item 3 a quantity of 2 of product 20, as the saved row 5:3:20:2.0
    // shows.
    digita("2", Qt::Key_F8);
    digita("20");
    // The second item is cancelled: it is no part of the pre-sale.
    quandoModal([this](QWidget* d) {
        ::tecla(d->findChild<QWidget*>("gridItens"), Qt::Key_Up);
        ::tecla(d, Qt::Key_Return);
    });
    // The handler moves up from the last item to item 2 and cancels it: 20,90 + 2 × 7,45 = 35,80.
    tecla(barras, Qt::Key_F5);
    ASSERT_EQ(total->text(), "35,80");

    // Answers are used in the order the questions come.
    dialogos.responde(true);  // cancel the coupon
    dialogos.responde(true);  // keep its items as a pre-sale
    tecla(barras, Qt::Key_Escape);
    ASSERT_FALSE(tela->isVisible());
    // The new pre-sale is number 5, one above the highest (4). It keeps item numbers 1 and 3 and
    // skips the cancelled 2.
    EXPECT_EQ(linhas(), QStringList({"4:1:30:1.0:5.00", "5:1:10:1.0:20.90", "5:3:20:2.0:7.45"}));
    // Date and time come from the fake clock, not the system clock.
    EXPECT_EQ(sql("select distinct cast(pre_data as varchar(10)) || ' ' || pre_time from tmp_prevenda_item "
                  "where pre_id=5"),
              QStringList({"2024-01-15 10:00"}));

    // Sold again at the prices it was saved with, whatever the store says now.
    Executa_Script(merkal->ibtMerkal, "UPDATE PRODUTO SET PRO_VLR_1=9.99 WHERE PRO_COD=20;");
    reabre();
    pelaLista("Imprimir cupom de uma Pré-venda");
    // The prices are the saved 20,90 and 7,45, not the 9,99 now in the store.
    EXPECT_EQ(itens(), QStringList({"10:1:20.9", "20:2:7.45"}));
    EXPECT_EQ(total->text(), "35,80");
    // The screen holds the pre-sale number, which the recording of the sale receives.
    EXPECT_EQ(tela->estadoFechamento().registro.opcoes().preVenda, 5);
    // Its rows are the sale's: no recovery rows are written.
    EXPECT_TRUE(sql("select pre_id from tmp_prevenda_item where pre_id=0").isEmpty());
}

TEST_F(PreVendaTelaTest, GravarAVendaApagaAPreVendaEDesistirDelaAMantem)
{
    insere(4, 1, 30, 1, 5);
    insere(7, 1, 20, 2, 6.5);
    insere(7, 2, 10, 1, 20.9);

    // Given up: the coupon goes, the pre-sale stays, nothing is asked about it.
    pelaLista("Imprimir cupom de uma Pré-venda");
    // Return picks pre-sale 7, the first in the list: 2 × 6,5 + 20,9 = 33,90.
    ASSERT_EQ(total->text(), "33,90");
    dialogos.responde(true);
    tecla(barras, Qt::Key_Escape);
    ASSERT_FALSE(tela->isVisible());
    // Only the cancel question is shown; keeping the items as a pre-sale is not asked about.
    EXPECT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(linhas().size(), 3);

    // Recorded: its rows go with the sale, the other pre-sale stays.
    reabre();
    pelaLista("Imprimir cupom de uma Pré-venda");
    ASSERT_EQ(total->text(), "33,90");
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(fechamento->chamadas, QStringList({"Dinheiro:1"}));
    // The rows of 7 went with the sale; only pre-sale 4 remains.
    EXPECT_EQ(linhas(), QStringList({"4:1:30:1.0:5.00"}));
    // "T" marks a sale that moved stock, against "F" for a reissue.
    EXPECT_EQ(sql("select cup_bx_est from ecf_cupom"), QStringList({"T"}));

    // The next sale is a sale of its own again: its items are mirrored.
    EXPECT_EQ(tela->estadoFechamento().registro.opcoes().preVenda, 0);
    digita("20");
    EXPECT_EQ(sql("select pre_pro_cod from tmp_prevenda_item where pre_id=0"), QStringList({"20"}));
}

TEST_F(PreVendaTelaTest, EliminarPerguntaEApagaSoComSim)
{
    insere(4, 1, 30, 1, 5);
    insere(7, 1, 20, 2, 6.5);
    // Answer no, then yes; each pass opens the list, and Return picks pre-sale 7.
    for (const bool sim : {false, true}) {
        dialogos.limpa();
        dialogos.responde(sim);
        pelaLista("Eliminar Pré-venda");
        ASSERT_EQ(dialogos.mostrados().size(), 1u);
        EXPECT_EQ(dialogos.mostrados()[0].titulo, "Pergunta");
        EXPECT_EQ(dialogos.mostrados()[0].texto, "Eliminar Pré-venda nr. 7");
        // No keeps both pre-sales and yes deletes only 7. Neither answer loads items onto the
        // screen.
        EXPECT_EQ(linhas().size(), sim ? 1 : 2) << sim;
        EXPECT_TRUE(tela->venda().itensVendidos().empty());
    }
    // Given up in the list: nothing is asked.
    dialogos.limpa();
    // Escape leaves the list with nothing chosen, so no question follows.
    pelaLista("Eliminar Pré-venda", Qt::Key_Escape);
    EXPECT_TRUE(dialogos.mostrados().empty());
    EXPECT_EQ(linhas().size(), 1);
}

TEST_F(PreVendaTelaTest, ComVendaEmAndamentoNadaAbre)
{
    insere(4, 1, 30, 1, 5);
    digita("20");
    // Each entry is refused with the same single message while an item is on the screen, and no
    // dialog is left open.
    for (const char* entrada :
         {"Imprimir cupom de uma Pré-venda", "Eliminar Pré-venda", "Reimpressão de cupom de outro PDV"}) {
        dialogos.limpa();
        menu(entrada);
        EXPECT_EQ(dialogos.textos(), QStringList({"Venda sendo realizada."})) << entrada;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(itens(), QStringList({"20:1:7.45"}));
}

class PreVendaCaixaFechadoTest : public PreVendaTelaTest {
    void configura() override
    {
        PreVendaTelaTest::configura();
        // With these two references written, the screen starts with its entry locked, as the first
        // assertion checks.
        Grava_Valor_Referencia(*pdv, "edtCaixaBalcao", "B", true);
        Grava_Valor_Referencia(*pdv, "ecfAtivo2", "B", true);
    }
};

TEST_F(PreVendaCaixaFechadoTest, ComAEntradaTravadaNadaEVendido)
{
    ASSERT_FALSE(tela->entradaLiberada());
    insere(4, 1, 30, 1, 5);
    for (const char* entrada : {"Imprimir cupom de uma Pré-venda", "Reimpressão de cupom de outro PDV"}) {
        // A list or a number dialog that opened anyway is closed and counted.
        bool abriu = false;
        // Polls every 10 ms and rejects any modal dialog it finds. That lets menu() return, so a
        // dialog that opens fails the test instead of hanging it.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&abriu] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                abriu = true;
                d->reject();
            }
        });
        vigia.start(10);
        menu(entrada);  // a dialog opened would hold it until the timer closes it
        EXPECT_FALSE(abriu) << entrada;
    }
    // At most the empty item line is there.
    EXPECT_TRUE(tela->venda().tblItens().size() <= 1u);
    EXPECT_EQ(Status_Impressora(), "Livre");
}

// Coupons checkout 2 recorded in this database.
class ReimpressaoTest : public PreVendaTelaTest {
protected:
    // Checkout 2 recorded them and the store has them (cup_sinc 1).
    void configura() override
    {
        PreVendaTelaTest::configura();
        // ativo2 is read here, so a subclass must set it before calling this method.
        Grava_Valor_Referencia(*pdv, "ecfAtivo2", "B", ativo2);
        Grava_Valor_Referencia(*pdv, "ecfNomePdv2", "S", "Caixa 2");
        // Coupon 77 has three items, one of product 99, paid 20 in cash plus 25,45 on credit in
        // one instalment (45,45 total). Coupon 78 carries stock flag 'F', the flag a reissue is
        // recorded with.
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, CUP_PES_CLI, CUP_DATA_EMI,
              CUP_VLR_TOT, CUP_ATIVO, CUP_NRO_PDV, CUP_BX_EST, CUP_SINC)
              VALUES (300, 1, 1, 77, 25, '2024-01-10', 45.45, 'T', 2, 'T', 1);
            INSERT INTO ECF_ITEM (ITE_ID_1, ITE_ID_2, ITE_COO, ITE_NRO_ITEM, ITE_PRO_COD, ITE_QTD, ITE_VLR_UNI, ITE_ATIVO)
              VALUES (300, 1, 77, 2, 20, 1, 7.45, 'T');
            INSERT INTO ECF_ITEM (ITE_ID_1, ITE_ID_2, ITE_COO, ITE_NRO_ITEM, ITE_PRO_COD, ITE_QTD, ITE_VLR_UNI, ITE_ATIVO)
              VALUES (300, 1, 77, 1, 10, 2, 19, 'T');
            INSERT INTO ECF_ITEM (ITE_ID_1, ITE_ID_2, ITE_COO, ITE_NRO_ITEM, ITE_PRO_COD, ITE_QTD, ITE_VLR_UNI, ITE_ATIVO)
              VALUES (300, 1, 77, 3, 99, 1, 3, 'T');
            INSERT INTO ECF_PAGAMENTO (PAG_ID_1, PAG_ID_2, PAG_COO, PAG_COD_FOR, PAG_NOM_FOR, PAG_VLR, PAG_PARCELA)
              VALUES (300, 1, 77, 1, 'Dinheiro', 20, 'N');
            INSERT INTO ECF_PAGAMENTO (PAG_ID_1, PAG_ID_2, PAG_COO, PAG_COD_FOR, PAG_NOM_FOR, PAG_VLR, PAG_PARCELA)
              VALUES (300, 1, 77, 4, 'A prazo', 25.45, 'S');
            INSERT INTO ECF_PARCELA (PAR_ID_1, PAR_ID_2, PAR_COO, PAR_COD_FOR, PAR_NOM_CLI, PAR_CFP_CLI, PAR_END1_CLI,
              PAR_END2_CLI, PAR_NRO, PAR_VLR) VALUES (300, 1, 77, 4, 'Maria', '123.456.789-09', 'Rua A', 'Cidade B', 1, 25.45);
            INSERT INTO ECF_CUPOM (CUP_ID_1, CUP_ID_2, CUP_EQU_ID_EQUIP, CUP_COO, CUP_PES_CLI, CUP_DATA_EMI,
              CUP_VLR_TOT, CUP_ATIVO, CUP_NRO_PDV, CUP_BX_EST, CUP_SINC)
              VALUES (301, 1, 1, 78, 0, '2024-01-10', 7.45, 'T', 2, 'F', 1);
            INSERT INTO ECF_ITEM (ITE_ID_1, ITE_ID_2, ITE_COO, ITE_NRO_ITEM, ITE_PRO_COD, ITE_QTD, ITE_VLR_UNI, ITE_ATIVO)
              VALUES (301, 1, 78, 1, 20, 1, 7.45, 'T');
        )");
    }
    // Asks for the re-issue of `coo` (typed into the number dialog and confirmed).
    void reimprime(const QString& coo)
    {
        // The number dialog's title and label are kept for checking; the code is typed and
        // confirmed.
        quandoModal([this, coo](QWidget* d) {
            tituloPedido = d->windowTitle();
            rotuloPedido = d->findChild<QLabel*>("lblint1")->text();
            ::digita(d->findChild<QLineEdit*>("edtInt1"), coo);
            d->findChild<QPushButton*>("btnConfirma")->click();
        });
        menu("Reimpressão de cupom de outro PDV");
    }
    QString estoque(int produto)
    {
        // Stock as integer text; value(0) gives an empty string when the product has no row.
        return Primeira_Coluna(merkal->ibtMerkal, "select cast(qtd_est as integer) from mercadorias where cod_red=" +
                                                      Inteiro_Sql(produto))
            .value(0);
    }

    bool ativo2 = true;
    QString tituloPedido, rotuloPedido;
};

class ReimpressaoSemSegundoPdvTest : public ReimpressaoTest {
    void configura() override
    {
        // Set before the base configura runs, so the reference is written as false.
        ativo2 = false;
        ReimpressaoTest::configura();
    }
};

TEST_F(ReimpressaoSemSegundoPdvTest, PdvUmSemOSegundoConfiguradoRecusa)
{
    menu("Reimpressão de cupom de outro PDV");
    EXPECT_EQ(dialogos.textos(), QStringList({"Não há um 2º PDV configurado."}));
    EXPECT_TRUE(tela->venda().itensVendidos().empty());
    EXPECT_TRUE(fechamento->chamadas.isEmpty());
}

TEST_F(ReimpressaoTest, CupomReimpressoOuInexistenteRecusaENaoMarcaAVendaSeguinte)
{
    const struct {
        const char* coo;
        const char* mensagem;
    } casos[] = {{"78", "Esta venda já é um documento reimpresso."}, {"79", "Número da venda não localizada."}};
    for (const auto& caso : casos) {
        dialogos.limpa();
        reimprime(caso.coo);
        EXPECT_EQ(dialogos.textos(), QStringList({caso.mensagem})) << caso.coo;
        EXPECT_TRUE(tela->venda().itensVendidos().empty());
        // A refused code leaves no reissue mode on the screen.
        EXPECT_FALSE(tela->venda().reimpressaoOutroPdv());
    }
    EXPECT_EQ(tituloPedido, "Reimpressão da venda do PDV: Caixa 2");
    EXPECT_EQ(rotuloPedido, "Número do documento de venda do PDV: Caixa 2");

    // The sale after them moves stock as any other.
    digita("20");
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(sql("select cup_bx_est from ecf_cupom where cup_nro_pdv=1"), QStringList({"T"}));
    EXPECT_EQ(estoque(20), "99");
}

TEST_F(ReimpressaoTest, ReemiteComOsItensEPagamentosDoCupomSemMexerNoEstoque)
{
    reimprime("77");
    // The close is asked for with an empty mode and code 0, unlike an F4 close.
    EXPECT_EQ(fechamento->chamadas, QStringList({":0"}));
    // Recorded: the items at the coupon's prices (the product gone from the
    // store left out), its payments and customer, stock flag "F".
    EXPECT_EQ(sql("select ite_pro_cod || ':' || cast(ite_qtd as integer) || ':' || cast(ite_vlr_uni as numeric(9,2)) "
                  "from ecf_item where ite_coo=901 order by ite_nro_item"),
              QStringList({"10:2:19.00", "20:1:7.45"}));
    // Total and customer 25 are the coupon's: 45,45 = 20 + 25,45, even though an item was dropped.
    EXPECT_EQ(sql("select cup_bx_est || ':' || cup_pes_cli || ':' || cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom "
                  "where cup_coo=901"),
              QStringList({"F:25:45.45"}));
    EXPECT_EQ(sql("select pag_cod_for || ':' || cast(pag_vlr as numeric(9,2)) from ecf_pagamento where pag_coo=901 "
                  "order by pag_cod_for"),
              QStringList({"1:20.00", "4:25.45"}));
    EXPECT_EQ(sql("select par_nom_cli || ':' || par_cfp_cli || ':' || par_end1_cli || ':' || par_end2_cli "
                  "from ecf_parcela where par_coo=901"),
              QStringList({"Maria:123.456.789-09:Rua A:Cidade B"}));
    // Neither product's stock moved.
    EXPECT_EQ(estoque(10), "100");
    EXPECT_EQ(estoque(20), "100");
    // The till is ready for an ordinary sale.
    EXPECT_FALSE(tela->venda().reimpressaoOutroPdv());
}

}  // namespace
