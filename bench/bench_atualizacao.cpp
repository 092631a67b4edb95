// End-to-end upgrade of a new installation: an empty local database and its
// electronic-invoice sibling are created and brought to the current schema
// (with the small data files of the test fixtures as the program folder).
#include "base/dialogos.h"
#include "data/criacao_banco.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_CriaEAtualizaBancos(benchmark::State& state)
{
    DialogosRoteirizados dialogos;  // messages of the imports are recorded, not shown
    Instala_Dialogos(&dialogos);
    qputenv("MERKAL_PDV_HOME", MERKAL_FIXTURES_DIR "/dados_nfe");
    QTemporaryDir pasta;
    int n = 0;
    for (auto _ : state) {
        const QString caminho = pasta.filePath(QStringLiteral("pdv%1/pdv.kzt").arg(n++));
        QDir().mkpath(QFileInfo(caminho).path());
        const ResultadoUpgrade r = Cria_E_Atualiza_Bancos(caminho);
        if (!r.sucesso())
            state.SkipWithError(Texto_Resultado_Atualizacao(r).toUtf8().constData());
    }
    Instala_Dialogos(nullptr);
}
BENCHMARK(BM_CriaEAtualizaBancos)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
