// merkal-atualizacao-web: one web update cycle without the main window, for
// a till set up by hand and for the demo. The event lines go to the output.
//
//   merkal-atualizacao-web --banco <local database> --cnpj <CNPJ>
//                          [--versao <version>] [--sim] [--programa <path>] [--ca <certificates>]
//                          [--agora <AAAA-MM-DDTHH:MM:SS>]
//
// The update service's settings come from atualizacao_web.ini in the program
// folder ($MERKAL_PDV_HOME). --sim answers yes to the swap question (the
// helper then swaps the program and this tool ends); --programa is the
// program the helper starts after the swap (merkal-pdv beside this tool by
// default); --ca trusts these
// certificates for the downloads; --agora runs the cycle at that time.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/dtm_pdv.h"
#include "util/atualizacao_web.h"
#include "util/servico_atualizacao_mariadb.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString banco, cnpj, versao = QStringLiteral("2024.302"), ca;
    QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/merkal-pdv");
    bool sim = false;
    std::optional<QDateTime> agora;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString valor = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--banco"))
            banco = valor, ++i;
        else if (a == QLatin1String("--cnpj"))
            cnpj = valor, ++i;
        else if (a == QLatin1String("--versao"))
            versao = valor, ++i;
        else if (a == QLatin1String("--programa"))
            programa = valor, ++i;
        else if (a == QLatin1String("--ca"))
            ca = valor, ++i;
        else if (a == QLatin1String("--agora"))
            agora = QDateTime::fromString(valor, Qt::ISODate), ++i;
        else if (a == QLatin1String("--sim"))
            sim = true;
    }
    if (banco.isEmpty() || cnpj.isEmpty() || (agora && !agora->isValid())) {
        std::fprintf(stderr, "uso: merkal-atualizacao-web --banco <banco local> --cnpj <cnpj> [--versao <versao>] "
                             "[--sim] [--programa <caminho>] [--ca <certificados>] [--agora <AAAA-MM-DDTHH:MM:SS>]\n");
        return 2;
    }
    RelogioFalso relogioFixo(agora.value_or(QDateTime()));
    if (agora)
        instalaRelogio(&relogioFixo);
    DialogosRoteirizados respostas;
    if (sim) {
        respostas.responde(true);
        Instala_Dialogos(&respostas);
    }
    try {
        TdtmPDV pdv(banco);
        ServicoAtualizacaoMariaDb servico(Le_Configuracao_Servico_Web());
        TfrmAtualizacaoWeb web(pdv, servico);
        web.versao = versao;
        web.opcoesDownload.arquivoCa = ca;
        web.programa = programa;
        web.memoLog = [](const QString& linha) { std::printf("%s\n", linha.toUtf8().constData()), std::fflush(stdout); };
        web.Procura_atualizacao_do_emissor(cnpj);
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "merkal-atualizacao-web: %s\n", erro.what());
        return 1;
    }
    return 0;
}
