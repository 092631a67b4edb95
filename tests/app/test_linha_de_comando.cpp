// The program's own command line: --version and --help answer without any
// screen (no display is given: a screen would make the program fail), and an
// option it does not know ends it with its usage.
#include "../util/aplicacao_qt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int codigo = -1;
    QString saida, erro;
};

Saida Executa(const QStringList& argumentos)
{
    const QString programa = QCoreApplication::applicationDirPath() + "/../merkal-pdv";
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("DISPLAY");
    ambiente.remove("WAYLAND_DISPLAY");
    ambiente.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForFinished(20000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(LinhaDeComando, VersionAndHelpAnswerWithoutScreens)
{
    garanteAplicacao();
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/../merkal-pdv"));
    const Saida versao = Executa({"--version"});
    EXPECT_EQ(versao.codigo, 0) << versao.erro.toStdString();
    EXPECT_EQ(versao.saida, "merkal-pdv 2024.302\n");

    const Saida ajuda = Executa({"--help"});
    EXPECT_EQ(ajuda.codigo, 0) << ajuda.erro.toStdString();
    for (const char* opcao : {"--cria-banco", "--atualiza-banco", "--roteiro", "--captura", "--version"})
        EXPECT_TRUE(ajuda.saida.contains(opcao)) << opcao;

    const Saida desconhecida = Executa({"--nada"});
    EXPECT_EQ(desconhecida.codigo, 2);
    EXPECT_TRUE(desconhecida.erro.startsWith("uso: merkal-pdv")) << desconhecida.erro.toStdString();
}
