// The file-exchange card service against a small manager that answers in the
// response folder while the client waits, with the receipts going to a
// recording fiscal printer.
#include "ambiente_tef.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_gravador.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "tef/frm_tef.h"
#include "tef/tela_tef.h"
#include "util/aplicacao_qt.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QByteArray APROVADA = "000-000 = CRT\r\n001-000 = {id}\r\n002-000 = 4711\r\n003-000 = 1050\r\n"
                            "009-000 = 0\r\n010-000 = REDECARD\r\n012-000 = 123456\r\n027-000 = FIN123\r\n"
                            "028-000 = 3\r\n029-001 = \"VISA CREDITO\"\r\n029-002 = \"VALOR 10,50\"\r\n"
                            "029-003 = \"APROVADA\"\r\n030-000 = APROVADA 123456\r\n999-999 = 0\r\n";
// Summary expected after an undo of APROVADA: the network from 010, the NSU from 012, and the
// value 1050 cents shown as 10,50.
const QString DADOS = " Rede: REDECARD\n  NSU: 123456\nValor: 10,50";

// Replaces each "linha = ..." line of the answer with "linha = nova". An empty `nova` removes the
// line, CRLF included. Example: Com(APROVADA, "028-000", "0") turns "028-000 = 3\r\n" into
// "028-000 = 0\r\n".
QByteArray Com(QByteArray resposta, const QByteArray& linha, const QByteArray& nova)
{
    // `linha` goes into the pattern as it is; the codes used are digits and a hyphen, which are
    // literal there. "[^\r]*" stops at the carriage return, so the match covers exactly one line
    // and its CRLF.
    const QRegularExpression re(QString::fromLatin1(linha) + " = [^\r]*\r\n");
    QString t = QString::fromLatin1(resposta);
    t.replace(re, nova.isEmpty() ? QString() : QString::fromLatin1(linha + " = " + nova + "\r\n"));
    return t.toLatin1();
}

// Each test gets its own folders, fake manager, TEF service and recording printer. `amb` is
// declared before `gerenciador`, so the manager's constructor hooks the clock of an environment
// that is already built.
class CartaoDiscado : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is moved into the ECF library as a unique_ptr. `ecf` keeps a raw pointer so
        // the tests can read `chamadas` and inject failures through `recusa`, `emLinha` and
        // `estado`.
        auto g = std::make_unique<EcfGravador>();
        ecf = g.get();
        libAcbrEcf().defineComponente(std::move(g));
        tef.impressora = ImpressoraTef{"COM1", "ecfBematech", 2};
        // Starting the manager program only records the path and reports success; nothing is run.
        // A test that needs the manager up sets `gerenciador.ativo` itself.
        tef.lancador = [this](const QString& programa) {
            lancados << programa;
            return true;
        };
        // ASSERT in SetUp stops the test if the printer port cannot be opened.
        ASSERT_TRUE(InitCom(tef.impressora));
    }
    // A confirmation or undo is written without waiting: the manager takes it
    // at its next look.
    void gerenciadorLe() { amb.relogio().espera(500); }
    bool existe(const QString& sub) const { return AmbienteTef::existe(amb.tefDial(sub)); }
    // Every text the receipt printer got, line by line.
    QStringList linhasImpressas() const
    {
        QStringList linhas;
        for (const QString& c : ecf->chamadas)
            if (c.startsWith("LinhaCupomVinculado(") || c.startsWith("LinhaRelatorioGerencial("))
                linhas << c.mid(c.indexOf('(') + 1).chopped(1).split(QRegularExpression("\r?\n"));
        return linhas;
    }

    AmbienteTef amb;
    GerenciadorFalso gerenciador{amb};
    TfrmTEF tef;
    EcfGravador* ecf = nullptr;
    QStringList lancados;
};

