// Recording a closed sale: the local tables, the store's coupon, items and
// stock, the receivables titles, the cash book, the coupon key, and what a
// failing store side leaves behind.
#include "base/arredondamento.h"
#include "base/ponto_controle.h"
#include "checkout/diario_fechamento.h"
#include "checkout/gravacao_venda.h"
#include "checkout/reconciliacao_venda.h"
#include "data/config_geral.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "gravacao_teste.h"

#include <stdexcept>

// Half in cash and half on credit for Maria, as the rows below show: 24,63 in cash and 24,62 on
// credit, adding up to the 49,25 subtotal.
TEST_F(GravacaoVendaTest, MetadeDinheiroMetadeAPrazo)
{
    // Pre-sale rows for ids 0, 5 and 6. Recording pre-sale 5 removes the rows of 5 and of 0,
    // leaving only 6.
    Executa_Script(pdv->ibtPDV, R"(
        INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD) VALUES (0, 1, 10);
        INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD) VALUES (5, 1, 10);
        INSERT INTO TMP_PREVENDA_ITEM (PRE_ID, PRE_NRO_ITEM, PRE_PRO_COD) VALUES (6, 1, 10);
    )");
    // The cash book takes both payments.
    comCaixaGeral();

    DadosGravacao d = metadeAPrazo(123);
    d.preVenda = 5;
    const ResultadoGravacao r = gravacao->Gravar_a_venda(venda, d);
    EXPECT_TRUE(r.gravadaLocal);
    EXPECT_TRUE(r.sincronizada);
    EXPECT_EQ(r.coo, 123);

    // One local coupon, active, marked synchronised and with its stock lowered.
    EXPECT_EQ(local("select cup_coo || ':' || cup_ativo || ':' || cup_sinc || ':' || cup_equ_id_equip || ':' || "
                    "cup_bx_est || ':' || cup_nro_pdv from ecf_cupom"),
              QStringList({"123:T:1:1:T:1"}));
    EXPECT_EQ(local("select pag_nom_for || ':' || pag_parcela || ':' || pag_vlr from ecf_pagamento order by pag_cod_for"),
              QStringList({"Dinheiro:N:24.6300", "Venda a Prazo:S:24.6200"}));
    // Only the credit part becomes an installment, due 30 days after the coupon's issue date.
    EXPECT_EQ(local("select par_nom_cli || ':' || par_nro || ':' || par_vlr || ':' || (par_data_ven - c.cup_data_emi) "
                    "from ecf_parcela, ecf_cupom c"),
              QStringList({"Maria:1:24.6200:30"}));
    EXPECT_EQ(local("select ite_nro_item || ':' || ite_ativo || ':' || ite_uni_med || ':' || ite_cst_pc "
                    "from ecf_item order by ite_nro_item"),
              QStringList({"1:T:PACOTE:01", "2:T:PACOTE:01"}));
    EXPECT_EQ(local("select pre_id from tmp_prevenda_item"), QStringList({"6"}));

    // The store coupon names the credit form and carries the whole subtotal, not just the credit
    // part.
    EXPECT_EQ(loja("select NRO_CX || ':' || TIP_VEN || ':' || FORMA_PAG || ':' || SUB_TOT || ':' || NOM_CLI "
                   "from CUPOM_FISCAL"),
              QStringList({"7:P:Venda a Prazo:49.25:Maria"}));
    EXPECT_EQ(loja("select NRO_ITEM || ':' || COD_MER || ':' || QTD_VEN from ITENSCUPOM order by NRO_ITEM"),
              QStringList({"1:10:2.000", "2:20:1.000"}));
    // Stock starts at 100 for both products, as the cancelled-sale case shows, so selling 2 and 1
    // leaves 98 and 99.
    EXPECT_EQ(loja("select QTD_EST from MERCADORIAS order by COD_RED"), QStringList({"98", "99"}));
    // The receivable title is numbered by the coupon's COO and holds only the 24,62 on credit.
    EXPECT_EQ(titulos("select NRO_TIT || ':' || NRO_PAR || '/' || TOT_PAR || ':' || VLR_PAR || ':' || VLR_TIT || ':' "
                      "|| TIPO_OP || ':' || NUMERO_CX from CONTASARECEBER"),
              QStringList({"123:1/1:24.62:24.62:CF:7"}));
    // Both payments reach the cash book as separate movements with the same history text.
    EXPECT_EQ(Gravado(merkal->dtbCaixa.nome(), "select CONTA || ':' || CONTA_DIN || ':' || VALOR || ':' || HISTORICO "
                                               "from MOV_CAIXA order by NRO_MOV"),
              QStringList({"1:9:24.63:Venda 123-Dinheiro  Maria", "2:0:24.62:Venda 123-Dinheiro  Maria"}));
}

