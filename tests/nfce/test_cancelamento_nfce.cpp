// Cancelling an NFC-e and bringing its status up to date, over a real invoice
// database: the justification rule, the contingency gate, the answers of the
// simulated emitter, no answer at all, and what the caller is told when
// nothing had to be sent.
#include "base/dialogos.h"
#include "nfce/cancelamento_nfce.h"
#include "nfce/tfrm_print_notas_lum.h"
#include "troca_emissor_teste.h"

#include <QDir>
#include <algorithm>
#include <QProcess>
#include <QThread>

namespace {

// The text reported when no answer file came back; the tests expect it once for each unanswered
// request, the status query first and then the cancellation.
const QString k_semRetorno = QStringLiteral("Arquivo de retorno não localizado");

// Scripted dialogs and a CancelamentoNFCe are built over the base fixture's exchange object and
// database. Only tests that call iniciaEmissor start the simulated emitter, so in the other tests
// nobody answers the requests.
class CancelamentoNFCeTest : public TrocaEmissorTest {
protected:
    void SetUp() override
    {
        TrocaEmissorTest::SetUp();
        // Installed before any cancellation runs, so every prompt and message it raises goes to
        // the scripted list that mensagens and the tests read.
        Instala_Dialogos(&dialogos);
        cancelamento = std::make_unique<CancelamentoNFCe>(*troca, *dtm);
    }
    void TearDown() override
    {
        // Cleared so that no pointer to this fixture's dialogs stays installed after the fixture
        // is destroyed.
        Instala_Dialogos(nullptr);
        // Only tests that called iniciaEmissor have a running process. The bounded 3-second wait
        // stops a stuck emitter from hanging teardown.
        if (emissor.state() != QProcess::NotRunning) {
            emissor.terminate();
            emissor.waitForFinished(3000);
        }
    }

    void iniciaEmissor(const QByteArray& cenario)
    {
        // Each scenario line names a request kind, such as consulta or cancel, and the RESULTADO
        // and MENSAGEM the simulated emitter gives for it.
        const QString arquivo = amb.pasta().caminho("cenario.txt");
        AmbienteTroca::escreve(arquivo, cenario);
        emissor.start(MERKAL_EMISSOR, {"--pasta", amb.emissor(), "--cenario", arquivo, "--intervalo", "10",
                                       "--estavel", "30"});
        ASSERT_TRUE(emissor.waitForStarted());
        // With a real process answering, each wait of the fake clock also sleeps 5 ms of real
        // time, so the emitter gets a chance to write its answer while the canceller polls.
        amb.relogio().aoEsperar = [] { QThread::msleep(5); };
    }

    // A note the emitter authorised: status 2 with key and protocol.
    void autorizada(qint64 numero)
    {
        // envia leaves the row as sent. The update then writes the authorised state directly,
        // without going through any emitter.
        envia(numero);
        atualiza(numero, "status_nfe=2, chave_nfe='35241212345678000295650010000000011000042420', "
                         "nprotocolo='135240000000001'");
    }
    void atualiza(qint64 numero, const QString& atribuicoes)
    {
        // The row is picked by number, model 65, series "1" and this run's branch. The commit is
        // asserted so that a failed write stops the test instead of leaving the cancellation to
        // read the old row.
        dtm->UPDATEFILE("DANFENFE", atribuicoes, Condicao_de_Teste(numero, 65, "1", troca->filial));
        ASSERT_TRUE(dtm->dtmNFECommit());
    }
    DesfechoCancelamento cancela(qint64 numero, const QString& justificativa = "Desistencia do cliente")
    {
        // Every call uses series 1 and an empty CNPJ. The default justification has 22 characters,
        // so it passes the 15-character rule without prompting, while an empty one makes the
        // canceller ask the operator.
        return cancelamento->Cancelar("ENVIAR", "", "65", {numero, 1}, justificativa);
    }
    QStringList mensagens() const
    {
        // Only "Mensagem" dialogs are kept, in the order they were shown, so text prompts never
        // enter the comparisons.
        QStringList m;
        for (const auto& d : dialogos.mostrados())
            if (d.tipo == "Mensagem")
                m << d.texto;
        return m;
    }
    QString pedidoCancelamento(qint64 numero) const
    {
        // The request file the canceller drops in the emitter's -fil share is cancel001, then the
        // number padded to 9 digits, then '#', k_cnpj and .txt. For example, note 3 gives
        // cancel001000000003#<k_cnpj>.txt.
        return amb.emissor() + "/-fil/cancel001" + QString::number(numero).rightJustified(9, '0') + "#" + k_cnpj +
               ".txt";
    }
    QStringList pedidosEntregues() const
    {
        // Every file in the share is listed, query and cancellation requests alike, so a count of
        // 2 means both requests were delivered.
        return QDir(amb.emissor() + "/-fil").entryList(QDir::Files);
    }

