// Sales journaled by a closing that did not finish, settled with the
// simulated fiscal printer at the next start: recorded once when the device
// closed the coupon, given back to the restore question otherwise.
#include "checkout/reconciliacao_venda.h"
#include "checkout/restauracao_venda.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "pdv_teste.h"

namespace {

// Each test starts with the printer active, and the session is rebuilt by reinicia, so tests reach
// it only through caixa.
class ReconciliacaoTest : public PdvTeste {
protected:
    // What a till session holds; dropped without closing to play a crash.
    struct Caixa {
        // registro and restauracao take venda and busca by reference; members are built in
        // declaration order, so venda and busca must stay declared above them.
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
        caixa = std::make_unique<Caixa>(*merkal, *pdv);
        ativa();
    }
    void TearDown() override
    {
        // The session is dropped before the printer is deactivated, and the base fixture tears
        // down last.
        caixa.reset();
        Desativar_Impressora();
        PdvTeste::TearDown();
    }

    // A failed ASSERT here returns only from this helper and the calling test goes on, so a failed
    // activation also shows up as later failures.
    void ativa() { ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2)); }

    void registra(qint64 codigo, double quantidade)
    {
        // addItem opens a pending line, and its quantity is set before printing; on Registrado
        // that line becomes an item of the sale.
        caixa->venda.addItem();
        caixa->venda.pendente()->qtd_ven = quantidade;
        ASSERT_EQ(caixa->registro.Imprimir_o_Produto(*caixa->busca.Produto_Por_Codigo(codigo), true),
                  ResultadoRegistro::Registrado);
    }

    // Two items (20,90 + 2 x 7,45) paid with 40,00 in cash, journaled.
    qint64 vendaJournalada(ModoDocumento modo = ModoDocumento::ImpressoraFiscal)
    {
        // 20,90 + 2 × 7,45 = 35,80, and 40,00 paid leaves 4,20 change; fechaNoDispositivo closes
        // with the same figures.
        registra(10, 1);
        registra(20, 2);
        dados.pagamentos = {{1, "Dinheiro", 40, false, 0}};
        dados.subtotal = dados.total = 35.80;
        dados.pago = 40;
        dados.troco = 4.20;
        // The journal is keyed by the coupon number the device reports, digits only.
        coo = Apenas_Digitos(Info_Impressora("nroCupom")).toLongLong();
        const qint64 id = DiarioFechamento(*pdv).abre(caixa->venda.itensVendidos(), dados, coo, modo);
        EXPECT_GT(id, 0);
        return id;
    }

    // Closes the coupon on the device only. Tests compare the return value with coo, so it must be
    // the number of the closed coupon.
    int fechaNoDispositivo()
    {
        FechamentoCupom f;
        f.subtotal = 35.80;
        f.totalPago = 40;
        f.troco = 4.20;
        f.pagamentos = {{"DINHEIRO", 40, "Nao", "01"}};
        return Fechar_Cupom(f);
    }

    // The program dies and starts again with a new printer object on the same memory.
    ResultadoReconciliacao reinicia()
    {
        caixa.reset();
        // A new simulator on the same memory file keeps the device's state across the crash,
        // whether the coupon was left open or closed.
        libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
        caixa = std::make_unique<Caixa>(*merkal, *pdv);
        ativa();
        // Reconciliation runs after activation, as at a real start, and counts the sales recorded
        // (gravadas) and the sales given back (devolvidas).
        return ReconciliacaoVenda(*pdv, merkal.get(), nullptr, nullptr, 1, 0).Reconcilia_Na_Ativacao();
    }

    QStringList coluna(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }
    QString restaurar() const
    {
        // Restore question for the 35,80 sale of vendaJournalada, with its CR LF breaks.
        return "A venda anterior no valor de 35,80\r\nficou pendente dentro do sistema.\r\nDeseja restaurar esta venda ?";
    }

    std::unique_ptr<Caixa> caixa;
    DadosGravacao dados;
    qint64 coo = 0;
};

}  // namespace

TEST_F(ReconciliacaoTest, CupomFechadoNoDispositivoEGravadoUmaVezSemPerguntar)
{
    // The fixture is not rebuilt between the two passes, so the second pass sells and reconciles a
    // new coupon on the state the first pass left.
    for (const bool marcado : {false, true}) {
        SCOPED_TRACE(marcado ? "journal marked closed" : "crash before the mark");
        const qint64 id = vendaJournalada();
        ASSERT_EQ(fechaNoDispositivo(), coo);
        // With the mark, the journal already knows the coupon closed; without it, reconciliation
        // has to learn this from the device.
        if (marcado) {
            ASSERT_TRUE(DiarioFechamento(*pdv).documentoFechado(id, coo));
        }

        const ResultadoReconciliacao r = reinicia();
        EXPECT_EQ(r.gravadas, 1);
        EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Venda COO %1 recuperada e gravada.").arg(coo)));
        // One coupon row and its two items in item order, quantities stored with four decimals;
        // the journal and the recovery rows are both emptied.
        EXPECT_EQ(coluna(QStringLiteral("select count(*) from ecf_cupom where cup_coo = %1").arg(coo)), QStringList{"1"});
        EXPECT_EQ(coluna(QStringLiteral("select ite_pro_cod || ':' || ite_qtd from ecf_item where ite_coo = %1 "
                                        "order by ite_nro_item").arg(coo)),
                  (QStringList{"10:1.0000", "20:2.0000"}));
        EXPECT_EQ(coluna("select count(*) from pdv_diario_venda"), QStringList{"0"});
        EXPECT_EQ(coluna("select count(*) from tmp_prevenda_item"), QStringList{"0"});
        // Nothing is offered for sale again, and a second start finds nothing.
        EXPECT_EQ(caixa->restauracao.Verificar_venda_pendente().desfecho, DesfechoPendente::Nenhuma);
        // A second reconciliation records nothing, so a recorded sale is never recorded twice.
        EXPECT_EQ(reinicia().gravadas, 0);
        EXPECT_EQ(Status_Impressora(), "Livre");
    }
}