// Two credit forms make one title with two installments. Each installment keeps its own value and
// due offset, and the title value is their sum: 30 + 19,25 = 49,25.
TEST_F(GravacaoVendaTest, DuasFormasAPrazoSaoAsParcelasDeUmTitulo)
{
    DadosGravacao d = metadeAPrazo(124);
    d.pagamentos = {{3, "Crediario", 30, true, 30}, {4, "Convenio", 19.25, true, 60}};
    ASSERT_TRUE(gravacao->Gravar_a_venda(venda, d).sincronizada);

    EXPECT_EQ(local("select par_cod_for || ':' || par_nro || ':' || (par_data_ven - c.cup_data_emi) "
                    "from ecf_parcela, ecf_cupom c order by par_nro"),
              QStringList({"3:1:30", "4:2:60"}));
    EXPECT_EQ(titulos("select NRO_PAR || '/' || TOT_PAR || ':' || VLR_PAR || ':' || VLR_TIT || ':' || "
                      "(DATA_VEN - DATA_EMI) from CONTASARECEBER order by NRO_PAR"),
              QStringList({"1/2:30.00:49.25:30", "2/2:19.25:49.25:60"}));
}

TEST_F(GravacaoVendaTest, VendaCanceladaFicaInativaESemItensNaLoja)
{
    DadosGravacao d = metadeAPrazo(125);
    // Status "F" records a cancelled sale: the local rows go inactive, the store keeps only the
    // coupon header, and stock stays at 100.
    d.status = "F";
    ASSERT_TRUE(gravacao->Gravar_a_venda(venda, d).sincronizada);

    EXPECT_EQ(local("select cup_ativo from ecf_cupom"), QStringList({"F"}));
    EXPECT_EQ(local("select ite_ativo from ecf_item"), QStringList({"F", "F"}));
    EXPECT_EQ(loja("select NRO_CUPOM from CUPOM_FISCAL"), QStringList({"125"}));
    EXPECT_TRUE(loja("select NRO_ITEM from ITENSCUPOM").isEmpty());
    EXPECT_EQ(loja("select QTD_EST from MERCADORIAS order by COD_RED"), QStringList({"100", "100"}));
}

TEST_F(GravacaoVendaTest, PrecoDigitadoViraCorrecaoMenosDeProdutoDeBalanca)
{
    // With this setting on, typed prices are queued for register correction. Product 10 is marked
    // as a scale product, so only product 20 is queued, at its typed 7,45.
    Grava_Valor_Referencia(*pdv, "CHK_AJUSTA_PRECO_INV", "B", true);
    Executa_Script(merkal->ibtMerkal, "UPDATE PRODUTO SET PRO_E_BAL='T' WHERE PRO_COD=10;");
    // Both sold at a typed price: neither had one in the register.
    venda.zera();
    item(1, 10, 2, 20.90, 0);
    item(2, 20, 1, 7.45, 0);
    ASSERT_TRUE(gravacao->Gravar_a_venda(venda, metadeAPrazo(128)).gravadaLocal);
    EXPECT_EQ(local("select pro_cod || ':' || nro_tab || ':' || vlr_uni || ':' || nro_log from tmp_AtualizaPreco"),
              QStringList({"20:0:7.4500:0"}));
}

TEST_F(GravacaoVendaTest, ChaveRecomecaNoId1ComOId2Seguinte)
{
    // The generator is set so the first sale takes 999999999 and the next starts again at 1, while
    // ecf_id_2 goes from 1 to 2 across the wrap.
    Executa_Script(pdv->ibtPDV, "SET GENERATOR ecf_id_1 TO 999999998;");
    DadosGravacao d = metadeAPrazo(126);
    d.pagamentos = {{5, "Cartao Credito", 40, false, 0}, {6, "Cartao Debito", 9.25, false, 0}};
    // There is one authorization, for the first card only. In the club text it is padded to six
    // digits, 000012, while the second card shows 123456. Credit has type 3 and debit type 2.
    d.autorizacoesCartao = {"12"};

    const ResultadoGravacao primeira = gravacao->Gravar_a_venda(venda, d);
    // A new COO for the second recording; the rest of the data is reused.
    d.coo = 127;
    const ResultadoGravacao segunda = gravacao->Gravar_a_venda(venda, d);
    EXPECT_EQ(primeira.id1, 999999999);
    EXPECT_EQ(primeira.id2, 1);  // a fresh ecf_id_2 starts at 1
    EXPECT_EQ(segunda.id1, 1);
    EXPECT_EQ(segunda.id2, 2);
    EXPECT_EQ(local("select cup_id_1 || '/' || cup_id_2 from ecf_cupom order by cup_coo"),
              QStringList({"999999999/1", "1/2"}));

    // The club reads the card code's last six digits, or a stand-in without one.
    EXPECT_EQ(gravacao->textoPagamentosClube(),
              "[PGTO1]\r\nValor=40\r\ntipo=3\r\nBin=000012\r\n[PGTO2]\r\nValor=9.25\r\ntipo=2\r\nBin=123456\r\n");
}

