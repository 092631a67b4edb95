// Soak of the synchronisation of pending sales: N sales (two items, half in
// cash and half on account, with a loyalty card) are recorded while the
// store's coupon table refuses inserts, so each stays local and unsent; then
// the failure is removed and the pending sales are sent, first by the runs a
// till makes after each sale and at each ping (10 coupons a run), then by one
// full run. Prints the time until every sale is in the store and counts that
// prove each is there exactly once (coupons, items, stock, titles, points).
//
//   build/bench/bench_sincronizacao [--servidor 127.0.0.1] [--vendas 1000] [--completa]
//
// The server address comes from --servidor or MERKAL_TESTE_SERVIDOR; without
// one everything runs embedded. --completa sends with one full run only.
#include "base/arredondamento.h"
#include "banco_local_bench.h"
#include "base/dialogos.h"
#include "checkout/gravacao_venda.h"
#include "checkout/sincronizacao_vendas.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "data/script_sql.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/tlib_acbr_ecf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using Relogio = std::chrono::steady_clock;

// Converts a duration to seconds as a double for the printed times.
double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

QString Le_Fixture(const char* nome)
{
    // MERKAL_FIXTURES_DIR is a compile-time folder. A missing fixture throws, and main turns that
    // into exit code 1.
    QFile f(QStringLiteral(MERKAL_FIXTURES_DIR "/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + nome);
    return QString::fromUtf8(f.readAll());
}

// A database made from fixtures, in a folder the server can write.
QString Cria_Banco(const QString& arquivo, const QString& servidor, std::initializer_list<const char*> fixtures)
{
    // Deletes any old file first, so every run starts from the fixtures alone. The fixtures run in
    // the listed order in one transaction, and the returned string is address:file when a server
    // is given.
    QFile::remove(arquivo);
    const QString conexao = servidor.isEmpty() ? arquivo : servidor + QLatin1Char(':') + arquivo;
    fb::Banco b;
    b.setNome(conexao);
    b.cria(8192, false);
    fb::Transacao t(b);
    for (const char* f : fixtures)
        Executa_Script(t, Le_Fixture(f));
    t.commit();
    b.desconecta();
    return conexao;
}

// The first column of the first row.
QString Um(fb::Transacao& t, const QString& sql)
{
    fb::Consulta q(t);
    // Returns an empty string when the query returns no row.
    const QString valor = Abre_Select(q, {sql}) ? q.campo(0).asString() : QString();
    q.fecha();
    return valor;
}

int Executa(int argc, char** argv)
{
    QString servidor = qEnvironmentVariable("MERKAL_TESTE_SERVIDOR");
    // The default is 1000 sales with batched runs. --vendas is clamped to at least 1, so a
    // non-number (atoi gives 0) becomes 1, and unknown arguments are ignored.
    int vendas = 1000;
    bool soCompleta = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0 && i + 1 < argc)
            servidor = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--vendas") == 0 && i + 1 < argc)
            vendas = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--completa") == 0)
            soCompleta = true;
    }
    QCoreApplication app(argc, argv);

    const QString pastaLoja = QDir::tempPath() + QStringLiteral("/merkal-bench-sinc");
    QDir().mkpath(pastaLoja);
    QFile::setPermissions(pastaLoja, QFileDevice::Permissions(0x7777));  // the server runs as user firebird
    // Two store databases: the store is built from three fixtures and the receivables from one.
    const QString loja = Cria_Banco(pastaLoja + QStringLiteral("/loja.kzt"), servidor,
                                    {"merkal.sql", "merkal_produtos.sql", "merkal_vendas.sql"});
    const QString contas = Cria_Banco(pastaLoja + QStringLiteral("/receber.kzt"), servidor, {"receber.sql"});
    std::cout << "store " << loja.toStdString() << (servidor.isEmpty() ? " (embedded)" : "") << std::endl;

    QTemporaryDir pasta;
    // The variable is set before the local database and the till modules are created. The folder
    // is removed when pasta leaves scope at the end of Executa.
    qputenv("MERKAL_PDV_HOME", pasta.path().toUtf8());
    const QString local = pasta.filePath(QStringLiteral("pdv.kzt"));
    Cria_Banco_Local_Bench(local);
    // Scripted dialogs are installed before any module is created and removed just before
    // returning.
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    TdtmPDV pdv(local);
    pdv.dtmConectBanco(true);
    TdtmMerkal merkal;
    TdtmReceber receber;
    if (!merkal.dtmConectBanco(true, loja) || !receber.dtmConectBanco(true, contas))
        throw std::runtime_error("cannot connect to the store databases");

    // Stock starts at 100000, so units sold can later be read as 100000 - QTD_EST. The trigger
    // raises CUPOM_RECUSADO on every insert into CUPOM_FISCAL, so no sale reaches the store until
    // the trigger is dropped after recording.
    Executa_Script(merkal.ibtMerkal, QStringLiteral(R"(
        INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1) VALUES (10, '10', 'ARROZ', 20.90);
        INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1) VALUES (20, '20', 'FEIJAO', 7.45);
        INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (10, 100000);
        INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (20, 100000);
        CREATE EXCEPTION CUPOM_RECUSADO 'a loja recusa cupons';
        SET TERM ^ ;
        CREATE TRIGGER RECUSA_CUPONS FOR CUPOM_FISCAL BEFORE INSERT AS
        BEGIN
          EXCEPTION CUPOM_RECUSADO;
        END^
        SET TERM ; ^
    )"));
    // Customer 25 is the one every sale names.
    Executa_Script(receber.ibtReceber, QStringLiteral("INSERT INTO PESSOA (PES_COD, PES_NOM) VALUES (25, 'Maria');"));
    // Equipment 1 is the row defineEquipamento selects, and form 3 is the on-account payment each
    // sale uses.
    Executa_Script(pdv.ibtPDV, QStringLiteral(R"(
        INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (1, 7);
        INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_TIP_CONTA, FOR_COD_PDV) VALUES (3, 'Venda a Prazo', 'R', 1);
    )"));
    Grava_Valor_Referencia(pdv, QStringLiteral("edt_path_BD_Merkal"), QStringLiteral("S"), loja);
    Grava_Valor_Referencia(pdv, QStringLiteral("edt_path_BD_Receber"), QStringLiteral("S"), contas);
    Grava_Valor_Referencia(pdv, QStringLiteral("tem_Cartao_Fidelidade"), QStringLiteral("B"), true);
    Grava_Valor_Referencia(pdv, QStringLiteral("pontos_Cartao_Fidelidade"), QStringLiteral("N"), 1);
    Grava_Valor_Referencia(pdv, QStringLiteral("valor_Cartao_Fidelidade"), QStringLiteral("N"), 10);
    // The settings are committed before any sale is recorded.
    if (!pdv.dtmPdvCommit())
        throw std::runtime_error("commit of the till settings failed");

    // The simulated ECF is set before Ativar_Impressora so the activation uses it. Its memory file
    // and the paper file both live in the temporary folder.
    libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(pasta.filePath(QStringLiteral("AcbrECF001.ini"))));
    if (!Ativar_Impressora(pasta.filePath(QStringLiteral("ecf.prn")), QStringLiteral("ecfBematech"), false, 2))
        throw std::runtime_error("the simulated printer did not start");

    // The sales, recorded while the store refuses them.
    std::vector<ItemVenda> itens(2);
    // The amounts agree: 2 x 20.90 = 41.80 and 1 x 7.45 = 7.45, summing to 49.25, which the
    // payments split as 24.63 + 24.62.
    itens[0].cod_item = 1, itens[0].cod_pro = 10, itens[0].qtd_ven = 2, itens[0].vlr_uni = itens[0].vlr_uni_cad = 20.90;
    itens[0].sub_tot = 41.80;
    itens[1].cod_item = 2, itens[1].cod_pro = 20, itens[1].qtd_ven = 1, itens[1].vlr_uni = itens[1].vlr_uni_cad = 7.45;
    itens[1].sub_tot = 7.45;
    GravacaoVenda gravacao(pdv, &merkal, &receber, nullptr, 1);
    gravacao.defineEquipamento(1);
    const auto g0 = Relogio::now();
    for (int i = 1; i <= vendas; ++i) {
        DadosGravacao d;
        // COO runs from 1 to N, distinct per sale, and the distinct counts at the end depend on
        // that.
        d.coo = i;
        d.cliente = 25;
        d.nomeCliente = QStringLiteral("Maria");
        d.cartaoFidelidade = QStringLiteral("777");
        d.pagamentos = {{1, QStringLiteral("Dinheiro"), 24.63, false, 0}, {3, QStringLiteral("Venda a Prazo"), 24.62, true, 30}};
        d.subtotal = d.total = d.pago = 49.25;
        const ResultadoGravacao r = gravacao.Gravar_a_venda(itens, d);
        // Each sale must be stored locally and left unsent; otherwise the run aborts with exit
        // code 1.
        if (!r.gravadaLocal || r.sincronizada)
            throw std::runtime_error("sale " + std::to_string(i) + " was not left pending");
    }
    const double gravacaoS = Segundos(Relogio::now() - g0);
    std::cout << vendas << " sales recorded with the store failing in " << gravacaoS << " s; pending: "
              << Um(pdv.ibtPDV, QStringLiteral("select count(*) from ecf_cupom where cup_sinc=0")).toStdString() << std::endl;

    // The failure removed.
    Executa_Script(merkal.ibtMerkal, QStringLiteral("DROP TRIGGER RECUSA_CUPONS;"));
    // Built after the trigger is dropped, so these runs can insert coupons.
    SincronizacaoVendas sincronizacao(pdv, merkal, &receber, nullptr);
    const auto s0 = Relogio::now();
    int rodadas = 0;
    int marcados = 0;
    // Runs repeat until one marks no coupon, and any error or interruption aborts. At 10 per run,
    // 1000 sales take 100 marking runs plus one empty run, so rodadas reads 101.
    if (!soCompleta) {
        // As the till does after each sale and at each ping: 10 a run.
        for (;;) {
            const ResultadoSincronizacao r = sincronizacao.Sincronizar_Vendas(QStringLiteral("T"), loja, QStringLiteral("NAO"),
                                                                              QString(), contas);
            ++rodadas;
            marcados += r.cuponsMarcados;
            if (!r.erros.isEmpty() || r.interrompida)
                throw std::runtime_error("run failed: " + r.erros.join(QStringLiteral(" | ")).toStdString());
            if (r.cuponsMarcados == 0)
                break;
        }
    } else {
        // One full run; the counts below judge its outcome.
        const ResultadoSincronizacao r =
            sincronizacao.Sincronizar_Vendas(QStringLiteral("T"), loja, QStringLiteral("SIM"), QString(), contas);
        rodadas = 1;
        marcados = r.cuponsMarcados;
    }
    // max(1, ...) keeps the per-coupon figure defined when nothing was marked; 12 s over 1000
    // coupons prints 12 ms.
    const double envioS = Segundos(Relogio::now() - s0);
    std::cout << "all in the store after " << envioS << " s (" << rodadas << " runs of "
              << (soCompleta ? "up to 1000" : "up to 10") << ", " << marcados << " coupons marked; "
              << (envioS * 1000.0 / std::max(1, marcados)) << " ms per coupon)" << std::endl;

    // Exactly once.
    fb::Banco lojaLeitura, contasLeitura;
    // The final counts use separate connections, not the modules' own.
    lojaLeitura.setNome(loja);
    contasLeitura.setNome(contas);
    fb::Transacao tl(lojaLeitura), tc(contasLeitura);
    // Each count reads "rows/distinct", and equal halves mean no duplicate.
    const QString cupons = Um(tl, QStringLiteral("select count(*) || '/' || count(distinct NRO_CUPOM) from CUPOM_FISCAL"));
    const QString itensLoja =
        Um(tl, QStringLiteral("select count(*) || '/' || count(distinct NRO_CUPOM || ':' || NRO_ITEM) from ITENSCUPOM"));
    // Units sold per product, ordered 10 then 20. Each sale sells 2 of product 10 and 1 of product
    // 20, so 1000 sales give "2000/1000".
    const QString estoque = Um(tl, QStringLiteral("select list(cast(100000 - QTD_EST as integer), '/') from "
                                                  "(select QTD_EST from MERCADORIAS order by COD_RED)"));
    const QString titulos = Um(tc, QStringLiteral("select count(*) || '/' || count(distinct NUMERO_OP) from CONTASARECEBER"));
    const QString pontos = Um(tc, QStringLiteral("select count(*) || '/' || count(distinct NRO_VEN) from MOV_CARTAO_FIDELIDADE"));
    // Any value other than cup_sinc = 1 counts as not sent.
    const QString pendentes = Um(pdv.ibtPDV, QStringLiteral("select count(*) from ecf_cupom where cup_sinc<>1"));
    std::cout << "store coupons (rows/distinct) " << cupons.toStdString() << ", items " << itensLoja.toStdString()
              << ", stock sold (product 10/20) " << estoque.toStdString() << ", titles " << titulos.toStdString()
              << ", loyalty rows " << pontos.toStdString() << ", local not sent " << pendentes.toStdString() << std::endl;
    const QString n = QString::number(vendas);
    // For 1000 sales the only passing values are coupons, titles and loyalty rows at "1000/1000",
    // items at "2000/2000", stock at "2000/1000" and no local sale unsent.
    const bool exato = cupons == n + "/" + n && itensLoja == QString::number(2 * vendas) + "/" + QString::number(2 * vendas) &&
                       estoque == QString::number(2 * vendas) + "/" + n && titulos == n + "/" + n &&
                       pontos == n + "/" + n && pendentes == QLatin1String("0");
    std::cout << (exato ? "every sale in the store exactly once" : "MISMATCH: not exactly once") << std::endl;

    Desativar_Impressora();
    Instala_Dialogos(nullptr);
    // Exit code is 0 when every sale arrived exactly once and 2 on a mismatch; exceptions give 1
    // through main.
    return exato ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_sincronizacao: " << e.what() << std::endl;
        return 1;
    }
}
