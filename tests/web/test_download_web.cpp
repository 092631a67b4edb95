// Downloads over HTTPS and archives: a file arrives whole or not at all.
#include "util/arquivo_compactado.h"
#include "util/download_web.h"
#include "support/servidor_https_teste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals a
// non-empty expected body.
QByteArray Conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// MERKAL_FIXTURES_DIR is a string literal joined at compile time with "/web/", and nome is
// appended to that folder path.
QString Fixture(const QString& nome)
{
    return QStringLiteral(MERKAL_FIXTURES_DIR "/web/") + nome;
}

}  // namespace

TEST(DownloadWeb, WholeFileOrNothingAtTheTarget)
{
    ServidorHttpsTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    // The body is 100000 'x' bytes, and the last progress report must equal that size.
    const QByteArray corpo(100000, 'x');
    // publica returns the server's digest of the body, which is later compared with Sha256_Arquivo
    // of the saved file.
    const QString sha = servidor.publica("dados.txt", corpo);
    QTemporaryDir pasta;
    OpcoesDownload opcoes;
    // Trusts the test server's own certificate. Without it the download is refused, as the next
    // test shows.
    opcoes.arquivoCa = servidor.certificado();
    qint64 ultimo = 0;
    // Keeps only the latest received count and ignores the total argument.
    opcoes.progresso = [&](qint64 recebidos, qint64) { ultimo = recebidos; };

    const QString alvo = pasta.filePath("dados.txt");
    QString erro;
    ASSERT_TRUE(DownloadArquivo(servidor.url("dados.txt"), alvo, opcoes, &erro)) << erro.toStdString();
    EXPECT_EQ(Conteudo(alvo), corpo);
    EXPECT_EQ(Sha256_Arquivo(alvo), sha);
    EXPECT_EQ(ultimo, corpo.size());

    struct Caso {
        QString caminho;
        QString motivo;
    };
    // A missing file must fail with exactly "HTTP 404". The "cortado/" path must also fail, but
    // its empty motivo skips the message check.
    const Caso falhas[] = {
        {"nao-existe.txt", "HTTP 404"},
        {"cortado/dados.txt", ""},
    };
    for (const Caso& c : falhas) {
        const QString outro = pasta.filePath("outro.txt");
        // Cleared so that a message left by the previous case cannot satisfy this case's check.
        erro.clear();
        EXPECT_FALSE(DownloadArquivo(servidor.url(c.caminho), outro, opcoes, &erro)) << c.caminho.toStdString();
        if (!c.motivo.isEmpty()) {
            EXPECT_EQ(erro, c.motivo);
        }
        // After a failure, neither the target nor a ".parcial" file beside it may exist.
        EXPECT_FALSE(QFile::exists(outro));
        EXPECT_FALSE(QFile::exists(outro + ".parcial"));
    }
    // A failed download leaves the file that was there before alone.
    EXPECT_FALSE(DownloadArquivo(servidor.url("cortado/dados.txt"), alvo, opcoes));
    // The target written earlier must still hold the whole 100000-byte body after a failed
    // download into the same path.
    EXPECT_EQ(Conteudo(alvo), corpo);
}

TEST(DownloadWeb, UntrustedServerOrPlainHttpIsRefused)
{
    ServidorHttpsTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    servidor.publica("dados.txt", "abc");
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("dados.txt");
    EXPECT_FALSE(DownloadArquivo(servidor.url("dados.txt"), alvo));  // self-signed, not in the system's list
    EXPECT_FALSE(DownloadArquivo(servidor.url("dados.txt").replace("https", "http"), alvo));
    EXPECT_FALSE(QFile::exists(alvo));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST(ArquivoCompactado, RarAndZipUnpacked)
{
    for (const QString nome : {"programa.rar", "programa.zip"}) {
        QTemporaryDir pasta;
        QStringList extraidos;
        QString erro;
        ASSERT_TRUE(Extrai_Arquivo_Compactado(Fixture(nome), pasta.path(), &extraidos, &erro))
            << nome.toStdString() << ": " << erro.toStdString();
        extraidos.sort();
        EXPECT_EQ(extraidos, QStringList({"leia.txt", "programa.exe"}));
        EXPECT_EQ(Conteudo(pasta.filePath("programa.exe")), "#!/bin/sh\necho programa novo\n");
        EXPECT_TRUE(QFileInfo(pasta.filePath("programa.exe")).isExecutable()) << nome.toStdString();
        EXPECT_EQ(Conteudo(pasta.filePath("leia.txt")), "leia-me\n");
    }
}

TEST(ArquivoCompactado, EntryLeavingTheFolderOrBrokenArchiveFails)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath("destino");
    QString erro;
    EXPECT_FALSE(Extrai_Arquivo_Compactado(Fixture("fora.zip"), pasta, nullptr, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(raiz.filePath("fora.txt")));

    QFile quebrado(raiz.filePath("quebrado.rar"));
    ASSERT_TRUE(quebrado.open(QIODevice::WriteOnly));
    quebrado.write(Conteudo(Fixture("programa.rar")).left(60));
    quebrado.close();
    EXPECT_FALSE(Extrai_Arquivo_Compactado(quebrado.fileName(), pasta));
}
