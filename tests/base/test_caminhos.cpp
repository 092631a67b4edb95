/*
 * Tests for mapping Windows-style paths and Firebird connection strings onto a Linux tree, and for
 * choosing the program, drives and installed-data folders. The fixture points the home variable at
 * a fresh folder inside a QTemporaryDir and unsets the drives variable, so each test starts from
 * the same environment. TearDown puts back whatever the process had before. Drive letters land
 * under the drives folder and relative paths under the program folder. Components that already
 * exist on disk are matched without regard to case.
 */
#include "base/caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points MERKAL_PDV_HOME / MERKAL_PDV_DRIVES at fresh folders and restores them.
class Caminhos : public ::testing::Test {
protected:
    // The previous values are saved before anything changes. tmp_ is a member, so its folder lives
    // through the whole test and is removed only after TearDown.
    void SetUp() override
    {
        homeAntes_ = qgetenv("MERKAL_PDV_HOME");
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        home_ = QDir(tmp_.path()).filePath("pdv");
        QDir().mkpath(home_);
        qputenv("MERKAL_PDV_HOME", home_.toLocal8Bit());
        // With the drives variable unset, the drives folder defaults to <home>/drives, which is
        // what the first test expects.
        qunsetenv("MERKAL_PDV_DRIVES");
    }
    void TearDown() override
    {
        restaura("MERKAL_PDV_HOME", homeAntes_);
        restaura("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    // A null QByteArray means the variable was unset, while an empty one means it was set to empty
    // text. Each case is put back as it was.
    static void restaura(const char* nome, const QByteArray& valor)
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    QTemporaryDir tmp_;
    QString home_;
    QByteArray homeAntes_, drivesAntes_;
};

}  // namespace

TEST_F(Caminhos, ProgramAndDrivesFoldersComeFromTheEnvironment)
{
    // The program folder gets a trailing slash and the drives folder does not. A trailing slash
    // given in the variable is dropped, as /mnt/drives/ shows.
    EXPECT_EQ(Pasta_Programa(), home_ + "/");
    EXPECT_EQ(Pasta_Drives(), home_ + "/drives");
    qputenv("MERKAL_PDV_DRIVES", "/mnt/drives/");
    EXPECT_EQ(Pasta_Drives(), "/mnt/drives");
    // Without the home variable, some other folder is used. The test checks only that it ends in a
    // slash and is not the temporary home.
    qunsetenv("MERKAL_PDV_HOME");
    EXPECT_TRUE(Pasta_Programa().endsWith('/'));
    EXPECT_NE(Pasta_Programa(), home_ + "/");
}

TEST_F(Caminhos, WindowsPathsMapToLinuxPaths)
{
    qputenv("MERKAL_PDV_DRIVES", "/d");
    const QString p = home_ + "/";
    // Drive letters become lower-case folders under the drives root, and backslashes become
    // slashes. UNC paths go under unc/. Relative paths are joined to the program folder and
    // normalised, so .\BD\..\x.txt collapses to x.txt. Absolute Linux paths pass through
    // unchanged, and a trailing separator is kept.
    const struct { const char* windows; QString linux; } casos[] = {
        {"c:\\pelvacor", "/d/c/pelvacor"},
        {"C:\\TEF_DIAL\\REQ\\INTPOS.001", "/d/c/TEF_DIAL/REQ/INTPOS.001"},
        {"D:/BD/X.KZT", "/d/d/BD/X.KZT"},
        {"C:\\CLIENT\\", "/d/c/CLIENT/"},
        {"C:", "/d/c"},
        {"\\\\srv\\share\\r\\a.txt", "/d/unc/srv/share/r/a.txt"},
        {"Config_PDV.ini", p + "Config_PDV.ini"},
        {"Imagens\\Logo.bmp", p + "Imagens/Logo.bmp"},
        {".\\BD\\..\\x.txt", p + "x.txt"},
        {"/var/tmp/x", "/var/tmp/x"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Caminho_Local(c.windows), c.linux) << c.windows;
}

TEST_F(Caminhos, ExistingComponentsAreFoundWithoutRegardToCase)
{
    QDir(home_).mkpath("Imagens");
    QFile f(home_ + "/Imagens/Sobre.BMP");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Each existing component takes its on-disk spelling. From the first missing component onward,
    // the given spelling is kept, as novo/x.bmp shows.
    EXPECT_EQ(Caminho_Local("imagens\\sobre.bmp"), home_ + "/Imagens/Sobre.BMP");
    EXPECT_EQ(Caminho_Local("IMAGENS\\novo\\x.bmp"), home_ + "/Imagens/novo/x.bmp");
    QDir(home_).mkpath("drives/c/PelVacor");
    // The same case matching applies to components under the drives folder.
    EXPECT_EQ(Caminho_Local("C:\\pelvacor\\TMP"), home_ + "/drives/c/PelVacor/TMP");
    // The trailing slash survives case resolution.
    EXPECT_EQ(Resolve_Sem_Caixa(home_ + "/IMAGENS/"), home_ + "/Imagens/");
}

TEST_F(Caminhos, FirebirdConnectionStrings)
{
    qputenv("MERKAL_PDV_DRIVES", "/d");
    const QString p = home_ + "/";
    // Only an absent host or localhost, in any case, is stripped before the path is mapped. Other
    // hosts, IP addresses and host/port forms come back exactly as given.
    const struct { const char* conexao; QString firebird; } casos[] = {
        {"C:\\PDV\\BD\\X.KZT", "/d/c/PDV/BD/X.KZT"},
        {"localhost:C:\\PDV\\BD\\X.KZT", "/d/c/PDV/BD/X.KZT"},
        {"LocalHost:D:\\bd\\loja.fdb", "/d/d/bd/loja.fdb"},
        {"localhost:/srv/x.kzt", "/srv/x.kzt"},
        {"BD\\PDV.KZT", p + "BD/PDV.KZT"},
        {"/srv/bd/pdv.kzt", "/srv/bd/pdv.kzt"},
        {"127.0.0.1:/p", "127.0.0.1:/p"},
        {"srv:D:\\BD\\X.KZT", "srv:D:\\BD\\X.KZT"},
        {"servidor/3051:C:\\BD\\X.KZT", "servidor/3051:C:\\BD\\X.KZT"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Conexao_Firebird(c.conexao), c.firebird) << c.conexao;
}

TEST_F(Caminhos, AnInstalledProgramKeepsItsFilesUnderVarLib)
{
    // Installed trees: <prefix>/bin with <prefix>/share/merkal-pdv beside it.
    const QString raiz = QDir(tmp_.path()).filePath("raiz");
    const QString opt = QDir(tmp_.path()).filePath("opt/merkal");
    ASSERT_TRUE(QDir().mkpath(raiz + "/usr/bin") && QDir().mkpath(raiz + "/usr/share/merkal-pdv"));
    ASSERT_TRUE(QDir().mkpath(opt + "/bin") && QDir().mkpath(opt + "/share/merkal-pdv"));
    const QString build = QDir(tmp_.path()).filePath("build/bin");  // a "bin" without the shared data
    ASSERT_TRUE(QDir().mkpath(build));
    struct Caso {
        QString executavel, pasta, dados;
    };
    // In the tree under raiz, the program folder is var/lib/merkal-pdv beside usr. In the opt
    // tree, it goes under the prefix itself. A trailing slash on the bin path is accepted. Without
    // share/merkal-pdv beside bin, the executable's own folder becomes the program folder and
    // there is no installed data.
    const Caso casos[] = {
        {raiz + "/usr/bin", raiz + "/var/lib/merkal-pdv/", raiz + "/usr/share/merkal-pdv/"},
        {opt + "/bin/", opt + "/var/lib/merkal-pdv/", opt + "/share/merkal-pdv/"},
        {build, build + "/", ""},
        {home_, home_ + "/", ""},
    };
    for (const Caso& c : casos) {
        // SCOPED_TRACE labels any failure in this iteration with the executable folder being
        // tried.
        SCOPED_TRACE(c.executavel.toStdString());
        EXPECT_EQ(Pasta_Programa_Padrao(c.executavel), c.pasta);
        EXPECT_EQ(Pasta_Dados_Instalados(c.executavel), c.dados);
    }
}

TEST_F(Caminhos, InvoiceTablesComeFromTheProgramFolderElseFromTheInstalledCopy)
{
    const QString instalada = QDir(tmp_.path()).filePath("share/");
    ASSERT_TRUE(QDir().mkpath(instalada + "dados_nfe/Tabela_impostos"));
    for (const char* nome : {"dados_nfe/cidades.sql", "dados_nfe/Tabela_impostos/TabelaIBPTaxRS14.2.a.csv",
                             "dados_nfe/MediaImpostos.txt"}) {
        QFile f(instalada + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The program folder's own copy wins over the installed one, even though its name differs in
    // case.
    QFile propria(home_ + "/mediaimpostos.TXT");  // the program folder's own copy, another case
    ASSERT_TRUE(propria.open(QIODevice::WriteOnly));

    // A table found only in the installed copy resolves to that copy's dados_nfe folder. A
    // subfolder written with a backslash in the name is followed too.
    EXPECT_EQ(Pasta_Das_Tabelas("cidades.sql", home_, instalada), instalada + "dados_nfe/");
    EXPECT_EQ(Pasta_Das_Tabelas("Tabela_impostos\\TabelaIBPTaxRS14.2.a.csv", home_, instalada),
              instalada + "dados_nfe/");
    EXPECT_EQ(Pasta_Das_Tabelas("MediaImpostos.txt", home_, instalada), home_ + "/");
    // Missing everywhere, or not installed: the program folder, where the file is reported missing.
    EXPECT_EQ(Pasta_Das_Tabelas("Tabela_ncm_2017.TXT", home_, instalada), home_ + "/");
    EXPECT_EQ(Pasta_Das_Tabelas("cidades.sql", home_, ""), home_ + "/");
}

TEST_F(Caminhos, TheFirstStartMakesTheProgramFolder)
{
    // A nested path that does not exist yet: the call creates every missing level. It returns an
    // empty string on success, and also when the folder is already there.
    const QString nova = QDir(tmp_.path()).filePath("var/lib/merkal-pdv");
    qputenv("MERKAL_PDV_HOME", nova.toLocal8Bit());
    EXPECT_EQ(Garante_Pasta_Programa(), "");
    EXPECT_TRUE(QFileInfo(nova).isDir());
    EXPECT_EQ(Garante_Pasta_Programa(), "");  // already there

    // A folder that cannot be made is said, with its path.
    QFile arquivo(QDir(tmp_.path()).filePath("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    qputenv("MERKAL_PDV_HOME", (arquivo.fileName() + "/pdv").toLocal8Bit());
    EXPECT_TRUE(Garante_Pasta_Programa().contains(arquivo.fileName() + "/pdv/"));
}