    DialogosRoteirizados dialogos;
    std::unique_ptr<CancelamentoNFCe> cancelamento;
    QProcess emissor;
};

}  // namespace

// The codes 1 to 3 pass with or without a single leading zero. Anything else needs at least 15
// characters: "Cliente desist" has 14 and fails, while "Cliente desistiu" has 16 and passes. "4"
// and "003" are neither a code nor long enough.
TEST(JustificativaCancelamento, QuinzeCaracteresOuUmDosCodigosCurtos)
{
    const struct {
        const char* texto;
        bool aceita;
    } casos[] = {
        {"1", true},  {"01", true},  {"2", true},  {"02", true}, {"3", true}, {"03", true},
        {"4", false}, {"003", false}, {"", false}, {"Cliente desist", false}, {"Cliente desistiu", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Justificativa_Aceita(c.texto), c.aceita) << c.texto;
}

// Each case uses a fresh authorised note, so the request file read afterwards belongs to that case
// alone.
TEST_F(CancelamentoNFCeTest, AJustificativaPedidaAoOperadorEEnviadaComoFoiDigitada)
{
    const struct {
        const char* digitada;
        bool enviada;
    } casos[] = {{"1", true}, {"02", true}, {"Cliente desist", false}, {"Cliente desistiu", true}};
    qint64 numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitada);
        autorizada(++numero);
        dialogos.limpa();
        dialogos.respondeTexto(QString(c.digitada));
        // Every case ends as Falhou: a rejected text stops before anything is sent, and an
        // accepted one waits for an answer that never comes.
        EXPECT_EQ(cancela(numero, ""), DesfechoCancelamento::Falhou);  // nobody answers here

        ASSERT_FALSE(dialogos.mostrados().empty());
        const auto pedido = std::find_if(dialogos.mostrados().begin(), dialogos.mostrados().end(),
                                         [](const auto& d) { return d.tipo == "Pede_Texto"; });
        ASSERT_NE(pedido, dialogos.mostrados().end());
        // There are two spaces between the number and "Série" in the prompt title.
        EXPECT_EQ(pedido->titulo, "Nota Fiscal: " + QString::number(numero) + "  Série: 1");
        EXPECT_EQ(pedido->texto, "Justificativa de cancelamento da nota fiscal \r\n( minimo 15 digitos )");

        // An empty read means the request file was never written, which is how a rejected
        // justification shows.
        const QByteArray enviado = AmbienteTroca::le(pedidoCancelamento(numero));
        if (c.enviada) {
            // The text goes out exactly as typed, so "02" stays "02".
            EXPECT_TRUE(enviado.contains("Justificativa   = " + QByteArray(c.digitada) + "\r\n")) << enviado.data();
            EXPECT_EQ(mensagens().last(), k_semRetorno);
        } else {
            EXPECT_TRUE(enviado.isEmpty());
            EXPECT_EQ(mensagens().last(), "Justificativa não informada, ou descrição inferior a 15 digitos");
        }
    }
}

