// The simulated card-payment manager: stands in for the card-payment manager
// program (dial TEF, SiTef client, web TEF clients) on a till, for the tests,
// the demo and a shop's training. It watches <folder>/REQ for "INTPOS.001",
// takes it once complete (closed by "999-999 = 0"), logs it, removes it,
// answers with "INTPOS.STS" in <folder>/RESP and, for sale and administrative
// requests, with the response "INTPOS.001" there, as the scenario says. Every
// file is written under a temporary name and renamed, so it is complete when
// it appears.
//
//   merkal-gerenciador-tef --pasta <work folder> [--cenario <file>] [--log <file>]
//                          [--intervalo <ms>] [--pedidos <n>]
//
// --pedidos ends the program after n requests (tests); otherwise it runs until
// it is stopped. A crash of the scenario ends it with exit code 3.
#include "cenario_gerenciador.h"

#include "../comum/arquivos_simulador.h"
#include "base/cp1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace gerenciador_tef;

namespace {

volatile std::sig_atomic_t parar = 0;

void Para(int) { parar = 1; }

const QString NOME_PEDIDO = QStringLiteral("INTPOS.001");
const QString NOME_STATUS = QStringLiteral("INTPOS.STS");
constexpr int CODIGO_QUEDA = 3;
// How long a stale response waits for the till to throw it away.
constexpr int ESPERA_ANTIGA_MS = 10000;

// Handed over as "<name>.tmp", then renamed over the final name.
void Publica(const QString& pasta, const QString& nome, const QByteArray& bytes)
{
    Publica(pasta + QLatin1Char('/') + nome, bytes);
}

// The request file in REQ: "INTPOS.001" in any case, never a temporary name.
QString Acha_Pedido(const QString& pastaReq)
{
    for (const QString& nome : QDir(pastaReq).entryList(QDir::Files))
        if (nome.compare(NOME_PEDIDO, Qt::CaseInsensitive) == 0)
            return pastaReq + QLatin1Char('/') + nome;
    return {};
}

[[noreturn]] void Queda(const QString& log, const char* onde)
{
    Registra(log, QStringLiteral("queda (%1)").arg(QLatin1String(onde)));
    std::fflush(nullptr);
    std::_Exit(CODIGO_QUEDA);
}

struct Gerenciador {
    QString pastaReq, pastaResp, log;
    CenarioGerenciador cenario;
    int nsu = 0;

    void atende(const QString& caminho, const QByteArray& conteudo)
    {
        Registra(log, QStringLiteral("pedido REQ/%1\n").arg(QFileInfo(caminho).fileName()) +
                          De_Cp1252(conteudo).remove(QLatin1Char('\r')).trimmed());
        ArquivoIntpos pedido;
        try {
            pedido = Le_Intpos(conteudo);
        } catch (const std::exception& e) {
            Registra(log, QStringLiteral("pedido ilegível, sem resposta: ") + QString::fromUtf8(e.what()));
            std::fprintf(stderr, "merkal-gerenciador-tef: request not answered: %s\n", e.what());
            QFile::remove(caminho);
            return;
        }
        const QString tipo = Tipo_Pedido(pedido);
        const RespostaGerenciador r = cenario.proxima(tipo);
        if (r.queda == RespostaGerenciador::Queda::Pedido)
            Queda(log, "pedido");
        QFile::remove(caminho);
        Dorme(r.atrasoStatusMs);
        if (r.status) {
            Publica(pastaResp, NOME_STATUS, Texto_Intpos(Monta_Status(pedido)));
            Registra(log, QStringLiteral("status RESP/%1, 001-000 = %2").arg(NOME_STATUS, pedido.valor(1)));
        }
        if (r.queda == RespostaGerenciador::Queda::Status)
            Queda(log, "status");
        if (!Tem_Resposta(tipo) || r.entrega == RespostaGerenciador::Entrega::Nenhuma)
            return;
        if (r.entrega == RespostaGerenciador::Entrega::Antiga)
            respostaAntiga(pedido);
        Dorme(r.atrasoMs);
        const QByteArray texto = Texto_Intpos(Monta_Resposta(pedido, r, ++nsu));
        if (r.queda == RespostaGerenciador::Queda::Resposta) {
            Grava(pastaResp + QLatin1Char('/') + NOME_PEDIDO + QStringLiteral(".tmp"), texto.left(texto.size() / 2));
            Queda(log, "resposta");
        }
        Publica(pastaResp, NOME_PEDIDO, texto);
        const ArquivoIntpos escrita = Le_Intpos(texto);
        Registra(log, QStringLiteral("resposta RESP/%1, 001-000 = %2, 009-000 = %3")
                          .arg(NOME_PEDIDO, escrita.valor(1), escrita.valor(9)));
    }

