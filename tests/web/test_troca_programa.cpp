// merkal-troca-programa against a stand-in program (a shell script that
// writes which version ran).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

class TrocaProgramaTest : public ::testing::Test {
protected:
    // A program that writes its version into "rodou".
    void grava(const QString& nome, const QString& versao)
    {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho %1 > '%2'\n").arg(versao, pasta.filePath("rodou")).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // What the restarted program wrote (it runs on its own: waited for a while).
    QString rodou() const
    {
        for (int i = 0; i < 200 && !QFile::exists(pasta.filePath("rodou")); ++i)
            QThread::msleep(50);
        QThread::msleep(50);
        return conteudo("rodou");
    }
    QString conteudo(const QString& nome) const
    {
        QFile f(pasta.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    int troca(const QStringList& extras)
    {
        return QProcess::execute(MERKAL_TROCA_PROGRAMA,
                                 QStringList{"--copia", pasta.filePath("exe_anterior/-20240115_1000"), "--reinicia",
                                             pasta.filePath("merkal-pdv")} +
                                     extras);
    }

    QTemporaryDir pasta;
};

}  // namespace

TEST_F(TrocaProgramaTest, WaitsForTheProgramSwapsKeepsTheOldAndRestarts)
{
    grava("merkal-pdv", "velho");
    QDir().mkpath(pasta.filePath("download"));
    grava("download/merkal-pdv", "novo");
    QFile::setPermissions(pasta.filePath("download/merkal-pdv"), QFile::ReadOwner | QFile::WriteOwner);
    // A program that is not our child, as the till is not the helper's.
    QProcess sh;
    sh.start("sh", {"-c", "sleep 1 >/dev/null 2>&1 & echo $!"});
    ASSERT_TRUE(sh.waitForFinished());
    const QString pid = QString::fromLatin1(sh.readAllStandardOutput()).trimmed();

    EXPECT_EQ(troca({"--pid", pid, pasta.filePath("download/merkal-pdv"), pasta.filePath("merkal-pdv")}), 0);
    EXPECT_NE(::kill(pid.toInt(), 0), 0);  // it ended before the swap
    EXPECT_EQ(rodou(), "novo");  // restarted, though the download was not executable
    EXPECT_TRUE(conteudo("exe_anterior/-20240115_1000/merkal-pdv").contains("echo velho"));
}

TEST_F(TrocaProgramaTest, FailedCopyLeavesTheOldProgramRunnable)
{
    grava("merkal-pdv", "velho");
    grava("biblioteca", "biblioteca velha");
    QDir().mkpath(pasta.filePath("download"));
    grava("download/merkal-pdv", "novo");
    // The second new file vanished: the first one swapped is put back.
    EXPECT_NE(troca({pasta.filePath("download/merkal-pdv"), pasta.filePath("merkal-pdv"),
                     pasta.filePath("download/sumiu"), pasta.filePath("biblioteca")}),
              0);
    EXPECT_EQ(rodou(), "velho");
    EXPECT_TRUE(conteudo("merkal-pdv").contains("echo velho"));
    EXPECT_TRUE(conteudo("biblioteca").contains("biblioteca velha"));
    EXPECT_TRUE(QDir(pasta.path()).entryList({"*.novo"}).isEmpty());
}
