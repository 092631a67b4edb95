// Moving files to and from the emitter's folders: never a half file under a
// final name, never a half response read, and a failed hand-over known at once.
#include "nfce/arquivos_troca.h"
#include "nfce/email_valido.h"
#include "troca_apoio.h"

#include <gtest/gtest.h>

// Delivery copies to the remote name plus x, waits once, then renames over the stale request. The
// hook checks, at that wait, that the copy is whole and the final name still holds the old
// content.
TEST(ArquivosTroca, HandOverShowsTheFinalNameOnlyWhenComplete)
{
    AmbienteTroca amb;
    const QString local = amb.pasta().caminho("pedido.txt");
    const QString remoto = amb.emissor() + "/-fil/nfce001000000123#1.txt";
    const QByteArray conteudo(5000, 'a');  // more than two blocks
    AmbienteTroca::escreve(local, conteudo);
    AmbienteTroca::escreve(remoto, "old");  // a stale request of the same name

    int esperas = 0;
    amb.relogio().aoEsperar = [&] {
        ++esperas;
        EXPECT_EQ(AmbienteTroca::le(remoto + "x"), conteudo);  // the copy is whole before the rename
        EXPECT_NE(AmbienteTroca::le(remoto), conteudo);
    };
    ASSERT_TRUE(Entrega_Pedido(local, remoto));
    EXPECT_EQ(esperas, 1);
    EXPECT_EQ(AmbienteTroca::le(remoto), conteudo);
    EXPECT_FALSE(QFile::exists(remoto + "x"));
}

TEST(ArquivosTroca, AFailedCopyIsReportedAtOnce)
{
    AmbienteTroca amb;
    const QString local = amb.pasta().caminho("pedido.txt");
    AmbienteTroca::escreve(local, "x");
    const qint64 antes = amb.relogio().monotonicoMs();
    // An unreachable destination or a missing source fails without any wait and leaves neither the
    // final nor the temporary file.
    EXPECT_FALSE(Entrega_Pedido(local, amb.pasta().caminho("drives/z/compartilhamento/-fil/a.txt")));
    EXPECT_FALSE(Entrega_Pedido(amb.pasta().caminho("nada.txt"), amb.emissor() + "/-fil/a.txt"));
    EXPECT_EQ(amb.relogio().monotonicoMs(), antes);  // no wait
    EXPECT_FALSE(QFile::exists(amb.emissor() + "/-fil/a.txt"));
    EXPECT_FALSE(QFile::exists(amb.emissor() + "/-fil/a.txtx"));
}

// A missing folder makes the write fail.
TEST(ArquivosTroca, WritingARequestFails)
{
    PastaTeste pasta;
    EXPECT_TRUE(Grava_Arquivo_Troca(pasta.caminho("p.txt"), "a\r\n"));
    EXPECT_FALSE(Grava_Arquivo_Troca(pasta.caminho("nada/p.txt"), "a\r\n"));
}

// A missing or empty file is incomplete. A file whose size changes during the wait is incomplete,
// and one that stays the same is complete.
TEST(ArquivosTroca, AGrowingResponseIsNotComplete)
{
    AmbienteTroca amb;
    const QString resposta = amb.emissor() + "/-resp/r.txt";
    EXPECT_FALSE(Arquivo_Completo(resposta));  // missing
    AmbienteTroca::escreve(resposta, "");
    EXPECT_FALSE(Arquivo_Completo(resposta));  // created, nothing written yet
    AmbienteTroca::escreve(resposta, "RESULTADO=1");
    amb.relogio().aoEsperar = [&] {
        QFile f(resposta);
        f.open(QIODevice::Append);
        f.write("00\r\n");
    };
    EXPECT_FALSE(Arquivo_Completo(resposta));
    amb.relogio().aoEsperar = nullptr;
    EXPECT_TRUE(Arquivo_Completo(resposta));
}

// A missing response is tried ten times with nine waits of 500 ms, 4500 ms in all. A file that
// appears during the third wait is copied on the fourth try.
TEST(ArquivosTroca, KeepingAResponseTriesTenTimes)
{
    AmbienteTroca amb;
    const QString local = amb.pasta().caminho("copia.txt");
    const qint64 antes = amb.relogio().monotonicoMs();
    EXPECT_FALSE(Copia_Retorno(amb.emissor() + "/-resp/nada.txt", local));
    EXPECT_EQ(amb.relogio().monotonicoMs() - antes, 9 * 500);

    int esperas = 0;
    amb.relogio().aoEsperar = [&] {
        if (++esperas == 3)
            AmbienteTroca::escreve(amb.emissor() + "/-resp/tarde.txt", "RESULTADO=100\r\n");
    };
    EXPECT_TRUE(Copia_Retorno(amb.emissor() + "/-resp/tarde.txt", local));
    EXPECT_EQ(esperas, 3);
    EXPECT_EQ(AmbienteTroca::le(local), "RESULTADO=100\r\n");
}

// One @ is needed with a dotted domain and no empty labels. Apostrophe and plus are allowed before
// the @, but not spaces, CR LF, semicolons, or an apostrophe in the domain.
TEST(EmailTroca, AddressCheck)
{
    for (const char* bom : {"a@b.com", "o'brien@loja.com.br", "x.y+z@d-e.org"})
        EXPECT_TRUE(Email_Valido(bom)) << bom;
    for (const char* ruim : {"", "a", "a@b", "@b.com", "a@@b.com", "a b@c.com", "a@b.com\r\nChaveNFE = 1",
                             "a@b.com;c@d.com", "a@b'c.com", "a@.com", "a@b..com"})
        EXPECT_FALSE(Email_Valido(ruim)) << ruim;
}