TEST_F(CancelamentoNFCeTest, CancelamentoHomologadoPeloEmissorMarcaANotaComoCancelada)
{
    // The canceller sends a status query before the cancellation, so the scenario answers consulta
    // with 100 and then cancel with 101.
    iniciaEmissor("consulta;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n"
                  "cancel;RESULTADO=101;MENSAGEM=Cancelamento de NF-e homologado\n");
    autorizada(1);
    EXPECT_EQ(cancela(1), DesfechoCancelamento::CanceladaPeloEmissor);
    // A homologated cancellation sets status 6 and CANCELADA, and mensagem_4 holds the emitter's
    // message.
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe || ':' || mensagem_4", 1),
              QStringList{"6:CANCELADA:Cancelamento de NF-e homologado"});
    EXPECT_EQ(mensagens(), QStringList{"Nota Fiscal: 1  Serie: 1   Cancelada com Sucesso: \r\n"
                                       "Mensagem = Cancelamento de NF-e homologado"});
    EXPECT_EQ(dialogos.semResposta(), 0);
}

TEST_F(CancelamentoNFCeTest, CancelamentoRecusadoDeixaANotaComoEstava)
{
    iniciaEmissor("consulta;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n"
                  "cancel;RESULTADO=573;MENSAGEM=Duplicidade de evento\n");
    autorizada(1);
    // CancelarNFE reports a bool where Cancelar reports an outcome; here the refusal gives false.
    EXPECT_FALSE(cancelamento->CancelarNFE("ENVIAR", k_cnpj, "65", {1, 1}, "Desistencia do cliente"));
    // The status update recorded the authorisation; the refusal changed nothing.
    EXPECT_EQ(danfe("status_nfe || ':' || coalesce(mensagem_4, '-')", 1), QStringList{"5:-"});
    // For a refusal the message carries the emitter's RESULTADO code as well as its text.
    EXPECT_EQ(mensagens(), QStringList{"Nota Fiscal: 1  Serie: 1   nao Cancelada : \r\n"
                                       "Resultado = 573\r\nMensagem = Duplicidade de evento"});
}

// Counts the polls of 250 ms and lets the fake clock advance.
class ContaEsperas : public Esperador {
public:
    explicit ContaEsperas(Esperador& real) : real_(real) {}
    void espera(int ms) override
    {
        // The comparison adds 1 only for a wait of exactly 250 ms. Waits of any other length pass
        // through uncounted.
        rodadas += ms == 250;
        real_.espera(ms);
    }
    int rodadas = 0;

private:
    // A reference, so the wrapped clock must outlive this object; the test reinstalls the real
    // clock before esperas goes out of scope.
    Esperador& real_;
};

TEST_F(CancelamentoNFCeTest, SemRespostaDoEmissorEsperaCemSegundosACadaPedido)
{
    // No emitter process runs here, so each request waits out its whole timeout on the fake clock.
    ContaEsperas esperas(amb.relogio());
    instalaEsperador(&esperas);
    autorizada(1);
    EXPECT_EQ(cancela(1), DesfechoCancelamento::Falhou);
    EXPECT_EQ(mensagens(), (QStringList{k_semRetorno, k_semRetorno}));
    EXPECT_EQ(danfe("status_nfe", 1), QStringList{"2"});
    // 400 polls for each request, besides the pause of each hand-over.
    EXPECT_EQ(esperas.rodadas, 2 * (400 + 1));
    // Restored before esperas is destroyed, so the installed waiter never refers to a dead object.
    instalaEsperador(&amb.relogio());
    // Both requests were written to the share, even though neither was answered.
    EXPECT_EQ(pedidosEntregues().size(), 2);
}

TEST_F(CancelamentoNFCeTest, EmContingenciaNadaEEnviado)
{
    autorizada(1);
    // CONTINGENCIA=2 on the company's configuration row makes both the query and the cancellation
    // refuse, before any file is written.
    dtm->UPDATEFILE("CONFIGNFE", "CONTINGENCIA=2", "CNPJ_EMI='12.345.678/0002-95'");
    ASSERT_TRUE(dtm->dtmNFECommit());
    EXPECT_FALSE(cancelamento->CancelarNFE("ENVIAR", "", "65", {1, 1}, "Desistencia do cliente"));
    EXPECT_EQ(mensagens(), (QStringList{"Modo de operação em contingencia nao permitindo consulta...",
                                        "Modo de operação em contingencia não permitindo cancelamento..."}));
    EXPECT_TRUE(pedidosEntregues().isEmpty());
    EXPECT_EQ(danfe("status_nfe", 1), QStringList{"2"});
}