TEST_F(CartaoDiscado, AprovadaImprimeOComprovanteVinculadoEConfirma)
{
    // One scripted answer, consumed by the single CRT; an ATV or CNF takes no answer, only a
    // status file.
    gerenciador.respostas = {{APROVADA}};
    // The test expects Valor_Centavos_Intpos(10.50) to reach field 003 as "1050".
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", Valor_Centavos_Intpos(10.50), "CRT", "10:00:00"), 0);
    const RespostaIntpos crt = gerenciador.ultima("CRT");
    EXPECT_EQ(Valor_Intpos(crt, "003"), "1050");
    EXPECT_EQ(Valor_Intpos(crt, "002"), "4711");
    // The identifier the service reads back is the one it sent, because the manager echoed it
    // through "{id}".
    EXPECT_EQ(tef.Coleta_Valor_Da_Transacao("001"), Valor_Intpos(crt, "001"));
    EXPECT_FALSE(tef.Tem_Cupom_para_Imprimir_28());
    EXPECT_TRUE(existe("RESP/INTPOS.001"));  // until it is confirmed
    EXPECT_TRUE(existe("BKPINTPOS/INTPOS.001"));
    EXPECT_FALSE(existe("REQ/INTPOS.001"));

    EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "10,50", 1, 1, "10:00:00", "4711"), 0);
    // The confirmation is written without a wait, so the manager only records it here, before
    // `operacoes()` is checked.
    gerenciadorLe();
    // The expected arguments are the document, the payment code, and the value with a dot as the
    // decimal mark. The stream message dumps every recorded call on failure.
    EXPECT_TRUE(ecf->chamadas.contains("AbreCupomVinculado(4711|03|10.50)")) << ecf->chamadas.join('\n').toStdString();
    EXPECT_EQ(linhasImpressas(), QStringList({"VISA CREDITO", "VALOR 10,50", "APROVADA"}));
    // ATV is the manager check the service sends before the confirmation.
    EXPECT_EQ(gerenciador.operacoes(), QStringList({"CRT", "ATV", "CNF"}));
    // The confirmation is expected to repeat document, network, NSU and finalisation (027) from
    // the answer.
    const RespostaIntpos cnf = gerenciador.ultima("CNF");
    EXPECT_EQ(Valor_Intpos(cnf, "002"), "4711");
    EXPECT_EQ(Valor_Intpos(cnf, "010"), "REDECARD");
    EXPECT_EQ(Valor_Intpos(cnf, "012"), "123456");
    EXPECT_EQ(Valor_Intpos(cnf, "027"), "FIN123");
    EXPECT_FALSE(existe("RESP/INTPOS.001"));
    EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001"));
    EXPECT_TRUE(amb.dialogos.mostrados().empty()) << amb.dialogos.textos().join('\n').toStdString();
}

TEST_F(CartaoDiscado, AprovadaSemComprovanteMostraAMensagemEConfirmaSemCnf)
{
    // The answer has no receipt lines ("028-000 = 0") and its own operator message in 030.
    gerenciador.respostas = {{Com(Com(APROVADA, "028-000", "0"), "030-000", "SALDO 10,00")}};
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", "10:00:00"), 0);
    EXPECT_TRUE(tef.Tem_Cupom_para_Imprimir_28());
    ASSERT_EQ(amb.dialogos.textos(), QStringList{"SALDO 10,00"});
    EXPECT_EQ(amb.dialogos.mostrados().at(0).titulo, "Mensagem");  // no title of its own
    EXPECT_TRUE(tef.ConfirmaTransacao());
    EXPECT_EQ(gerenciador.operacoes(), QStringList({"CRT", "ATV"}));
    EXPECT_FALSE(existe("RESP/INTPOS.001"));
    EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001"));
}

// "002" goes into a confirmation only when the response had one; an undo
// always writes it.
TEST_F(CartaoDiscado, ConfirmacaoSemDocumentoOmite002EDesfazimentoSempreOEscreve)
{
    // The answer has no "002" line at all.
    const QByteArray semDocumento = Com(APROVADA, "002-000", "");
    // Two answers, one for each of the two CRTs below.
    gerenciador.respostas = {{semDocumento}, {semDocumento}};
    // Looks for the field code itself, so the check tells an absent "002" from one that is
    // present.
    auto tem002 = [](const RespostaIntpos& r) {
        return std::any_of(r.begin(), r.end(), [](const CampoIntpos& c) { return c.codigo == "002"; });
    };
    ASSERT_EQ(tef.RealizaTransacaoCRT("", "1050", "CRT", ""), 0);
    ASSERT_TRUE(tef.ConfirmaTransacao());
    gerenciadorLe();
    EXPECT_FALSE(tem002(gerenciador.ultima("CNF")));
    ASSERT_EQ(tef.RealizaTransacaoCRT("", "1050", "CRT", ""), 0);
    ASSERT_TRUE(tef.NaoConfirmaTransacao());
    gerenciadorLe();
    EXPECT_TRUE(tem002(gerenciador.ultima("NCN")));
    // Only the undo shows a message; the confirmation shows none.
    EXPECT_EQ(amb.dialogos.textos(), QStringList{"Cancelada a Transação\n" + DADOS});
}

