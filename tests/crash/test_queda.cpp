// A sale (and a cash movement, an import, an upgrade) survives a SIGKILL at
// any named point of its work. Each case prepares a program folder, runs this
// program again as the till killed at the point, then as the till started
// again (which settles what the crash left), and checks what the databases
// and the simulated fiscal printer's paper say.
#include "filho_queda.h"
#include "papel_ecf.h"

#include "base/cp1252.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

struct Caso {
    const char* nome;
    Trabalho trabalho;
    const char* ponto;
    int vez;
    const char* resposta;                   // to the restore question of the last start
    const char* pontoNaRetomada = nullptr;  // a first start, answered "SIM", killed there as well
    const char* falha = nullptr;            // a fault of the recovery the case shows: skipped, naming it
    bool nfce = false;                      // the till issues NFC-e with the simulated emitter
};

constexpr Trabalho VendaCartao = Trabalho::VendaCartao, DoisCartoes = Trabalho::VendaDoisCartoes;

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

constexpr Trabalho Venda = Trabalho::Venda, Cancela = Trabalho::CancelaItem;

const Caso CASOS[] = {
    {"ItemAntesDoDispositivo", Venda, "item: antes do dispositivo", 1, "NAO"},
    {"ItemDepoisDoDispositivo", Venda, "item: depois do dispositivo", 1, "NAO"},
    {"ItemDepoisDaRecuperacao", Venda, "item: depois da recuperacao", 1, "SIM"},
    {"SegundoItemAntesDoDispositivo", Venda, "item: antes do dispositivo", 2, "SIM"},
    {"SegundoItemDepoisDoDispositivo", Venda, "item: depois do dispositivo", 2, "NAO"},
    {"SegundoItemDepoisDaRecuperacaoRestaurado", Venda, "item: depois da recuperacao", 2, "SIM"},
    {"SegundoItemDepoisDaRecuperacaoGuardado", Venda, "item: depois da recuperacao", 2, "NAO"},
    {"RestauracaoItemRegistradoRestaurado", Venda, "item: depois da recuperacao", 2, "SIM",
     "restauracao: item registrado"},
    {"RestauracaoItemRegistradoGuardado", Venda, "item: depois da recuperacao", 2, "NAO",
     "restauracao: item registrado"},
    {"CancelaItemDepoisDoDispositivo", Cancela, "cancela item: depois do dispositivo", 1, "NAO"},
    {"CancelaItemDepoisDoDispositivoRestaurado", Cancela, "cancela item: depois do dispositivo", 1, "SIM"},
    {"CancelaItemDepoisDoCommit", Cancela, "cancela item: depois do commit", 1, "SIM"},
    {"FechamentoAntesDoDispositivo", Venda, "fechamento: antes do dispositivo", 1, "NAO"},
    {"FechamentoAntesDoDispositivoRestaurado", Venda, "fechamento: antes do dispositivo", 1, "SIM"},
    {"FechamentoDepoisDoDispositivo", Venda, "fechamento: depois do dispositivo", 1, "NAO"},
    {"GravacaoAntesDoCommitLocal", Venda, "gravacao: antes do commit local", 1, "NAO"},
    {"GravacaoDepoisDoCommitLocal", Venda, "gravacao: depois do commit local", 1, "NAO"},
    {"GravacaoDepoisDoCaixaGeral", Venda, "gravacao: depois do caixa geral", 1, "NAO"},
    {"GravacaoCupomFiscal", Venda, "gravacao: Cupom_fiscal", 1, "NAO"},
    {"GravacaoSegundoItemCupom", Venda, "gravacao: ItensCupom", 2, "NAO"},
    {"GravacaoEstoque", Venda, "gravacao: estoque", 1, "NAO"},
    {"GravacaoCommitLoja", Venda, "gravacao: commit loja", 1, "NAO"},
    {"GravacaoMarcaSincronizada", Venda, "gravacao: marca sincronizada", 1, "NAO"},
    // The start's synchronisation sending a sale the recording left unsent, killed too.
    {"SincronizacaoCupomFiscal", Venda, "gravacao: commit loja", 1, "NAO", "sincronizacao: Cupom_fiscal"},
    {"SincronizacaoEstoque", Venda, "gravacao: commit loja", 1, "NAO", "sincronizacao: estoque"},
    {"SincronizacaoCommitLoja", Venda, "gravacao: commit loja", 1, "NAO", "sincronizacao: commit loja"},
    {"SincronizacaoMarcaSincronizada", Venda, "gravacao: commit loja", 1, "NAO", "sincronizacao: marca sincronizada"},
    {"SuprimentoDepoisDoCommit", Trabalho::Suprimento, "caixa: suprimento depois do commit", 1, "NAO"},
    {"SuprimentoDepoisDoDispositivo", Trabalho::Suprimento, "caixa: suprimento depois do dispositivo", 1, "NAO"},
    {"SangriaDepoisDoCommit", Trabalho::Sangria, "caixa: sangria depois do commit", 1, "NAO"},
    {"SangriaDepoisDoDispositivo", Trabalho::Sangria, "caixa: sangria depois do dispositivo", 1, "NAO"},
    {"ImportacaoPrimeiraPausa", Trabalho::Importacao, "importacao: linha", 1, "NAO"},
    {"ImportacaoSegundaPausa", Trabalho::Importacao, "importacao: linha", 2, "NAO"},
    // NFC-e: the note's progress row committed, the request handed over, the
    // answer read, the note authorised before the journal knew it, the DANFE
    // not yet printed. The start after it closes a restored sale.
    {"NfceDepoisDoRegistro", Venda, "nfce: depois do registro", 1, "SIM", nullptr, nullptr, true},
    {"NfceDepoisDoRegistroGuardada", Venda, "nfce: depois do registro", 1, "NAO", nullptr, nullptr, true},
    {"NfceDepoisDaEntrega", Venda, "nfce: depois da entrega", 1, "SIM", nullptr, nullptr, true},
    {"NfceDepoisDaResposta", Venda, "nfce: depois da resposta", 1, "SIM", nullptr, nullptr, true},
    {"NfceAutorizadaAntesDoDiario", Venda, "fechamento: depois do dispositivo", 1, "SIM", nullptr, nullptr, true},
    {"NfceAntesDoDanfe", Venda, "fechamento: antes do DANFE", 1, "SIM", nullptr, nullptr, true},
    {"NfceGravacaoDepoisDoCommitLocal", Venda, "gravacao: depois do commit local", 1, "SIM", nullptr, nullptr, true},
    // A card approved by the card manager: before the sale is journaled, and
    // after the coupon closed but before its receipt confirmed the card.
    {"CartaoAprovadoSemVenda", VendaCartao, "cartao: aprovado", 1, "NAO"},
    {"CartaoAprovadoSemVendaRestaurada", VendaCartao, "cartao: aprovado", 1, "SIM"},
    {"CartaoCupomFechadoSemComprovante", VendaCartao, "fechamento: depois do dispositivo", 1, "NAO"},
    // Two cards through the SiTef client: the first approved and kept apart,
    // the second not yet asked for; and both approved, the sale not journaled.
    {"DoisCartoesEntreCartoes", DoisCartoes, "cartao: entre cartoes", 1, "NAO"},
    {"DoisCartoesEntreCartoesRestaurada", DoisCartoes, "cartao: entre cartoes", 1, "SIM"},
    {"DoisCartoesAprovadosSemVenda", DoisCartoes, "cartao: aprovado", 1, "NAO"},
    {"AtualizacaoPrimeiroPasso", Trabalho::Atualizacao, "atualizacao: passo", 1, "NAO"},
    {"AtualizacaoPassoDoMeio", Trabalho::Atualizacao, "atualizacao: passo", 30, "NAO"},
};

