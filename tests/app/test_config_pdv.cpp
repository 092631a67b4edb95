// Config_PDV.ini: the PATH_BD split, the strings saved and tested, the file round trip.
#include "app/config_pdv.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Config_PDV, PathBDSplitsAtTheFirstColon)
{
    struct Caso {
        const char* pathBD;
        const char* servidor;
        const char* caminho;
        bool local;
    };
    // Only the first colon splits: "localHost:C:\PDV\BD\X.KZT" gives server "localHost" and keeps
    // "C:\PDV\BD\X.KZT" whole. A text with no colon is all server and has an empty path. Both
    // "localHost" and "localhost" count as local, so the check ignores case.
    const Caso casos[] = {
        {"localHost:C:\\PDV\\BD\\X.KZT", "localHost", "C:\\PDV\\BD\\X.KZT", true},
        {"srv01:D:\\BD\\X.KZT", "srv01", "D:\\BD\\X.KZT", false},
        {"srv01", "srv01", "", false},
        {"", "", "", false},
        {"localhost:/srv/x.kzt", "localhost", "/srv/x.kzt", true},
    };
    for (const Caso& c : casos) {
        const PathBD p = Divide_Path_BD(QString::fromUtf8(c.pathBD));
        EXPECT_EQ(p.servidor, QString::fromUtf8(c.servidor)) << c.pathBD;
        EXPECT_EQ(p.caminho, QString::fromUtf8(c.caminho)) << c.pathBD;
        EXPECT_EQ(Eh_Servidor_Local(p.servidor), c.local) << c.pathBD;
    }
}

TEST(Config_PDV, SaveWritesCapitalHTestUsesLowerCase)
{
    // When the first argument is true the server name passed in is dropped. The saved form writes
    // "localHost" and the tested form (fourth argument true) writes "localhost". For a remote
    // server both forms are the same "srv01:" text.
    EXPECT_EQ(Monta_Path_BD(true, "srv01", "C:\\PDV\\X.KZT", false), "localHost:C:\\PDV\\X.KZT");
    EXPECT_EQ(Monta_Path_BD(true, "srv01", "C:\\PDV\\X.KZT", true), "localhost:C:\\PDV\\X.KZT");
    EXPECT_EQ(Monta_Path_BD(false, "srv01", "D:\\BD\\X.KZT", false), "srv01:D:\\BD\\X.KZT");
    EXPECT_EQ(Monta_Path_BD(false, "srv01", "D:\\BD\\X.KZT", true), "srv01:D:\\BD\\X.KZT");
}

TEST(Config_PDV, FileRoundTripInTheProgramFolder)
{
    PastaTeste pasta;
    // MERKAL_PDV_HOME moves the program folder into the temporary folder. It is unset at the end
    // so later tests see the default folder again.
    qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
    EXPECT_FALSE(Existe_Config_PDV());
    EXPECT_EQ(Le_Path_BD(), "");
    // One native path, and a "bd" folder already there is the one offered.
    EXPECT_EQ(Caminho_Padrao_BD(), pasta.caminho("") + "/BD/Merkal_PDV.KZT");
    // Once a lower-case "bd" folder exists, the offered default follows its spelling instead of
    // "BD".
    ASSERT_TRUE(QDir(pasta.caminho("")).mkdir("bd"));
    EXPECT_EQ(Caminho_Padrao_BD(), pasta.caminho("") + "/bd/Merkal_PDV.KZT");

    ASSERT_TRUE(Grava_Path_BD("localHost:C:\\PDV\\BD\\X.KZT"));
    EXPECT_TRUE(Existe_Config_PDV());
    EXPECT_EQ(Le_Path_BD(), "localHost:C:\\PDV\\BD\\X.KZT");
    QFile f(pasta.caminho("Config_PDV.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is an INI with a [CONFIG] section and CRLF line ends, byte for byte.
    EXPECT_EQ(f.readAll(), QByteArray("[CONFIG]\r\nPATH_BD=localHost:C:\\PDV\\BD\\X.KZT\r\n"));
    qunsetenv("MERKAL_PDV_HOME");
}
