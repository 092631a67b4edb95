// The simulated card-payment manager: its reading of INTPOS files and of
// scenarios, the responses it makes up, and the program itself answering
// requests published in a work folder.
#include "cenario_gerenciador.h"
#include "intpos_gerenciador.h"

#include "support/banco_teste.h"
#include "support/espera_teste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace gerenciador_tef;

namespace {

// A request as the till writes it: the lines, then "999-999 = 0", CR LF each.
QByteArray Pedido(const QStringList& linhas)
{
    // Each line is followed by CR LF, then the terminator line is appended and the text is
    // converted to Latin-1. For example, {"000-000 = ATV"} becomes "000-000 = ATV\r\n999-999 =
    // 0\r\n".
    return (linhas.join("\r\n") + "\r\n999-999 = 0\r\n").toLatin1();
}

// A file that cannot be opened reads as an empty array, the same as an empty file. The checks on
// left-behind files in the crash test rely on this.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GerenciadorSimuladoTest : public ::testing::Test {
protected:
    // If a test stops early, for example after a failed ASSERT, the program may still be polling.
    // It is killed here and given up to 3 s to exit, so it does not outlive the test folder.
    void TearDown() override
    {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(3000);
        }
    }

    // The program polls the folder every 20 ms. The count passed with --pedidos matches the number
    // of requests each test publishes before calling terminou.
    void inicia(const QByteArray& cenario, int pedidos)
    {
        // Making REQ first lets publica rename into it straight away, before the program has had
        // time to create the folder.
        QDir().mkpath(req());  // the program makes REQ and RESP too; the test publishes at once
        QStringList args{"--pasta", tef, "--intervalo", "20", "--pedidos", QString::number(pedidos)};
        // With an empty scenario no file is written and no --cenario is passed, so the program
        // answers with its default responses.
        if (!cenario.isEmpty()) {
            QFile f(pasta.caminho("cenario.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cenario);
            args << "--cenario" << f.fileName();
        }
        programa.start(MERKAL_GERENCIADOR_TEF, args);
        // A fatal assertion inside a helper returns only from the helper, so the calling test
        // carries on after a failed start.
        ASSERT_TRUE(programa.waitForStarted());
    }

    // Published as the till does: written under a temporary name, then renamed.
    void publica(const QByteArray& texto)
    {
        // QFile::rename does not overwrite an existing file. A second request can only be
        // published once the program has taken the previous INTPOS.001, which is why the
        // confirmation test waits before publishing again.
        QFile f(req() + "/INTPOS.001.tmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        ASSERT_TRUE(QFile::rename(f.fileName(), req() + "/INTPOS.001"));
    }

    void terminou(int codigo = 0)
    {
        // Waits up to 15 s for the program to exit. On a wrong exit code it prints the program's
        // standard error; the crash test expects code 3.
        ASSERT_TRUE(programa.waitForFinished(15000));
        EXPECT_EQ(programa.exitCode(), codigo) << programa.readAllStandardError().toStdString();
    }

    // The file in RESP read as INTPOS (it must be whole), or nothing when absent.
    std::optional<ArquivoIntpos> resposta(const char* nome)
    {
        // Returning nullopt lets tests compare presence directly with has_value() or a plain
        // boolean.
        const QString caminho = resp() + "/" + nome;
        if (!QFile::exists(caminho))
            return std::nullopt;
        return Le_Intpos(Le(caminho));
    }

    QString req() const { return tef + "/REQ"; }
    QString resp() const { return tef + "/RESP"; }

    PastaTeste pasta;
    // The path is built from pasta, so pasta must be declared before it: members are initialised
    // in declaration order.
    const QString tef = pasta.caminho("TEF_DIAL");
    QProcess programa;
};

// A CRT request with identifier 101530 and field 003 = 1050. The end-to-end test expects that
// value to show on the receipt as R$ 10,50.
const QByteArray VENDA = Pedido({"000-000 = CRT", "001-000 = 101530", "002-000 = 77", "003-000 = 1050"});

}  // namespace

// Each case either reads and round-trips exactly, or throws a runtime_error whose message contains
// the given text. The bad cases are bare LF, a two-digit code, no spaces around '=', no
// terminator, and text after the terminator.
TEST(IntposGerenciador, LeituraEstritaDoFormato)
{
    const struct {
        QByteArray texto;
        const char* erro;  // nullptr: read
    } casos[] = {
        {"000-000 = CRT\r\n001-000 = 101530\r\n002-000 = \r\n029-001 = \"VIA CLIENTE\"\r\n999-999 = 0\r\n", nullptr},
        {"000-000 = CRT\n999-999 = 0\n", "linha 1: sem CR LF"},
        {"000-000 = CRT\r\n01-000 = 1\r\n999-999 = 0\r\n", "linha 2: não é"},
        {"000-000 = CRT\r\n001-000=1\r\n999-999 = 0\r\n", "linha 2: não é"},
        {"000-000 = CRT\r\n", "falta \"999-999 = 0\""},
        {"000-000 = CRT\r\n999-999 = 0\r\n001-000 = 1\r\n", "linha 3: depois de"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        if (!c.erro) {
            const ArquivoIntpos a = Le_Intpos(c.texto);
            EXPECT_EQ(a.valor(1), "101530");
            // A field written with an empty value counts as present, unlike a field that is
            // absent. 029-000 is absent even though 029-001 is present, because the index is part
            // of the key.
            EXPECT_TRUE(a.tem(2));
            EXPECT_EQ(a.valor(2), "");
            EXPECT_EQ(a.valor(29, 1), "\"VIA CLIENTE\"");
            EXPECT_FALSE(a.tem(29, 0));
            EXPECT_EQ(Texto_Intpos(a), c.texto);  // written back byte for byte
            continue;
        }
        try {
            Le_Intpos(c.texto);
            // Reached only if no exception was thrown; a bad input that reads successfully is a
            // failure.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.erro))) << e.what();
        }
    }
    // The terminator counts even without its final CR LF, but a cut-off terminator does not, and
    // empty text is never complete.
    EXPECT_TRUE(Intpos_Completo("000-000 = ATV\r\n999-999 = 0\r\n"));
    EXPECT_TRUE(Intpos_Completo("000-000 = ATV\r\n999-999 = 0"));
    EXPECT_FALSE(Intpos_Completo("000-000 = ATV\r\n999-9"));
    EXPECT_FALSE(Intpos_Completo(""));
}

TEST(CenarioGerenciador, LeAsRespostasEmOrdemERepeteAUltima)
{
    using E = RespostaGerenciador::Entrega;
    using Q = RespostaGerenciador::Queda;
    // Members with default initialisers let each case list only its leading values. For example,
    // {"", nullptr} expects approval, comprovante -1, vias 0, a status, normal delivery, no crash
    // and no delays.
    const struct {
        const char* texto;
        const char* erro;  // nullptr: the first "crt" answer is as below
        bool aprovada = true;
        int comprovante = -1, vias = 0;
        bool status = true;
        E entrega = E::Normal;
        Q queda = Q::Nenhuma;
        int atraso = 0, atrasoStatus = 0;
    } casos[] = {
        {"", nullptr},
        {"# refused\ncrt;resultado=recusada;030=CARTAO VENCIDO\n", nullptr, false},
        {"crt;comprovante=nao;vias=2;status=nenhum;", nullptr, true, 0, 2, false},
        {"CRT; resposta=id_errado ; atraso=250;atraso_status=40", nullptr, true, -1, 0, true, E::IdErrado, Q::Nenhuma, 250, 40},
        {"crt;resposta=antiga;queda=resposta", nullptr, true, -1, 0, true, E::Antiga, Q::Resposta},
        {"crt;resposta=nenhuma;queda=pedido", nullptr, true, -1, 0, true, E::Nenhuma, Q::Pedido},
        {"# a comment\ncrt;resultado=talvez\n", "linha 2: resultado=talvez"},
        {"crt\npix;resultado=aprovada", "linha 2: tipo de pedido desconhecido: pix"},
        {"crt;atraso", "linha 1: item sem '='"},
        {"crt;atraso=logo", "linha 1: atraso=logo"},
        {"\n\ncrt;demora=10", "linha 3: item desconhecido: demora"},
        {"crt;sem=600,abc", "linha 1: sem=600,abc"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.erro) {
            try {
                CenarioGerenciador::De_Texto(c.texto);
                ADD_FAILURE() << "read";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.erro))) << e.what();
            }
            continue;
        }
        CenarioGerenciador cenario = CenarioGerenciador::De_Texto(c.texto);
        const RespostaGerenciador r = cenario.proxima("CRT");
        EXPECT_EQ(r.aprovada, c.aprovada);
        EXPECT_EQ(r.comprovante, c.comprovante);
        EXPECT_EQ(r.vias, c.vias);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.entrega, c.entrega);
        EXPECT_EQ(r.queda, c.queda);
        EXPECT_EQ(r.atrasoMs, c.atraso);
        EXPECT_EQ(r.atrasoStatusMs, c.atrasoStatus);
    }

    CenarioGerenciador cenario = CenarioGerenciador::De_Texto("crt;resultado=recusada\ncrt;status=nenhum\ncnf;status=nenhum");
    EXPECT_FALSE(cenario.proxima("crt").aprovada);
    EXPECT_FALSE(cenario.proxima("crt").status);
    EXPECT_FALSE(cenario.proxima("crt").status);  // the last line repeats
    EXPECT_TRUE(cenario.proxima("crt").aprovada);
    EXPECT_FALSE(cenario.proxima("cnf").status);
    // Kind names are matched without regard to case, as "CRT" against "crt" above shows.
    EXPECT_TRUE(cenario.proxima("ncn").status);  // a kind without lines: the default
}

