/*
 * Checks ArquivoIni against files whose raw bytes are written and read back directly. Sections and
 * keys are looked up in any letter case, and values keep inline semicolons and inner spaces. An
 * edit rewrites only the lines it touches, in CRLF and the file's single-byte encoding, keeping
 * comments, unknown keys and the original spelling of names. Further checks cover deleting and
 * emptying sections, creating missing folders on save, failing where nothing can be written, and
 * integer parsing with a default for anything unparsable.
 */
#include "base/arquivo_ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file makes the byte
// comparisons fail instead of crashing.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, not from the test that called it.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// As Windows wrote it: CRLF, CP1252, a comment, keys this program does not know.
const QByteArray k_windows =
    "; Configura\xe7\xe3o do PDV\r\n"
    "[Geral]\r\n"
    "Banco = C:\\PDV\\BD\\X.KZT\r\n"
    "Loja=Padaria S\xe3o Jo\xe3o\r\n"
    "Desconhecida=mant\xe9m ; isto tamb\xe9m\r\n"
    "\r\n"
    "[ECF]\r\n"
    "Porta=COM2\r\n"
    "Ativo=1\r\n"
    "Aspas=\"  com brancos  \"\r\n";

}  // namespace

TEST(ArquivoIni, ReadsAFileWrittenOnWindows)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("Config_PDV.ini");
    escreve(caminho, k_windows);
    ArquivoIni ini(caminho);
    // Spaces around "=" are dropped from both the key and the value.
    EXPECT_EQ(ini.le("Geral", "Banco"), "C:\\PDV\\BD\\X.KZT");
    EXPECT_EQ(ini.le("geral", "LOJA"), QStringLiteral(u"Padaria São João"));
    // The semicolon inside a value is kept as part of it; only the line that starts with ";" is a
    // comment.
    EXPECT_EQ(ini.le("GERAL", "desconhecida"), QStringLiteral(u"mantém ; isto também"));
    // The surrounding quotes are removed, but the spaces inside them are kept.
    EXPECT_EQ(ini.le("ECF", "Aspas"), "  com brancos  ");
    EXPECT_EQ(ini.le("ECF", "Falta", "padrao"), "padrao");
    EXPECT_EQ(ini.le("Falta", "Porta", "x"), "x");
    EXPECT_TRUE(ini.leBool("ecf", "ativo"));
    // "COM2" is not an integer, so the default -1 is returned.
    EXPECT_EQ(ini.leInteiro("ECF", "Porta", -1), -1);
    EXPECT_TRUE(ini.existeSecao("ecf"));
    EXPECT_TRUE(ini.existeChave("Ecf", "PORTA"));
    EXPECT_FALSE(ini.existeChave("Geral", "Porta"));
    // Names come back with their spelling from the file and in file order, whatever case the
    // lookup used.
    EXPECT_EQ(ini.secoes(), (QStringList{"Geral", "ECF"}));
    EXPECT_EQ(ini.chaves("geral"), (QStringList{"Banco", "Loja", "Desconhecida"}));
}

TEST(ArquivoIni, ChangingOneKeyKeepsEverythingElseByteForByte)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("Config_PDV.ini");
    escreve(caminho, k_windows);
    ArquivoIni ini(caminho);
    // Written with a different letter case, yet the file keeps "Porta" and only the value and its
    // encoding change.
    ini.grava("ecf", "PORTA", QStringLiteral(u"COM3 ção"));
    ASSERT_TRUE(ini.salva());
    QByteArray esperado = k_windows;
    esperado.replace("Porta=COM2\r\n", "Porta=COM3 \xe7\xe3o\r\n");
    EXPECT_EQ(le(caminho), esperado);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Config_PDV.ini"});  // no temporary left

    // Unchanged values rewrite nothing; a new key goes after the section's last key.
    ini.grava("Geral", "Banco", "C:\\PDV\\BD\\X.KZT");
    // A new key goes after Geral's last key and before the blank line that ends the section.
    ini.gravaInteiro("GERAL", "Novo", 42);
    // A missing section is appended at the end, after a blank line.
    ini.gravaBool("Outra", "Liga", true);
    ASSERT_TRUE(ini.salva());
    esperado.replace("mant\xe9m ; isto tamb\xe9m\r\n", "mant\xe9m ; isto tamb\xe9m\r\nNovo=42\r\n");
    esperado += "\r\n[Outra]\r\nLiga=1\r\n";
    EXPECT_EQ(le(caminho), esperado);
    EXPECT_EQ(ArquivoIni(caminho).leInteiro("geral", "novo"), 42);
}