TEST_F(CartaoDiscado, RecusadaMostraAMensagemSobAtencaoEApagaAResposta)
{
    // Only "0" approves in this test. "05", an empty status, the non-numeric "X" and "0A" are each
    // expected to be a refusal returning 1.
    for (const char* status : {"05", "", "X", "0A"}) {
        // Dialogs are cleared on each pass, so the size check below sees only this status's
        // messages.
        amb.dialogos.limpa();
        gerenciador.respostas = {
            {Com(Com(Com(APROVADA, "009-000", status), "028-000", "0"), "030-000", "CARTAO RECUSADO")}};
        EXPECT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 1) << status;
        ASSERT_EQ(amb.dialogos.mostrados().size(), 1u) << status;
        EXPECT_EQ(amb.dialogos.mostrados()[0].titulo, "Atenção");
        EXPECT_EQ(amb.dialogos.mostrados()[0].texto, "CARTAO RECUSADO");
        EXPECT_FALSE(existe("RESP/INTPOS.001")) << status;
        EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001")) << status;
    }
}

TEST_F(CartaoDiscado, RespostaDeOutroIdentificadorEIgnorada)
{
    // The first file carries a foreign identifier, 95959. Both files are queued as one answer, and
    // the second is written only after RESP/INTPOS.001 has been removed. The test expects the
    // service to skip the foreign one and take the matching one.
    gerenciador.respostas = {{Com(APROVADA, "001-000", "95959"), APROVADA}};
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 0);
    EXPECT_EQ(tef.Coleta_Valor_Da_Transacao("001"), Valor_Intpos(gerenciador.ultima("CRT"), "001"));
}

TEST_F(CartaoDiscado, GerenciadorParadoEIniciadoUmaVezPorEspera)
{
    // With `ativo` false, `rodada` neither takes the request nor writes anything.
    gerenciador.ativo = false;
    EXPECT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 1);
    // The failed sale is expected to leave no request behind, and no launch is tried during the
    // sale itself.
    EXPECT_FALSE(existe("REQ/INTPOS.001"));
    EXPECT_TRUE(lancados.isEmpty());

    EXPECT_EQ(tef.VerificaGerenciadorPadrao(), 1);
    EXPECT_EQ(amb.dialogos.textos(),
              QStringList{"Gerenciador padrão não esta ATIVO, e sera ativado automaticamente"});
    EXPECT_EQ(lancados, QStringList{"C:\\TEF_DIAL\\tef_dial.exe"});

    // Undoing waits for the manager: started once, then the operator decides.
    AmbienteTef::escreve(amb.tefDial("RESP/INTPOS.001"), QByteArray(APROVADA).replace("{id}", "90000"));
    lancados.clear();
    amb.dialogos.limpa();
    amb.dialogos.responde(true);
    amb.dialogos.responde(true);
    amb.dialogos.responde(false);
    EXPECT_FALSE(tef.NaoConfirmaTransacao());
    EXPECT_EQ(lancados.size(), 1);
    EXPECT_EQ(amb.dialogos.textos().count("Gerenciador TEF não responde. Tentar novamente?"), 3);
    EXPECT_TRUE(existe("RESP/INTPOS.001"));  // left for the recovery

    // A manager that comes up when started ends the wait at once.
    tef.lancador = [this](const QString&) { return gerenciador.ativo = true; };
    amb.dialogos.limpa();
    EXPECT_TRUE(tef.ConfirmaTransacao());
    EXPECT_EQ(amb.dialogos.textos(),
              QStringList{"Gerenciador padrão não esta ATIVO, e sera ativado automaticamente"});
}

