// Import of a full data-update file (100,000 products and 20,000 customers)
// into a local embedded database made by the upgrade (forced writes on, as
// installations have it), beside the bare engine: the same rows sent by
// isql-fb to a copy of that database as one script of EXECUTE BLOCK
// statements cut at the same block size. Prints rows per second of each,
// their ratio and the peak resident memory of the import.
//
//   build/bench/bench_importacao_dados
#include "base/cp1252.h"
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/sql_comandos.h"
#include "util/importacao_dados.h"
#include "util/linha_atualizacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace {

// The row counts are used three ways: to build the data file and script, to check the tables after
// each load, and as the numerator of rows per second. LINHAS is 120000.
const int PRODUTOS = 100000;
const int CLIENTES = 20000;
const int LINHAS = PRODUTOS + CLIENTES;
const int LIMITE_BLOCO = 6000;  // "edtBufferAtualizar" left at 0
const int MARCA = 36000;        // at_reg of the script's rows: any value, not read back

// Shared by Prepara, both benchmarks and main. The folder lives until the process ends, so both
// databases and the files stay in place across the benchmarks.
std::unique_ptr<QTemporaryDir> g_pasta;
QString g_pdv, g_isql, g_script;
// The benchmarks fill these and main reads them after RunSpecifiedBenchmarks. A zero time means
// that benchmark did not run.
double g_segundosImportacao = 0, g_segundosIsql = 0;
long g_rssAntesKb = 0, g_rssPicoKb = 0;

QString Caminho(const QString& nome) { return g_pasta->filePath(nome); }

// ru_maxrss is the peak so far, in kilobytes on Linux, and it never goes down. So the "before"
// value is the peak reached up to that moment.
long Pico_Rss_Kb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Megabytes written to disk by this process or by its finished children.
double Escrito_Mb(int quem)
{
    // ru_oublock counts 512-byte blocks. For example, 2048 blocks gives 2048 * 512 / 1048576 = 1
    // MB.
    rusage uso{};
    getrusage(quem, &uso);
    return uso.ru_oublock * 512.0 / (1024 * 1024);
}

QString Linha_Produto(int i)
{
    // For i = 42: the barcode is 789 followed by 0000000042, pro_vlr_1 is 1 + 42 * 0.37 = 16.54
    // and pro_vlr_2 is 15.70. The % binds before the *.
    return QStringLiteral("%1=produto^pro_cod=%1^pro_cod=%1^pro_cod_bar=789%2^pro_ref=REF%1^"
                          "pro_nom=PRODUTO DE TESTE NUMERO %1 EMBALAGEM 500G^pro_ape=PROD %1^pro_atv=T^pro_uni=UN^"
                          "pro_icms_aliq=18^pro_icms_cst=000^pro_cfop_est=5102^pro_vlr_1=%3^pro_vlr_2=%4^"
                          "pro_vlr_prom=0^pro_em_prom=F^pro_ncm=19053100")
        .arg(i)
        .arg(i, 10, 10, QLatin1Char('0'))
        .arg(QString::number(1 + i % 997 * 0.37, 'f', 2), QString::number(1 + i % 997 * 0.35, 'f', 2));
}

