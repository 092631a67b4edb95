// Till screen in NFC-e mode, whole sales: ten items scanned (not timed), F4,
// and on the payment screen F9 with the total in cash. Timed from that F9 to
// the till ready for the next sale: number reserved, journal, liveness probe
// and note handed to the emitter, its answer read and recorded, DANFE printed
// on the thermal printer (a .prn file port), sale recorded locally and in the
// store with the note's progress row, screen cleared.
//
// The emitter answers at once and inside the process: the program's waiter
// (esperador) is replaced by one that does not sleep but lets the emitter
// answer whatever request is in the communication folder. A request's
// hand-over copy is complete while the till waits before renaming it, so the
// answer is there when the till first looks for it, as from an emitter with
// no delay. The time spent inside the waiter (the emitter's answers and the
// repaint a wait allows) is measured per sale and taken out of the till's
// figure; the waits the till asked for are listed apart.
//
//   build/bench/bench_fechamento_nfce [--servidor 127.0.0.1] [--embutido] [--vendas N] [--etapas] [--banco <store file>]
//
// The server address comes from --servidor or MERKAL_TESTE_SERVIDOR; without
// one (or with --embutido) everything runs embedded. The store database is
// made once under /tmp/merkal-bench and reused; the till's folder, its local
// and invoice databases, the store's invoice database and the emitter's
// folder are fresh at each run.
#include "banco_local_bench.h"
#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "cenario_emissor.h"
#include "checkout/tmov_pdv.h"
#include "checkout/venda_pdv.h"
#include "closing/fluxo_fechamento.h"
#include "data/config_geral.h"
#include "data/consulta.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/tlib_acbr_ecf.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const int PRODUTOS = 200000;
const int ITENS_POR_VENDA = 10;
const int AQUECIMENTO = 2;
// The till's own part of a closing should stay under this at p99.
const double META_P99_MS = 150;

using Cronometro = std::chrono::steady_clock;

