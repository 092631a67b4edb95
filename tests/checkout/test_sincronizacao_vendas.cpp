// Synchronising pending sales with the store: every sale there exactly once
// (coupon, items, stock, titles, loyalty points) whatever failed before or
// during a run, the newest first, Z reductions, cancellations, price
// corrections, and two programs syncing one local database.
#include "checkout/cupom_loja.h"
#include "checkout/sincronizacao_vendas.h"
#include "data/config_geral.h"
#include "data/dtm_nfe.h"
#include "data/firebird.h"
#include "gravacao_teste.h"

#include <stdexcept>

namespace {

// Firebird network write error code. ConexaoPerdidaInterrompeARodada throws it so the run takes it
// as a lost connection.
constexpr long ERRO_ESCRITA_REDE = 335544727L;  // isc_net_write_err

// Adds to the recording fixture a receivables customer, two on-account payment forms and a loyalty
// rule of 1 point per 10,00, then builds the synchroniser.
class SincronizacaoVendasTest : public GravacaoVendaTest {
protected:
    void SetUp() override
    {
        GravacaoVendaTest::SetUp();
        Executa_Script(receber.ibtReceber, "INSERT INTO PESSOA (PES_COD, PES_NOM) VALUES (25, 'Maria');");
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_TIP_CONTA, FOR_COD_PDV) VALUES (3, 'Venda a Prazo', 'R', 1);
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_TIP_CONTA, FOR_COD_PDV) VALUES (4, 'Convenio', 'R', 1);
        )");
        // Loyalty settings are committed before the synchroniser is built.
        Grava_Valor_Referencia(*pdv, "tem_Cartao_Fidelidade", "B", true);
        Grava_Valor_Referencia(*pdv, "pontos_Cartao_Fidelidade", "N", 1);
        Grava_Valor_Referencia(*pdv, "valor_Cartao_Fidelidade", "N", 10);
        ASSERT_TRUE(pdv->dtmPdvCommit());
        sinc = std::make_unique<SincronizacaoVendas>(*pdv, *merkal, &receber, nullptr);
    }

    // A sale with a loyalty card, half on account, recorded while the store
    // side failed at `etapa` ("" for a store out of reach).
    void pendente(qint64 coo, const char* etapa = "")
    {
        DadosGravacao d = metadeAPrazo(coo);
        d.cartaoFidelidade = "777";
        // An empty step records with no store connections, so the sale is only local.
        if (*etapa == 0) {
            GravacaoVenda semLoja(*pdv, nullptr, nullptr, nullptr, 1);
            semLoja.defineEquipamento(1);
            ASSERT_TRUE(semLoja.Gravar_a_venda(venda, d).gravadaLocal);
            return;
        }
        // Otherwise the hook throws before the named store step and leaves the store side partly
        // done. It is cleared afterwards so later recordings run through.
        gravacao->antesDaEtapa = [etapa](const QString& e) {
            if (e == QLatin1String(etapa))
                throw std::runtime_error("falha injetada");
        };
        const ResultadoGravacao r = gravacao->Gravar_a_venda(venda, d);
        gravacao->antesDaEtapa = nullptr;
        // Local recording must succeed, and the store side must not be marked synced.
        ASSERT_TRUE(r.gravadaLocal);
        ASSERT_FALSE(r.sincronizada);
    }

    ResultadoSincronizacao sincroniza(const QString& completa = "NAO")
    {
        // Passes the fixture's store and receivables database names; completa is forwarded as
        // given.
        return sinc->Sincronizar_Vendas("T", merkal->dtbMerkal.nome(), completa, QString(), receber.dtbReceber.nome());
    }

    // Everything the store side holds of one coupon, as counts.
    QString naLoja(qint64 coo)
    {
        // Counts coupon/items/titles/loyalty rows; a fully sent metadeAPrazo sale reads 1/2/1/1.
        const QString c = QString::number(coo);
        return loja("select count(*) from CUPOM_FISCAL where NRO_CUPOM=" + c).value(0) + "/" +
               loja("select count(*) from ITENSCUPOM where NRO_CUPOM=" + c).value(0) + "/" +
               titulos("select count(*) from CONTASARECEBER where NUMERO_OP=" + c).value(0) + "/" +
               titulos("select count(*) from MOV_CARTAO_FIDELIDADE where NRO_VEN=" + c).value(0);
    }
    // In these tests cup_sinc reads 0 while pending and 1 once sent, and 9 marks a cancellation to
    // send.
    QString sincDe(qint64 coo) { return local("select cup_sinc from ecf_cupom where cup_coo=" + QString::number(coo)).value(0); }
    // Stock of the two products ordered by code; each starts at 100 in these tests.
    QStringList estoque() { return loja("select QTD_EST from MERCADORIAS order by COD_RED"); }

    std::unique_ptr<SincronizacaoVendas> sinc;
};

}  // namespace