// The products the till sells, by the code the device prints.
const std::map<QString, QString> PRODUTO_DO_CODIGO{{"7891000100103", "10"}, {"20", "20"}};
constexpr int LINHAS_IMPORTACAO = 1100;

// A database as another process reads it: committed rows only.
class Leitura {
public:
    explicit Leitura(const QString& conexao) { banco_.setNome(conexao); }
    QStringList operator()(const QString& sql) { return Primeira_Coluna(t_, sql); }

private:
    fb::Banco banco_;
    fb::Transacao t_{banco_};
};

QStringList Ordenada(QStringList l)
{
    l.sort();
    return l;
}

class QuedaTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        if (Servidor_Teste().isEmpty())
            GTEST_SKIP() << "sem servidor Firebird de teste (MERKAL_TESTE_SERVIDOR)";
        qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
    }
    void TearDown() override
    {
        if (emissor_.state() != QProcess::NotRunning) {
            emissor_.terminate();
            emissor_.waitForFinished(3000);
        }
        qunsetenv("MERKAL_PDV_DRIVES");
        qunsetenv("MERKAL_PDV_HOME");
    }

    QString arquivo(const QString& nome) const { return pasta.caminho(nome); }
    QString naLoja(const QString& nome) const { return Servidor_Teste() + ":" + pasta.caminho(nome); }

    // The till's program folder: the local database made by the upgrade,
    // the store with two products in stock and its cash book, cash and
    // cheque as payment forms, the simulated fiscal printer on a file port.
    void preparaCaixa(bool caixaBalcao)
    {
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), arquivo("pdv.kzt")));
        {
            TdtmPDV pdv(arquivo("pdv.kzt"));
            pdv.dtmConectBanco(true);
            Grava_Valor_Referencia(pdv, "ecfPorta1", "S", arquivo("ecf.prn"));
            Grava_Valor_Referencia(pdv, "ecfModelo1", "S", "ecfBematech");
            Grava_Valor_Referencia(pdv, "edtPreco_zero", "B", true);
            Grava_Valor_Referencia(pdv, "edt_path_BD_Merkal", "S", naLoja("merkal.kzt"));
            Grava_Valor_Referencia(pdv, "edtCaixaBalcao", "B", caixaBalcao);
            ASSERT_TRUE(pdv.dtmPdvCommit());
            Executa_Script(pdv.ibtPDV, R"(
                INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
                  VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');
                INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
                  VALUES (2, 'Cheque', 'N', 'CHEQUE', 2, 'N', 1, 'T');
            )");
            if (caixaBalcao)
                Executa_Script(pdv.ibtPDV,
                               "INSERT INTO CX_MOVIMENTO (CX_ID, CX_OPERADOR, CX_ATIVO) VALUES (1, 'ANA', 'T');");
        }
        Cria_Banco_Fixture(naLoja("merkal.kzt"), {"merkal.sql", "merkal_produtos.sql", "merkal_vendas.sql"});
        Cria_Banco_Fixture(naLoja("caixaKzt.kzt"), {"caixa.sql"});
        TdtmMerkal merkal;
        ASSERT_TRUE(merkal.dtmConectBanco(true, naLoja("merkal.kzt")));
        Executa_Script(merkal.ibtMerkal, R"(
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_ICMS_PROG, PRO_ICMS_ALIQ)
              VALUES (10, '7891000100103', 'ARROZ TIPO 1 5KG', 'ARROZ', 'PACOTE5KG', 20.90, 'T18', 18);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1)
              VALUES (20, '20', 'FEIJAO PRETO', 'FEIJAO', 'UN', 7.45);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (10, 100);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (20, 100);
            INSERT INTO CONFIG_GERAL VALUES ('CHK4CAIXAGERAL', 'SIM');
            INSERT INTO CONFIG_GERAL VALUES ('CHKLIB_LANC_CX_GERAL', 'SIM');
            INSERT INTO CONFIG_GERAL VALUES ('PC_VENDA_VISTA', '1.1.0.0.0.0');
            INSERT INTO CONFIG_GERAL VALUES ('PC_VEN_DIN', '9');
        )");
        ASSERT_TRUE(merkal.dtmConectBancoCx(true));
        Executa_Script(merkal.ibtCaixa, "INSERT INTO CONTASC VALUES (1, 'C', 'Vendas a vista', 1, 1, 0, 0, 0, 0);");
    }

    // The till issues NFC-e: an Epson thermal printer on a file port, the
    // company and the emitter's folder in the settings, the till's and the
    // store's invoice databases, products that may go into a note, and the
    // simulated emitter running beside the till for the whole case.
    void preparaNfce()
    {
        {
            TdtmPDV pdv(arquivo("pdv.kzt"));
            pdv.dtmConectBanco(true);
            Grava_Valor_Referencia(pdv, "ecfModelo1", "S", "NFC-e-Epson");
            Grava_Valor_Referencia(pdv, "ecfPorta1", "S", arquivo("danfe.prn"));
            Grava_Valor_Referencia(pdv, "nfce_edtCnpj", "S", "12.345.678/0002-95");
            Grava_Valor_Referencia(pdv, "nfce_edtRazao", "S", "MERCADO DA ESQUINA LTDA");
            Grava_Valor_Referencia(pdv, "nfce_edtUf", "S", "SP");
            Grava_Valor_Referencia(pdv, "nfce_edtPathNFCE", "S", "C:\\NFE\\NFCE");
            Grava_Valor_Referencia(pdv, "nfce_edtUf_cod", "I", 35);
            Grava_Valor_Referencia(pdv, "nfce_edtSerieNfce", "I", 1);
            Grava_Valor_Referencia(pdv, "nfce_edtHomolagacao", "B", true);
            Grava_Valor_Referencia(pdv, "edt_path_BD_Danfe", "S", naLoja("danfe_loja.kzt"));
            ASSERT_TRUE(pdv.dtmPdvCommit());
        }
        Cria_Banco_Fixture(naLoja("danfe_loja.kzt"), {"nfe_merkal.sql"});
        { TdtmNFE nfe(arquivo("Danfe_PDV.kzt")); }  // made and brought up to date
        TdtmMerkal merkal;
        ASSERT_TRUE(merkal.dtmConectBanco(true, naLoja("merkal.kzt")));
        Executa_Script(merkal.ibtMerkal,
                       "UPDATE PRODUTO SET PRO_NCM='10063021', PRO_CFOP_EST='5.102', PRO_ICMS_CST='000', "
                       "PRO_TRIB_PC=4, PRO_UNI='UN', PRO_ICMS_PROG='T18', PRO_ICMS_ALIQ=18;");
        qputenv("MERKAL_PDV_DRIVES", arquivo("drives").toUtf8());
        QDir().mkpath(emissorPasta() + "/-fil");
        QDir().mkpath(emissorPasta() + "/-resp");
        emissor_.start(QStringLiteral(MERKAL_EMISSOR),
                       {"--pasta", emissorPasta(), "--intervalo", "10", "--estavel", "30"});
        ASSERT_TRUE(emissor_.waitForStarted());
    }
    QString emissorPasta() const { return arquivo("drives") + "/c/NFE/NFCE"; }

    // Card payments through the file-exchange manager, or for two cards a
    // second card form and the SiTef client; the simulated manager runs in
    // that service's folder beside the till for the whole case.
    void preparaCartao(bool sitef)
    {
        sitef_ = sitef;
        {
            TdtmPDV pdv(arquivo("pdv.kzt"));
            pdv.dtmConectBanco(true);
            const QString tipo = sitef ? "S" : "C";
            Executa_Script(pdv.ibtPDV, "INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, "
                                       "FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_CF_VINC) VALUES "
                                       "(5, 'Cartao Credito', 'N', 'CARTAO', 11, '" + tipo + "', 1, 'T', 'S');");
            if (sitef)
                Executa_Script(pdv.ibtPDV, "INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, "
                                           "FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_CF_VINC) VALUES "
                                           "(6, 'Cartao Debito', 'N', 'TICKET', 12, 'S', 1, 'T', 'S');");
            Grava_Valor_Referencia(pdv, "ecfTefCb1", "I", sitef ? 1 : 3);
            Grava_Valor_Referencia(pdv, "ecfPrintVinculado1", "B", true);
            ASSERT_TRUE(pdv.dtmPdvCommit());
        }
        qputenv("MERKAL_PDV_DRIVES", arquivo("drives").toUtf8());
        QDir().mkpath(gerenciadorPasta() + "/REQ");
        QDir().mkpath(gerenciadorPasta() + "/RESP");
        emissor_.start(QStringLiteral(MERKAL_GERENCIADOR_TEF), {"--pasta", gerenciadorPasta(), "--intervalo", "20"});
        ASSERT_TRUE(emissor_.waitForStarted());
    }
    QString gerenciadorPasta() const { return arquivo("drives") + (sitef_ ? "/c/CLIENT" : "/c/TEF_DIAL"); }

    // The update file and its trigger, as the store's program leaves them.
    void preparaImportacao()
    {
        QStringList linhas;
        for (int i = 1; i <= LINHAS_IMPORTACAO; ++i)
            linhas << QString("%1=Pessoa^^pes_cod=%1^pes_nom=CLIENTE %1").arg(i);
        QFile dados(arquivo("Atualizacao.Txt"));
        ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
        dados.write(Para_Cp1252(linhas.join("\r\n") + "\r\n"));
        poeGatilho();
    }
    void poeGatilho()
    {
        QFile gatilho(arquivo("AtualizarDados.txt"));
        ASSERT_TRUE(gatilho.open(QIODevice::WriteOnly));
    }

    // Runs this program as a child on the folder; its output goes to a log
    // file that a failure shows. Returns the wait status.
    int filho(Trabalho trabalho, const QString& ponto, int vez, const QString& resposta)
    {
        const QString log = arquivo(QString("filho-%1.log").arg(++filhos_));
        const QByteArray programa = QFile::symLinkTarget("/proc/self/exe").toUtf8();
        std::vector<QByteArray> args{programa, "--filho", Nome_Trabalho(trabalho).toUtf8(), ponto.toUtf8(),
                                     QByteArray::number(vez), resposta.toUtf8()};
        std::vector<char*> argv;
        for (QByteArray& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addopen(&acoes, 1, log.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&acoes, 1, 2);
        pid_t pid = 0;
        const int erro = posix_spawn(&pid, programa.constData(), &acoes, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&acoes);
        if (erro != 0)
            return -1;
        // A child stuck on a window is killed: the case fails instead of hanging.
        int status = 0;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limite) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                relato_ += "(filho parado: morto após 60 s)\n";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            relato_ += QString("--- filho %1 (%2 \"%3\" %4 %5)\n")
                           .arg(filhos_)
                           .arg(Nome_Trabalho(trabalho), ponto)
                           .arg(vez)
                           .arg(resposta) +
                       QString::fromUtf8(f.readAll());
        return status;
    }
    void morreNoPonto(Trabalho trabalho, const QString& ponto, int vez, const QString& resposta)
    {
        const int s = filho(trabalho, ponto, vez, resposta);
        ASSERT_TRUE(WIFSIGNALED(s) && WTERMSIG(s) == SIGKILL) << "não parou em \"" << ponto.toStdString() << "\"\n"
                                                              << relato_.toStdString();
    }
    void terminaNormalmente(Trabalho trabalho, const QString& resposta)
    {
        const int s = filho(trabalho, "", 1, resposta);
        ASSERT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == FILHO_CONCLUIDO) << relato_.toStdString();
    }

    // What the crash and the start after it left, read from outside.
    struct Bancos {
        Leitura local, loja, livroCaixa;
    };
    void confereVenda(const Caso& c, Bancos& b);
    void confereNfce(const Caso& c, Bancos& b);
    void confereCartao(const Caso& c, Bancos& b);
    void confereCaixaBalcao(const Caso& c, Bancos& b);

    PastaTeste pasta;
    QString relato_;  // the children's output, shown when a check fails
    int filhos_ = 0;
    QProcess emissor_;
    bool sitef_ = false;  // the card manager is the SiTef client
};