double Micros(Cronometro::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// CPU time of this process (all its threads), in microseconds: beside the
// wall time it tells work from waiting (server, disk, other processes).
double Cpu_Micros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

QString Barras(int codigo) { return QStringLiteral("789") + QString::number(codigo).rightJustified(10, QLatin1Char('0')); }

int Produto_Do_Scan(int i) { return int((qint64(i) * 7919) % PRODUTOS) + 1; }

QString Le_Fixture(const char* nome)
{
    QFile f(QStringLiteral(MERKAL_FIXTURES_DIR "/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + nome);
    return QString::fromUtf8(f.readAll());
}

// The store database from the fixtures plus products carrying what an item
// needs to go into an NFC-e (NCM, CFOP, ICMS situation, PIS/COFINS kind),
// made embedded once.
QString Prepara_Loja()
{
    const QString pasta = QDir::tempPath() + QStringLiteral("/merkal-bench");
    QDir().mkpath(pasta);
    // The server runs as user firebird: folder and file open to it.
    QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    const QString arquivo = pasta + QStringLiteral("/loja-nfce-%1.kzt").arg(PRODUTOS);
    if (QFile::exists(arquivo))
        return arquivo;
    std::cout << "creating " << arquivo.toStdString() << " ..." << std::endl;
    const QString parcial = arquivo + QStringLiteral(".criando");
    QFile::remove(parcial);
    {
        fb::Banco b;
        b.setNome(parcial);
        b.cria(8192, false);
        fb::Transacao t(b);
        Executa_Script(t, Le_Fixture("merkal.sql"));
        Executa_Script(t, Le_Fixture("merkal_produtos.sql"));
        Executa_Script(t, Le_Fixture("merkal_vendas.sql"));
        t.commit();
        Executa_Script(t, QStringLiteral(
            "SET TERM ^ ;"
            "execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_ICMS_PROG, "
            "PRO_ICMS_ALIQ, PRO_NCM, PRO_CFOP_EST, PRO_ICMS_CST, PRO_TRIB_PC) "
            "values (:i, '789' || lpad(:i, 10, '0'), 'PRODUTO DE TESTE ' || :i, 'PROD ' || :i, 'UN', "
            "1 + mod(:i, 500) / 10.0, 'T18', 18, '10063021', '5.102', '000', 4); i = i + 1; end end^"
            "SET TERM ; ^").arg(PRODUTOS));
        t.commit();
        b.desconecta();
    }
    QFile::rename(parcial, arquivo);
    QFile::setPermissions(arquivo, QFileDevice::Permissions(0x6666));
    return arquivo;
}

struct Resumo {
    double p50, p95, p99, maximo, media;
};

Resumo Resume(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const auto posicao = [n](double p) { return std::min(n - 1, std::size_t(p * double(n) + 0.999999) - 1); };
    return {v[posicao(0.50)], v[posicao(0.95)], v[posicao(0.99)], v.back(),
            std::accumulate(v.begin(), v.end(), 0.0) / double(n)};
}

std::string Tempo(double micros)
{
    char texto[32];
    if (micros >= 1000)
        std::snprintf(texto, sizeof texto, "%.2f ms", micros / 1000);
    else
        std::snprintf(texto, sizeof texto, "%.0f us", micros);
    return texto;
}

void Linha(const char* nome, const Resumo& r)
{
    std::cout << "  " << std::left << std::setw(44) << nome << std::right;
    for (double v : {r.p50, r.p95, r.p99, r.maximo, r.media})
        std::cout << std::setw(11) << Tempo(v);
    std::cout << std::endl;
}

void Tecla(QWidget* alvo, int codigo, const QString& texto = {})
{
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &solta);
}

// Time between consecutive named points of the closings measured (with
// --etapas): the program's own points and, from the waiter, each wait's
// start and end. Kept per sale, so that the slowest sales can be told apart.
struct Etapas {
    bool pedido = false;  // --etapas
    bool ligado = false;
    Cronometro::time_point ultimo;
    QString anterior;
    std::vector<QString> trechos;  // in the order first seen
    std::vector<std::pair<double, std::vector<double>>> vendas;  // till's own part, time per trecho
    std::vector<double> atual;

    void inicia(Cronometro::time_point t0, bool medida)
    {
        ligado = pedido && medida;
        ultimo = t0;
        anterior = QStringLiteral("F9");
        atual.assign(trechos.size(), 0.0);
    }
    void marca(const QString& nome)
    {
        if (!ligado)
            return;
        const auto agora = Cronometro::now();
        const QString trecho = anterior + QStringLiteral(" -> ") + nome;
        auto it = std::find(trechos.begin(), trechos.end(), trecho);
        if (it == trechos.end()) {
            trechos.push_back(trecho);
            it = std::prev(trechos.end());
        }
        const std::size_t i = std::size_t(it - trechos.begin());
        atual.resize(trechos.size(), 0.0);
        atual[i] += Micros(agora - ultimo);
        ultimo = agora;
        anterior = nome;
    }
    void fecha(double proprio)
    {
        if (ligado)
            vendas.emplace_back(proprio, atual);
        ligado = false;
    }
    // Mean per sale of each trecho over all sales, and over the slowest 1%
    // (at least 2) by the till's own part.
    void imprime()
    {
        if (vendas.empty())
            return;
        std::sort(vendas.begin(), vendas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::size_t lentas = std::max<std::size_t>(2, (vendas.size() + 99) / 100);
        const auto media = [&](std::size_t i, std::size_t n) {
            double soma = 0;
            for (std::size_t v = 0; v < n && v < vendas.size(); ++v)
                soma += i < vendas[v].second.size() ? vendas[v].second[i] : 0.0;
            return soma / double(std::min(n, vendas.size()));
        };
        std::cout << "time per sale between named points ([waiter] = inside the waiter, not the till's part):\n"
                  << std::setw(12) << "mean" << std::setw(12) << ("slowest " + std::to_string(lentas)) << std::endl;
        for (std::size_t i = 0; i < trechos.size(); ++i) {
            const bool espera = trechos[i].contains(QStringLiteral("-> fim da espera"));
            std::cout << std::setw(12) << Tempo(media(i, vendas.size())) << std::setw(12) << Tempo(media(i, lentas))
                      << "  " << (espera ? "[waiter] " : "") << trechos[i].toStdString() << std::endl;
        }
        std::cout << "  slowest sales' own part:";
        for (std::size_t v = 0; v < lentas; ++v)
            std::cout << " " << Tempo(vendas[v].first);
        std::cout << std::endl;
    }
};
Etapas etapas;

// The emitter answering at once, run by the till's own waits. Each call
// answers every request in the communication folder's "-fil" (or its
// hand-over copy, "<name>x", complete by then) with the scenario's answer,
// written under a temporary name and renamed into "-resp" as the emitter
// does, and removes the requests it took.
class EmissorNaEspera : public Esperador {
public:
    explicit EmissorNaEspera(const QString& pasta)
        : fil_(pasta + QStringLiteral("/-fil")), resp_(pasta + QStringLiteral("/-resp"))
    {
    }

    void espera(int milissegundos) override
    {
        const auto t0 = Cronometro::now();
        const int vez = int(pedidas.size()) + 1;
        etapas.marca(QStringLiteral("espera %1 (%2 ms)").arg(vez).arg(milissegundos));
        atende();
        // The repaint the system waiter allows while it waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        etapas.marca(QStringLiteral("fim da espera %1").arg(vez));
        pedidas.push_back(milissegundos);
        naEspera += Micros(Cronometro::now() - t0);
    }

    // Per sale: the waits asked for, the time inside the waiter, the time
    // spent answering.
    std::vector<int> pedidas;
    double naEspera = 0;
    double respondendo = 0;
    int respostas = 0;
    void zera()
    {
        pedidas.clear();
        naEspera = respondendo = 0;
    }

private:
    void atende()
    {
        const auto t0 = Cronometro::now();
        for (const QFileInfo& info : QDir(fil_).entryInfoList(QDir::Files, QDir::Name)) {
            QString nome = info.fileName();
            const bool copiaEntrega = nome.endsWith(QStringLiteral(".txtx"), Qt::CaseInsensitive);
            if (copiaEntrega)
                nome.chop(1);
            const PedidoEmissor pedido = Le_Nome_Pedido(nome);
            if (pedido.tipo.isEmpty())
                continue;
            if (respondidos_.contains(nome)) {
                // Answered from its hand-over copy: now under its final name, taken.
                if (!copiaEntrega) {
                    QFile::remove(info.filePath());
                    respondidos_.remove(nome);
                }
                continue;
            }
            responde(pedido, cenario_.proxima(pedido));
            ++respostas;
            if (copiaEntrega)
                respondidos_.insert(nome);
            else
                QFile::remove(info.filePath());
        }
        respondendo += Micros(Cronometro::now() - t0);
    }

    void responde(const PedidoEmissor& pedido, const RespostaEmissor& r)
    {
        const QString nome = Nome_Resposta(pedido, r.nomeAlternativo);
        if (nome.isEmpty() || r.modo == QLatin1String("nenhuma"))
            return;
        const QString temporario = resp_ + QStringLiteral("/.") + nome + QStringLiteral(".tmp");
        const QString destino = resp_ + QLatin1Char('/') + nome;
        const QByteArray texto = Texto_Resposta(r, pedido);
        QFile f(temporario);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
            throw std::runtime_error("cannot write " + temporario.toStdString());
        f.close();
        QFile::remove(destino);
        if (!QFile::rename(temporario, destino))
            throw std::runtime_error("cannot rename to " + destino.toStdString());
    }

    QString fil_, resp_;
    CenarioEmissor cenario_;  // no lines: authorised notes, the probe answered
    QSet<QString> respondidos_;
};

struct Medidas {
    std::vector<double> total;        // F9 to ready, wall time (waits not slept)
    std::vector<double> proprio;      // the same less the time inside the waiter
    std::vector<double> naEspera;     // inside the waiter
    std::vector<double> respondendo;  // of which the emitter answering
    std::vector<double> cpu;          // CPU time of the process over the same span
    std::map<std::string, int> esperas;  // the waits a sale asked for -> sales
    int primeiraOlhada = 0;  // sales whose answers were there at the till's first look
};

std::string Esperas_Da_Venda(const std::vector<int>& pedidas)
{
    std::string texto;
    int soma = 0;
    for (int ms : pedidas) {
        texto += (texto.empty() ? "" : "+") + std::to_string(ms);
        soma += ms;
    }
    return (texto.empty() ? std::string("none") : texto) + " = " + std::to_string(soma) + " ms";
}

Medidas Mede_Fechamento(Tmov_PDV& tela, DialogosRoteirizados& dialogos, EmissorNaEspera& emissor, int vendas)
{
    auto* barras = tela.findChild<QLineEdit*>(QStringLiteral("edtBarras"));
    auto* total = tela.findChild<QLabel*>(QStringLiteral("lblTotal"));
    if (!barras || !total)
        throw std::runtime_error("edtBarras/lblTotal not found on the till screen");
    Medidas m;
    int scan = 0;
    for (int v = -AQUECIMENTO; v < vendas; ++v) {
        for (int item = 0; item < ITENS_POR_VENDA; ++item) {
            for (const QChar c : Barras(Produto_Do_Scan(scan++)))
                Tecla(barras, c.unicode(), QString(c));
            Tecla(barras, Qt::Key_Return);
        }
        if (tela.venda().itensVendidos().size() != std::size_t(ITENS_POR_VENDA) || !dialogos.mostrados().empty())
            throw std::runtime_error("sale " + std::to_string(v) + " did not take its items (" +
                                     std::to_string(tela.venda().itensVendidos().size()) + " of " +
                                     std::to_string(ITENS_POR_VENDA) + ", total " + total->text().toStdString() +
                                     "): " + dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        QCoreApplication::processEvents();
        emissor.zera();
        Cronometro::time_point t0{};
        double cpu0 = 0;
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            QWidget* pagamento = QApplication::activeModalWidget();
            if (!pagamento)
                return;
            abriu = true;
            cpu0 = Cpu_Micros();
            t0 = Cronometro::now();
            etapas.inicia(t0, v >= 0);
            Tecla(pagamento, Qt::Key_F9);
        });
        Tecla(barras, Qt::Key_F4);
        const auto t1 = Cronometro::now();
        const double cpu1 = Cpu_Micros();
        etapas.marca(QStringLiteral("pronto"));
        QCoreApplication::processEvents();
        if (!abriu || total->text() != QStringLiteral("0,00") || tela.venda().temItens() || !dialogos.mostrados().empty())
            throw std::runtime_error("sale " + std::to_string(v) + " did not close: " +
                                     dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        const double tudo = Micros(t1 - t0);
        etapas.fecha(tudo - emissor.naEspera);
        if (v < 0)
            continue;
        m.total.push_back(tudo);
        m.proprio.push_back(tudo - emissor.naEspera);
        m.naEspera.push_back(emissor.naEspera);
        m.respondendo.push_back(emissor.respondendo);
        m.cpu.push_back(cpu1 - cpu0);
        ++m.esperas[Esperas_Da_Venda(emissor.pedidas)];
        // Probe and note each found at the first look: only the two hand-overs
        // and the size check of the note's answer waited, no poll.
        if (emissor.pedidas == std::vector<int>{250, 250, 100})
            ++m.primeiraOlhada;
    }
    return m;
}

QStringList Coluna(fb::Transacao& t, const QString& sql)
{
    fb::Consulta q(t);
    q.SQL = {sql};
    QStringList r;
    for (q.abre(); !q.eof(); q.proximo())
        r << q.campo(0).asString().trimmed();
    q.fecha();
    return r;
}

int Executa(int argc, char** argv)
{
    QString servidor = qEnvironmentVariable("MERKAL_TESTE_SERVIDOR");
    QString loja;
    int vendas = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0 && i + 1 < argc)
            servidor = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--embutido") == 0)
            servidor.clear();
        else if (std::strcmp(argv[i], "--banco") == 0 && i + 1 < argc)
            loja = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--vendas") == 0 && i + 1 < argc)
            vendas = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--etapas") == 0) {
            etapas.pedido = true;
            Define_Observador_Pontos([](const QString& nome) { etapas.marca(nome); });
        }
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (loja.isEmpty())
        loja = Prepara_Loja();
    const auto naLoja = [&servidor](const QString& caminho) {
        return servidor.isEmpty() ? caminho : servidor + QLatin1Char(':') + caminho;
    };
    const QString conexaoLoja = naLoja(loja);
    const QString onde = servidor.isEmpty() ? QStringLiteral("embedded, no server given") : QStringLiteral("server ") + servidor;
    std::cout << "store " << conexaoLoja.toStdString() << " (" << onde.toStdString() << ")" << std::endl;

    // The till's program folder: settings, local and invoice databases,
    // printer paper, and the drives its Windows paths map to.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The server (user firebird) makes the store's invoice database here.
    QFile::setPermissions(pasta.path(), QFileDevice::Permissions(0x7777));
    qputenv("MERKAL_PDV_HOME", pasta.path().toUtf8());
    qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta.filePath(QStringLiteral("drives"))));
    // "C:\NFE\NFCE", the emitter's communication folder of the settings below.
    const QString pastaEmissor = pasta.filePath(QStringLiteral("drives/c/NFE/NFCE"));
    QDir().mkpath(pastaEmissor + QStringLiteral("/-fil"));
    QDir().mkpath(pastaEmissor + QStringLiteral("/-resp"));

    const QString local = pasta.filePath(QStringLiteral("pdv.kzt"));
    Cria_Banco_Local_Bench(local);
    // The store's invoice database, where each note's progress row is copied.
    const QString danfeLoja = naLoja(pasta.filePath(QStringLiteral("danfe_loja.kzt")));
    {
        fb::Banco b;
        b.setNome(danfeLoja);
        b.cria(8192, false);
        fb::Transacao t(b);
        Executa_Script(t, Le_Fixture("nfe_merkal.sql"));
        t.commit();
        b.desconecta();
    }
    // The till's invoice database is made and upgraded by its data module,
    // whose messages are not the sales'.
    std::unique_ptr<TdtmNFE> nfe;
    {
        DialogosRoteirizados dialogosCriacao;
        Instala_Dialogos(&dialogosCriacao);
        nfe = std::make_unique<TdtmNFE>(pasta.filePath(QStringLiteral("Danfe_PDV.kzt")));
        Instala_Dialogos(nullptr);
    }

    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    TdtmPDV pdv(local);
    pdv.dtmConectBanco(true);
    TdtmMerkal merkal;
    if (!merkal.dtmConectBanco(true, conexaoLoja))
        throw std::runtime_error("cannot connect to the store database");
    // Each run's till numbers its notes from 1: the store forgets earlier runs' sales.
    Executa_Script(merkal.ibtMerkal, QStringLiteral("DELETE FROM ITENSCUPOM; DELETE FROM CUPOM_FISCAL;"));
    if (!merkal.dtmCommit())
        throw std::runtime_error("cannot clear the store's coupons");

    // NFC-e mode: the thermal printer on a file port, the company, the
    // emitter's folder, the store's invoice database.
    const QString porta = pasta.filePath(QStringLiteral("danfe.prn"));
    Grava_Valor_Referencia(pdv, QStringLiteral("ecfModelo1"), QStringLiteral("S"), QStringLiteral("NFC-e-Epson"));
    Grava_Valor_Referencia(pdv, QStringLiteral("ecfPorta1"), QStringLiteral("S"), porta);
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, const char*>>{
             {"nfce_edtCnpj", "12.345.678/0002-95"}, {"nfce_edtRazao", "MERCADO DA ESQUINA LTDA"},
             {"nfce_edtUf", "SP"}, {"nfce_edtCidade", "SAO PAULO"}, {"nfce_edtPathNFCE", "C:\\NFE\\NFCE"},
             {"nfce_edtRegime", "1 - Simples Nacional"}})
        Grava_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("S"), QLatin1String(valor));
    Grava_Valor_Referencia(pdv, QStringLiteral("nfce_edtUf_cod"), QStringLiteral("I"), 35);
    Grava_Valor_Referencia(pdv, QStringLiteral("nfce_edtSerieNfce"), QStringLiteral("I"), 1);
    Grava_Valor_Referencia(pdv, QStringLiteral("nfce_edtHomolagacao"), QStringLiteral("B"), true);
    Grava_Valor_Referencia(pdv, QStringLiteral("edt_path_BD_Danfe"), QStringLiteral("S"), danfeLoja);
    Executa_Script(pdv.ibtPDV, QStringLiteral(
        "INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)"
        " VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');"));
    if (!pdv.dtmPdvCommit())
        throw std::runtime_error("commit of the till settings failed");
    libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(pasta.filePath(QStringLiteral("AcbrECF001.ini"))));

    EmissorNaEspera emissor(pastaEmissor);
    instalaEsperador(&emissor);
    FechamentoVenda fechamento;
    Instala_Servico_Fechamento(&fechamento);
    Medidas m;
    {
        Tmov_PDV pdvTela(1, pdv, merkal, nfe.get());
        pdvTela.show();
        QCoreApplication::processEvents();
        if (!pdvTela.entradaLiberada() || !dialogos.mostrados().empty())
            throw std::runtime_error("the till did not free the code entry: " +
                                     dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        m = Mede_Fechamento(pdvTela, dialogos, emissor, vendas);
    }
    Desativar_Impressora();
    Instala_Servico_Fechamento(nullptr);
    instalaEsperador(nullptr);

    // Every sale closed with an authorised note, printed and in the store.
    const int esperadas = vendas + AQUECIMENTO;
    nfe->dtmConectBanco(true);
    if (!nfe->dtmConectBanco_Merkal(true, danfeLoja))
        throw std::runtime_error("cannot connect to the store's invoice database");
    const QStringList impressas =
        Coluna(nfe->ibtNFE, QStringLiteral("select count(*) from DANFENFE where status_nfe = 5"));
    const QStringList naLojaNotas =
        Coluna(nfe->ibtNFE_merkal, QStringLiteral("select count(*) from DanfeNfe where status_nfe = 5"));
    const QStringList cupons = Coluna(pdv.ibtPDV, QStringLiteral("select count(*) from ecf_cupom where cup_mod_ecf = 'NFC-E'"));
    const QString n = QString::number(esperadas);
    if (impressas != QStringList{n} || naLojaNotas != QStringList{n} || cupons != QStringList{n})
        throw std::runtime_error(QStringLiteral("expected %1 printed notes, recorded sales and store rows; got %2, %3, %4")
                                     .arg(n, impressas.value(0), cupons.value(0), naLojaNotas.value(0))
                                     .toStdString());

    std::cout << "NFC-e closing, payment confirmed (F9) -> till ready for the next sale: " << ITENS_POR_VENDA
              << " items, " << vendas << " sales (+" << AQUECIMENTO << " warm-up), " << PRODUTOS << " products, "
              << onde.toStdString() << std::endl;
    std::cout << "  " << std::left << std::setw(44) << "" << std::right;
    for (const char* c : {"p50", "p95", "p99", "max", "mean"})
        std::cout << std::setw(11) << c;
    std::cout << std::endl;
    const Resumo proprio = Resume(m.proprio);
    Linha("till's own part (total - inside waiter)", proprio);
    Linha("total, waits not slept", Resume(m.total));
    Linha("inside the waiter (apart)", Resume(m.naEspera));
    Linha("  of which the emitter answering", Resume(m.respondendo));
    Linha("CPU time of the till's process (all of it)", Resume(m.cpu));
    std::cout << "  waits the till asked for per sale (slept by the system waiter, not here):" << std::endl;
    for (const auto& [esperas, quantas] : m.esperas)
        std::cout << "    " << esperas << "  (" << quantas << " of " << vendas << " sales)" << std::endl;
    std::cout << "  answers in place at the till's first look (no poll wait): " << m.primeiraOlhada << " of "
              << vendas << " sales" << std::endl;
    std::cout << "  emitter answers: " << emissor.respostas << " for " << esperadas
              << " sales; notes authorised and printed: " << impressas.value(0).toStdString() << ", in the store: "
              << naLojaNotas.value(0).toStdString() << std::endl;
    std::cout << "  target p99 < " << META_P99_MS << " ms for the till's own part: "
              << (proprio.p99 < META_P99_MS * 1000 ? "met" : "NOT met") << std::endl;
    etapas.imprime();

    nfe.reset();
    merkal.dtmConectBanco(false);
    pdv.dtmConectBanco(false);
    Instala_Dialogos(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_fechamento_nfce: " << e.what() << std::endl;
        return 1;
    }
}