TEST_F(GravacaoVendaTest, FalhaDoLadoDaLojaDeixaAVendaLocalPendente)
{
    // The club option is turned on so the SCANTECH_DELETE step runs, and the DANFE sync is
    // replaced by a no-op.
    Executa_Script(merkal->ibtMerkal, "INSERT INTO CONFIG_GERAL VALUES ('CHKCLUBESCANTECH', 'SIM');");
    gravacao->etapas().sincronizaDanfe = [](const QString&, qint64, qint64) {};
    // A failure at any step but the marking leaves nothing in the store. A failure while marking
    // the coupon leaves the store committed but the local coupon still unsynchronised.
    const struct {
        const char* etapa;
        bool lojaCompleta;  // the store committed before the failure
    } casos[] = {
        {"titulos", false},       {"Cupom_fiscal", false}, {"scantech_Delete", false}, {"danfe", false},
        {"ItensCupom", false},    {"estoque", false},      {"commit receber", false},  {"commit nfe", false},
        {"commit loja", false},   {"marca sincronizada", true},
    };
    qint64 coo = 200;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.etapa);
        // Each case gets its own COO, 201 to 210, so its rows can be counted apart.
        ++coo;
        // The hook throws inside Gravar_a_venda at the named step; the call still returns a
        // result, so the exception is handled within it.
        gravacao->antesDaEtapa = [&](const QString& etapa) {
            if (etapa == QLatin1String(caso.etapa))
                throw std::runtime_error("falha injetada");
        };
        const ResultadoGravacao r = gravacao->Gravar_a_venda(venda, metadeAPrazo(coo));
        EXPECT_TRUE(r.gravadaLocal);
        EXPECT_FALSE(r.sincronizada);

        const QString doCupom = QStringLiteral(" where cup_coo=%1").arg(coo);
        // Locally the sale is always complete and pending: two items, two payments and one
        // installment.
        EXPECT_EQ(local("select cup_sinc from ecf_cupom" + doCupom), QStringList({"0"}));
        const QString dasChaves = QStringLiteral("(select cup_id_1 from ecf_cupom%1)").arg(doCupom);
        EXPECT_EQ(local("select count(*) from ecf_item where ite_id_1=" + dasChaves), QStringList({"2"}));
        EXPECT_EQ(local("select count(*) from ecf_pagamento where pag_id_1=" + dasChaves), QStringList({"2"}));
        EXPECT_EQ(local("select count(*) from ecf_parcela where par_id_1=" + dasChaves), QStringList({"1"}));

        const QString daLoja = QStringLiteral(" where NRO_CUPOM=%1").arg(coo);
        EXPECT_EQ(loja("select count(*) from CUPOM_FISCAL" + daLoja).value(0), caso.lojaCompleta ? "1" : "0");
        EXPECT_EQ(loja("select count(*) from ITENSCUPOM" + daLoja).value(0), caso.lojaCompleta ? "2" : "0");
        EXPECT_EQ(loja("select count(*) from SCANTECH_DELETE" + daLoja).value(0), caso.lojaCompleta ? "1" : "0");
    }
    // Nothing shown: the store side fails quietly and the sale waits.
    EXPECT_TRUE(dialogos.mostrados().empty());
    // Only the last case committed the store, so stock fell once across all ten sales, to 98 and
    // 99.
    EXPECT_EQ(loja("select QTD_EST from MERCADORIAS order by COD_RED"), QStringList({"98", "99"}));
}

TEST_F(GravacaoVendaTest, LojaForaDeAlcanceOuSemTabelaDeItens)
{
    // A recorder with no store-side connections still records locally and reports the sale as not
    // synchronised.
    GravacaoVenda semLoja(*pdv, nullptr, nullptr, nullptr, 1);
    semLoja.defineEquipamento(1);
    ResultadoGravacao r = semLoja.Gravar_a_venda(venda, metadeAPrazo(301));
    EXPECT_TRUE(r.gravadaLocal);
    EXPECT_FALSE(r.sincronizada);

    // An older store database: the insert fails after the coupon went in.
    Executa_Script(merkal->ibtMerkal, "DROP TABLE ITENSCUPOM;");
    // The coupon insert succeeds before the item insert fails, yet no store coupon or title
    // remains afterwards.
    r = gravacao->Gravar_a_venda(venda, metadeAPrazo(302));
    EXPECT_TRUE(r.gravadaLocal);
    EXPECT_FALSE(r.sincronizada);

    EXPECT_EQ(local("select cup_coo || ':' || cup_sinc from ecf_cupom order by cup_coo"),
              QStringList({"301:0", "302:0"}));
    EXPECT_TRUE(loja("select NRO_CUPOM from CUPOM_FISCAL").isEmpty());
    EXPECT_TRUE(titulos("select NRO_TIT from CONTASARECEBER").isEmpty());
}