// The requests of one kind in the manager's log, in order, each as its
// fields ("001-000" -> value).
std::vector<std::map<QString, QString>> Pedidos(const QString& log, const QString& tipo)
{
    std::vector<std::map<QString, QString>> pedidos;
    static const QRegularExpression linha("^(\\d{3}-\\d{3}) = (.*)$");
    for (const QString& bloco : log.split("pedido REQ/").mid(1)) {
        std::map<QString, QString> campos;
        for (const QString& l : bloco.split('\n')) {
            const QRegularExpressionMatch m = linha.match(l);
            if (m.hasMatch())
                campos[m.captured(1)] = m.captured(2);
            if (l.startsWith("999-999"))
                break;
        }
        if (campos["000-000"] == tipo)
            pedidos.push_back(campos);
    }
    return pedidos;
}

// Every card approved for a sale that did not close (or whose receipt never
// confirmed it) is undone when the till starts again, never confirmed; a
// card never asked for is not asked for by the start either.
void QuedaTest::confereCartao(const Caso& c, Bancos& b)
{
    // An undo is handed over without waiting for the manager: it reaches the
    // manager's log a moment later. The manager numbers its NSUs 000001,
    // 000002... in the order of the cards; an undo names the card by its NSU
    // (and, through the SiTef client, by the card's own identifier).
    const auto le = [this] {
        QFile f(gerenciadorPasta() + "/gerenciador.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const auto naoDesfeitos = [this](const QString& log) {
        QStringList faltam;
        const auto desfeitos = Pedidos(log, "NCN");
        const auto pedidos = Pedidos(log, "CRT");
        for (size_t n = 0; n < pedidos.size(); ++n) {
            const QString nsu = QString("%1").arg(n + 1, 6, 10, QChar('0'));
            const QString id = pedidos[n].at("001-000");
            const bool desfeito = std::any_of(desfeitos.begin(), desfeitos.end(), [&](const auto& ncn) {
                return ncn.count("012-000") && ncn.at("012-000") == nsu
                       && (!sitef_ || (ncn.count("001-000") && ncn.at("001-000") == id));
            });
            if (!desfeito)
                faltam << id;
        }
        return faltam;
    };
    QString log = le();
    for (int vez = 0; vez < 100 && !naoDesfeitos(log).isEmpty(); ++vez) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = le();
    }
    const size_t cartoes = QString(c.ponto) == "cartao: entre cartoes" ? 1 : c.trabalho == DoisCartoes ? 2 : 1;
    EXPECT_EQ(Pedidos(log, "CRT").size(), cartoes) << "cartões pedidos\n" << log.toStdString();
    EXPECT_TRUE(Pedidos(log, "CNF").empty()) << "cartão confirmado\n" << log.toStdString();
    EXPECT_EQ(naoDesfeitos(log), QStringList{}) << "cartões não desfeitos\n" << log.toStdString();
    EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/RESP/INTPOS.001"));
    EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/BKPINTPOS/INTPOS.001"));
    if (sitef_) {
        // Nothing left for the next start to settle again.
        EXPECT_EQ(QDir(gerenciadorPasta() + "/BKPINTPOS/Multi").entryList(QDir::Files), QStringList{})
            << "pasta dos cartões da venda";
        EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/BKPINTPOS/TesteCupom.kzt")) << "marca de aprovação";
        EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/BKPINTPOS/INTPOS.BKP")) << "desfazimento não reconhecido";
    }
    // A sale that never closed was not recorded as paid by card.
    if (QString(c.ponto).startsWith("cartao:")) {
        EXPECT_EQ(b.local("select count(*) from ecf_pagamento where pag_cod_for in (5, 6)"), QStringList{"0"})
            << "venda paga com cartão";
    }
}

