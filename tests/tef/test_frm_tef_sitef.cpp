// The SiTef and web TEF services against a small client answering in the
// service's folders while the checkout waits.
#include "ambiente_tef.h"
#include "fiscal/ecf_gravador.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "tef/frm_tef_sitef.h"

#include <gtest/gtest.h>

namespace {

const QByteArray APROVADA = "000-000 = CRT\r\n001-000 = {id}\r\n002-000 = 4711\r\n003-000 = 2530\r\n"
                            "009-000 = 0\r\n010-000 = REDE\r\n012-000 = 555\r\n027-000 = FIN\r\n"
                            "028-000 = 4\r\n028-001 = 2:VIAS\r\n029-001 = \"VIA CLIENTE\"\r\n"
                            "029-002 = \"VALOR 25,30\"\r\n029-003 = \"VIA ESTABELECIMENTO\"\r\n"
                            "029-004 = \"ASSINATURA\"\r\n600-000 = 12345678000199\r\n601-000 = 7\r\n"
                            "602-000 = AUT77\r\n999-999 = 0\r\n";

// Replaces the value of the first "campo = " line and keeps its CRLF. Example: Com(APROVADA,
// "601-000", "12") gives "601-000 = 12\r\n". Unlike the other test file's Com, an empty value
// leaves "campo = " in place.
QByteArray Com(const QByteArray& resposta, const QByteArray& campo, const QByteArray& valor)
{
    QByteArray r = resposta;
    const int i = r.indexOf(campo + " = ");
    // The search for the line end starts at the field, so it finds that field's own CRLF.
    const int fim = r.indexOf("\r\n", i);
    return r.replace(i, fim - i, campo + " = " + valor);
}

// The requests other than the client checks ("ATV").
QStringList Conclusoes(const GerenciadorFalso& cliente)
{
    // Copies the list, so `cliente` itself is left untouched.
    QStringList ops = cliente.operacoes();
    ops.removeAll("ATV");
    return ops;
}

class CartaoSitef : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto g = std::make_unique<EcfGravador>();
        ecf = g.get();
        libAcbrEcf().defineComponente(std::move(g));
        tef.impressora = ImpressoraTef{"COM1", "ecfBematech", 2};
        // Expected in field 565-008 as "1=<store>;2=<supplier>".
        tef.cnpjLoja = "99888777000166";
        tef.lancador = [this](const QString& programa) {
            lancados << programa;
            return true;
        };
        ASSERT_TRUE(InitCom(tef.impressora));
    }
    // The client's folder is C:\CLIENT, matching the work folder given to `cliente`.
    QString arquivo(const QString& sub) const { return amb.drives("c/CLIENT/" + sub); }
    bool existe(const QString& sub) const { return AmbienteTef::existe(arquivo(sub)); }

    AmbienteTef amb;
    GerenciadorFalso cliente{amb, "CLIENT"};
    TfrmTEFSitef tef;
    EcfGravador* ecf = nullptr;
    QStringList lancados;
};

TEST_F(CartaoSitef, VendaEnviaValorCnpjsEDadosDoCartao)
{
    cliente.respostas = {{APROVADA}};
    // One card of 25.30 for service "sitef"; field 003 must carry 2530 cents.
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", "sitef", 25.30, 0, 0, "EXTERNO", "10:00:00"), 0);
    const RespostaIntpos crt = cliente.ultima("CRT");
    EXPECT_EQ(Valor_Intpos(crt, "003"), "2530");
    EXPECT_EQ(Valor_Intpos(crt, "565", "008"), "1=99888777000166;2=" + CNPJ_FORNECEDOR_TEF);
    EXPECT_EQ(Valor_Intpos(crt, "800"), "");  // no terminal lines on SITEF
    EXPECT_TRUE(existe("BKPINTPOS/TesteCupom.kzt"));  // approved, not printed yet
    EXPECT_EQ(tef.Coleta_Valor_Da_Transacao("028", "001"), "2:VIAS");
    EXPECT_EQ(tef.Coleta_Valores_TEF("CNPJ", 1), "12345678000199");
    EXPECT_EQ(tef.Coleta_Valores_TEF("AUT", 1), "AUT77");
    // The network code 7 comes back padded to two digits.
    EXPECT_EQ(tef.Coleta_Valores_TEF("BAND", 1), "07");
}

