// The job text of a web update: blocks, download orders and their digest,
// and whom an update is for.
#include "util/tarefa_atualizacao_web.h"

#include <gtest/gtest.h>

// A block is a tag line (script, copiatxt, copiaexe) followed by <inicio> ... <fim>, with tags
// matched in any letter case. Lines outside blocks are ignored, and a tag not followed by <inicio>
// ("sem inicio") yields no block, so three blocks are expected.
TEST(TarefaAtualizacaoWeb, BlocksBetweenInicioAndFimInTextOrder)
{
    const TarefaAtualizacao t = Le_Tarefa_Atualizacao(
        "comentario solto\r\n<SCRIPT>\r\n<inicio>\r\nupdate a\r\nset b=1\r\n<fim>\r\nfora do bloco\r\n"
        "<copiatxt>\r\n<Inicio>\r\nu=https://h/a.txt^d=raiz=a.txt\r\n<FIM>\r\n<script>\r\nsem inicio\r\n"
        "<copiaexe>\r\n<inicio>\r\nu=https://h/p^d=raiz=p^sha256=" +
        QString(64, 'a') + "\r\n<fim>\r\n<executar_at_create_file>");
    ASSERT_EQ(t.blocos.size(), 3u);
    EXPECT_EQ(t.blocos[0].tipo, TipoBlocoTarefa::Script);
    EXPECT_EQ(t.blocos[0].linhas, QStringList({"update a", "set b=1"}));
    EXPECT_EQ(t.blocos[1].tipo, TipoBlocoTarefa::CopiaTxt);
    EXPECT_EQ(t.blocos[2].tipo, TipoBlocoTarefa::CopiaExe);
    EXPECT_EQ(t.blocos[2].numero, 2);
    // Set by the trailing <executar_at_create_file> tag. The next line shows a text without it
    // leaves the flag false.
    EXPECT_TRUE(t.pedeAtualizacaoBanco);
    EXPECT_FALSE(Le_Tarefa_Atualizacao("<script>\n<inicio>\nselect 1\n<fim>").pedeAtualizacaoBanco);
}

TEST(TarefaAtualizacaoWeb, DownloadOrderPartsAndDigest)
{
    const QString hex = "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789ABCDEF";
    // The order is split at '^' into parts, each read after its first '=' whatever the key
    // ("arquivo", "x", "u"). The destination splits again at '=' into folder and file. The
    // 64-hex-digit digest is stored lowercased.
    const auto ordem = Le_Ordem_Download("arquivo=https://srv/pdv/Pdv.V2.RAR?x=1^destino=Raiz=merkal-pdv^sha256=" + hex);
    ASSERT_TRUE(ordem);
    EXPECT_EQ(ordem->url, "https://srv/pdv/Pdv.V2.RAR?x=1");
    EXPECT_EQ(ordem->pasta, "Raiz");
    EXPECT_TRUE(ordem->raiz());
    EXPECT_EQ(ordem->arquivo, "merkal-pdv");
    EXPECT_EQ(ordem->sha256, hex.toLower());
    // nomeNaUrl is the last path segment without the query, lowercased. Its ".rar" ending makes
    // compactado true, while "a.txt" below makes it false.
    EXPECT_EQ(ordem->nomeNaUrl(), "pdv.v2.rar");
    EXPECT_TRUE(ordem->compactado());

    const auto semDigest = Le_Ordem_Download("x=https://srv/a.txt^d=dados=a.txt");
    ASSERT_TRUE(semDigest);
    EXPECT_TRUE(semDigest->sha256.isEmpty());
    EXPECT_FALSE(semDigest->compactado());
    EXPECT_FALSE(semDigest->raiz());
}

TEST(TarefaAtualizacaoWeb, OrdersThatWouldWriteOutsideTheirFolderOrAreMalformedAreRefused)
{
    // Refused cases are "..", absolute or drive-letter paths, backslash climbs, an empty or
    // missing file name, a missing destination, a part with no '=', and a digest of the wrong
    // length or with non-hex digits.
    const QString recusadas[] = {
        "u=https://s/a.txt^d=..=a.txt",
        "u=https://s/a.txt^d=dados=..",
        "u=https://s/a.txt^d=dados/../..=a.txt",
        "u=https://s/a.txt^d=/etc=a.txt",
        "u=https://s/a.txt^d=dados=/etc/passwd",
        "u=https://s/a.txt^d=dados=..\\..\\a.txt",
        "u=https://s/a.txt^d=c:=a.txt",
        "u=https://s/a.txt^d=dados=",
        "u=https://s/a.txt^d=dados",
        "u=https://s/a.txt",
        "semigual^d=dados=a.txt",
        "u=https://s/a.txt^d=dados=a.txt^sha256=123",
        "u=https://s/a.txt^d=dados=a.txt^sha256=" + QString(64, 'g'),
    };
    for (const QString& linha : recusadas) {
        QString erro;
        EXPECT_FALSE(Le_Ordem_Download(linha, &erro)) << linha.toStdString();
        EXPECT_FALSE(erro.isEmpty());
    }
}

TEST(TarefaAtualizacaoWeb, UpdateIsForTheShopWhenListedOrForAll)
{
    struct Caso {
        QString quem;
        bool paraLoja;
    };
    const Caso casos[] = {
        {"99.999.999/0001-91", false},
        {"99.999.999/0001-91\r\n11.222.333/0001-81", true},
        {"11222333000181", true},
        {"TODOS", true},
        {"outros\ntodos", true},
        {"todos os clientes", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Atualizacao_Para_Loja(c.quem, "11222333000181"), c.paraLoja) << c.quem.toStdString();
    // The reference takes the form "(id=<id>)Versao=<version>/<release>".
    EXPECT_EQ(Referencia_Atualizacao(7, "2024.302", "b"), "(id=7)Versao=2024.302/b");
}
