// The simulated emitter: stands in for the suite's NFC-e emitter program on a
// till, for the tests, the demo and a shop's training. It watches the
// communication folder's "-fil" for request files, takes each one once it is
// complete (final name, size unchanged for a while: 300 ms by default), logs it, removes it
// and answers in "-resp" as the scenario says, writing every normal answer
// under a temporary name first and renaming it.
//
//   merkal-emissor --pasta <communication folder> [--cenario <file>] [--log <file>]
//                  [--intervalo <ms>] [--estavel <ms>] [--pedidos <n>] [--banco <connection>]
//
// --pedidos ends the program after n requests (tests); otherwise it runs until
// it is stopped. With --banco <connection> it also answers the requests the
// program leaves in the emitter's database (NOTAS_TXT rows with status 0,
// answered as NOTAS_TXT_RET rows; model 965 is the status request). The folder is the Linux one (a Windows path in the settings
// maps to it as the program maps drives).
#include "cenario_emissor.h"

#include "base/cp1252.h"
#include "data/consulta.h"
#include "data/execucao.h"
#include "data/firebird.h"
#include "data/sql_texto.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>

#include <csignal>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t parar = 0;

void Para(int) { parar = 1; }

void Grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// Appends a request to the log: when, its name, its text.
void Registra(const QString& log, const QString& nome, const QByteArray& conteudo)
{
    QFile f(log);
    if (!f.open(QIODevice::Append))
        return;
    f.write(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")).toUtf8() +
            nome.toUtf8() + "\n" + De_Cp1252(conteudo).toUtf8() + "\n");
}

// The requests waiting in the emitter's database: each is claimed (status 1),
// logged and answered by a NOTAS_TXT_RET row. Returns how many.
int Atende_Banco(fb::Transacao& t, CenarioEmissor& cenario, const QString& log)
{
    struct Linha {
        QString cnpj;
        qint64 nota = 0, serie = 0, modelo = 0;
        QString texto;
    };
    std::vector<Linha> linhas;
    {
        fb::Consulta q(t);
        if (Abre_Select(q, {QStringLiteral("select cnpj, nNota, nSerie, nModelo, txt_nota from NOTAS_TXT where status=0")}))
            for (; !q.eof(); q.proximo())
                linhas.push_back({q.campo(0).asString().trimmed(), q.campo(1).asInteger(), q.campo(2).asInteger(),
                                  q.campo(3).asInteger(), q.campo(4).asString()});
        q.fecha();
    }
    for (const Linha& l : linhas) {
        const QString daLinha = QStringLiteral("cnpj=%1 and nNota=%2 and nSerie=%3 and nModelo=%4")
                                    .arg(Aspas(l.cnpj), Inteiro_Sql(l.nota), Inteiro_Sql(l.serie), Inteiro_Sql(l.modelo));
        fb::Consulta q(t);
        Executa_Comando(q, {QStringLiteral("update NOTAS_TXT set status=1 where status=0 and ") + daLinha});
        PedidoEmissor pedido;
        pedido.tipo = l.modelo == 965 ? QStringLiteral("status") : QStringLiteral("nfce");
        pedido.cnpj = l.cnpj;
        pedido.numero = l.nota;
        pedido.serie = int(l.serie);
        Registra(log, QStringLiteral("NOTAS_TXT %1 %2 %3 %4").arg(l.cnpj).arg(l.nota).arg(l.serie).arg(l.modelo),
                 Para_Cp1252(l.texto));
        const RespostaEmissor r = cenario.proxima(pedido);
        if (r.atrasoMs > 0)
            QThread::msleep(static_cast<unsigned long>(r.atrasoMs));
        if (r.modo != QLatin1String("nenhuma"))
            Executa_Comando(q, {QStringLiteral("insert into NOTAS_TXT_RET (cnpj, nNota, nSerie, nModelo, status, txt_nota) "
                                               "values (%1, %2, %3, %4, 0, %5)")
                                    .arg(Aspas(l.cnpj), Inteiro_Sql(l.nota), Inteiro_Sql(l.serie), Inteiro_Sql(l.modelo),
                                         Aspas(De_Cp1252(Texto_Resposta(r, pedido))))});
        t.commitRetaining();
    }
    return int(linhas.size());
}