TEST_F(CartaoSitef, BandeiraComDoisDigitos)
{
    // One digit is padded, two digits stay as they are, and a non-numeric value gives "00".
    const struct { const char* bandeira; const char* esperada; } casos[] = {{"7", "07"}, {"12", "12"}, {"X1", "00"}};
    for (const auto& c : casos) {
        cliente.respostas = {{Com(APROVADA, "601-000", c.bandeira)}};
        ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", "SITEF", 10, 0, 0, "EXTERNO", ""), 0);
        EXPECT_EQ(tef.Coleta_Valores_TEF("BAND", 1), c.esperada) << c.bandeira;
    }
}

// The customer copy takes the receipt lines up to N of "028-001", the
// establishment copy the rest; printed, the card is confirmed.
TEST_F(CartaoSitef, DuasViasDoComprovanteEConfirmacao)
{
    cliente.respostas = {{APROVADA}};
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", "SITEF", 25.30, 0, 0, "EXTERNO", ""), 0);
    EXPECT_EQ(tef.ImprimeTransacaoCRT("03", "25,30", "SITEF", 1, 1, "", "4711"), 0);
    QStringList impressas;
    // Each copy is a single report call, so two calls mean two copies.
    for (const QString& c : ecf->chamadas)
        if (c.startsWith("LinhaRelatorioGerencial("))
            impressas << c;
    ASSERT_EQ(impressas.size(), 2) << ecf->chamadas.join('\n').toStdString();
    EXPECT_TRUE(impressas[0].contains("VIA CLIENTE") && impressas[0].contains("VALOR 25,30"));
    EXPECT_FALSE(impressas[0].contains("ASSINATURA"));
    EXPECT_TRUE(impressas[1].contains("VIA ESTABELECIMENTO") && impressas[1].contains("ASSINATURA"));
    EXPECT_FALSE(impressas[1].contains("VIA CLIENTE"));
    EXPECT_EQ(Valor_Intpos(cliente.ultima("CNF"), "012"), "555");
    EXPECT_FALSE(existe("BKPINTPOS/TesteCupom.kzt"));
    EXPECT_FALSE(existe("RESP/INTPOS.001"));
    EXPECT_FALSE(existe("BKPINTPOS/INTPOS.BKP"));
}

// Card 2 refused: card 1 is undone. While the client has not acknowledged
// that undo, the marker stays, so a crash still leads to an undo, never to a
// confirmation; the recovery then settles it.
TEST_F(CartaoSitef, SegundoCartaoRecusadoDesfazOPrimeiro)
{
    // Card 2 is refused ("009-000 = 05") and has no receipt lines.
    cliente.respostas = {{APROVADA}, {Com(Com(APROVADA, "009-000", "05"), "028-000", "0")}};
    // The client takes the undo but writes no status, so the service never sees it acknowledged.
    cliente.semStatus = {"NCN"};
    // Two cards, of 30.00 and 20.00, expected in 003 as 3000 and 2000.
    EXPECT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;CRT;", "SITEF", 30.00, 20.00, 0, "EXTERNO", ""), 1);
    ASSERT_EQ(cliente.operacoes().mid(0, 2), QStringList({"CRT", "CRT"}));
    const QString cartao1 = Valor_Intpos(cliente.recebidas[0], "001");
    EXPECT_NE(Valor_Intpos(cliente.recebidas[1], "001"), cartao1);
    EXPECT_EQ(Valor_Intpos(cliente.recebidas[0], "003"), "3000");
    EXPECT_EQ(Valor_Intpos(cliente.recebidas[1], "003"), "2000");
    // The undo carries card 1's identifier.
    EXPECT_EQ(Valor_Intpos(cliente.ultima("NCN"), "001"), cartao1);
    EXPECT_TRUE(existe("BKPINTPOS/TesteCupom.kzt"));
    EXPECT_TRUE(existe("BKPINTPOS/Multi/INTPOS.001"));
    // The pending undo is kept in INTPOS.BKP for the recovery.
    const RespostaIntpos pendente = TrocaIntpos::Le_Arquivo(arquivo("BKPINTPOS/INTPOS.BKP"));
    EXPECT_EQ(Valor_Intpos(pendente, "000"), "NCN");
    EXPECT_EQ(Valor_Intpos(pendente, "001"), cartao1);

    // The client acknowledges again, and earlier requests and dialogs are dropped.
    cliente.semStatus.clear();
    cliente.recebidas.clear();
    amb.dialogos.limpa();
    EXPECT_EQ(tef.Verifica_Transacao_Pendente("TODOS"), 0);
    EXPECT_EQ(Conclusoes(cliente), QStringList{"NCN"});
    EXPECT_EQ(Valor_Intpos(cliente.ultima("NCN"), "001"), cartao1);
    EXPECT_TRUE(amb.dialogos.textos().join('|').contains("Transação não efetuada. Favor reter o cupom"));
    for (const char* resto : {"BKPINTPOS/TesteCupom.kzt", "BKPINTPOS/Multi/INTPOS.001", "BKPINTPOS/INTPOS.BKP",
                              "RESP/INTPOS.001", "BKPINTPOS/INTPOS.001"})
        EXPECT_FALSE(existe(resto)) << resto;
}