void QuedaTest::confereNfce(const Caso& c, Bancos& b)
{
    // Every note the emitter authorised is one local sale under its number,
    // and no sale lacks its note.
    Leitura notas(arquivo("Danfe_PDV.kzt"));
    const QStringList autorizadas =
        Ordenada(notas("select nro_nota from DANFENFE where status_nfe between 2 and 5 and modelo_nf=65"));
    EXPECT_EQ(Ordenada(b.local("select cup_coo from ecf_cupom where cup_mod_ecf='NFC-E'")), autorizadas)
        << "notas autorizadas x vendas locais";
    EXPECT_EQ(b.local("select count(*) from ecf_cupom where cup_mod_ecf<>'NFC-E'"), QStringList{"0"});
    // A restored sale was closed by the start; a kept one waits as a pre-sale.
    EXPECT_EQ(autorizadas, QString(c.resposta) == QLatin1String("SIM") ? QStringList{"1"} : QStringList{})
        << "vendas com nota";
    // The note of the sale was never asked for under another number.
    QStringList numeros;
    static const QRegularExpression pedido("nfce001(\\d{9})#");
    QRegularExpressionMatchIterator i = pedido.globalMatch(QString::fromLatin1(
        [&] { QFile f(emissorPasta() + "/emissor.log"); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }()));
    while (i.hasNext())
        numeros << QString::number(i.next().captured(1).toLongLong());
    numeros.removeDuplicates();
    EXPECT_EQ(numeros, QString(c.ponto).startsWith("nfce: depois do registro") && QString(c.resposta) != "SIM"
                           ? QStringList{}
                           : QStringList{"1"})
        << "números pedidos ao emissor";
    // The store has the sales the till recorded, each marked sent.
    EXPECT_EQ(Ordenada(b.loja("select NRO_CUPOM from CUPOM_FISCAL")), autorizadas) << "CUPOM_FISCAL x notas";
    EXPECT_EQ(b.local("select count(*) from ecf_cupom where cup_sinc<>1"), QStringList{"0"}) << "vendas não enviadas";
}

