// Selling saved pre-sales and restoring the sale a crash interrupted, on the
// simulated fiscal printer: the old coupon, the new one and the recovery rows.
#include "checkout/restauracao_venda.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_gravador.h"
#include "pdv_teste.h"

namespace {

// A fake clock serves as both clock and waiter, so row times follow the test; each test activates
// the printer itself.
class RestauracaoTest : public PdvTeste {
protected:
    // What a till session holds; dropped without closing to play a crash.
    struct Caixa {
        Caixa(TdtmMerkal& merkal, TdtmPDV& pdv)
            : busca(merkal, nullptr, ConfiguracaoBusca{}), registro(venda, busca, pdv),
              restauracao(venda, busca, registro, pdv)
        {
        }
        VendaPdv venda;
        BuscaProduto busca;
        RegistroItem registro;
        RestauracaoVenda restauracao;
    };

    void SetUp() override
    {
        PdvTeste::SetUp();
        instalaRelogio(&relogioFalso);
        instalaEsperador(&relogioFalso);
        caixa = std::make_unique<Caixa>(*merkal, *pdv);
    }
    void TearDown() override
    {
        // The clock is uninstalled only after the session and the printer are gone.
        caixa.reset();
        Desativar_Impressora();
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
        PdvTeste::TearDown();
    }

    void ativa() { ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2)); }

    void registra(qint64 codigo, double quantidade)
    {
        caixa->venda.addItem();
        caixa->venda.pendente()->qtd_ven = quantidade;
        ASSERT_EQ(caixa->registro.Imprimir_o_Produto(*caixa->busca.Produto_Por_Codigo(codigo), true),
                  ResultadoRegistro::Registrado);
    }

    // Two items sold at 10:00, then the program dies; it starts again at 11:00
    // with a new printer object on the same memory file.
    void vendaInterrompida(const QTime& reinicio = QTime(11, 0))
    {
        ativa();
        registra(10, 1);
        registra(20, 2);
        // The open coupon's number is kept to show that the restored sale gets a different one.
        cooInterrompido = memoria().cupom.coo;
        caixa.reset();
        libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
        // The fake clock moves to the restart time, 11:00 unless another is given, before the new
        // session starts.
        relogioFalso.ajusta(QDateTime(QDate(2024, 1, 15), reinicio));
        caixa = std::make_unique<Caixa>(*merkal, *pdv);
        ativa();
        // The simulator's memory file keeps the coupon open across the crash.
        ASSERT_EQ(Status_Impressora(), "Em venda");
    }

    // Valid only while the simulator is the installed component; dynamic_cast on a reference
    // throws std::bad_cast otherwise.
    const MemoriaEcfSimulado& memoria() { return dynamic_cast<EcfSimulado&>(libAcbrEcf().AcbrECF()).memoria(); }

    // Writes one recovery row directly, with total = quantity × price, and commits it. The 09:00
    // default sets these rows apart from the ones registration writes.
    void insere(int preId, int item, qint64 produto, double quantidade, double preco, const QString& hora = "09:00")
    {
        pdv->INSERTFILE("TMP_PREVENDA_ITEM",
                        {"pre_id", Inteiro_Sql(preId), "pre_nro_item", Inteiro_Sql(item), "pre_pro_cod",
                         Inteiro_Sql(produto), "pre_qtd", Valor_Com_Ponto(quantidade), "pre_vlr_uni",
                         Valor_Com_Ponto(preco), "pre_vlr_Tot", Valor_Com_Ponto(quantidade * preco), "pre_time", hora,
                         "pre_prom_gru", "0"});
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }

    // Every row as "pre-sale:item:product:time".
    QStringList linhas()
    {
        // Ordered by pre-sale, item and product, so two rows with the same item number still come
        // out in a fixed order.
        return Primeira_Coluna(pdv->ibtPDV, "select pre_id || ':' || pre_nro_item || ':' || pre_pro_cod || ':' || "
                                            "pre_time from tmp_prevenda_item order by pre_id, pre_nro_item, pre_pro_cod");
    }

    RelogioFalso relogioFalso;
    std::unique_ptr<Caixa> caixa;
    int cooInterrompido = 0;
};