TEST(PontosFidelidade, TotalVezesPontosPorValor)
{
    // 123,45 × 1 / 10 = 12,345, and 10 × 3 / 7 = 4,2857… is kept as 4,286. Zero points or a zero
    // value give 0.
    EXPECT_DOUBLE_EQ(Pontos_Fidelidade(123.45, 1, 10), 12.345);
    EXPECT_DOUBLE_EQ(Pontos_Fidelidade(10.0, 3, 7), 4.286);
    EXPECT_DOUBLE_EQ(Pontos_Fidelidade(123.45, 0, 10), 0);
    EXPECT_DOUBLE_EQ(Pontos_Fidelidade(123.45, 1, 0), 0);
}

TEST_F(SincronizacaoVendasTest, OQueAGravacaoDeixouChegaUmaVezSoALoja)
{
    // Wherever the recording's store side stopped, the store ends with one
    // coupon, its two items, one title, one loyalty row and one stock write-off.
    const char* etapas[] = {"", "titulos", "Cupom_fiscal", "ItensCupom", "estoque", "fidelidade",
                            "commit receber", "commit loja", "marca sincronizada"};
    // Sales 101 to 109, one per step, with the store failing at a different step each time; the
    // empty step is a store out of reach.
    qint64 coo = 100;
    for (const char* etapa : etapas)
        pendente(++coo, etapa);
    const int n = static_cast<int>(std::size(etapas));

    const ResultadoSincronizacao r = sincroniza("SIM");
    EXPECT_TRUE(r.conectou);
    EXPECT_FALSE(r.interrompida);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join("\n").toStdString();
    EXPECT_EQ(r.cuponsMarcados, n);
    EXPECT_EQ(r.cuponsEnviados, n - 1);  // the last one was in the store already
    const ResultadoSincronizacao segunda = sincroniza("SIM");
    // A second run finds nothing left to mark.
    EXPECT_EQ(segunda.cuponsMarcados, 0);

    for (qint64 c = 101; c <= coo; ++c) {
        SCOPED_TRACE(etapas[c - 101]);
        EXPECT_EQ(naLoja(c), "1/2/1/1");
        EXPECT_EQ(sincDe(c), "1");
    }
    // Each sale takes 2 of the first product and 1 of the second. With n = 9 that gives 82 and 91,
    // so no write-off ran twice.
    EXPECT_EQ(estoque(), QStringList({QString::number(100 - 2 * n), QString::number(100 - n)}));
    // 49,25 × 1 / 10 = 4,925 points for every sale.
    EXPECT_EQ(titulos("select distinct QTD_PONTOS from MOV_CARTAO_FIDELIDADE"), QStringList({"4.925"}));
}