// A response a crash left between approval and confirmation (only its backup
// copy, or the response itself) is undone when the till starts again; one
// without receipt lines is only removed.
TEST_F(CartaoDiscado, TransacaoPendenteEDesfeita)
{
    // The leftover file is either the backup only or the response only; without receipt lines
    // ("028-000 = 0") the test expects removal without an undo.
    const struct { const char* arquivo; QByteArray resposta; bool desfaz; } casos[] = {
        {"BKPINTPOS/INTPOS.001", APROVADA, true},
        {"RESP/INTPOS.001", APROVADA, true},
        {"RESP/INTPOS.001", Com(APROVADA, "028-000", "0"), false},
    };
    for (const auto& c : casos) {
        amb.dialogos.limpa();
        // Requests, calls and dialogs are cleared per case, so each check sees only that case.
        gerenciador.recebidas.clear();
        ecf->chamadas.clear();
        ecf->estado = EstadoEcf::estRelatorio;  // the crash left the receipt open
        // The leftover carries identifier 93000 in place of "{id}".
        AmbienteTef::escreve(amb.tefDial(c.arquivo), QByteArray(c.resposta).replace("{id}", "93000"));
        EXPECT_EQ(tef.Verifica_Transacao_Pendente(), 0);
        // The undo is written without a wait; this lets the manager take it.
        gerenciadorLe();
        EXPECT_FALSE(existe("RESP/INTPOS.001")) << c.arquivo;
        EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001")) << c.arquivo;
        if (!c.desfaz) {
            EXPECT_EQ(gerenciador.operacoes(), QStringList{"ATV"});
            EXPECT_TRUE(amb.dialogos.mostrados().empty());
            continue;
        }
        EXPECT_EQ(gerenciador.operacoes(), QStringList({"ATV", "NCN"})) << c.arquivo;
        const RespostaIntpos ncn = gerenciador.ultima("NCN");
        EXPECT_EQ(Valor_Intpos(ncn, "002"), "4711");
        EXPECT_EQ(Valor_Intpos(ncn, "010"), "REDECARD");
        EXPECT_EQ(Valor_Intpos(ncn, "012"), "123456");
        EXPECT_EQ(Valor_Intpos(ncn, "027"), "FIN123");
        EXPECT_EQ(amb.dialogos.textos(), QStringList{"Última transação TEF foi cancelada.\n\n" + DADOS});
        EXPECT_TRUE(ecf->chamadas.contains("FechaRelatorio"));
    }
    EXPECT_EQ(tef.Verifica_Transacao_Pendente(), 0);  // nothing left: nothing asked
    EXPECT_EQ(gerenciador.operacoes(), QStringList{"ATV"});
}

// A receipt that did not come out undoes the card, and the operator is told.
TEST_F(CartaoDiscado, ComprovanteNaoImpressoDesfazATransacao)
{
    for (int caso = 0; caso < 2; ++caso) {
        amb.dialogos.limpa();
        gerenciador.respostas = {{APROVADA}};
        ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 0);
        // Resets the printer from the previous pass: refusals cleared, online.
        ecf->recusa.clear();
        ecf->emLinha = true;
        if (caso == 0)
            ecf->recusa << "LinhaCupomVinculado";  // the print fails
        else
            ecf->emLinha = false;                  // the printer stops answering
        // Declines the retry question the failed print raises.
        amb.dialogos.responde(false);              // no retry
        EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "10,50", 1, 1, "", "4711"), 1) << caso;
        // The printer is back online before the manager takes the undo and before the next pass.
        ecf->emLinha = true;
        gerenciadorLe();
        const QStringList textos = amb.dialogos.textos();
        // The retry question must come first; the undo message with DADOS must come last.
        EXPECT_EQ(textos.value(0), "Impressora não responde. Tente imprimir novamente ?") << caso;
        EXPECT_TRUE(textos.contains("O comprovante TEF não foi impresso. A transação será cancelada.")) << caso;
        EXPECT_EQ(textos.last(), "Cancelada a Transação\n" + DADOS) << caso;
        EXPECT_EQ(gerenciador.operacoes().last(), "NCN") << caso;
        EXPECT_FALSE(gerenciador.operacoes().contains("CNF"));
        EXPECT_FALSE(existe("RESP/INTPOS.001"));
        EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001"));
    }
}