TEST_F(ReconciliacaoTest, CupomAindaAbertoVoltaParaAPerguntaDeRestauracao)
{
    vendaJournalada();
    // While the journal holds the sale, its recovery rows carry pre_id -1. Giving the sale back
    // turns them to 0, the rows the restore question reads.
    EXPECT_EQ(coluna("select pre_id from tmp_prevenda_item"), (QStringList{"-1", "-1"}));

    const ResultadoReconciliacao r = reinicia();
    EXPECT_EQ(r.devolvidas, 1);
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_EQ(coluna("select pre_id || ':' || pre_pro_cod from tmp_prevenda_item order by pre_nro_item"),
              (QStringList{"0:10", "0:20"}));
    EXPECT_EQ(coluna("select count(*) from pdv_diario_venda"), QStringList{"0"});

    // Declined: the open coupon is cancelled and the items kept as a pre-sale, never sold.
    dialogos.responde(false);
    // Declining cancels the coupon left open on the device, so the device returns to free and no
    // coupon row is written.
    EXPECT_EQ(caixa->restauracao.Verificar_venda_pendente().desfecho, DesfechoPendente::GuardadaPreVenda);
    EXPECT_TRUE(dialogos.textos().contains(restaurar()));
    EXPECT_EQ(Status_Impressora(), "Livre");
    EXPECT_EQ(coluna("select count(*) from ecf_cupom"), QStringList{"0"});
}

TEST_F(ReconciliacaoTest, ReciboSemMarcaDeFechadoVoltaParaAPergunta)
{
    // A receipt is printed in one go at its close: without the journal's mark
    // the operator decides, as with any interrupted sale.
    vendaJournalada(ModoDocumento::Spooler);
    // The device closed the receipt, yet with no mark the sale still goes back to the operator,
    // with its two rows at pre_id 0.
    ASSERT_EQ(fechaNoDispositivo(), coo);
    const ResultadoReconciliacao r = reinicia();
    EXPECT_EQ(r.devolvidas, 1);
    EXPECT_EQ(coluna("select count(*) from ecf_cupom"), QStringList{"0"});
    EXPECT_EQ(coluna("select count(*) from tmp_prevenda_item where pre_id = 0"), QStringList{"2"});
}

TEST_F(ReconciliacaoTest, VendaLongaOcupaVariasLinhasDoDiario)
{
    // Forty items with long descriptions spread one sale over several journal rows, which
    // pendentes must join back together.
    std::vector<ItemVenda> itens(40);
    for (int i = 0; i < 40; ++i) {
        itens[i].cod_item = i + 1;
        itens[i].cod_pro = 10;
        itens[i].desc_pro = QStringLiteral("ARROZ TIPO 1 5KG ITEM %1 ").arg(i);  // a trailing blank survives
        // Quantities such as 1.005 × 3 = 3.015 are not round, and the exact comparison below needs
        // them back unchanged.
        itens[i].qtd_ven = 1.005 * i;
        itens[i].vlr_uni = 20.9;
    }
    // An apostrophe in the name checks the quoting of stored text.
    dados.nomeCliente = "Joana D'Arc";
    // The second payment is on account for 30 days; aPrazo and dias must survive the round trip.
    dados.pagamentos = {{1, "Dinheiro", 40, false, 0}, {3, "Venda a Prazo", 10.5, true, 30}};
    const qint64 id = DiarioFechamento(*pdv).abre(itens, dados, 77, ModoDocumento::ImpressoraFiscal);
    ASSERT_GT(id, 0);
    ASSERT_GT(coluna("select count(*) from pdv_diario_venda").value(0).toInt(), 1);

    // pendentes yields one VendaDiario for all the rows, carrying the journal id in dados.diario.
    const std::vector<VendaDiario> lidas = DiarioFechamento(*pdv).pendentes();
    ASSERT_EQ(lidas.size(), 1u);
    const VendaDiario& v = lidas[0];
    EXPECT_EQ(v.coo, 77);
    EXPECT_EQ(v.dados.diario, id);
    EXPECT_EQ(v.dados.nomeCliente, "Joana D'Arc");
    ASSERT_EQ(v.dados.pagamentos.size(), 2u);
    EXPECT_TRUE(v.dados.pagamentos[1].aPrazo);
    EXPECT_EQ(v.dados.pagamentos[1].dias, 30);
    ASSERT_EQ(v.itens.size(), itens.size());
    for (size_t i = 0; i < itens.size(); ++i) {
        EXPECT_EQ(v.itens[i].desc_pro, itens[i].desc_pro);
        EXPECT_EQ(v.itens[i].qtd_ven, itens[i].qtd_ven);
        EXPECT_EQ(v.itens[i].cod_item, itens[i].cod_item);
    }
}