TEST_F(SincronizacaoVendasTest, FalhaEmCadaPassoDaSincronizacaoEDepoisUmaVezSo)
{
    // Steps of the synchronisation itself, each made to fail once on a new sale before a clean
    // run.
    const char* etapas[] = {"reserva", "titulos", "Cupom_fiscal", "ItensCupom", "estoque", "fidelidade",
                            "commit receber", "commit nfe", "commit loja", "marca sincronizada"};
    qint64 coo = 200;
    for (const char* etapa : etapas) {
        SCOPED_TRACE(etapa);
        // The sale is local only, so the synchroniser alone sends it.
        pendente(++coo);
        sinc->antesDaEtapa = [etapa](const QString& e) {
            if (e == QLatin1String(etapa))
                throw std::runtime_error("falha injetada");
        };
        const ResultadoSincronizacao falha = sincroniza();
        // A failed step leaves nothing marked, one error naming the COO, and cup_sinc at 0.
        EXPECT_EQ(falha.cuponsMarcados, 0);
        ASSERT_EQ(falha.erros.size(), 1);
        EXPECT_TRUE(falha.erros[0].startsWith(QStringLiteral("Cupom COO %1 não enviado ao servidor").arg(coo)));
        EXPECT_EQ(sincDe(coo), "0");

        sinc->antesDaEtapa = nullptr;
        // The clean run sends the sale once, whatever the failed run left in the store.
        EXPECT_EQ(sincroniza().cuponsMarcados, 1);
        EXPECT_EQ(naLoja(coo), "1/2/1/1");
        EXPECT_EQ(sincDe(coo), "1");
    }
    const int n = static_cast<int>(std::size(etapas));
    // With n = 10 sales: 80 and 90.
    EXPECT_EQ(estoque(), QStringList({QString::number(100 - 2 * n), QString::number(100 - n)}));
}

TEST_F(SincronizacaoVendasTest, VinteECincoPendentesVaoOsDezMaisNovosPrimeiro)
{
    // Twenty-five local-only sales, COO 1 to 25.
    for (qint64 coo = 1; coo <= 25; ++coo)
        pendente(coo);
    std::vector<QString> status;
    sinc->defineStatus([&](const QString& s) { status.push_back(s); });
    // One run sends 10, newest first: COO 16 to 25.
    EXPECT_EQ(sincroniza().cuponsEnviados, 10);
    EXPECT_EQ(loja("select min(NRO_CUPOM) || '-' || max(NRO_CUPOM) from CUPOM_FISCAL"), QStringList({"16-25"}));
    EXPECT_EQ(status, (std::vector<QString>{"Conectando... banco de dados servidor.", "Conectado servidor.",
                                            "Gravação servidor concluída."}));
    EXPECT_EQ(sincroniza().cuponsEnviados, 10);
    // The third run sends the 5 that are left.
    EXPECT_EQ(sincroniza("SIM").cuponsEnviados, 5);
    EXPECT_EQ(loja("select count(distinct NRO_CUPOM) from CUPOM_FISCAL"), QStringList({"25"}));
}

TEST_F(SincronizacaoVendasTest, CupomInativoSoEMarcado)
{
    DadosGravacao d = metadeAPrazo(300);
    // Status F makes the coupon inactive: it is marked as synced but never sent, and stock stays
    // at 100.
    d.status = "F";
    GravacaoVenda semLoja(*pdv, nullptr, nullptr, nullptr, 1);
    semLoja.defineEquipamento(1);
    ASSERT_TRUE(semLoja.Gravar_a_venda(venda, d).gravadaLocal);
    ASSERT_EQ(sincDe(300), "0");

    const ResultadoSincronizacao r = sincroniza();
    EXPECT_EQ(r.cuponsMarcados, 1);
    EXPECT_EQ(r.cuponsEnviados, 0);
    EXPECT_EQ(sincDe(300), "1");
    EXPECT_EQ(naLoja(300), "0/0/0/0");
    EXPECT_EQ(estoque(), QStringList({"100", "100"}));
}