// Copies: eight blank lines between them, one linked receipt, closed once.
TEST_F(CartaoDiscado, ViasDoComprovante)
{
    // Configured copies against printed copies: 0 still prints one, and 1 to 3 print that many.
    const struct { int configuradas; int impressas; } casos[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : casos) {
        gerenciador.respostas = {{APROVADA}};
        ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 0);
        // Calls are cleared after the sale so only this printing is counted.
        ecf->chamadas.clear();
        EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "10,50", 1, c.configuradas, "", "4711"), 0);
        const QStringList linhas = linhasImpressas();
        EXPECT_EQ(linhas.count("VISA CREDITO"), c.impressas) << c.configuradas;
        // Eight " " lines separate consecutive copies, for example 3 copies give 16.
        EXPECT_EQ(linhas.count(" "), 8 * (c.impressas - 1)) << c.configuradas;
        if (c.impressas == 2) {
            // With two copies the first copy's three lines sit at 0–2 and the eight blanks at
            // 3–10. The second "VISA CREDITO" must be at 11; the search starts at 1 to skip the
            // first.
            EXPECT_EQ(linhas.indexOf("VISA CREDITO", 1), 3 + 8) << linhas.join('|').toStdString();
        }
        // All copies go into one linked receipt, opened once, and the last call must close it.
        EXPECT_EQ(ecf->chamadas.filter("AbreCupomVinculado").size(), 1);
        EXPECT_EQ(ecf->chamadas.last(), "FechaRelatorio");
    }
}

} // namespace

namespace {

// The operator answers yes to the printer question, and the printer works
// again meanwhile.
class ImpressoraVoltaNaPergunta : public DialogosRoteirizados {
public:
    // Must be set before any question is asked; Pergunta dereferences it.
    EcfGravador* ecf = nullptr;
    // Records the question through the base class so `textos()` lists it. It then clears refusals
    // and puts the printer online, simulating a printer that recovers while the operator is asked,
    // and answers yes.
    bool Pergunta(const QString& texto) override
    {
        DialogosRoteirizados::Pergunta(texto);
        ecf->recusa.clear();
        ecf->emLinha = true;
        return true;
    }
};

// A linked receipt the printer failed is printed again as a management
// report once the operator retried, and the card is confirmed.
TEST_F(CartaoDiscado, FalhaRepetidaViraRelatorioGerencial)
{
    ImpressoraVoltaNaPergunta dialogos;
    dialogos.ecf = ecf;
    Instala_Dialogos(&dialogos);
    gerenciador.respostas = {{APROVADA}};
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "1050", "CRT", ""), 0);
    ecf->chamadas.clear();
    ecf->recusa << "LinhaCupomVinculado";
    EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "10,50", 1, 1, "", "4711"), 0);
    gerenciadorLe();
    EXPECT_EQ(dialogos.textos(), QStringList{"Impressora não responde. Tente imprimir novamente ?"});
    EXPECT_EQ(ecf->chamadas.filter("AbreCupomVinculado").size(), 1);
    const qsizetype gerencial = ecf->chamadas.indexOf("AbreRelatorioGerencial");
    ASSERT_GE(gerencial, 0) << ecf->chamadas.join('\n').toStdString();
    EXPECT_EQ(ecf->chamadas.mid(gerencial).filter("LinhaRelatorioGerencial(VISA CREDITO").size(), 1);
    EXPECT_EQ(gerenciador.operacoes().last(), "CNF");
    Instala_Dialogos(&amb.dialogos);
}