// None of these three notes has anything for the emitter to cancel. Note 9 has no row. Note 1 was
// sent but never authorised and carries a rejection. Note 2 is already at status 6.
TEST_F(CancelamentoNFCeTest, NotaSemNadaACancelarNaoEChamadaDeCancelamentoPeloEmissor)
{
    envia(1);  // never authorised
    atualiza(1, "mensagem_2='Rejeicao: Duplicidade de NF-e'");
    autorizada(2);
    atualiza(2, "status_nfe=6, mensagem_4='Cancelamento homologado'");
    const QString jaCancelada = "Nota Fiscal: 2  Serie: 1   ja Cancelada com Sucesso: \r\n"
                                "Mensagem = Cancelamento homologado";
    const struct {
        qint64 numero;
        QStringList mostradas;
    } casos[] = {
        {9, {"Nota fiscal não localizada no arquivo de DANFES", "Nota fiscal não localizada no arquivo de DANFES"}},
        {1, {k_semRetorno, "Nota Fiscal: 1  Serie: 1   nao Confirmada: \r\nMensagem = Rejeicao: Duplicidade de NF-e"}},
        {2, {jaCancelada, jaCancelada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        dialogos.limpa();
        // NadaACancelar is distinct from Falhou: it tells the caller that no cancellation request
        // was needed at all.
        EXPECT_EQ(cancela(c.numero), DesfechoCancelamento::NadaACancelar);
        EXPECT_EQ(mensagens(), c.mostradas);
        // No cancellation request file was written for any of the three notes.
        EXPECT_FALSE(QFile::exists(pedidoCancelamento(c.numero)));
        // The fiscal options go on and cancel the sale locally.
        EXPECT_TRUE(cancelamento->CancelarNFE("ENVIAR", "", "65", {c.numero, 1}, "Desistencia do cliente"));
    }
    // Note 1 keeps status 1, so cancelling it locally left its DANFE row unchanged.
    EXPECT_EQ(danfe("status_nfe", 1), QStringList{"1"});
    // A default-constructed note identifier finds nothing, and the call reports false rather than
    // success.
    EXPECT_FALSE(cancelamento->CancelarNFE("ENVIAR", "", "65", {}, "Desistencia do cliente"));
}

TEST_F(CancelamentoNFCeTest, PedidoQueNaoChegaAoEmissorEDitoNaHora)
{
    autorizada(3);
    QDir(amb.emissor() + "/-fil").removeRecursively();  // the share is down
    // Read before the call, so that the equality below shows the fake clock never advanced.
    const qint64 antes = amb.relogio().monotonicoMs();
    EXPECT_EQ(cancela(3), DesfechoCancelamento::Falhou);
    EXPECT_EQ(mensagens(), (QStringList{"Pedido de consulta da nota fiscal 3 não foi entregue ao emissor.",
                                        "Pedido de cancelamento da nota fiscal 3 não foi entregue ao emissor."}));
    EXPECT_EQ(amb.relogio().monotonicoMs(), antes);  // no wait for an answer that cannot come
    // Status 2 shows that the authorised note was not touched.
    EXPECT_EQ(danfe("status_nfe", 3), QStringList{"2"});
}

TEST_F(CancelamentoNFCeTest, AJanelaDeOpcoesCancelaPelaEntradaDaNota)
{
    // An empty scenario still starts the emitter, and the result below shows its answers end with
    // the note cancelled.
    iniciaEmissor({});
    autorizada(7);
    // The options window raises the justification prompt itself. This 26-character answer passes
    // the 15-character rule.
    dialogos.respondeTexto(QString("Cliente desistiu da compra"));
    // The options window's static entry point takes the database and CNPJ directly instead of
    // using the fixture's canceller.
    EXPECT_TRUE(TfrmPrintNotasLum::CancelarNFE(*dtm, k_cnpj, {7, 1}, "65"));
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe", 7), QStringList{"6:CANCELADA"});
    EXPECT_FALSE(TfrmPrintNotasLum::CancelarNFE(*dtm, "", {}, "65"));  // nothing to cancel is no success
    Recria_Troca_Nfce();  // the run's exchange object goes with this database
}