TEST_F(RestauracaoTest, SimCancelaOCupomInterrompidoEVendeOsItensUmaVezNumNovo)
{
    vendaInterrompida();
    // The queued yes answers the restore question.
    dialogos.responde(true);

    const ResultadoPendente r = caixa->restauracao.Verificar_venda_pendente();

    ASSERT_FALSE(dialogos.mostrados().empty());
    EXPECT_EQ(dialogos.mostrados().front().titulo, "Pergunta");
    EXPECT_EQ(dialogos.mostrados().front().texto,
              "A venda anterior no valor de 35,80\r\nficou pendente dentro do sistema.\r\nDeseja restaurar esta venda ?");
    EXPECT_EQ(r.desfecho, DesfechoPendente::Restaurada);
    EXPECT_EQ(r.coleta.registrados, 2);
    // Restoring cancels the interrupted coupon, the one cancellation, and sells both items again
    // in a new open coupon with a different COO.
    EXPECT_EQ(memoria().dia.cuponsCancelados, 1);
    const CupomSimulado& cupom = memoria().cupom;
    EXPECT_NE(cupom.coo, cooInterrompido);
    EXPECT_EQ(cupom.situacao, SituacaoCupom::Aberto);
    ASSERT_EQ(cupom.itens.size(), 2u);
    // The first item is printed by its barcode, the second by its code.
    EXPECT_EQ(cupom.itens[0].codigo, "7891000100103");
    EXPECT_EQ(cupom.itens[1].codigo, "20");
    EXPECT_DOUBLE_EQ(cupom.itens[1].quantidade, 2);
    EXPECT_DOUBLE_EQ(caixa->venda.total(), 35.8);
    EXPECT_TRUE(caixa->venda.vendaEmAndamento());
    // Only the rows of the new coupon are left.
    EXPECT_EQ(linhas(), QStringList({"0:1:10:11:00", "0:2:20:11:00"}));
}

// Restored within the minute the sale was interrupted in: the new rows carry
// the same item numbers and time as the old ones, and none is lost.
TEST_F(RestauracaoTest, RestauradaNoMesmoMinutoNaoPerdeLinhas)
{
    // The restart happens at 10:00, the same minute as the interrupted sale.
    vendaInterrompida(QTime(10, 0));
    dialogos.responde(true);
    const ResultadoPendente r = caixa->restauracao.Verificar_venda_pendente();
    EXPECT_EQ(r.coleta.registrados, 2);
    EXPECT_EQ(linhas(), QStringList({"0:1:10:10:00", "0:2:20:10:00"}));
}

TEST_F(RestauracaoTest, NaoCancelaOCupomEGuardaComoPreVendaSeguinte)
{
    // A saved pre-sale 4 already exists, so the declined sale goes to 5, the next number after the
    // highest.
    insere(4, 1, 30, 1, 5);
    vendaInterrompida();
    dialogos.responde(false);

    const ResultadoPendente r = caixa->restauracao.Verificar_venda_pendente();

    EXPECT_EQ(r.desfecho, DesfechoPendente::GuardadaPreVenda);
    EXPECT_EQ(r.preVenda, 5);
    // Declining still cancels the open coupon and frees the device. Pre-sale 4 is untouched, the
    // interrupted rows move to 5 with their 10:00 time, and the sale is left empty.
    EXPECT_EQ(memoria().dia.cuponsCancelados, 1);
    EXPECT_EQ(Status_Impressora(), "Livre");
    EXPECT_EQ(linhas(), QStringList({"4:1:30:09:00", "5:1:10:10:00", "5:2:20:10:00"}));
    EXPECT_TRUE(caixa->venda.tblItens().empty());
}