TEST_F(GravacaoVendaTest, FalhaLocalNaoGravaNadaEAvisa)
{
    // A failure at the local commit, unlike the store-side ones, leaves nothing anywhere and shows
    // exactly one message.
    gravacao->antesDaEtapa = [](const QString& etapa) {
        if (etapa == QLatin1String("commit local"))
            throw std::runtime_error("falha injetada");
    };
    const ResultadoGravacao r = gravacao->Gravar_a_venda(venda, metadeAPrazo(400));
    EXPECT_FALSE(r.gravadaLocal);
    EXPECT_TRUE(local("select cup_coo from ecf_cupom").isEmpty());
    EXPECT_TRUE(local("select ite_coo from ecf_item").isEmpty());
    EXPECT_TRUE(loja("select NRO_CUPOM from CUPOM_FISCAL").isEmpty());
    EXPECT_TRUE(titulos("select NRO_TIT from CONTASARECEBER").isEmpty());
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto, QString::fromUtf8(MENSAGEM_COMMIT_FALHOU));
}

TEST(TipoPagamentoClube, PeloNomeDaForma)
{
    // The type follows the form's name, accents included: credit 3, debit 2, cheque 4, cash 1, Pix
    // 6, Vale 8.
    const struct {
        const char* nome;
        const char* tipo;
    } casos[] = {{"Cartao Credito", "3"}, {"Crédito Visa", "3"}, {"Débito", "2"}, {"Cheque", "4"},
                 {"Dinheiro", "1"},       {"Pix", "6"},          {"Vale", "8"}};
    for (const auto& c : casos)
        EXPECT_EQ(Tipo_Pagamento_Clube(QString::fromUtf8(c.nome)), c.tipo) << c.nome;
}

// A journaled sale whose recording stopped after the local commit (before or
// after the cash book) gets each cash-book posting exactly once.
TEST_F(GravacaoVendaTest, CaixaGeralUmaVezMesmoComAGravacaoInterrompida)
{
    comCaixaGeral();
    struct Caso {
        const char* ponto;
        qint64 coo;
    };
    // Two interruption points, before and after the cash-book posting, each with its own COO.
    for (const Caso& caso : {Caso{"gravacao: depois do commit local", 501}, Caso{"gravacao: depois do caixa geral", 502}}) {
        SCOPED_TRACE(caso.ponto);
        DadosGravacao d = metadeAPrazo(caso.coo);
        // The journal entry is opened before recording, so reconciliation has an entry to finish.
        d.diario = DiarioFechamento(*pdv).abre(venda.itensVendidos(), d, caso.coo, ModoDocumento::ImpressoraFiscal);
        ASSERT_GT(d.diario, 0);
        // The checkpoint observer throws at the named point; unlike the step hook's exception,
        // this one leaves Gravar_a_venda.
        Define_Observador_Pontos([&](const QString& nome) {
            if (nome == QLatin1String(caso.ponto))
                throw std::runtime_error("queda");
        });
        EXPECT_THROW(gravacao->Gravar_a_venda(venda, d), std::runtime_error);
        Define_Observador_Pontos(nullptr);
        // The journal's first part is left in state C at both points.
        EXPECT_EQ(local("select dia_estado from pdv_diario_venda where dia_parte = 0"), QStringList{"C"});

        ReconciliacaoVenda reconciliacao(*pdv, merkal.get(), &receber, nullptr, 1, 1);
        // The first reconciliation reports one cash-book posting and the second none; in both
        // cases each amount appears exactly once.
        EXPECT_EQ(reconciliacao.Reconcilia_Na_Ativacao().caixa, 1);
        EXPECT_EQ(reconciliacao.Reconcilia_Na_Ativacao().caixa, 0);
        const QString historico = QStringLiteral("Venda %1-Dinheiro  Maria").arg(caso.coo);
        EXPECT_EQ(Gravado(merkal->dtbCaixa.nome(),
                          "select VALOR from MOV_CAIXA where HISTORICO = '" + historico + "' order by VALOR"),
                  QStringList({"24.62", "24.63"}));
        // The journal is emptied and the coupon exists only once.
        EXPECT_EQ(local("select count(*) from pdv_diario_venda"), QStringList{"0"});
        EXPECT_EQ(local(QStringLiteral("select count(*) from ecf_cupom where cup_coo = %1").arg(caso.coo)), QStringList{"1"});
    }
}