TEST(ArquivoIni, LineFeedsAloneAreReadAndCrlfIsWritten)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("lf.ini");
    escreve(caminho, "[A]\nx=1\n");
    ArquivoIni ini(caminho);
    EXPECT_EQ(ini.le("a", "X"), "1");
    ASSERT_TRUE(ini.salva());
    // Lines that ended in LF alone come back ending in CRLF after saving.
    EXPECT_EQ(le(caminho), "[A]\r\nx=1\r\n");
}

TEST(ArquivoIni, DeletingKeysAndSections)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("d.ini");
    escreve(caminho, k_windows);
    ArquivoIni ini(caminho);
    ini.apagaChave("GERAL", "loja");
    ini.apagaSecao("ecf");
    ASSERT_TRUE(ini.salva());
    // The blank line before the deleted ECF section stays, so the file ends with two CRLFs.
    EXPECT_EQ(le(caminho),
              "; Configura\xe7\xe3o do PDV\r\n[Geral]\r\nBanco = C:\\PDV\\BD\\X.KZT\r\n"
              "Desconhecida=mant\xe9m ; isto tamb\xe9m\r\n\r\n");
}

TEST(ArquivoIni, EmptyingASectionKeepsItsHeaderAndTheOtherSections)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("e.ini");
    escreve(caminho, "[Geral]\r\nA=1\r\n[cabecalho]\r\nLIN000=X\r\n; nota\r\n\r\n[ECF]\r\nB=2\r\n");
    ArquivoIni ini(caminho);
    ini.esvaziaSecao("CABECALHO");
    ASSERT_TRUE(ini.salva());
    // The keys, the comment and the blank line inside cabecalho go; its header and the other
    // sections stay byte for byte.
    EXPECT_EQ(le(caminho), "[Geral]\r\nA=1\r\n[cabecalho]\r\n[ECF]\r\nB=2\r\n");
}

TEST(ArquivoIni, AMissingFileAndFolderAreCreatedOnSave)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("nova/pasta/Estado.ini");
    ArquivoIni ini(caminho);
    EXPECT_FALSE(ini.existeSecao("Estado"));
    EXPECT_EQ(ini.le("Estado", "numCupom", "0"), "0");
    ini.grava("Estado", "numCupom", "000123");
    ASSERT_TRUE(ini.salva());
    // Before saving, the missing file reads as empty and gives the default "0"; the save then
    // creates both folders.
    EXPECT_EQ(le(caminho), "[Estado]\r\nnumCupom=000123\r\n");
}

TEST(ArquivoIni, SaveFailsWhereItCannotWrite)
{
    ArquivoIni ini("/proc/nao/pode.ini");
    ini.grava("A", "b", "c");
    EXPECT_FALSE(ini.salva());
}

TEST(ArquivoIni, IntegersAsTIniFileReadsThem)
{
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("i.ini");
    // Worked values: " 12 " trims to 12, "0x1F" is 31, "$10" is 16 and "-7" stays -7; "1,5", an
    // empty value and a missing key all give the default 99.
    escreve(caminho, "[N]\r\na= 12 \r\nb=0x1F\r\nc=$10\r\nd=-7\r\ne=1,5\r\nf=\r\n");
    ArquivoIni ini(caminho);
    const struct { const char* chave; int valor; } casos[] = {
        {"a", 12}, {"b", 31}, {"c", 16}, {"d", -7}, {"e", 99}, {"f", 99}, {"g", 99}};
    for (const auto& c : casos)
        EXPECT_EQ(ini.leInteiro("N", c.chave, 99), c.valor) << c.chave;
    // Both checks hold when leBool falls back to its default for an empty or unparsable value.
    EXPECT_FALSE(ini.leBool("N", "f", false));
    EXPECT_TRUE(ini.leBool("N", "e", true));
}
