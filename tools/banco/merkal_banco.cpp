// merkal-banco: creates a database and runs SQL scripts in it, for the demo
// folder and for setting up a till by hand.
//
//   merkal-banco cria <conexao> [script.sql ...]     new database (dialect 3, WIN1252), then the scripts
//   merkal-banco executa <conexao> script.sql ...    the scripts in an existing database
//
// Scripts are UTF-8 text; statements end with ";" ("SET TERM" is understood).
#include "data/firebird.h"
#include "data/script_sql.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

int Uso()
{
    std::fprintf(stderr, "uso: merkal-banco cria <conexao> [script.sql ...] | executa <conexao> script.sql ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != QLatin1String("cria") && args[1] != QLatin1String("executa")))
        return Uso();
    try {
        fb::Banco banco;
        banco.setNome(args[2]);
        if (args[1] == QLatin1String("cria"))
            banco.cria();
        else
            banco.conecta();
        fb::Transacao t(banco);
        for (int i = 3; i < args.size(); ++i) {
            QFile f(args[i]);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "merkal-banco: não foi possível ler %s\n", args[i].toUtf8().constData());
                return 1;
            }
            Executa_Script(t, QString::fromUtf8(f.readAll()));
        }
        t.commit();
        banco.desconecta();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merkal-banco: %s\n", e.what());
        return 1;
    }
}
