/*
 * Tests for the file helpers: copying a file with its bytes, modification time and permission
 * bits, leaving no target behind on failure, finding existing files without regard to case, and
 * building the auxiliary folder from environment variables. Each test works in its own
 * QTemporaryDir, so no files are shared between tests. Two small helpers build patterned content
 * and write it through QFile. The partial-write case forks a child with a file-size limit, so the
 * copy fails midway without affecting the test process, and the child reports the outcome through
 * its exit status.
 */
#include "base/arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a deterministic byte pattern where byte i is (i*7 + i/251) & 0xFF. For example, i=300
// gives 2101 & 0xFF = 53. The i/251 term shifts the sequence every 251 bytes, so blocks taken at
// different offsets differ.
QByteArray amostra(int tamanho)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    for (int i = 0; i < tamanho; ++i)
        b[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return b;
}

// Replaces any previous content. QFile closes on destruction, so the bytes are on disk before the
// caller reads them back.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    // In a void helper, ASSERT_TRUE only returns from the helper. The calling test keeps running,
    // but it is still marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Copia_Arquivo, CopiesContentTimeAndPermissions)
{
    QTemporaryDir tmp;
    const QString origem = tmp.filePath("origem.exe");
    const QString destino = tmp.filePath("destino.exe");
    // 2048*3+17 = 6161 bytes: three whole 2048-byte blocks plus a 17-byte tail, so the last read
    // is short.
    const QByteArray dados = amostra(2048 * 3 + 17);
    escreve(origem, dados);
    // The target already exists with other content, so the copy must replace it rather than keep
    // or append to it.
    escreve(destino, "conteudo antigo maior que nada");
    // Sets the access time to 1700000000 and the modification time to 1600000000.123456789.
    // Because the two differ, the test can check that the modification time, down to the
    // nanosecond, is the one carried over.
    const struct timespec tempos[2] = {{1700000000, 0}, {1600000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(origem).constData(), tempos, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(origem).constData(), 0750), 0);

    ASSERT_TRUE(Copia_Arquivo(origem, destino));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dados);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    // Only the permission bits (07777) are compared, which drops the file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST(Copia_Arquivo, FailuresLeaveNoTarget)
{
    QTemporaryDir tmp;
    const QString origem = tmp.filePath("a.txt");
    escreve(origem, "abc");
    // Copying onto itself must fail, whether the path is the same text or another spelling of the
    // same file. The final read checks that the source kept its content.
    EXPECT_FALSE(Copia_Arquivo(origem, origem));                          // same text
    EXPECT_FALSE(Copia_Arquivo(origem, tmp.filePath("./a.txt")));         // same file
    EXPECT_FALSE(Copia_Arquivo(tmp.filePath("falta.txt"), tmp.filePath("b.txt")));
    // Missing parent folders are not created for the target.
    EXPECT_FALSE(Copia_Arquivo(origem, tmp.filePath("sem/pasta/b.txt")));
    // A folder opens but cannot be read: a read error at the first block.
    QDir(tmp.path()).mkdir("pasta");
    EXPECT_FALSE(Copia_Arquivo(tmp.filePath("pasta"), tmp.filePath("c.txt")));
    // None of the failed copies above may leave a target file behind.
    EXPECT_FALSE(QFile::exists(tmp.filePath("b.txt")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("c.txt")));
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "abc");
}

TEST(Copia_Arquivo, WriteErrorMidwayRemovesThePartialTarget)
{
    QTemporaryDir tmp;
    const QString origem = tmp.filePath("grande.bin");
    const QString destino = tmp.filePath("parcial.bin");
    escreve(origem, amostra(20000));
    // In a child limited to 4096-byte files, the third block fails to write.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const bool copiou = Copia_Arquivo(origem, destino);
        ::_exit((copiou ? 1 : 0) + (QFile::exists(destino) ? 2 : 0));
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "1: copy succeeded, 2: partial target left";
}

TEST(Existe_Arquivo, FilesOnly)
{
    QTemporaryDir tmp;
    escreve(tmp.filePath("Sim.TXT"), "x");
    EXPECT_TRUE(Existe_Arquivo(tmp.filePath("Sim.TXT")));
    EXPECT_TRUE(Existe_Arquivo(tmp.filePath("sim.txt")));  // found without regard to case
    EXPECT_FALSE(Existe_Arquivo(tmp.filePath("nao.txt")));
    // A folder is not a file, and an empty path finds nothing.
    EXPECT_FALSE(Existe_Arquivo(tmp.path()));
    EXPECT_FALSE(Existe_Arquivo(""));
}

TEST(Pasta_Auxiliar, CreatesThePelvacorFolders)
{
    QTemporaryDir tmp;
    // qgetenv returns a null array for an unset variable, which lets the loop at the end tell
    // "unset" apart from "set to empty".
    const QByteArray antes = qgetenv("MERKAL_PDV_DRIVES");
    const QByteArray homeAntes = qgetenv("MERKAL_PDV_HOME");
    qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(tmp.filePath("drives")));
    qputenv("MERKAL_PDV_HOME", QFile::encodeName(tmp.path()));
    // The auxiliary folder comes from the home variable with a slash added. The TMP folder is
    // created under the drives tree, with missing parents made along the way.
    EXPECT_EQ(Pasta_Auxiliar(), tmp.path() + "/");
    EXPECT_TRUE(QFileInfo(tmp.filePath("drives/c/pelvacor/TMP")).isDir());
    // Restores each variable as it was: unset if it was unset, otherwise its old value.
    for (const auto& [nome, valor] : {std::pair{"MERKAL_PDV_DRIVES", antes}, std::pair{"MERKAL_PDV_HOME", homeAntes}})
        valor.isNull() ? (void)qunsetenv(nome) : (void)qputenv(nome, valor);
}
