#include "base/caminhos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points MERKAL_PDV_HOME / MERKAL_PDV_DRIVES at fresh folders and restores them.
class Caminhos : public ::testing::Test {
protected:
    void SetUp() override
    {
        homeAntes_ = qgetenv("MERKAL_PDV_HOME");
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        home_ = QDir(tmp_.path()).filePath("pdv");
        QDir().mkpath(home_);
        qputenv("MERKAL_PDV_HOME", home_.toLocal8Bit());
        qunsetenv("MERKAL_PDV_DRIVES");
    }
    void TearDown() override
    {
        restaura("MERKAL_PDV_HOME", homeAntes_);
        restaura("MERKAL_PDV_DRIVES", drivesAntes_);
    }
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
    EXPECT_EQ(Pasta_Programa(), home_ + "/");
    EXPECT_EQ(Pasta_Drives(), home_ + "/drives");
    qputenv("MERKAL_PDV_DRIVES", "/mnt/drives/");
    EXPECT_EQ(Pasta_Drives(), "/mnt/drives");
    qunsetenv("MERKAL_PDV_HOME");
    EXPECT_TRUE(Pasta_Programa().endsWith('/'));
    EXPECT_NE(Pasta_Programa(), home_ + "/");
}

TEST_F(Caminhos, WindowsPathsMapToLinuxPaths)
{
    qputenv("MERKAL_PDV_DRIVES", "/d");
    const QString p = home_ + "/";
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
    EXPECT_EQ(Caminho_Local("imagens\\sobre.bmp"), home_ + "/Imagens/Sobre.BMP");
    EXPECT_EQ(Caminho_Local("IMAGENS\\novo\\x.bmp"), home_ + "/Imagens/novo/x.bmp");
    QDir(home_).mkpath("drives/c/PelVacor");
    EXPECT_EQ(Caminho_Local("C:\\pelvacor\\TMP"), home_ + "/drives/c/PelVacor/TMP");
    EXPECT_EQ(Resolve_Sem_Caixa(home_ + "/IMAGENS/"), home_ + "/Imagens/");
}

TEST_F(Caminhos, FirebirdConnectionStrings)
{
    qputenv("MERKAL_PDV_DRIVES", "/d");
    const QString p = home_ + "/";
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
