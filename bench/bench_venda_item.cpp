// Till screen, one scanned item: from the Enter of a code in edtBarras to the
// item in lblTotal and on the paper of the simulated fiscal printer (a .prn
// file port), over a store of 200,000 products. Beside it, the bare Firebird
// look-up of the same codes through the OO API (prepare, execute, fetch).
//
//   build/bench/bench_venda_item [--servidor 127.0.0.1] [--embutido] [--scans N] [--banco <store file>]
//   build/bench/bench_venda_item --vendas 500 ...   the closing of whole sales instead
//   build/bench/bench_venda_item --vendas 500 --etapas ...   and the mean time between its named points
//   build/bench/bench_venda_item --promocoes 500 ...   the scans without promotions, then with that many
//                                                      active promotions on the scanned products (half
//                                                      quantity promotions in groups, half Scantech)
//
// The server address comes from --servidor or MERKAL_TESTE_SERVIDOR; without
// one (or with --embutido) everything runs embedded. The store database is
// made once under /tmp/merkal-bench and reused; the till's own folder and
// local database are fresh at each run.
#include "banco_local_bench.h"
#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "checkout/registro_item.h"
#include "checkout/tmov_pdv.h"
#include "closing/fluxo_fechamento.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/consulta.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/tlib_acbr_ecf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const int PRODUTOS = 200000;
const int AQUECIMENTO = 20;
// Items per coupon before it is cancelled and a new sale starts.
const int ITENS_POR_CUPOM = 100;

using Relogio = std::chrono::steady_clock;

double Micros(Relogio::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The barcode of product `codigo`: 13 digits, distinct per product.
QString Barras(int codigo) { return QStringLiteral("789") + QString::number(codigo).rightJustified(10, QLatin1Char('0')); }

// Spreads the scans over the table (product codes start at 1).
int Produto_Do_Scan(int i) { return int((qint64(i) * 7919) % PRODUTOS) + 1; }

QString Le_Fixture(const char* nome)
{
    QFile f(QStringLiteral(MERKAL_FIXTURES_DIR "/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + nome);
    return QString::fromUtf8(f.readAll());
}

// The store database from the fixtures plus the products, made embedded once.
QString Prepara_Loja()
{
    const QString pasta = QDir::tempPath() + QStringLiteral("/merkal-bench");
    QDir().mkpath(pasta);
    // The server runs as user firebird: folder and file open to it.
    QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    const QString arquivo = pasta + QStringLiteral("/loja-vendas-%1.kzt").arg(PRODUTOS);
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
            "insert into PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_ICMS_PROG, PRO_ICMS_ALIQ) "
            "values (:i, '789' || lpad(:i, 10, '0'), 'PRODUTO DE TESTE ' || :i, 'PROD ' || :i, 'UN', "
            "1 + mod(:i, 500) / 10.0, 'T18', 18); i = i + 1; end end^"
            "SET TERM ; ^").arg(PRODUTOS));
        t.commit();
        b.desconecta();
    }
    QFile::rename(parcial, arquivo);
    QFile::setPermissions(arquivo, QFileDevice::Permissions(0x6666));
    return arquivo;
}

// Names of the indexes whose first column is PRO_COD_BAR.
QStringList Indices_Do_Codigo_De_Barras(fb::Transacao& t)
{
    fb::Consulta q(t);
    q.SQL = {QStringLiteral("select trim(s.rdb$index_name) from rdb$index_segments s "
                            "join rdb$indices i on i.rdb$index_name = s.rdb$index_name "
                            "where i.rdb$relation_name = 'PRODUTO' and s.rdb$field_name = 'PRO_COD_BAR' "
                            "and s.rdb$field_position = 0 and coalesce(i.rdb$index_inactive, 0) = 0")};
    QStringList nomes;
    for (q.abre(); !q.eof(); q.proximo())
        nomes << q.campo(0).asString();
    q.fecha();
    return nomes;
}