void QuedaTest::confereVenda(const Caso& c, Bancos& b)
{
    const std::vector<DocumentoEcf> papel = Le_Papel_Ecf(arquivo("ecf.prn"));

    // Every coupon the device closed is the local sale exactly once, and no other is.
    QStringList fechados;
    for (const DocumentoEcf& d : papel)
        if (d.cupomFechado())
            fechados << QString::number(d.coo);
    const QStringList vendas = Ordenada(b.local("select cup_coo from ecf_cupom"));
    EXPECT_EQ(vendas, Ordenada(fechados)) << "cupons fechados no dispositivo x ecf_cupom";

    // The store has every sale the till recorded exactly once (the start
    // sends what a crash kept from it), and each is marked sent.
    const QStringList naLoja = Ordenada(b.loja("select NRO_CUPOM from CUPOM_FISCAL"));
    EXPECT_EQ(naLoja, Ordenada(b.local("select cup_coo from ecf_cupom where cup_ativo='T'")))
        << "CUPOM_FISCAL x vendas locais";
    EXPECT_EQ(b.local("select count(*) from ecf_cupom where cup_sinc<>1"), QStringList{"0"}) << "vendas não enviadas";
    QStringList itensNaLoja;
    for (const QString& coo : naLoja)
        itensNaLoja << b.local("select ite_coo || ':' || ite_nro_item || ':' || ite_pro_cod from ecf_item "
                               "where ite_ativo='T' and ite_coo=" + coo);
    EXPECT_EQ(b.loja("select NRO_CUPOM || ':' || NRO_ITEM || ':' || COD_MER from ITENSCUPOM order by 1"),
              Ordenada(itensNaLoja))
        << "ITENSCUPOM da loja x itens das vendas que a loja tem";
    EXPECT_EQ(b.loja("select m.COD_RED || ':' || cast(m.QTD_EST + coalesce((select sum(i.QTD_VEN) from ITENSCUPOM i "
                     "where i.COD_MER=m.COD_RED), 0) as integer) from MERCADORIAS m order by 1"),
              QStringList({"10:100", "20:100"}))
        << "estoque baixado uma vez por item da loja";
    QStringList lancadas;
    static const QRegularExpression venda("^Venda (\\d+)-");
    for (const QString& h : b.livroCaixa("select HISTORICO from MOV_CAIXA"))
        lancadas << venda.match(h).captured(1);
    EXPECT_EQ(Ordenada(lancadas), vendas) << "livro caixa: um lançamento por venda";

    // No item lives twice on the device (nor a cancelled one again). A
    // restored sale too: the restore cancels the interrupted coupon first.
    std::map<QString, int> vivos;
    for (const DocumentoEcf& d : papel)
        if (d.cupomFechado() || d.cupomAberto())
            for (const QString& codigo : d.codigosVivos())
                ++vivos[codigo];
    for (const auto& [codigo, n] : vivos)
        EXPECT_LE(n, c.trabalho == Cancela && codigo == "20" ? 0 : 1)
            << "item vivo no dispositivo: " << codigo.toStdString();

    // The coupon the device still holds is exactly the till's sale in progress.
    QStringList noDispositivo;
    for (const DocumentoEcf& d : papel)
        if (d.cupomAberto())
            for (const QString& codigo : d.codigosVivos())
                noDispositivo << PRODUTO_DO_CODIGO.at(codigo);
    EXPECT_EQ(Ordenada(noDispositivo), b.local("select pre_pro_cod from tmp_prevenda_item where pre_id=0 order by 1"))
        << "cupom aberto no dispositivo x linhas de recuperação";
}

