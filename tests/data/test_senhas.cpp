// The password of the day and the operators' password hashes.
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/senhas.h"
#include "base/dialogos.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

TEST(Senhas, PasswordOfTheDay)
{
    // Order C1 AA DD C2 MM: C1 = day + month, C2 = day + month + year, last two digits.
    const std::pair<QDate, const char*> casos[] = {
        {QDate(2024, 12, 13), "2524134912"},  // 25, 24, 13, 49, 12
        {QDate(2025, 3, 5), "0825053303"},    // 08, 25, 05, 33, 03
        {QDate(2000, 1, 1), "0200010201"},    // 02, 00, 01, 02, 01
        {QDate(2099, 9, 8), "1799081609"},    // 17, 99, 08, 116 -> 16, 09: "08"/"09" read as decimal
    };
    for (const auto& [data, senha] : casos)
        EXPECT_EQ(Calcula_senha_do_dia(data), senha) << data.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(Calcula_senha_do_dia(QDate()), "");
}

TEST(Senhas, HashAcceptsOnlyItsPassword)
{
    const QString hash = Hash_Senha("Caixa 1 ção");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_LE(hash.size(), 100);  // fits CONFIG_GERAL.Campo_Valor
    EXPECT_NE(Hash_Senha("Caixa 1 ção"), hash);  // salted
    EXPECT_FALSE(hash.contains("Caixa"));

    struct Caso {
        const char* digitada;
        QString gravada;
        bool aceita;
    };
    const Caso casos[] = {
        {"Caixa 1 ção", hash, true},
        {"caixa 1 ção", hash, false},
        {"", hash, false},
        {"1234", "1234", true},    // written in the clear by an older version
        {"12345", "1234", false},
        {"abc", "ABC", false},
        {"", "", true},            // nothing stored: no password
        {"qualquer", "", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Confere_Senha(c.digitada, c.gravada), c.aceita) << c.digitada << " / " << c.gravada.toStdString();
}

TEST(Senhas, OperatorPasswordIsStoredAsHash)
{
    PastaTeste pasta;
    TdtmPDV pdv(Cria_Banco_Fixture(pasta.caminho("senha.kzt"), {"local.sql"}));
    pdv.dtmConectBanco(true);

    Grava_Senha_Operador(pdv, "SENHA_LIBERACAO", "4321");
    Grava_Senha_Operador(pdv, "SENHA_CANCELA_CF", "");
    const QString gravada = Busca_Valor_Referencia(pdv, "SENHA_LIBERACAO", "S").toString();
    EXPECT_TRUE(E_Hash_Senha(gravada));
    EXPECT_TRUE(Confere_Senha("4321", gravada));
    EXPECT_FALSE(Confere_Senha("1234", gravada));
    EXPECT_EQ(Busca_Valor_Referencia(pdv, "SENHA_CANCELA_CF", "S").toString(), "");

    // The prompt checks the typed text against the hash; no password set asks nothing.
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    dialogos.respondeTexto(QString("1234"));
    dialogos.respondeTexto(QString("4321"));
    EXPECT_TRUE(Pede_Senha_Operador(pdv, "SENHA_LIBERACAO", "Senha de liberação"));
    EXPECT_EQ(dialogos.textos(), (QStringList{"Senha de liberação", "Senha inválida"}));
    EXPECT_TRUE(Pede_Senha_Operador(pdv, "SENHA_CANCELA_CF", "Senha para cancelar a venda"));
    dialogos.respondeTexto(std::nullopt);
    EXPECT_FALSE(Pede_Senha_Operador(pdv, "SENHA_LIBERACAO", "Senha de liberação"));
    Instala_Dialogos(nullptr);
    pdv.dtmRollback();
}
