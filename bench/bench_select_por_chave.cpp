// Select by key on a 200,000-row table: through the data module's SelectFile
// and through the bare Firebird OO API preparing, executing and fetching the
// same SQL text; embedded and over the loopback server.
//
//   build/bench/bench_select_por_chave [--servidor 127.0.0.1]
#include "data/dtm_pdv.h"
#include "data/script_sql.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <iostream>

namespace {

// Row count of PRODUTOS and the modulus of Chave, so keys run from 0 to 199,999.
const int LINHAS = 200000;
// g_arquivo is set by Prepara_Banco before any benchmark runs. g_servidor stays empty unless
// --servidor or MERKAL_TESTE_SERVIDOR gives an address, and then only the embedded benchmarks are
// registered.
QString g_arquivo;
QString g_servidor;

// The SQL the bare API prepares; key 42 gives "Select * From PRODUTOS Where ( PRO_COD=42 )".
QString Sql_Por_Chave(int chave)
{
    return QStringLiteral("Select * From PRODUTOS Where ( PRO_COD=%1 )").arg(chave);
}

// Spreads the keys over the table so both sides read the same pages.
int Chave(std::int64_t i) { return int((i * 7919) % LINHAS); }

// An existing file is returned as is, so only the first run pays for the 200,000 inserts. The
// folder gets every permission bit and the file read and write for all, so a server process under
// another user can open both.
void Prepara_Banco()
{
    const QString pasta = QDir::tempPath() + QStringLiteral("/merkal-bench");
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    g_arquivo = pasta + QStringLiteral("/produtos.kzt");
    if (QFile::exists(g_arquivo))
        return;
    fb::Banco b;
    b.setNome(g_arquivo);
    b.cria();
    fb::Transacao t(b);
    Executa_Script(t, QStringLiteral(
        "create table PRODUTOS (PRO_COD integer not null primary key, PRO_DESC varchar(60), "
        "PRO_PRECO numeric(15,2), PRO_BARRAS varchar(14), PRO_UNID char(2));"
        "SET TERM ^ ;"
        "execute block as declare i integer = 0; begin while (i < %1) do begin "
        "insert into PRODUTOS values (:i, 'PRODUTO ' || :i, :i * 1.5, lpad(:i, 13, '7'), 'UN'); i = i + 1; end end^"
        "SET TERM ; ^").arg(LINHAS));
    t.commit();
    b.desconecta();
    QFile::setPermissions(g_arquivo, QFileDevice::Permissions(0x6666));
}

QString Conexao(bool servidor) { return servidor ? g_servidor + QLatin1Char(':') + g_arquivo : g_arquivo; }

// One connection and one started transaction serve every iteration. Reading PRO_PRECO through
// DoNotOptimize keeps the fetched value from being dropped.
void BM_Modulo(benchmark::State& state, bool servidor)
{
    TdtmPDV pdv(Conexao(servidor));
    pdv.dtbPDV.conecta();
    pdv.ibtPDV.inicia();
    std::int64_t i = 0;
    for (auto _ : state) {
        // Same key sequence from 0 as BM_ApiPura. 7919 shares no factor with 200,000, so the first
        // 200,000 keys are all distinct; i = 1, 2 and 26 give 7919, 15838 and 5894.
        const int chave = Chave(i++);
        if (!pdv.SelectFile(QStringLiteral("1"), QStringLiteral("PRODUTOS"), QStringLiteral("PRO_COD=%1").arg(chave)))
            state.SkipWithError("row not found");
        benchmark::DoNotOptimize(pdv.qrySelect1.campo(QStringLiteral("PRO_PRECO")).asFloat());
    }
    pdv.qrySelect1.fecha();
}

void BM_ApiPura(benchmark::State& state, bool servidor)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IProvider* prov = master->getDispatcher();
    ThrowStatusWrapper st(master->getStatus());
    // Embedded attaches by file name and the server form by address:file; user, password and the
    // WIN1252 charset go in the DPB.
    const QByteArray caminho = (servidor ? Conexao(true) : g_arquivo).toLocal8Bit();
    const QByteArray usuario = fb::Usuario_Banco().toUtf8(), senha = fb::Senha_Banco().toUtf8();
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, usuario.constData());
    dpb->insertString(&st, isc_dpb_password, senha.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    IAttachment* att = prov->attachDatabase(&st, caminho.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // A writable, read-committed, record-version, no-wait transaction is shared by every look-up
    // and committed after the loop.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    // Output row buffer; a row of these five columns fits well inside 4096 bytes.
    std::vector<unsigned char> buffer(4096);
    std::int64_t i = 0;
    for (auto _ : state) {
        const QByteArray sql = Sql_Por_Chave(Chave(i++)).toLatin1();
        // Prepare, cursor and fetch all sit inside the timed loop. The cursor, metadata and
        // statement are released each time, so handles do not accumulate across iterations.
        IStatement* stmt = att->prepare(&st, tra, 0, sql.constData(), SQL_DIALECT_V6,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        if (rs->fetchNext(&st, buffer.data()) != IStatus::RESULT_OK)
            state.SkipWithError("row not found");
        benchmark::DoNotOptimize(buffer.data());
        rs->close(&st);
        meta->release();
        stmt->free(&st);
    }
    tra->commit(&st);
    att->detach(&st);
    dpb->dispose();
}

}  // namespace

// --servidor and its value are taken out of argv, so only the remaining arguments reach
// benchmark::Initialize.
int main(int argc, char** argv)
{
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0 && i + 1 < argc)
            g_servidor = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    if (g_servidor.isEmpty())
        g_servidor = qEnvironmentVariable("MERKAL_TESTE_SERVIDOR");
    // The table is made before registration, so every benchmark reads the same file.
    Prepara_Banco();
    std::cout << "table of " << LINHAS << " rows in " << g_arquivo.toStdString() << "\n";

    // Embedded first, then the server: a file is held by one of them at a time.
    benchmark::RegisterBenchmark("SelectPorChave/embutido/api_pura", BM_ApiPura, false);
    benchmark::RegisterBenchmark("SelectPorChave/embutido/modulo", BM_Modulo, false);
    if (!g_servidor.isEmpty()) {
        benchmark::RegisterBenchmark("SelectPorChave/servidor/api_pura", BM_ApiPura, true);
        benchmark::RegisterBenchmark("SelectPorChave/servidor/modulo", BM_Modulo, true);
    }
    int argcBench = int(args.size());
    benchmark::Initialize(&argcBench, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