void QuedaTest::confereCaixaBalcao(const Caso& c, Bancos& b)
{
    // Posted once, its period's totals agreeing, and at most one document for it.
    const bool suprimento = c.trabalho == Trabalho::Suprimento;
    EXPECT_EQ(b.local("select his_desc from cx_historico"),
              QStringList{suprimento ? "Suprimento de caixa: troco" : "Sangria de caixa: troco"});
    EXPECT_EQ(b.local("select cast(cx_vlr_ent as integer) || ':' || cast(cx_vlr_sai as integer) from cx_movimento"),
              QStringList{suprimento ? "50:0" : "0:20"});
    int documentos = 0;
    for (const DocumentoEcf& d : Le_Papel_Ecf(arquivo("ecf.prn")))
        if (d.tipo == (suprimento ? DocumentoEcf::Tipo::Suprimento : DocumentoEcf::Tipo::Sangria) && d.terminado)
            ++documentos;
    EXPECT_EQ(documentos, QString(c.ponto).endsWith("depois do dispositivo") ? 1 : 0) << "documentos do dispositivo";
}

TEST_P(QuedaTest, SobreviveAoSigkill)
{
    const Caso& c = GetParam();
    // MERKAL_QUEDA_FALHAS runs them anyway, to see whether a fix holds.
    if (c.falha && !qEnvironmentVariableIsSet("MERKAL_QUEDA_FALHAS")) {
        GTEST_SKIP() << c.falha;
    }

    if (c.trabalho == Trabalho::Atualizacao) {
        // A database below the last step; the upgrade is run again to its end.
        Cria_Banco_Vazio(arquivo("pdv.kzt"));
        ASSERT_NO_FATAL_FAILURE(morreNoPonto(c.trabalho, c.ponto, c.vez, "NAO"));
        ASSERT_NO_FATAL_FAILURE(terminaNormalmente(Trabalho::Atualizacao, "NAO"));
        TdtmPDV pdv(arquivo("pdv.kzt"));
        pdv.dtmConectBanco(true);
        EXPECT_EQ(BuscaUltimaAtualizacao(pdv), Numeros_Dos_Passos_PDV().back()) << relato_.toStdString();
        return;
    }

    const bool caixaBalcao = c.trabalho == Trabalho::Suprimento || c.trabalho == Trabalho::Sangria;
    ASSERT_NO_FATAL_FAILURE(preparaCaixa(caixaBalcao));
    if (c.nfce) {
        ASSERT_NO_FATAL_FAILURE(preparaNfce());
    }
    if (c.trabalho == VendaCartao || c.trabalho == DoisCartoes) {
        ASSERT_NO_FATAL_FAILURE(preparaCartao(c.trabalho == DoisCartoes));
    }
    if (c.trabalho == Trabalho::Importacao) {
        ASSERT_NO_FATAL_FAILURE(preparaImportacao());
    }

    ASSERT_NO_FATAL_FAILURE(morreNoPonto(c.trabalho, c.ponto, c.vez, "NAO"));
    if (c.pontoNaRetomada) {
        ASSERT_NO_FATAL_FAILURE(morreNoPonto(Trabalho::Reinicio, c.pontoNaRetomada, 1, "SIM"));
    }
    if (c.trabalho == Trabalho::Importacao) {
        // All or nothing: the interrupted import left no row, and its trigger for the next start.
        EXPECT_EQ(Leitura(arquivo("pdv.kzt"))("select count(*) from Pessoa"), QStringList{"0"});
        EXPECT_TRUE(QFile::exists(arquivo("AtualizarDados.txt")));
    }
    ASSERT_NO_FATAL_FAILURE(terminaNormalmente(c.nfce ? Trabalho::ReinicioFecha : Trabalho::Reinicio, c.resposta));

    Bancos b{Leitura(arquivo("pdv.kzt")), Leitura(naLoja("merkal.kzt")), Leitura(naLoja("caixaKzt.kzt"))};
    // Each database attaches and answers.
    for (Leitura* l : {&b.local, &b.loja, &b.livroCaixa})
        EXPECT_EQ((*l)("select count(*) from rdb$database"), QStringList{"1"});
    if (c.nfce) {
        confereNfce(c, b);
    } else if (c.trabalho == Trabalho::Venda || c.trabalho == Trabalho::CancelaItem || c.trabalho == VendaCartao
               || c.trabalho == DoisCartoes) {
        confereVenda(c, b);
        if (c.trabalho == VendaCartao || c.trabalho == DoisCartoes)
            confereCartao(c, b);
    } else if (caixaBalcao) {
        confereCaixaBalcao(c, b);
    } else {
        EXPECT_EQ(b.local("select count(*) from Pessoa"), QStringList{QString::number(LINHAS_IMPORTACAO)});
        EXPECT_TRUE(QFile::exists(arquivo("UltimaAtualizacao.Txt")));
    }
    if (HasFailure())
        ADD_FAILURE() << relato_.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pontos, QuedaTest, ::testing::ValuesIn(CASOS),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--filho")
        return Executa_Filho(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