TEST(CenarioGerenciador, RespostasMontadas)
{
    // By default a request with field 565-008 gets two copies: 14 lines and 028-001 = "7:7".
    // "vias=1" brings it back to one copy, and "vias=2" gives VENDA two copies.
    const QByteArray sitef = Pedido({"000-000 = CRT", "001-000 = 101530", "002-000 = 77", "003-000 = 2530",
                                     "565-008 = 1=11222333000181;2=99888777000166"});
    const QByteArray adm = Pedido({"000-000 = ADM", "001-000 = 090000"});
    const struct {
        QByteArray pedido;
        const char* cenario;
        const char* status;  // 009
        int linhas;          // 028-000 and the number of 029 lines (0: neither)
        const char* viaCliente;  // 028-001, "" when absent
        const char* mensagem;    // 030
    } casos[] = {
        {VENDA, "", "0", 7, "", "TRANSACAO APROVADA"},
        {sitef, "", "0", 14, "7:7", "TRANSACAO APROVADA"},
        {VENDA, "crt;vias=2", "0", 14, "7:7", "TRANSACAO APROVADA"},
        {sitef, "crt;vias=1", "0", 7, "", "TRANSACAO APROVADA"},
        {adm, "", "0", 5, "", "TRANSACAO APROVADA"},
        {VENDA, "crt;resultado=recusada;030=CARTAO VENCIDO", "5", 0, "", "CARTAO VENCIDO"},
        {VENDA, "crt;comprovante=nao", "0", 0, "", "TRANSACAO APROVADA"},
        {VENDA, "crt;029-001=\"LINHA A\";029-002=\"LINHA B\";030=PASSE O CARTAO", "0", 2, "", "PASSE O CARTAO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cenario);
        const ArquivoIntpos pedido = Le_Intpos(c.pedido);
        CenarioGerenciador cenario = CenarioGerenciador::De_Texto(c.cenario);
        // Tipo_Pedido takes the kind from field 000, and the scenario's answer for that kind
        // shapes the response.
        const ArquivoIntpos r = Monta_Resposta(pedido, cenario.proxima(Tipo_Pedido(pedido)), 42);
        EXPECT_EQ(r.valor(0), pedido.valor(0));
        EXPECT_EQ(r.valor(1), pedido.valor(1));
        // Field 003 is echoed only when the request had it; the ADM request has none.
        EXPECT_EQ(r.tem(3), pedido.tem(3));
        EXPECT_EQ(r.valor(3), pedido.valor(3));
        EXPECT_EQ(r.valor(9), c.status);
        // With no receipt, neither 028-000 nor any 029 line is written, so valor(28) is empty.
        EXPECT_EQ(r.valor(28), c.linhas ? QString::number(c.linhas) : QString());
        EXPECT_EQ(r.valor(28, 1), c.viaCliente);
        int linhas = 0;
        for (const CampoIntpos& campo : r.campos)
            if (campo.codigo == 29) {
                EXPECT_EQ(campo.indice, ++linhas);  // numbered from 1, in order
                EXPECT_TRUE(campo.valor.startsWith('"') && campo.valor.endsWith('"')) << campo.valor.toStdString();
            }
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(r.valor(30), c.mensagem);
        // Fields 012, 027, 600, 601 and 602 are filled exactly when 009 is "0". A declined
        // response leaves all of them empty.
        const bool aprovada = r.valor(9) == "0";
        for (int codigo : {12, 27, 600, 601, 602})
            EXPECT_EQ(r.valor(codigo).isEmpty(), !aprovada) << codigo;
    }
}

TEST_F(GerenciadorSimuladoTest, RespondeOPedidoPublicadoComStatusEDepoisAResposta)
{
    inicia({}, 2);
    publica(VENDA);
    // Whenever a file is there it is whole, and the response never comes before the status.
    bool ordem = true;
    // The lambda runs on each poll. Besides ending the wait, it records whether any poll saw the
    // response without the status beside it.
    ASSERT_TRUE(Espera([&] {
        const bool temResposta = QFile::exists(resp() + "/INTPOS.001");
        if (temResposta && !QFile::exists(resp() + "/INTPOS.STS"))
            ordem = false;
        return temResposta;
    }));
    EXPECT_TRUE(ordem);
    // Dereferencing is sound here because the ordering check above already saw INTPOS.STS exist.
    // The status echoes only fields 000 and 001.
    const ArquivoIntpos status = *resposta("INTPOS.STS");
    EXPECT_EQ(status.campos.size(), 2);
    EXPECT_EQ(status.valor(0), "CRT");
    EXPECT_EQ(status.valor(1), "101530");
    const ArquivoIntpos r = *resposta("INTPOS.001");
    EXPECT_EQ(r.valor(1), "101530");
    EXPECT_EQ(r.valor(2), "77");
    EXPECT_EQ(r.valor(3), "1050");
    EXPECT_EQ(r.valor(9), "0");
    EXPECT_FALSE(r.valor(10).isEmpty());
    EXPECT_FALSE(r.valor(12).isEmpty());
    EXPECT_FALSE(r.valor(27).isEmpty());
    EXPECT_EQ(r.valor(28), "7");
    EXPECT_EQ(r.valor(29, 6), "\"VALOR: R$ 10,50\"");
    EXPECT_FALSE(QFile::exists(req() + "/INTPOS.001"));  // taken

    // The till's check: a status only.
    QFile::remove(resp() + "/INTPOS.STS");
    QFile::remove(resp() + "/INTPOS.001");
    publica(Pedido({"000-000 = ATV", "001-000 = 101600"}));
    // This is the second of the two requests given to inicia, so the program should now exit with
    // code 0.
    terminou();
    EXPECT_EQ(resposta("INTPOS.STS")->valor(1), "101600");
    EXPECT_FALSE(resposta("INTPOS.001"));
    EXPECT_EQ(QDir(resp()).entryList(QDir::Files), QStringList({"INTPOS.STS"}));  // no temporary file left

    const QByteArray log = Le(tef + "/gerenciador.log");
    // The log keeps each request with LF line ends, terminator included, instead of CR LF.
    EXPECT_TRUE(log.contains("000-000 = CRT\n001-000 = 101530\n002-000 = 77\n003-000 = 1050\n999-999 = 0")) << log.toStdString();
    EXPECT_TRUE(log.contains("000-000 = ATV\n001-000 = 101600"));
}

TEST_F(GerenciadorSimuladoTest, OCenarioDecideStatusIdentificadorEResultado)
{
    const struct {
        const char* cenario;
        bool status;
        bool mesmoId;
        const char* resultado;  // 009
        const char* mensagem;   // 030
        bool recibo;
    } casos[] = {
        {"crt;resultado=recusada;030=CARTAO VENCIDO", true, true, "5", "CARTAO VENCIDO", false},
        {"crt;status=nenhum", false, true, "0", "TRANSACAO APROVADA", true},
        {"crt;resposta=id_errado", true, false, "0", "TRANSACAO APROVADA", true},
        {"crt;comprovante=nao;030=RETIRE O CARTAO", true, true, "0", "RETIRE O CARTAO", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cenario);
        // Each case starts from an empty folder; otherwise a file left in RESP by the previous
        // case would be read as this one's.
        QDir(tef).removeRecursively();
        inicia(c.cenario, 1);
        publica(VENDA);
        terminou();
        EXPECT_EQ(resposta("INTPOS.STS").has_value(), c.status);
        const std::optional<ArquivoIntpos> r = resposta("INTPOS.001");
        // Every scenario here still writes a response. Only its status file, identifier, result,
        // message and receipt differ.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->valor(1) == "101530", c.mesmoId) << r->valor(1).toStdString();
        EXPECT_EQ(r->valor(9), c.resultado);
        EXPECT_EQ(r->valor(30), c.mensagem);
        EXPECT_EQ(r->tem(28), c.recibo);
    }
}

TEST_F(GerenciadorSimuladoTest, RespostaAntigaAntesDaVerdadeira)
{
    inicia("crt;resposta=antiga", 1);
    publica(VENDA);
    // The first response has a different identifier and the message "RESPOSTA ANTIGA". The real
    // response appears only after the test deletes this one, and terminou waits for that.
    ASSERT_TRUE(Espera([&] { return QFile::exists(resp() + "/INTPOS.001"); }));
    const ArquivoIntpos antiga = *resposta("INTPOS.001");
    EXPECT_NE(antiga.valor(1), "101530");
    EXPECT_EQ(antiga.valor(30), "RESPOSTA ANTIGA");
    // The till throws it away; the real one follows.
    ASSERT_TRUE(QFile::remove(resp() + "/INTPOS.001"));
    terminou();
    EXPECT_EQ(resposta("INTPOS.001")->valor(1), "101530");
}

TEST_F(GerenciadorSimuladoTest, ConfirmacoesNuncaReconhecidas)
{
    // Three requests: the sale and the same confirmation twice. The scenario answers the
    // confirmation with no status.
    inicia("cnf;status=nenhum", 3);
    publica(VENDA);
    ASSERT_TRUE(Espera([&] { return QFile::exists(resp() + "/INTPOS.001"); }));
    const ArquivoIntpos r = *resposta("INTPOS.001");
    QFile::remove(resp() + "/INTPOS.STS");
    QFile::remove(resp() + "/INTPOS.001");
    // The confirmation carries fields 010, 012 and 027 copied from the sale's response.
    const QByteArray cnf = Pedido({"000-000 = CNF", "001-000 = 101700", "002-000 = 77", "010-000 = " + r.valor(10),
                                   "012-000 = " + r.valor(12), "027-000 = " + r.valor(27)});
    publica(cnf);
    // Waits until the program has taken the first confirmation, since publica cannot rename over a
    // request still waiting in REQ.
    ASSERT_TRUE(Espera([&] { return !QFile::exists(req() + "/INTPOS.001"); }));
    publica(cnf);  // sent again: still no acknowledgement
    terminou();
    EXPECT_FALSE(QFile::exists(req() + "/INTPOS.001"));  // taken
    EXPECT_FALSE(resposta("INTPOS.STS"));
    EXPECT_FALSE(resposta("INTPOS.001"));
    // Both confirmations were logged, even though neither got a status or a response.
    EXPECT_EQ(Le(tef + "/gerenciador.log").count("000-000 = CNF\n001-000 = 101700"), 2);
}

TEST_F(GerenciadorSimuladoTest, QuedaDeixaOsArquivosParaTras)
{
    const struct {
        const char* cenario;
        bool pedido;    // REQ/INTPOS.001 left
        bool status;    // RESP/INTPOS.STS
        bool metade;    // part of the response under its temporary name, none under the final one
    } casos[] = {
        {"crt;queda=pedido", true, false, false},
        {"crt;queda=status", false, true, false},
        {"crt;queda=resposta", false, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cenario);
        QDir(tef).removeRecursively();
        inicia(c.cenario, 1);
        publica(VENDA);
        // In each crash case the program exits with code 3 instead of 0.
        terminou(3);
        EXPECT_EQ(Le(req() + "/INTPOS.001"), c.pedido ? VENDA : QByteArray());
        EXPECT_EQ(resposta("INTPOS.STS").has_value(), c.status);
        EXPECT_FALSE(QFile::exists(resp() + "/INTPOS.001"));
        const QByteArray meia = Le(resp() + "/INTPOS.001.tmp");
        EXPECT_EQ(!meia.isEmpty(), c.metade);
        // This holds in every case, including the empty read when no temporary file was left.
        EXPECT_FALSE(Intpos_Completo(meia));
    }
}
