// Console programs run without a shell; file lists by mask.
#include "base/processo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Processo, ArgumentsReachTheProgramUnchanged)
{
    // A shell would change spaces, quotes, $HOME, the glob, the separators and the empty argument.
    // Because printf echoes each one in brackets, the test shows that each arrives as one
    // unchanged argument.
    const QStringList argumentos{"dois  espaços", "aspas \"duplas\" e 'simples'", "$HOME", "*", "a;b|c", ""};
    const ResultadoProcesso r = Executa_Programa("printf", QStringList{"[%s]\\n"} + argumentos, QString());
    ASSERT_TRUE(r.iniciou) << r.saida.toStdString();
    EXPECT_EQ(r.codigoSaida, 0);
    QString esperado;
    for (const QString& a : argumentos)
        esperado += "[" + a + "]\n";
    EXPECT_EQ(r.saida, esperado);
}

TEST(Processo, OutputAndErrorInTheGivenFolder)
{
    QTemporaryDir pasta;
    // Standard output and error come back together, and the program runs in the given folder. pwd
    // prints the canonical path, so the expected value resolves symlinks in the temporary path. A
    // non-zero exit code is reported rather than treated as a failure to start.
    const QString saida = RunProg("sh", {"-c", "pwd; echo erro >&2; exit 3"}, pasta.path());
    EXPECT_EQ(saida, QDir(pasta.path()).canonicalPath() + "\nerro\n");
    EXPECT_EQ(Executa_Programa("sh", {"-c", "exit 3"}, QString()).codigoSaida, 3);
}

TEST(Processo, ProgramThatCannotStartSaysSo)
{
    // A program that is not found gives iniciou false and a message naming it.
    const ResultadoProcesso r = Executa_Programa("programa-que-nao-existe-merkal", {}, QString());
    EXPECT_FALSE(r.iniciou);
    EXPECT_TRUE(r.saida.startsWith("Não foi possível executar o programa programa-que-nao-existe-merkal: "))
        << r.saida.toStdString();
}

TEST(Processo, FileListByMaskIgnoringCase)
{
    QTemporaryDir pasta;
    for (const char* nome : {"b.TXT", "a.txt", "c.log", "d.txt.bak"}) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(pasta.path()).mkdir("pasta.txt");
    // The mask matches without regard to case and matches files only, so the folder pasta.txt and
    // d.txt.bak are left out. Results come back sorted. The last argument asks for full paths, and
    // a trailing slash on the folder is accepted.
    EXPECT_EQ(GetFileList(pasta.path(), "*.txt", false), (QStringList{"a.txt", "b.TXT"}));
    EXPECT_EQ(GetFileList(pasta.path() + "/", "*.TXT", true),
              (QStringList{pasta.filePath("a.txt"), pasta.filePath("b.TXT")}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(GetFileList(pasta.filePath("nao-existe"), "*.txt", false).isEmpty());
}