TEST_F(SincronizacaoVendasTest, VariasFormasAPrazoSaoAsParcelasDeUmTitulo)
{
    DadosGravacao d = metadeAPrazo(310);
    // 30,00 at 30 days and 19,25 at 60 days become two instalments of one 49,25 title, due 30 and
    // 60 days after emission. The coupon is type P, named after the first form.
    d.pagamentos = {{3, "Venda a Prazo", 30, true, 30}, {4, "Convenio", 19.25, true, 60}};
    GravacaoVenda semLoja(*pdv, nullptr, nullptr, nullptr, 1);
    semLoja.defineEquipamento(1);
    ASSERT_TRUE(semLoja.Gravar_a_venda(venda, d).gravadaLocal);
    sincroniza();
    EXPECT_EQ(titulos("select NRO_PAR || '/' || TOT_PAR || ':' || VLR_PAR || ':' || VLR_TIT || ':' || "
                      "(DATA_VEN - DATA_EMI) from CONTASARECEBER order by NRO_PAR"),
              QStringList({"1/2:30.00:49.25:30", "2/2:19.25:49.25:60"}));
    EXPECT_EQ(loja("select TIP_VEN || ':' || FORMA_PAG from CUPOM_FISCAL"), QStringList({"P:Venda a Prazo"}));
}

TEST_F(SincronizacaoVendasTest, UmCupomQueSempreFalhaNaoSeguraOsOutros)
{
    // The store refuses one coupon for good (bad data): the others go on.
    Executa_Script(merkal->ibtMerkal, R"(
        CREATE EXCEPTION CUPOM_RECUSADO 'cupom recusado';
        SET TERM ^ ;
        CREATE TRIGGER RECUSA_666 FOR CUPOM_FISCAL BEFORE INSERT AS
        BEGIN
          IF (NEW.NRO_CUPOM = 666) THEN EXCEPTION CUPOM_RECUSADO;
        END^
        SET TERM ; ^
    )");
    pendente(665);
    pendente(666);
    pendente(667);
    QString ultimo;
    sinc->defineStatus([&](const QString& s) { ultimo = s; });
    const ResultadoSincronizacao r = sincroniza();
    // A refused coupon is not a lost connection: the run goes on, sends 665 and 667, and leaves
    // 666 pending.
    EXPECT_FALSE(r.interrompida);
    EXPECT_EQ(r.cuponsEnviados, 2);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_TRUE(r.erros[0].startsWith("Cupom COO 666 não enviado ao servidor:"));
    EXPECT_TRUE(r.erros[0].contains("cupom recusado"));
    // The last status shown is that error.
    EXPECT_EQ(ultimo, r.erros[0]);
    EXPECT_EQ(naLoja(665), "1/2/1/1");
    EXPECT_EQ(naLoja(666), "0/0/0/0");
    EXPECT_EQ(sincDe(666), "0");
    EXPECT_EQ(naLoja(667), "1/2/1/1");
}

TEST_F(SincronizacaoVendasTest, ConexaoPerdidaInterrompeARodada)
{
    pendente(401);
    pendente(402);
    // A network write error is raised while the coupon is being sent.
    sinc->antesDaEtapa = [](const QString& e) {
        if (e == QLatin1String("Cupom_fiscal"))
            throw fb::ErroFirebird("Error writing data to the connection.", {ERRO_ESCRITA_REDE});
    };
    QString ultimo;
    sinc->defineStatus([&](const QString& s) { ultimo = s; });
    const ResultadoSincronizacao r = sincroniza();
    // A lost connection ends the run: nothing is marked, neither 402 nor any title reaches the
    // store, and the status says the run stopped.
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(r.cuponsMarcados, 0);
    EXPECT_EQ(ultimo, "Gravação servidor interrompida.");
    EXPECT_EQ(naLoja(401), "0/0/0/0");
    EXPECT_EQ(naLoja(402), "0/0/0/0");
    EXPECT_EQ(titulos("select count(*) from CONTASARECEBER"), QStringList({"0"}));
}