// Terminal services ask the operator while they wait; cancelling gives up the
// sale (the Smart TEF terminal also gets an undo) and leaves card 1 empty.
TEST(CartaoTerminal, OperadorCancelaAEspera)
{
    const struct { const char* servico; const char* pasta; bool desfaz; } casos[] = {
        {"TEF_MP", "pelvacor/tef_web_MP", false}, {"TEF_POS", "pelvacor/tef_web_POS", true}};
    for (const auto& c : casos) {
        // Fresh environment per service. The terminal has no scripted answers, so it writes status
        // files but never a response, and the wait lasts until the operator cancels.
        AmbienteTef amb;
        GerenciadorFalso terminal{amb, c.pasta};
        TfrmTEFSitef tef;
        amb.dialogos.responde(false);  // "Aguardando retorno ...": Cancela
        amb.dialogos.responde(true);   // "Deseja CANCELAR ...": Confirma
        EXPECT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", c.servico, 10, 0, 0, "EXTERNO", ""), 1);
        const auto& mostrados = amb.dialogos.mostrados();
        ASSERT_FALSE(mostrados.empty());
        EXPECT_EQ(mostrados.back().texto, "Operação cancelada pelo Usuario");
        EXPECT_EQ(mostrados.back().titulo, "Atenção");
        EXPECT_EQ(tef.Coleta_Valores_TEF("CNPJ", 1), "0");
        EXPECT_EQ(tef.Coleta_Valores_TEF("BAND", 1), "00");
        const RespostaIntpos crt = terminal.ultima("CRT");
        // Only the Smart TEF terminal (TEF_POS) is expected to mark 800-002 with "1".
        EXPECT_EQ(Valor_Intpos(crt, "800", "002"), c.desfaz ? "1" : "");
        EXPECT_EQ(Valor_Intpos(crt, "800", "003"), "");
        EXPECT_EQ(terminal.operacoes().contains("NCN"), c.desfaz) << c.servico;
        if (c.desfaz) {
            EXPECT_EQ(Valor_Intpos(terminal.ultima("NCN"), "001"), Valor_Intpos(crt, "001"));
            // The undo is expected to send NSU "00000".
            EXPECT_EQ(Valor_Intpos(terminal.ultima("NCN"), "012"), "00000");
        }
    }
}