// The window: showing it undoes a pending transaction; its button runs the
// manager's administrative functions and prints their receipt as a
// management report, showing the message panel meanwhile.
TEST_F(CartaoDiscado, JanelaRecuperaAoAbrirEFazAsFuncoesAdministrativas)
{
    // Called before any widget is built.
    garanteAplicacao();
    // A leftover backup with identifier 93000, for the window to find when shown.
    AmbienteTef::escreve(amb.tefDial("BKPINTPOS/INTPOS.001"), QByteArray(APROVADA).replace("{id}", "93000"));
    TelaTEF tela(tef);
    // Showing the window runs the recovery: ATV, then NCN once the manager reads.
    tela.show();
    gerenciadorLe();
    EXPECT_EQ(gerenciador.operacoes(), QStringList({"ATV", "NCN"}));
    EXPECT_EQ(amb.dialogos.textos(), QStringList{"Última transação TEF foi cancelada.\n\n" + DADOS});

    QStringList paineis;
    // Records the panel text while visible and "-" when hidden, giving the sequence of panel
    // states.
    tef.memo.aoMudar = [&] { paineis << (tef.memo.visivel ? tef.memo.texto : "-"); };
    // Reuses APROVADA with the operation changed to ADM.
    gerenciador.respostas = {{Com(APROVADA, "000-000", "ADM")}};
    ecf->chamadas.clear();
    tela.btnADMClick();
    gerenciadorLe();
    // mid(2) skips the ATV and NCN of the recovery.
    EXPECT_EQ(gerenciador.operacoes().mid(2), QStringList({"ATV", "ADM", "ATV", "CNF"}));
    EXPECT_EQ(paineis, QStringList({"APROVADA 123456", "-"}));
    EXPECT_TRUE(ecf->chamadas.contains("AbreRelatorioGerencial"));
    EXPECT_EQ(linhasImpressas(), QStringList({"VISA CREDITO", "VALOR 10,50", "APROVADA"}));
    EXPECT_TRUE(tela.findChild<QPushButton*>("btnADM")->isEnabled());
}

// The whole exchange with the simulated manager program, in real time: it is
// not running at first, so the check starts it, and the sale goes through.
#ifdef MERKAL_GERENCIADOR_TEF
TEST(CartaoDiscadoGerenciadorSimulado, IniciaOGerenciadorEFazAVenda)
{
    AmbienteTef amb;
    // Removes the fake clock and waiter AmbienteTef installed, so the client waits in real time.
    // No GerenciadorFalso exists here.
    instalaRelogio(nullptr);
    instalaEsperador(nullptr);
    auto g = std::make_unique<EcfGravador>();
    EcfGravador* ecf = g.get();
    libAcbrEcf().defineComponente(std::move(g));
    TfrmTEF tef;
    tef.impressora = ImpressoraTef{"COM1", "ecfBematech", 2};
    ASSERT_TRUE(InitCom(tef.impressora));
    QProcess gerenciador;
    // Starts the simulated manager program named by MERKAL_GERENCIADOR_TEF on this test's exchange
    // folder. Success means the process has started.
    tef.lancador = [&](const QString& programa) {
        EXPECT_EQ(programa, "C:\\TEF_DIAL\\tef_dial.exe");
        gerenciador.start(MERKAL_GERENCIADOR_TEF, {"--pasta", amb.tefDial("")});
        return gerenciador.waitForStarted();
    };

    EXPECT_EQ(tef.VerificaGerenciadorPadrao(), 1);
    EXPECT_EQ(amb.dialogos.textos(),
              QStringList{"Gerenciador padrão não esta ATIVO, e sera ativado automaticamente"});
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", Valor_Centavos_Intpos(25.30), "CRT", ""), 0);
    EXPECT_EQ(tef.Coleta_Valor_Da_Transacao("003"), "2530");
    EXPECT_EQ(tef.Coleta_Valor_Da_Transacao("002"), "4711");
    EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "25,30", 1, 1, "", "4711"), 0);
    EXPECT_TRUE(ecf->chamadas.contains("AbreCupomVinculado(4711|03|25.30)")) << ecf->chamadas.join('\n').toStdString();
    EXPECT_FALSE(AmbienteTef::existe(amb.tefDial("RESP/INTPOS.001")));

    // The confirmation reaches the manager.
    QByteArray log;
    // Polls the manager's log up to 500 times at 10 ms, about five seconds in all, until it holds
    // the CNF request.
    for (int i = 0; i < 500 && !log.contains("000-000 = CNF"); ++i) {
        QThread::msleep(10);
        QFile f(amb.tefDial("gerenciador.log"));
        if (f.open(QIODevice::ReadOnly))
            log = f.readAll();
    }
    EXPECT_TRUE(log.contains("000-000 = CNF")) << log.toStdString();
    // The program is killed and awaited so it does not outlive the test's folders.
    gerenciador.kill();
    gerenciador.waitForFinished();
}
#endif

} // namespace
