// merkal-pdv: the checkout program.
//
//   merkal-pdv --cria-banco <path>      creates an empty local database at <path> and its
//                                       electronic-invoice sibling "Danfe_PDV.kzt", then
//                                       upgrades both to the current schema
//   merkal-pdv --atualiza-banco <path>  upgrades existing databases
//
// Both print the upgrade's report and end with 0 on success, 1 on failure.
#include "data/criacao_banco.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

int Relata(const ResultadoUpgrade& r)
{
    std::printf("%s\n", Texto_Resultado_Atualizacao(r).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUtf8().constData());
    if (r.nfeExecutado)
        std::printf("Atualizações NFE = %s\n", r.nfe.executados.toUtf8().constData());
    return r.sucesso() ? 0 : 1;
}

int Uso()
{
    std::fprintf(stderr, "uso: merkal-pdv --cria-banco <caminho> | --atualiza-banco <caminho>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && (args[1] == QLatin1String("--cria-banco") || args[1] == QLatin1String("--atualiza-banco"))) {
        try {
            return Relata(args[1] == QLatin1String("--cria-banco") ? Cria_E_Atualiza_Bancos(args[2])
                                                                   : Atualiza_Bancos(args[2]));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "merkal-pdv: %s\n", e.what());
            return 1;
        }
    }
    if (args.size() > 1)
        return Uso();
    std::fprintf(stderr, "merkal-pdv: as telas do programa ainda não estão disponíveis nesta versão; "
                         "use --cria-banco ou --atualiza-banco.\n");
    return 2;
}