QString Linha_Cliente(int i)
{
    // The CPF is i padded to 11 digits. The phone ends in i % 10000 padded to 4 digits, so i =
    // 12345 gives 3333-2345.
    return QStringLiteral("%1=Pessoa^pes_cod=%1^pes_cod=%1^pes_nom=CLIENTE DE TESTE %1 DA SILVA^pes_fan=CLIENTE %1^"
                          "pes_tipo=F^pes_cpf=%2^pes_end=RUA DAS FLORES^pes_end_nro=%1^pes_bai=CENTRO^"
                          "pes_cid=PORTO ALEGRE^pes_uf=RS^pes_cep=90000-000^pes_fon1=(51) 3333-%3^pes_cli_atv=T")
        .arg(i)
        .arg(i, 11, 10, QLatin1Char('0'))
        .arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// The same statements the import sends, packed under the same size rule.
class ScriptBlocos {
public:
    // Switching the terminator to ^ lets each EXECUTE BLOCK, with its inner semicolons, end at
    // "^". The file is held by reference and must outlive this object.
    explicit ScriptBlocos(QFile& f) : f_(f) { f_.write("SET TERM ^ ;\n"); }
    void insere(const QString& linha)
    {
        // Each row gets the same at_reg as the import's rows would carry, so both loads insert
        // equal column sets.
        LinhaAtualizacao l = Le_Linha_Atualizacao(linha);
        Define_Par(l.pares, QStringLiteral("at_reg"), QString::number(MARCA));
        const QString comando = Texto_Insert_Bloco(l.tabela, l.pares);
        // A block is closed before it would pass LIMITE_BLOCO. The header counts its size + 1 and
        // each statement its size + 2. Because of the n_ > 0 guard, a statement longer than the
        // limit still goes out, alone in its own block.
        if (n_ > 0 && tamanho_ + comando.size() + 2 > LIMITE_BLOCO)
            fecha();
        if (n_ == 0) {
            bloco_ = QStringLiteral(" EXECUTE BLOCK AS BEGIN \n");
            tamanho_ = bloco_.size() + 1;
        }
        bloco_ += comando + QLatin1Char('\n');
        tamanho_ += comando.size() + 2;
        ++n_;
    }
    void termina()
    {
        // The last, partly filled block is flushed. The terminator is then restored so the final
        // COMMIT parses and isql-fb leaves the rows committed.
        if (n_ > 0)
            fecha();
        f_.write("SET TERM ; ^\nCOMMIT;\n");
    }

private:
    void fecha()
    {
        // The block is written in CP1252, the charset isql-fb is told with -ch WIN1252. Resetting
        // n_ makes the next insere start a fresh header.
        f_.write(Para_Cp1252(bloco_ + QStringLiteral(" END ^\n")));
        n_ = 0;
    }
    QFile& f_;
    QString bloco_;
    qsizetype tamanho_ = 0;
    int n_ = 0;
};

void Prepara()
{
    g_pasta = std::make_unique<QTemporaryDir>();
    const QString modelo = Caminho(QStringLiteral("modelo.kzt"));
    {
        fb::Banco b;
        b.setNome(modelo);
        // The upgrade runs once on a model database. Copies of it give the import and isql-fb
        // identical starting databases. Any failure exits, since neither benchmark could run.
        b.cria(8192, true);
        b.desconecta();
        TdtmPDV pdv(modelo);
        if (!Executa_Passos_PDV(pdv).sucesso()) {
            std::fprintf(stderr, "upgrade failed\n");
            std::exit(1);
        }
    }
    QDir().mkpath(Caminho(QStringLiteral("pdv")));
    g_pdv = Caminho(QStringLiteral("pdv/pdv.kzt"));
    g_isql = Caminho(QStringLiteral("isql.kzt"));
    g_script = Caminho(QStringLiteral("carga.sql"));
    QFile::copy(modelo, g_pdv);
    QFile::copy(modelo, g_isql);
    // The import's folder is the one holding Atualizacao.Txt and, later, the trigger file.
    qputenv("MERKAL_PDV_HOME", Caminho(QStringLiteral("pdv")).toUtf8());

    QFile dados(Caminho(QStringLiteral("pdv/Atualizacao.Txt")));
    QFile script(g_script);
    if (!dados.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the files\n");
        std::exit(1);
    }
    ScriptBlocos blocos(script);
    // The same line goes to the data file, with CRLF, and to the script, so both loads carry the
    // same rows.
    for (int i = 1; i <= LINHAS; ++i) {
        const QString linha = i <= PRODUTOS ? Linha_Produto(i) : Linha_Cliente(i - PRODUTOS);
        dados.write(Para_Cp1252(linha + QStringLiteral("\r\n")));
        blocos.insere(linha);
    }
    blocos.termina();
}

qint64 Conta(const QString& banco, const QString& tabela)
{
    TdtmPDV pdv(banco);
    fb::Consulta q(pdv.ibtPDV);
    q.SQL = {QStringLiteral("select count(*) from ") + tabela};
    q.abre();
    return q.campo(0).asInteger();
}

void BM_Importacao(benchmark::State& state)
{
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    for (auto _ : state) {
        // An empty AtualizarDados.txt is created before each run of AtualizarPrecos.
        QFile gatilho(Caminho(QStringLiteral("pdv/AtualizarDados.txt")));
        gatilho.open(QIODevice::WriteOnly);
        gatilho.close();
        // Kept so main can show the peak before and after the import.
        g_rssAntesKb = Pico_Rss_Kb();
        const double escritoAntes = Escrito_Mb(RUSAGE_SELF);
        TdtmPDV pdv(g_pdv);
        QElapsedTimer t;
        t.start();
        const bool ok = AtualizarPrecos(pdv);
        g_segundosImportacao = double(t.nsecsElapsed()) / 1e9;
        g_rssPicoKb = Pico_Rss_Kb();
        state.counters["escrito_MB"] = Escrito_Mb(RUSAGE_SELF) - escritoAntes;
        if (!ok)
            state.SkipWithError(dialogos.textos().join(QLatin1Char('\n')).toUtf8().constData());
    }
    Instala_Dialogos(nullptr);
    // The check runs after the timed loop, so the count queries are not in the measured time.
    if (Conta(g_pdv, QStringLiteral("produto")) != PRODUTOS || Conta(g_pdv, QStringLiteral("Pessoa")) != CLIENTES)
        state.SkipWithError("the import did not leave the rows of the file");
    // For example, 120000 rows in 4 s gives 30000 rows/s.
    state.counters["linhas_por_s"] = LINHAS / g_segundosImportacao;
    state.counters["pico_rss_MB"] = g_rssPicoKb / 1024.0;
}
BENCHMARK(BM_Importacao)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_IsqlBlocos(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess isql;
        const double escritoAntes = Escrito_Mb(RUSAGE_CHILDREN);
        QElapsedTimer t;
        t.start();
        // -bail stops at the first failing statement, which then shows as a non-zero exit code.
        isql.start(QStringLiteral("/usr/bin/isql-fb"),
                   {QStringLiteral("-user"), fb::Usuario_Banco(), QStringLiteral("-password"), fb::Senha_Banco(),
                    QStringLiteral("-ch"), QStringLiteral("WIN1252"), QStringLiteral("-q"), QStringLiteral("-bail"),
                    g_isql, QStringLiteral("-i"), g_script});
        // -1 waits without a timeout, so a slow load is never cut short.
        const bool terminou = isql.waitForFinished(-1);
        g_segundosIsql = double(t.nsecsElapsed()) / 1e9;
        state.counters["escrito_MB"] = Escrito_Mb(RUSAGE_CHILDREN) - escritoAntes;
        if (!terminou || isql.exitCode() != 0)
            state.SkipWithError(("isql-fb failed: " + isql.readAllStandardError()).constData());
    }
    if (Conta(g_isql, QStringLiteral("produto")) != PRODUTOS || Conta(g_isql, QStringLiteral("Pessoa")) != CLIENTES)
        state.SkipWithError("isql-fb did not leave the rows of the file");
    state.counters["linhas_por_s"] = LINHAS / g_segundosIsql;
}
BENCHMARK(BM_IsqlBlocos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Prepara comes after argument checking, so a bad argument returns before the costly setup.
    Prepara();
    benchmark::RunSpecifiedBenchmarks();
    // The summary prints only when both benchmarks ran, for example not under a filter that
    // selects one. A ratio above 1 means the import was faster: 30000 / 20000 gives 1.50x.
    if (g_segundosImportacao > 0 && g_segundosIsql > 0) {
        const double importacao = LINHAS / g_segundosImportacao;
        const double isql = LINHAS / g_segundosIsql;
        std::printf("\n%d lines: import %.0f rows/s (%.2f s), isql-fb %.0f rows/s (%.2f s), ratio %.2fx\n", LINHAS,
                    importacao, g_segundosImportacao, isql, g_segundosIsql, importacao / isql);
        std::printf("peak resident memory: %.1f MB before the import, %.1f MB after it\n", g_rssAntesKb / 1024.0,
                    g_rssPicoKb / 1024.0);
    }
    benchmark::Shutdown();
    return 0;
}
