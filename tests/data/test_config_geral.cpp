// The configuration store on a real embedded database.
#include "base/datas.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "support/banco_teste.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// One database built from local.sql is shared by every test in the suite, so each test uses its
// own keys ("booleano", "taxa", "letra_x") to avoid reading another test's rows.
class ConfigGeralTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new PastaTeste;
        Cria_Banco_Fixture(pasta->caminho("cfg.kzt"), {"local.sql"});
        pdv = new TdtmPDV(pasta->caminho("cfg.kzt"));
        pdv->dtmConectBanco(true);
    }
    static void TearDownTestSuite()
    {
        delete pdv;
        delete pasta;
    }
    // Reads the stored column directly, bypassing the read function under test. It returns "<sem
    // linha>" when the key has no row, so a missing row cannot be mistaken for an empty value.
    static QString coluna(const QString& chave, const QString& campo)
    {
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = {"select " + campo + " from CONFIG_GERAL where CAMPO_REF = '" + chave + "'"};
        q.abre();
        return q.vazia() ? "<sem linha>" : q.campo(0).asString();
    }
    static PastaTeste* pasta;
    static TdtmPDV* pdv;
};
PastaTeste* ConfigGeralTest::pasta = nullptr;
TdtmPDV* ConfigGeralTest::pdv = nullptr;

}  // namespace

TEST_F(ConfigGeralTest, RoundTripPerTypeLetter)
{
    struct Caso {
        const char* tipo;
        QVariant escrito;
        QVariant lido;
        const char* coluna;
        const char* gravado;
    };
    // `gravado` is null where the raw column is not compared. A 150-character "s" value reads back
    // as 100 characters.
    const Caso casos[] = {
        {"S", QString("Olá, 'mundo'"), QString("Olá, 'mundo'"), "CAMPO_VALOR", "Olá, 'mundo'"},
        {"s", QString(150, 'x'), QString(100, 'x'), "CAMPO_VALOR", nullptr},
        {"M", QString("linha 1\r\nlinha 2"), QString("linha 1\r\nlinha 2"), "CAMPO_MEMO", nullptr},
        {"D", QDate(2024, 12, 31), QDate(2024, 12, 31), "CAMPO_DATE", "31/12/2024"},
        {"I", 42, qint64(42), "CAMPO_INTEGER", "42"},
        {"F", 1234.5678, 1234.5678, "CAMPO_FLOAT", "1234.5678"},
        {"N", 0.1, 0.1, "CAMPO_FLOAT", "0.1"},
        {"B", true, true, "CAMPO_VALOR", "SIM"},
        {"b", false, false, "CAMPO_VALOR", "NAO"},
    };
    // The counter makes every key unique, because the suite's rows persist between cases.
    int n = 0;
    for (const Caso& c : casos) {
        const QString chave = QStringLiteral("teste_%1_%2").arg(c.tipo).arg(n++);
        Grava_Valor_Referencia(*pdv, chave, c.tipo, c.escrito);
        // Reading with a lower-case key and type letter, and then reading the column by the
        // upper-case key, shows lookup ignores case and keys are stored upper-case.
        EXPECT_EQ(Busca_Valor_Referencia(*pdv, chave.toLower(), QString(c.tipo).toLower()), c.lido) << chave.toStdString();
        if (c.gravado) {
            EXPECT_EQ(coluna(chave.toUpper(), c.coluna), c.gravado) << chave.toStdString();
        }
        // A second write updates the same row.
        Grava_Valor_Referencia(*pdv, chave, c.tipo, c.escrito);
        // The second write of the same key must leave one row, not insert a duplicate.
        EXPECT_EQ(coluna(chave.toUpper(), "count(*)"), "1");
    }
    EXPECT_TRUE(pdv->dtmPdvCommit());
}

TEST_F(ConfigGeralTest, MissingKeysGiveTheTypeDefaults)
{
    // Each known letter has a default for a missing key; for dates it is 30/12/1899.
    const std::pair<const char*, QVariant> casos[] = {
        {"S", QString()}, {"M", QString()}, {"I", qint64(0)}, {"F", 0.0},
        {"N", 0.0},       {"B", false},     {"D", QDate(1899, 12, 30)}};
    for (const auto& [tipo, padrao] : casos)
        EXPECT_EQ(Busca_Valor_Referencia(*pdv, "nao_existe", tipo), padrao) << tipo;
    // An unknown letter returns an invalid variant on read and writes no row.
    EXPECT_FALSE(Busca_Valor_Referencia(*pdv, "nao_existe", "X").isValid());
    Grava_Valor_Referencia(*pdv, "letra_x", "X", "nada");
    EXPECT_EQ(coluna("LETRA_X", "count(*)"), "0");
}

TEST_F(ConfigGeralTest, KeyOf101CharactersIsStoredAndFoundByItsFirst100)
{
    // A key of 100 'k' plus "Z" is stored as its first 100 characters, so any lookup whose first
    // 100 characters match, in any case, finds it.
    const QString chave = QString(100, 'k') + "Z";
    Grava_Valor_Referencia(*pdv, chave, "S", "longa");
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, QString(100, 'K'), "S").toString(), "longa");
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, QString(100, 'k') + "outra", "S").toString(), "longa");
}

TEST_F(ConfigGeralTest, BooleansReadSimInAnyCaseOnly)
{
    // Only "sim", in any case, reads as true; "S" and "TRUE" give false.
    for (const auto& [texto, esperado] : {std::pair{"sim", true}, {"Sim", true}, {"S", false}, {"TRUE", false}}) {
        Grava_Valor_Referencia(*pdv, "booleano", "S", texto);
        EXPECT_EQ(Busca_Valor_Referencia(*pdv, "booleano", "B").toBool(), esperado) << texto;
    }
}

TEST_F(ConfigGeralTest, FloatIsWrittenWithAPointUnderABrazilianLocale)
{
    // The current C locale is saved and restored at the end, because the suite shares one process
    // and a Brazilian locale would change later number formatting.
    const char* antes = std::setlocale(LC_ALL, nullptr);
    const std::string anterior = antes ? antes : "C";
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Grava_Valor_Referencia(*pdv, "taxa", "F", 2.75);
    // Under a locale with a decimal comma the column must still hold "2.75", and reading it back
    // must give the same number.
    EXPECT_EQ(coluna("TAXA", "CAMPO_FLOAT"), "2.75");
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "taxa", "F").toDouble(), 2.75);
    std::setlocale(LC_ALL, anterior.c_str());
    QLocale::setDefault(QLocale::c());
}