void Responde(const QString& pastaResp, const PedidoEmissor& pedido, const RespostaEmissor& r)
{
    if (r.atrasoMs > 0 && r.modo != QLatin1String("meia"))
        QThread::msleep(static_cast<unsigned long>(r.atrasoMs));
    const QString nome = Nome_Resposta(pedido, r.nomeAlternativo);
    if (nome.isEmpty() || r.modo == QLatin1String("nenhuma"))
        return;
    const QString destino = pastaResp + QLatin1Char('/') + nome;
    const QByteArray texto = Texto_Resposta(r, pedido);
    if (r.modo == QLatin1String("meia")) {
        // Half of it under the final name, the rest after the delay: a reader
        // must wait for the size to settle.
        const qsizetype metade = texto.size() / 2;
        Grava(destino, texto.left(metade));
        QThread::msleep(static_cast<unsigned long>(r.atrasoMs > 0 ? r.atrasoMs : 1000));
        QFile f(destino);
        if (f.open(QIODevice::Append))
            f.write(texto.mid(metade));
        return;
    }
    const QString temporario = pastaResp + QStringLiteral("/.") + nome + QStringLiteral(".tmp");
    Grava(temporario, texto);
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino))
        throw std::runtime_error("cannot rename to " + destino.toStdString());
}

int Executa(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString pasta, cenarioArquivo, log, banco;
    int intervalo = 100;
    int estavel = 300;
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
            log = valor();
        else if (std::strcmp(argv[i], "--intervalo") == 0)
            intervalo = std::max(10, valor().toInt());
        else if (std::strcmp(argv[i], "--banco") == 0)
            banco = valor();
        else if (std::strcmp(argv[i], "--estavel") == 0)
            estavel = std::max(0, valor().toInt());
        else if (std::strcmp(argv[i], "--pedidos") == 0)
            limite = valor().toInt();
        else
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
    }
    if (pasta.isEmpty())
        throw std::runtime_error("usage: merkal-emissor --pasta <communication folder> [--cenario <file>] "
                                 "[--log <file>] [--intervalo <ms>] [--pedidos <n>]");
    CenarioEmissor cenario;
    if (!cenarioArquivo.isEmpty()) {
        QFile f(cenarioArquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the scenario " + cenarioArquivo.toStdString());
        cenario = CenarioEmissor::De_Texto(QString::fromUtf8(f.readAll()));
    }
    const QString pastaFil = pasta + QStringLiteral("/-fil");
    const QString pastaResp = pasta + QStringLiteral("/-resp");
    QDir().mkpath(pastaFil);
    QDir().mkpath(pastaResp);
    if (log.isEmpty())
        log = pasta + QStringLiteral("/emissor.log");
    std::signal(SIGTERM, Para);
    std::signal(SIGINT, Para);
    std::printf("merkal-emissor: watching %s\n", qPrintable(pastaFil));
    std::fflush(stdout);

    fb::Banco bancoEmissor;
    std::unique_ptr<fb::Transacao> transacao;
    if (!banco.isEmpty()) {
        bancoEmissor.setNome(banco);
        transacao = std::make_unique<fb::Transacao>(bancoEmissor);
    }
    // Per request file: its size at the last look and since when it has it.
    struct Visto {
        qint64 tamanho = -1;
        qint64 desde = 0;
    };
    QMap<QString, Visto> tamanhos;
    QElapsedTimer relogio;
    relogio.start();
    int atendidos = 0;
    while (!parar && (limite <= 0 || atendidos < limite)) {
        QMap<QString, Visto> vistos;
        for (const QFileInfo& info : QDir(pastaFil).entryInfoList(QDir::Files, QDir::Name)) {
            const PedidoEmissor pedido = Le_Nome_Pedido(info.fileName());
            if (pedido.tipo.isEmpty())
                continue;  // a hand-over still under its temporary name, or another file
            Visto antes = tamanhos.value(info.fileName());
            if (antes.tamanho != info.size())
                antes = {info.size(), relogio.elapsed()};
            vistos[info.fileName()] = antes;
            if (info.size() == 0 || relogio.elapsed() - antes.desde < estavel)
                continue;  // perhaps still being written: look again next time
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray conteudo = f.readAll();
            f.close();
            Registra(log, info.fileName(), conteudo);
            QFile::remove(info.filePath());
            vistos.remove(info.fileName());
            Responde(pastaResp, pedido, cenario.proxima(pedido));
            ++atendidos;
        }
        tamanhos = vistos;
        if (transacao) {
            try {
                atendidos += Atende_Banco(*transacao, cenario, log);
            } catch (const std::exception& e) {
                transacao->rollback();
                std::fprintf(stderr, "merkal-emissor: %s\n", e.what());
            }
        }
        QThread::msleep(static_cast<unsigned long>(intervalo));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merkal-emissor: %s\n", e.what());
        return 1;
    }
}