    // A response to an older request left in RESP; the real one follows once
    // the till has thrown it away (or after a while).
    void respostaAntiga(const ArquivoIntpos& pedido)
    {
        ArquivoIntpos antigo = pedido;
        antigo.define(1, 0, Outro_Id(pedido.valor(1), -1));
        RespostaGerenciador velha;
        velha.campos << CampoIntpos{30, 0, QStringLiteral("RESPOSTA ANTIGA")};
        Publica(pastaResp, NOME_PEDIDO, Texto_Intpos(Monta_Resposta(antigo, velha, 0)));
        Registra(log, QStringLiteral("resposta antiga RESP/%1, 001-000 = %2").arg(NOME_PEDIDO, antigo.valor(1)));
        QElapsedTimer relogio;
        relogio.start();
        while (!parar && QFile::exists(pastaResp + QLatin1Char('/') + NOME_PEDIDO) &&
               relogio.elapsed() < ESPERA_ANTIGA_MS)
            QThread::msleep(20);
    }
};

int Executa(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString pasta, cenarioArquivo;
    Gerenciador g;
    int intervalo = 100;
    int limite = 0;
    for (int i = 1; i < argc; ++i) {
        auto valor = [&]() -> QString {
            if (i + 1 >= argc)
                throw std::runtime_error(std::string("missing value after ") + argv[i]);
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (std::strcmp(argv[i], "--pasta") == 0)
            pasta = valor();
        else if (std::strcmp(argv[i], "--cenario") == 0)
            cenarioArquivo = valor();
        else if (std::strcmp(argv[i], "--log") == 0)
            g.log = valor();
        else if (std::strcmp(argv[i], "--intervalo") == 0)
            intervalo = std::max(10, valor().toInt());
        else if (std::strcmp(argv[i], "--pedidos") == 0)
            limite = valor().toInt();
        else
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
    }
    if (pasta.isEmpty())
        throw std::runtime_error("usage: merkal-gerenciador-tef --pasta <work folder> [--cenario <file>] "
                                 "[--log <file>] [--intervalo <ms>] [--pedidos <n>]");
    if (!cenarioArquivo.isEmpty()) {
        QFile f(cenarioArquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the scenario " + cenarioArquivo.toStdString());
        try {
            g.cenario = CenarioGerenciador::De_Texto(QString::fromUtf8(f.readAll()));
        } catch (const std::exception& e) {
            throw std::runtime_error(cenarioArquivo.toStdString() + ": " + e.what());
        }
    }
    g.pastaReq = pasta + QStringLiteral("/REQ");
    g.pastaResp = pasta + QStringLiteral("/RESP");
    QDir().mkpath(g.pastaReq);
    QDir().mkpath(g.pastaResp);
    if (g.log.isEmpty())
        g.log = pasta + QStringLiteral("/gerenciador.log");
    std::signal(SIGTERM, Para);
    std::signal(SIGINT, Para);
    std::printf("merkal-gerenciador-tef: watching %s\n", qPrintable(g.pastaReq));
    std::fflush(stdout);

    int atendidos = 0;
    while (!parar && (limite <= 0 || atendidos < limite)) {
        const QString caminho = Acha_Pedido(g.pastaReq);
        if (!caminho.isEmpty()) {
            QFile f(caminho);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray conteudo = f.readAll();
                f.close();
                if (Intpos_Completo(conteudo)) {  // else still being written: look again
                    g.atende(caminho, conteudo);
                    ++atendidos;
                    continue;
                }
            }
        }
        Dorme(intervalo);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merkal-gerenciador-tef: %s\n", e.what());
        return 1;
    }
}