TEST_F(RestauracaoTest, PrecoDaLinhaMantidoItemRecusadoGuardaSuaLinhaProdutoSumidoSai)
{
    // No coupon was interrupted: rows pending at pre_id 0 are restored on a free device.
    ativa();
    // 19,99 is the line's own price, and it is kept over the store's.
    insere(0, 1, 10, 1, 19.99);
    insere(0, 2, 30, 1, 5);   // no nickname: the device refuses it
    insere(0, 3, 99, 1, 3);   // no longer in the store
    // 3 × 7 = 21, and 19,99 + 21 = 40,99 is the restored total.
    insere(0, 4, 20, 3, 7);
    QStringList status;
    caixa->restauracao.defineStatus([&](const QString& s) { status << s; });
    dialogos.responde(true);

    const ResultadoPendente r = caixa->restauracao.Verificar_venda_pendente();

    EXPECT_EQ(r.desfecho, DesfechoPendente::Restaurada);
    EXPECT_EQ(r.coleta.registrados, 2);
    EXPECT_EQ(r.coleta.recusados, 1);
    EXPECT_EQ(r.coleta.semProduto, 1);
    EXPECT_EQ(dialogos.mostrados().size(), 1u);  // the question only
    ASSERT_EQ(caixa->venda.tblItens().size(), 2u);
    EXPECT_DOUBLE_EQ(caixa->venda.tblItens()[0].vlr_uni, 19.99);
    EXPECT_DOUBLE_EQ(caixa->venda.tblItens()[1].sub_tot, 21);
    EXPECT_EQ(caixa->venda.pendente(), nullptr);
    EXPECT_DOUBLE_EQ(caixa->venda.total(), 40.99);
    ASSERT_EQ(memoria().cupom.itens.size(), 2u);
    EXPECT_DOUBLE_EQ(memoria().cupom.itens[0].valorUnitario, 19.99);
    // The device was free, so nothing was cancelled.
    EXPECT_EQ(memoria().dia.cuponsCancelados, 0);
    // The two sold items are renumbered 1 and 2 with the current time. The refused item keeps its
    // own row (item 2, 09:00), and product 99's row is dropped.
    EXPECT_EQ(linhas(), QStringList({"0:1:10:10:00", "0:2:20:10:00", "0:2:30:09:00"}));
    ASSERT_FALSE(status.isEmpty());
    // Status goes through the callback, and the first report is the printer free.
    EXPECT_EQ(status.front(), "Impressora: Livre");
}

TEST_F(RestauracaoTest, CancelamentoRecusadoDeixaAsLinhasComoEstavam)
{
    auto gravador = std::make_unique<EcfGravador>();
    // The recorder starts in a sale and refuses to cancel a coupon.
    gravador->estado = EstadoEcf::estVenda;
    gravador->recusa.insert("CancelaCupom");
    // A raw pointer is kept to read the calls after ownership moves to the library.
    EcfGravador* ecf = gravador.get();
    libAcbrEcf().defineComponente(std::move(gravador));
    ativa();
    insere(0, 1, 10, 1, 20.9);
    insere(0, 2, 20, 1, 7.45);

    // Both answers need the open coupon cancelled first. The refusal keeps the sale as it was
    // (Mantida), shows an ECF error after the question and leaves the rows alone.
    for (const bool restaurar : {true, false}) {
        dialogos.limpa();
        dialogos.responde(restaurar);
        EXPECT_EQ(caixa->restauracao.Verificar_venda_pendente().desfecho, DesfechoPendente::Mantida);
        ASSERT_EQ(dialogos.mostrados().size(), 2u);
        EXPECT_EQ(dialogos.mostrados().back().titulo, "Erro da ECF");
        EXPECT_EQ(dialogos.mostrados().back().texto, "Impressora fiscal com status: Em venda");
        EXPECT_EQ(linhas(), QStringList({"0:1:10:09:00", "0:2:20:09:00"}));
    }
    // No item was sold on either pass.
    EXPECT_TRUE(ecf->chamadas.filter("VendeItem").isEmpty());
    EXPECT_TRUE(caixa->venda.tblItens().empty());
}

TEST_F(RestauracaoTest, PreVendaSalvaVendeSemLinhasDeRecuperacaoEFicaGuardada)
{
    ativa();
    // Pre-sale 7's rows are inserted out of item order.
    insere(7, 2, 10, 1, 20.9);
    insere(7, 1, 20, 2, 6.5);
    // A saved pre-sale is not an interrupted sale, so nothing is asked.
    EXPECT_EQ(caixa->restauracao.Verificar_venda_pendente().desfecho, DesfechoPendente::Nenhuma);
    EXPECT_TRUE(dialogos.mostrados().empty());

    // Items come in item order, so product 20 comes first. The line price of 6,50 holds: 2 × 6,50
    // + 20,90 = 33,90.
    const ResultadoColeta r = caixa->restauracao.Coleta_itens_pre_venda(7);

    EXPECT_EQ(r.registrados, 2);
    // The loaded pre-sale number is set on the registration, so no recovery rows are written and
    // pre-sale 7's rows stay as they were.
    EXPECT_EQ(caixa->registro.opcoes().preVenda, 7);
    ASSERT_EQ(caixa->venda.tblItens().size(), 2u);
    EXPECT_EQ(caixa->venda.tblItens()[0].cod_pro, 20);
    EXPECT_DOUBLE_EQ(caixa->venda.total(), 33.9);
    EXPECT_EQ(linhas(), QStringList({"7:1:20:09:00", "7:2:10:09:00"}));
}

}  // namespace