TEST_F(SincronizacaoVendasTest, DoisProgramasNoMesmoBancoLocalNaoMandamOMesmoCupom)
{
    pendente(501);
    // Another program on the same local database syncs while this one holds
    // the coupon, just before this one's store commit.
    TdtmPDV outroPdv(pdv->dtbPDV.nome());
    outroPdv.dtmConectBanco(true);
    TdtmMerkal outraLoja;
    ASSERT_TRUE(outraLoja.dtmConectBanco(true, merkal->dtbMerkal.nome()));
    TdtmReceber outroReceber;
    ASSERT_TRUE(outroReceber.dtmConectBanco(true, receber.dtbReceber.nome()));
    SincronizacaoVendas outro(outroPdv, outraLoja, &outroReceber, nullptr);
    ResultadoSincronizacao doOutro;
    // The other program's whole run happens inside this one's hook, just before the store commit.
    sinc->antesDaEtapa = [&](const QString& e) {
        if (e == QLatin1String("commit loja"))
            doOutro = outro.Sincronizar_Vendas("T", merkal->dtbMerkal.nome(), "NAO", QString(), receber.dtbReceber.nome());
    };
    const ResultadoSincronizacao r = sincroniza();
    // This run sends the coupon. The other marks nothing and reports no error, so it does not send
    // the coupon this run holds.
    EXPECT_EQ(r.cuponsEnviados, 1);
    EXPECT_EQ(doOutro.cuponsMarcados, 0);
    EXPECT_TRUE(doOutro.erros.isEmpty()) << doOutro.erros.join("\n").toStdString();
    // Once sent, the other program finds nothing left.
    sinc->antesDaEtapa = nullptr;
    EXPECT_EQ(outro.Sincronizar_Vendas("T", merkal->dtbMerkal.nome(), "NAO", QString(), receber.dtbReceber.nome()).cuponsMarcados, 0);
    EXPECT_EQ(naLoja(501), "1/2/1/1");
    // One sale's write-off of 2 and 1, taken only once.
    EXPECT_EQ(estoque(), QStringList({"98", "99"}));
}

