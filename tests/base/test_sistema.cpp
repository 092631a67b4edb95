/*
 * Checks the system helpers: the computer name is non-empty, at most 15 characters and without
 * dots, IP_Local parses as an IPv4 address, and Espera and the message helpers go through the
 * installed clock and dialogs.
 */
#include "base/dialogos.h"
#include "base/relogio.h"
#include "base/sistema.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

TEST(Sistema, ComputerNameAndLocalAddress)
{
    const QString nome = Nome_Computador();
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_LE(nome.size(), 15);
    EXPECT_FALSE(nome.contains('.'));
    in_addr ip;
    EXPECT_EQ(::inet_pton(AF_INET, IP_Local().toLatin1().constData(), &ip), 1) << IP_Local().toStdString();
}

TEST(Sistema, WaitsAndDialogsGoThroughTheSeams)
{
    RelogioFalso r;
    instalaEsperador(&r);
    // Through the fake clock the wait adds exactly 1500 to monotonicoMs.
    Espera(1500);
    instalaEsperador(nullptr);
    EXPECT_EQ(r.monotonicoMs(), 1500);

    DialogosRoteirizados d;
    Instala_Dialogos(&d);
    d.responde(true);
    d.respondeTexto(QStringLiteral("REPETIR"));
    Mensagem("ola");
    EXPECT_TRUE(Pergunta("continua?"));
    // Returns the queued text; only the message, not the title, is recorded.
    EXPECT_EQ(Caixa_Mensagem("Erro", "falhou", 1, 5), "REPETIR");
    Instala_Dialogos(nullptr);
    EXPECT_EQ(d.textos(), (QStringList{"ola", "continua?", "falhou"}));

    Libera_Memoria();
    Configura_Regional();
    EXPECT_TRUE(Verifica_Virgula());
}