// After a crash: with the marker (receipt never printed) the card is undone,
// without it (printed, not confirmed) it is confirmed.
TEST_F(CartaoSitef, RecuperacaoPeloMarcador)
{
    // The undo message shows the value as raw cents (2530); the confirmation asks for the last
    // receipt to be reprinted.
    const struct { bool marcador; const char* operacao; const char* mensagem; } casos[] = {
        {true, "NCN", "Transação não efetuada. Favor reter o cupom\n Rede: REDE\n  NSU: 555\nValor: 2530"},
        {false, "CNF", "Última transação foi confirmada. Favor\nRede: REDE\nValor de: 2530\nreimprimir último cupom. "},
    };
    for (const auto& c : casos) {
        cliente.recebidas.clear();
        amb.dialogos.limpa();
        // The backup answer with identifier 93000.
        AmbienteTef::escreve(arquivo("BKPINTPOS/INTPOS.001"), QByteArray(APROVADA).replace("{id}", "93000"));
        if (c.marcador)
            AmbienteTef::escreve(arquivo("BKPINTPOS/TesteCupom.kzt"), "teste\r\n");
        EXPECT_EQ(tef.Verifica_Transacao_Pendente("SITEF"), 0);
        EXPECT_EQ(Conclusoes(cliente), QStringList{c.operacao});
        EXPECT_EQ(Valor_Intpos(cliente.ultima(c.operacao), "001"), "93000");
        EXPECT_EQ(amb.dialogos.textos(), QStringList{c.mensagem});
        EXPECT_FALSE(existe("BKPINTPOS/TesteCupom.kzt"));
        EXPECT_FALSE(existe("BKPINTPOS/INTPOS.001"));
        EXPECT_FALSE(existe("RESP/INTPOS.001"));
    }
}

// A confirmation the client never acknowledged is kept and sent again by the
// next recovery; while it still goes unanswered it stays.
TEST_F(CartaoSitef, ConfirmacaoSemRespostaEReenviada)
{
    cliente.respostas = {{APROVADA}};
    ASSERT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", "SITEF", 25.30, 0, 0, "EXTERNO", ""), 0);
    // The client now takes the confirmation without writing a status.
    cliente.semStatus = {"CNF"};
    // Unacknowledged, the confirmation returns 1 and stays in INTPOS.BKP.
    EXPECT_EQ(tef.ConfirmaTransacao("SITEF"), 1);
    ASSERT_TRUE(existe("BKPINTPOS/INTPOS.BKP"));
    const QString cnf = Valor_Intpos(cliente.ultima("CNF"), "001");

    // First the client still does not acknowledge: 1, the file kept, and an error message. Then it
    // does: 0 and the file removed. Each pass resends the same confirmation identifier.
    for (bool responde : {false, true}) {
        if (responde)
            cliente.semStatus.clear();
        cliente.recebidas.clear();
        amb.dialogos.limpa();
        EXPECT_EQ(tef.Verifica_Transacao_Pendente("SITEF"), responde ? 0 : 1);
        EXPECT_EQ(amb.dialogos.textos().value(0), "Reenvio da última transação CNF");
        EXPECT_EQ(Valor_Intpos(cliente.ultima("CNF"), "001"), cnf);
        EXPECT_EQ(existe("BKPINTPOS/INTPOS.BKP"), !responde);
        if (!responde) {
            EXPECT_EQ(amb.dialogos.textos().value(1), "Erro de comunicação com client sitef. Favor ativa-lo.");
        }
    }
}

TEST_F(CartaoSitef, ClienteParadoEIniciado)
{
    // A stopped client: the check launches C:\CLIENT\ClientSiTef.exe, but `ativo` stays false, so
    // the sale that follows fails with the communication error.
    cliente.ativo = false;
    EXPECT_EQ(tef.VerificaGerenciadorPadrao("SITEF"), 1);
    EXPECT_EQ(amb.dialogos.textos(), QStringList{"Gerenciador Padrão não esta ATIVO."});
    EXPECT_EQ(lancados, QStringList{"C:\\CLIENT\\ClientSiTef.exe"});
    amb.dialogos.limpa();
    EXPECT_EQ(tef.RealizaTransacaoCRT("4711", "CRT;", "SITEF", 10, 0, 0, "EXTERNO", ""), 1);
    EXPECT_EQ(amb.dialogos.textos(), QStringList{"Erro de comunicação com client sitef. Favor ativa-lo."});
}

} // namespace