TEST_F(SincronizacaoVendasTest, CancelamentoDevolveOEstoqueUmaVezSo)
{
    // Wherever a cancellation stops, the next run completes it.
    const char* etapas[] = {"reserva", "estoque", "apaga cupom", "apaga titulos", "commit receber", "commit loja",
                            "marca sincronizada"};
    // Sales 601 to 607, one for each failing step of a cancellation.
    qint64 coo = 600;
    for (const char* etapa : etapas) {
        SCOPED_TRACE(etapa);
        const QString c = QString::number(++coo);
        // The same COO on another day: its title and points stay.
        Executa_Script(receber.ibtReceber, QString(R"(
            INSERT INTO CONTASARECEBER (COD_CLI, NRO_TIT, NRO_PAR, DATA_EMI, NUMERO_OP, NUMERO_CX, TIPO_OP)
              VALUES (26, '%1', 1, '01/02/2020', %1, 7, 'CF');
            INSERT INTO MOV_CARTAO_FIDELIDADE (DATA_VEN, NRO_VEN, COD_CX, COD_CLI, QTD_PONTOS) VALUES ('01/02/2020', %1, 7, 25, 1);
        )").arg(c));
        DadosGravacao d = metadeAPrazo(coo);
        d.cartaoFidelidade = "777";
        // The sale is recorded and sent at once. With the other day's rows, the store shows two
        // titles and two loyalty rows.
        ASSERT_TRUE(gravacao->Gravar_a_venda(venda, d).sincronizada);
        ASSERT_EQ(naLoja(coo), "1/2/2/2");
        ASSERT_EQ(estoque(), QStringList({"98", "99"}));
        // cup_sinc 9 asks the next run to cancel the coupon in the store.
        Executa_Script(pdv->ibtPDV, "UPDATE ECF_CUPOM SET CUP_SINC=9 WHERE CUP_COO=" + c);

        sinc->antesDaEtapa = [etapa](const QString& e) {
            if (e == QLatin1String(etapa))
                throw std::runtime_error("falha injetada");
        };
        // The failed run sends no cancellation and leaves the mark at 9.
        EXPECT_EQ(sincroniza().cancelamentosEnviados, 0);
        EXPECT_EQ(sincDe(coo), "9");
        sinc->antesDaEtapa = nullptr;
        EXPECT_EQ(sincroniza().cancelamentosEnviados, 1);

        // The completed cancellation returns stock to 100 each and keeps only the other day's
        // rows. Locally the coupon gets cup_sinc 1, and the coupon and its items are made
        // inactive.
        EXPECT_EQ(estoque(), QStringList({"100", "100"}));
        EXPECT_EQ(naLoja(coo), "0/0/1/1");  // the other day's rows
        EXPECT_EQ(local("select cup_sinc || cup_ativo from ecf_cupom where cup_coo=" + c), QStringList({"1F"}));
        EXPECT_EQ(local("select distinct ite_ativo from ecf_item where ite_coo=" + c), QStringList({"F"}));
    }
}

TEST_F(SincronizacaoVendasTest, CancelamentoScantechLevaOsItensDaLoja)
{
    // The Scantech club is turned on, and product 10 gets the barcode and name that appear in the
    // item line.
    Executa_Script(merkal->ibtMerkal, R"(
        INSERT INTO CONFIG_GERAL VALUES ('CHKCLUBESCANTECH', 'SIM');
        UPDATE MERCADORIAS SET COD_BAR = '7891000100103', NOM_MER = 'ARROZ TIPO 1 5KG' WHERE COD_RED = 10;
    )");
    DadosGravacao d = metadeAPrazo(602);
    ASSERT_TRUE(gravacao->Gravar_a_venda(venda, d).sincronizada);
    Executa_Script(pdv->ibtPDV, "UPDATE ECF_CUPOM SET CUP_SINC=9 WHERE CUP_COO=602;");
    // Cancelling writes one memo to SCANTECH_DELETE for the 49,25 sale.
    ASSERT_EQ(sincroniza().cancelamentosEnviados, 1);
    const QStringList memo = loja("select MEMO_SCAN from SCANTECH_DELETE where SINC_SCAN=1 and SUB_TOT=49.25");
    ASSERT_EQ(memo.size(), 1);
    // The memo is split on CR LF: a header, ITENS, item lines led by code^barcode^name, FIMITENS
    // and a totals line.
    const QStringList linhas = memo[0].split("\r\n");
    EXPECT_TRUE(linhas[0].endsWith(".000-0300"));
    EXPECT_EQ(linhas[1], "ITENS");
    EXPECT_TRUE(linhas[3].startsWith("10^7891000100103^ARROZ"));
    EXPECT_EQ(linhas[5], "FIMITENS");
    EXPECT_EQ(linhas[7], "0^0^49.25^^9");
}

TEST_F(SincronizacaoVendasTest, ReducaoZComTotalizadoresQueFaltamESubstituidaAoReenviar)
{
    // The serial holds a quote to check escaping. Totalizers FF, ICMS 01, ICMS 03 and one ISS are
    // given; all others are missing.
    Executa_Script(pdv->ibtPDV, R"(
        UPDATE ECF_EQUIPAMENTO SET EQU_FAB = 'BE0123''X' WHERE EQU_ID_EQUIP = 1;
        INSERT INTO ECF_RDZ (RDZ_ID, RDZ_SINC, RDZ_EQU_ID_EQUIP, RDZ_DATA_MOV, RDZ_COO_IN, RDZ_COO_FIM, RDZ_CRZ, RDZ_CRO,
                             RDZ_VEN_BRU, RDZ_VEN_LIQ, RDZ_TOT_GER, RDZ_CANC_ICMS, RDZ_DESC_ICMS, RDZ_ACRE_ICMS)
          VALUES (1, 0, 1, '12/01/2026', 10, 20, 5, 1, 100, 90, 5000, 4, 6, 0);
        INSERT INTO ECF_RDZ_TOTALIZADOR (TOT_RDZ_ID, TOT_ROTULO, TOT_INDICE, TOT_VALOR_1, TOT_VALOR_2) VALUES (1, 'ICMS', 'FF', 30, 0);
        INSERT INTO ECF_RDZ_TOTALIZADOR (TOT_RDZ_ID, TOT_ROTULO, TOT_INDICE, TOT_VALOR_1, TOT_VALOR_2) VALUES (1, 'ICMS', '01', 40, 18);
        INSERT INTO ECF_RDZ_TOTALIZADOR (TOT_RDZ_ID, TOT_ROTULO, TOT_INDICE, TOT_VALOR_1, TOT_VALOR_2) VALUES (1, 'ICMS', '03', 20, 7);
        INSERT INTO ECF_RDZ_TOTALIZADOR (TOT_RDZ_ID, TOT_ROTULO, TOT_INDICE, TOT_VALOR_1, TOT_VALOR_2) VALUES (1, 'ISS', '01', 99, 5);
    )");
    EXPECT_EQ(sincroniza().reducoesEnviadas, 1);
    const QString linha = "select NRO_SERIE || ':' || NRO_ORDEM || ':' || NRO_RDZ || ':' || MODELO || ':' || VLR_VEN_BRU || ':' || "
                          "VLR_ISENTA || ':' || VLR_SUBST || ':' || VLR_NAOTRIB || ':' || ALI_T01 || '/' || VLR_T01 || ':' || "
                          "ALI_T02 || '/' || VLR_T02 || ':' || ALI_T03 || '/' || VLR_T03 from REDUCAOZ";
    // FF goes to VLR_SUBST as 30,00. ICMS 01 fills slot 1 with 18,00 on 40,00 and ICMS 03 fills
    // slot 3 with 7,00 on 20,00. Slot 2 and the missing totalizers stay 0, and the ISS row fills
    // none of these columns.
    EXPECT_EQ(loja(linha), QStringList({"BE0123'X:7:5:2D:100.00:0.00:30.00:0.00:18.00/40.00:0.00/0.00:7.00/20.00"}));
    // The reduction is marked as sent locally.
    EXPECT_EQ(local("select rdz_sinc from ecf_rdz"), QStringList({"1"}));

    // Sent again (corrected): the store keeps one row, the new one.
    Executa_Script(pdv->ibtPDV, "UPDATE ECF_RDZ SET RDZ_SINC = 0, RDZ_VEN_BRU = 110;");
    // Sent again with 110 as gross sales, the store keeps a single row holding the new value.
    EXPECT_EQ(sincroniza().reducoesEnviadas, 1);
    EXPECT_EQ(loja("select VLR_VEN_BRU from REDUCAOZ"), QStringList({"110"}));
}

TEST_F(SincronizacaoVendasTest, CorrecoesDePrecoSoContamDepoisDoCommitDaLoja)
{
    // Price correction is turned on and committed before the run.
    Grava_Valor_Referencia(*pdv, "CHK_AJUSTA_PRECO_INV", "B", true);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    // Product 20 gets a store price, while product 10 keeps none.
    Executa_Script(merkal->ibtMerkal, "UPDATE MERCADORIAS SET VLR_VEN = 7.45 WHERE COD_RED = 20;");
    // Three corrections with nro_log 0: product 10 on tables 1 and 3, and product 20 on table 1.
    Executa_Script(pdv->ibtPDV, R"(
        INSERT INTO TMP_ATUALIZAPRECO (NRO_LOG, PRO_COD, NRO_TAB, VLR_UNI) VALUES (0, 10, 1, 5.5);
        INSERT INTO TMP_ATUALIZAPRECO (NRO_LOG, PRO_COD, NRO_TAB, VLR_UNI) VALUES (0, 20, 1, 9);
        INSERT INTO TMP_ATUALIZAPRECO (NRO_LOG, PRO_COD, NRO_TAB, VLR_UNI) VALUES (0, 10, 3, 6);
    )");
    sinc->antesDaEtapa = [](const QString& e) {
        if (e == QLatin1String("commit loja"))
            throw std::runtime_error("falha injetada");
    };
    // Failing at the store commit sends nothing: nro_log stays 0 and the store prices stay 0 and
    // 7,45.
    sincroniza();
    EXPECT_EQ(local("select distinct nro_log from tmp_atualizapreco"), QStringList({"0"}));
    EXPECT_EQ(loja("select VLR_VEN from MERCADORIAS order by COD_RED"), QStringList({"0", "7.45"}));

    sinc->antesDaEtapa = nullptr;
    // Product 10, which had no price, takes 5,50 and table 3's 6,00; product 20 keeps 7,45.
    EXPECT_EQ(sincroniza().precosEnviados, 3);
    // Only where the store had no price.
    EXPECT_EQ(loja("select VLR_VEN || '/' || VLR_VEN_3 from MERCADORIAS order by COD_RED"),
              QStringList({"5.5000/6.0000", "7.4500/0.0000"}));
    // Each later run raises nro_log by one: after the sending run and 19 more, it reads 20.
    for (int i = 0; i < 19; ++i)
        sincroniza();
    EXPECT_EQ(local("select distinct nro_log from tmp_atualizapreco"), QStringList({"20"}));
    sincroniza();
    // The run after that deletes the corrections.
    EXPECT_EQ(local("select count(*) from tmp_atualizapreco"), QStringList({"0"}));
}

TEST_F(SincronizacaoVendasTest, ServidorForaDeAlcanceNaoMandaNada)
{
    pendente(701);
    // The server path cannot be reached: there is no connection, and the sale stays pending.
    const ResultadoSincronizacao r =
        sinc->Sincronizar_Vendas("T", "127.0.0.1/1:/nao/existe.kzt", "NAO", QString(), receber.dtbReceber.nome());
    EXPECT_FALSE(r.conectou);
    EXPECT_EQ(sincDe(701), "0");
    // With F as the first argument and no receivables database, no connection is made either.
    EXPECT_FALSE(sinc->Sincronizar_Vendas("F", merkal->dtbMerkal.nome(), "NAO", QString(), QString()).conectou);
}

TEST_F(SincronizacaoVendasTest, ANotaDoCupomVaiParaALojaComEle)
{
    // Note databases for the till and for the store side, both built from the fixture script.
    TdtmNFE nfe(Cria_Banco_Fixture(pasta.caminho("danfe.kzt"), {"nfe_merkal.sql"}));
    nfe.dtmConectBanco(true);
    ASSERT_TRUE(nfe.dtmConectBanco_Merkal(true, Cria_Banco_Fixture(PdvTeste::naLoja("loja_nfe.kzt"), {"nfe_merkal.sql"})));
    // The note is found by the till's NFC-e series, not by the device number.
    Executa_Script(nfe.ibtNFE, "INSERT INTO DANFENFE (NRO_NOTA, SERIE_NOTA, COD_FILIAL, MODELO_NF, STATUS_NFE) "
                               "VALUES (801, '3', 0, 65, 2);");
    // The till's NFC-e series is 3, matching the note's SERIE_NOTA.
    Grava_Valor_Referencia(*pdv, "nfce_edtSerieNfce", "I", 3);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    pendente(801);
    // The coupon is marked as NFC-e so that its note goes with it.
    Executa_Script(pdv->ibtPDV, "UPDATE ECF_CUPOM SET CUP_MOD_ECF = 'NFC-E' WHERE CUP_COO = 801;");
    // Sincroniza_Pendentes is given the note database, and the store's DANFENFE receives note 801
    // with status 2.
    const ResultadoSincronizacao r = Sincroniza_Pendentes(*pdv, *merkal, &receber, &nfe, "T", "NAO", {});
    EXPECT_EQ(r.cuponsEnviados, 1);
    EXPECT_EQ(Primeira_Coluna(nfe.ibtNFE_merkal, "select nro_nota || ':' || status_nfe from DANFENFE"),
              QStringList{"801:2"});
}