// The promotion tables in the store (once), emptied; then, when `quantas` >
// 0, that many active promotions on the first products the scans reach.
void Prepara_Promocoes(TdtmMerkal& merkal, int quantas)
{
    fb::Consulta q(merkal.ibtMerkal);
    q.SQL = {QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'SCANTECH_PROMO'")};
    q.abre();
    const bool existem = q.campo(0).asInteger() > 0;
    q.fecha();
    if (!existem) {
        Executa_Script(merkal.ibtMerkal, Le_Fixture("merkal_promocoes.sql"));
        if (!merkal.dtmCommit())
            throw std::runtime_error("cannot create the store's promotion tables");
    }
    Executa_Script(merkal.ibtMerkal, QStringLiteral(
        "DELETE FROM MERCADORIA_GRUPO_PROMOCAO; DELETE FROM SCANTECH_ITEM; DELETE FROM SCANTECH_PROMO;"
        "UPDATE PRODUTO SET PRO_EM_PROM='F', PRO_VLR_PROM=0 WHERE PRO_EM_PROM='T';"
        "DELETE FROM CONFIG_GERAL WHERE CAMPO_REF='CHKCLUBESCANTECH';"));
    if (quantas > 0) {
        QString script = QStringLiteral("INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('CHKCLUBESCANTECH', 'SIM');");
        for (int i = 0; i < quantas; ++i) {
            const int produto = Produto_Do_Scan(i);
            if (i % 2 == 0) {
                script += QStringLiteral("UPDATE PRODUTO SET PRO_EM_PROM='T', PRO_EM_PROM_TIPO='Q', PRO_VLR_PROM=PRO_VLR_1 * 0.9, "
                                         "PRO_QTD_PROM=3 WHERE PRO_COD=%1;"
                                         "INSERT INTO MERCADORIA_GRUPO_PROMOCAO VALUES (%1, 'T', %2, 'GRUPO %2');")
                              .arg(produto)
                              .arg(1 + i % 50);
            } else {
                script += QStringLiteral("INSERT INTO SCANTECH_PROMO VALUES (%1, 'T', 'leva_paga', 'LEVE 3 PAGUE 2 %1', 0);"
                                         "INSERT INTO SCANTECH_ITEM VALUES (%1, '%2', 3, 0, 0, 2, 'c');")
                              .arg(i)
                              .arg(Barras(produto));
            }
        }
        Executa_Script(merkal.ibtMerkal, script);
    }
    if (!merkal.dtmCommit())
        throw std::runtime_error("cannot set the store's promotions");
}

struct Resumo {
    double p50, p99, maximo, media;
};

Resumo Resume(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const auto posicao = [n](double p) { return std::min(n - 1, std::size_t(p * double(n) + 0.999999) - 1); };
    return {v[posicao(0.50)], v[posicao(0.99)], v.back(), std::accumulate(v.begin(), v.end(), 0.0) / double(n)};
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

void Imprime(const char* nome, const Resumo& r, int scans, const QString& onde, const char* unidade = "scans")
{
    std::cout << nome << ": p50 " << Tempo(r.p50) << "  p99 " << Tempo(r.p99) << "  max " << Tempo(r.maximo)
              << "  mean " << Tempo(r.media) << " (" << scans << " " << unidade << ", " << PRODUTOS << " products, "
              << onde.toStdString() << ")" << std::endl;
}

void Tecla(QWidget* alvo, int codigo, const QString& texto = {})
{
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &solta);
}

struct Medidas {
    std::vector<double> enter;   // Enter handled: look-up, device, recovery row, label text
    std::vector<double> exibido; // the same plus the repaint the label asked for
    std::vector<int> posicao;    // the item's place in its coupon, from 1 (the first opens it)
};

// Mean of the scans whose place in the coupon is within [de, ate]: the grids
// are refilled at each item, so a long coupon costs more per item.
void Imprime_Por_Posicao(const Medidas& m)
{
    std::cout << "  mean by place in the coupon:";
    for (const auto& [de, ate] : {std::pair{1, 1}, std::pair{2, 10}, std::pair{45, 55}, std::pair{91, 100}}) {
        double soma = 0;
        int n = 0;
        for (std::size_t i = 0; i < m.exibido.size(); ++i)
            if (m.posicao[i] >= de && m.posicao[i] <= ate) {
                soma += m.exibido[i];
                ++n;
            }
        if (n > 0)
            std::cout << "  item " << de << (ate > de ? "-" + std::to_string(ate) : std::string()) << " "
                      << Tempo(soma / n);
    }
    std::cout << std::endl;
}

// Scans through the till screen. Between coupons (outside the timing) the
// open coupon is cancelled and the sale and its recovery rows are dropped.
Medidas Mede_Tela(Tmov_PDV& tela, TdtmPDV& pdv, DialogosRoteirizados& dialogos, const QString& porta, int scans)
{
    auto* barras = tela.findChild<QLineEdit*>(QStringLiteral("edtBarras"));
    auto* total = tela.findChild<QLabel*>(QStringLiteral("lblTotal"));
    if (!barras || !total)
        throw std::runtime_error("edtBarras/lblTotal not found on the till screen");

    Medidas m;
    int noCupom = 0;
    for (int i = -AQUECIMENTO; i < scans; ++i) {
        if (noCupom == ITENS_POR_CUPOM) {
            if (!Cancelar_Cupom())
                throw std::runtime_error("Cancelar_Cupom failed: " + Status_Impressora().toStdString());
            Apaga_Itens_Recuperacao(pdv);
            if (!pdv.dtmPdvCommit())
                throw std::runtime_error("commit of the recovery table failed");
            tela.venda().zera();
            noCupom = 0;
        }
        const QString codigo = Barras(Produto_Do_Scan(i + AQUECIMENTO));
        for (const QChar c : codigo)
            Tecla(barras, c.unicode(), QString(c));
        QCoreApplication::processEvents();
        const QString totalAntes = total->text();
        const qint64 papelAntes = QFileInfo(porta).size();
        const std::size_t itensAntes = tela.venda().tblItens().size();

        const auto t0 = Relogio::now();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(barras, &enter);
        const auto t1 = Relogio::now();
        QCoreApplication::processEvents();
        const auto t2 = Relogio::now();
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(barras, &solta);

        // A scan that did not sell is no measure of a sale.
        if (total->text() == totalAntes || QFileInfo(porta).size() <= papelAntes ||
            tela.venda().tblItens().size() <= itensAntes || !dialogos.mostrados().empty())
            throw std::runtime_error("scan of " + codigo.toStdString() + " did not register: " +
                                     dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        ++noCupom;
        if (i >= 0) {
            m.enter.push_back(Micros(t1 - t0));
            m.exibido.push_back(Micros(t2 - t0));
            m.posicao.push_back(noCupom);
        }
    }
    return m;
}

// Whole sales: ten items scanned (not timed), F4, and on the payment screen
// F9 with the total in cash. Timed from that F9 to the till ready for the
// next sale (coupon closed on the device, sale recorded locally and in the
// store, screen cleared).
// Time between consecutive named points of the closings measured.
struct Etapas {
    bool ligado = false;
    Relogio::time_point ultimo;
    QString anterior;
    std::vector<std::pair<QString, double>> soma;  // in the order first seen
    int vendas = 0;

    void marca(const QString& nome)
    {
        if (!ligado)
            return;
        const auto agora = Relogio::now();
        const QString trecho = anterior + QStringLiteral(" -> ") + nome;
        auto it = std::find_if(soma.begin(), soma.end(), [&](const auto& p) { return p.first == trecho; });
        if (it == soma.end()) {
            soma.emplace_back(trecho, 0.0);
            it = std::prev(soma.end());
        }
        it->second += Micros(agora - ultimo);
        ultimo = agora;
        anterior = nome;
    }
    void imprime() const
    {
        for (const auto& [trecho, micros] : soma)
            std::cout << "  " << Tempo(micros / std::max(1, vendas)) << "  " << trecho.toStdString() << std::endl;
    }
};
Etapas etapas;

std::vector<double> Mede_Fechamento(Tmov_PDV& tela, DialogosRoteirizados& dialogos, int vendas)
{
    auto* barras = tela.findChild<QLineEdit*>(QStringLiteral("edtBarras"));
    auto* total = tela.findChild<QLabel*>(QStringLiteral("lblTotal"));
    std::vector<double> tempos;
    int scan = 0;
    for (int v = -2; v < vendas; ++v) {
        for (int item = 0; item < 10; ++item) {
            for (const QChar c : Barras(Produto_Do_Scan(scan++)))
                Tecla(barras, c.unicode(), QString(c));
            Tecla(barras, Qt::Key_Return);
        }
        Relogio::time_point t0{};
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            QWidget* pagamento = QApplication::activeModalWidget();
            if (!pagamento)
                return;
            abriu = true;
            t0 = Relogio::now();
            etapas.ultimo = t0;
            etapas.anterior = QStringLiteral("F9");
            etapas.ligado = v >= 0;
            Tecla(pagamento, Qt::Key_F9);
        });
        Tecla(barras, Qt::Key_F4);
        const auto t1 = Relogio::now();
        etapas.marca(QStringLiteral("pronto"));
        etapas.ligado = false;
        QCoreApplication::processEvents();
        if (!abriu || total->text() != QStringLiteral("0,00") || tela.venda().temItens() || !dialogos.mostrados().empty())
            throw std::runtime_error("sale " + std::to_string(v) + " did not close: " +
                                     dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        if (v >= 0)
            tempos.push_back(Micros(t1 - t0));
    }
    return tempos;
}

// The same codes through the bare OO API: prepare, execute, fetch each time.
std::vector<double> Mede_Api_Pura(const QString& conexao, int scans)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IProvider* prov = master->getDispatcher();
    ThrowStatusWrapper st(master->getStatus());
    const QByteArray caminho = conexao.toLocal8Bit();
    const QByteArray usuario = fb::Usuario_Banco().toUtf8(), senha = fb::Senha_Banco().toUtf8();
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, usuario.constData());
    dpb->insertString(&st, isc_dpb_password, senha.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    IAttachment* att = prov->attachDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    const char* sql = "select * from PRODUTO where PRO_COD_BAR = ?";

    std::vector<double> tempos;
    for (int i = -AQUECIMENTO; i < scans; ++i) {
        const QByteArray codigo = Barras(Produto_Do_Scan(i + AQUECIMENTO)).toLatin1();
        const auto t0 = Relogio::now();
        IStatement* stmt = att->prepare(&st, tra, 0, sql, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* entrada = stmt->getInputMetadata(&st);
        IMessageMetadata* saida = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> parametros(entrada->getMessageLength(&st));
        std::vector<unsigned char> linha(saida->getMessageLength(&st));
        // The parameter is VARCHAR: length, then the characters; not null.
        unsigned char* valor = parametros.data() + entrada->getOffset(&st, 0);
        const auto tamanho = static_cast<ISC_USHORT>(codigo.size());
        std::memcpy(valor, &tamanho, sizeof tamanho);
        std::memcpy(valor + sizeof tamanho, codigo.constData(), tamanho);
        const ISC_SHORT naoNulo = 0;
        std::memcpy(parametros.data() + entrada->getNullOffset(&st, 0), &naoNulo, sizeof naoNulo);
        IResultSet* rs = stmt->openCursor(&st, tra, entrada, parametros.data(), saida, 0);
        const bool achou = rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK;
        rs->close(&st);
        const auto t1 = Relogio::now();
        saida->release();
        entrada->release();
        stmt->free(&st);
        if (!achou)
            throw std::runtime_error("bare look-up did not find " + codigo.toStdString());
        if (i >= 0)
            tempos.push_back(Micros(t1 - t0));
    }
    tra->commit(&st);
    att->detach(&st);
    dpb->dispose();
    return tempos;
}

int Executa(int argc, char** argv)
{
    QString servidor = qEnvironmentVariable("MERKAL_TESTE_SERVIDOR");
    QString loja;
    int scans = 1000;
    int vendas = 0;  // with --vendas N: the closing of N sales instead of scans
    int promocoes = 0;  // with --promocoes N: scans without, then with N promotions
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0 && i + 1 < argc)
            servidor = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--embutido") == 0)
            servidor.clear();
        else if (std::strcmp(argv[i], "--scans") == 0 && i + 1 < argc)
            scans = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--banco") == 0 && i + 1 < argc)
            loja = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--vendas") == 0 && i + 1 < argc)
            vendas = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--promocoes") == 0 && i + 1 < argc)
            promocoes = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--etapas") == 0)
            Define_Observador_Pontos([](const QString& nome) { etapas.marca(nome); });
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (loja.isEmpty())
        loja = Prepara_Loja();
    const QString conexaoLoja = servidor.isEmpty() ? loja : servidor + QLatin1Char(':') + loja;
    const QString onde = servidor.isEmpty() ? QStringLiteral("embedded, no server given") : QStringLiteral("server ") + servidor;
    std::cout << "store " << conexaoLoja.toStdString() << " (" << onde.toStdString() << ")" << std::endl;

    // The till's program folder: settings, local database, printer memory and paper.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("MERKAL_PDV_HOME", pasta.path().toUtf8());
    const QString local = pasta.filePath(QStringLiteral("pdv.kzt"));
    Cria_Banco_Local_Bench(local);

    // After the upgrade: it installs and removes dialogs of its own.
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    TdtmPDV pdv(local);
    pdv.dtmConectBanco(true);
    TdtmMerkal merkal;
    if (!merkal.dtmConectBanco(true, conexaoLoja))
        throw std::runtime_error("cannot connect to the store database");
    // Each run's till numbers its coupons from 1: the store forgets earlier runs' sales.
    Executa_Script(merkal.ibtMerkal, QStringLiteral("DELETE FROM ITENSCUPOM; DELETE FROM CUPOM_FISCAL;"));
    if (!merkal.dtmCommit())
        throw std::runtime_error("cannot clear the store's coupons");
    const QStringList indices = Indices_Do_Codigo_De_Barras(merkal.ibtMerkal);
    std::cout << "index on PRODUTO.PRO_COD_BAR: "
              << (indices.isEmpty() ? std::string("none (every look-up reads the whole table)")
                                    : indices.join(QStringLiteral(", ")).toStdString())
              << std::endl;

    const QString porta = pasta.filePath(QStringLiteral("ecf.prn"));
    Grava_Valor_Referencia(pdv, QStringLiteral("ecfPorta1"), QStringLiteral("S"), porta);
    Grava_Valor_Referencia(pdv, QStringLiteral("ecfModelo1"), QStringLiteral("S"), QStringLiteral("ecfBematech"));
    Executa_Script(pdv.ibtPDV, QStringLiteral(
        "INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)"
        " VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');"));
    if (!pdv.dtmPdvCommit())
        throw std::runtime_error("commit of the till settings failed");
    libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(pasta.filePath(QStringLiteral("AcbrECF001.ini"))));

    FechamentoVenda fechamento;
    Instala_Servico_Fechamento(&fechamento);
    Medidas tela;
    std::vector<double> fechamentos;
    if (promocoes > 0) {
        // The same scans without and with promotions in one run, in
        // alternating rounds so that a busy moment of the machine weighs on
        // both alike.
        const int rodadas = 4;
        std::vector<double> tempos[2];
        for (int rodada = 0; rodada < rodadas; ++rodada) {
            for (int com : {0, 1}) {
                Prepara_Promocoes(merkal, com ? promocoes : 0);
                Tmov_PDV pdvTela(1, pdv, merkal, nullptr);
                pdvTela.show();
                QCoreApplication::processEvents();
                const Medidas m = Mede_Tela(pdvTela, pdv, dialogos, porta, std::max(1, scans / rodadas));
                (void)Cancelar_Cupom();
                Apaga_Itens_Recuperacao(pdv);
                (void)!pdv.dtmPdvCommit();
                pdvTela.venda().zera();
                tempos[com].insert(tempos[com].end(), m.exibido.begin(), m.exibido.end());
            }
        }
        const Resumo sem = Resume(tempos[0]), com = Resume(tempos[1]);
        Imprime("scan->item shown+printed, no promotions", sem, int(tempos[0].size()), onde);
        Imprime("scan->item shown+printed, with promotions", com, int(tempos[1].size()), onde);
        std::cout << "  p99 with " << promocoes << " active promotions / p99 without: " << com.p99 / sem.p99 << "x"
                  << std::endl;
        Prepara_Promocoes(merkal, 0);
        Desativar_Impressora();
        Instala_Servico_Fechamento(nullptr);
        merkal.dtmConectBanco(false);
        pdv.dtmConectBanco(false);
        Instala_Dialogos(nullptr);
        return 0;
    }
    {
        Tmov_PDV pdvTela(1, pdv, merkal, nullptr);
        pdvTela.show();
        QCoreApplication::processEvents();
        if (!pdvTela.entradaLiberada())
            throw std::runtime_error("the till did not free the code entry: " +
                                     dialogos.textos().join(QStringLiteral(" | ")).toStdString());
        if (vendas > 0)
            fechamentos = Mede_Fechamento(pdvTela, dialogos, vendas);
        else
            tela = Mede_Tela(pdvTela, pdv, dialogos, porta, scans);
        // Leaves the device free and the recovery table empty.
        (void)Cancelar_Cupom();
        Apaga_Itens_Recuperacao(pdv);
        (void)!pdv.dtmPdvCommit();
        pdvTela.venda().zera();
    }
    Desativar_Impressora();
    Instala_Servico_Fechamento(nullptr);
    if (vendas > 0) {
        Imprime("payment confirmed->till ready for the next sale (10 items)", Resume(fechamentos), vendas, onde, "sales");
        etapas.vendas = vendas;
        etapas.imprime();
        merkal.dtmConectBanco(false);
        pdv.dtmConectBanco(false);
        Instala_Dialogos(nullptr);
        return 0;
    }

    const std::vector<double> api = Mede_Api_Pura(conexaoLoja, scans);

    Imprime("scan->item shown+printed", Resume(tela.exibido), scans, onde);
    Imprime_Por_Posicao(tela);
    Imprime("  of which Enter handler (look-up, device, recovery row, label text)", Resume(tela.enter), scans, onde);
    Imprime("bare OO API look-up by PRO_COD_BAR (prepare+execute+fetch)", Resume(api), scans, onde);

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
        std::cerr << "bench_venda_item: " << e.what() << std::endl;
        return 1;
    }
}
