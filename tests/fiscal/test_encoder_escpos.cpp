/*
 * Checks the ESC/POS encoder byte by byte: each brand's full command stream against a fixed
 * sequence, the brand profiles, the paper width, native and raster QR codes, the removal of
 * control bytes from text, and the status queries. EncoderEscPos methods return the encoder, so
 * calls chain, and each appends to one buffer that bytes() reads and tira() reads and clears.
 * Several tests also run the output through Decodifica_EscPos to check what the paper would show.
 */
#include "fiscal/escpos/encoder_escpos.h"

#include "fiscal/escpos/decodificador_escpos.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

// The spaces in the literal are only for reading; they are removed before parsing.
QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

}  // namespace

TEST(EncoderEscPos, GoldenStreamOfEachBrand)
{
    // Only the QR module size and the drawer command change from brand to brand; the rest of the
    // stream is shared.
    struct Caso {
        PerfilImpressora perfil;
        const char* modulo;
        const char* gaveta;
    };
    const Caso casos[] = {
        {Perfil_Bematech(), "05", "1b 76 8c"},
        {Perfil_Epson(), "04", "1b 70 00 19 fa"},
        {Perfil_Daruma(), "03", "1b 70 00 19 fa"},
        {Perfil_Generico(), "04", "1b 70 00 19 fa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.perfil.marca.toStdString());
        EncoderEscPos e(c.perfil);
        e.inicializa().paginaCodigo().alinhamento(Alinhamento::Centro).negrito(true);
        e.linha(QStringLiteral("Ação É ç")).negrito(false).alinhamento(Alinhamento::Esquerda);
        e.condensado(true).linha(QStringLiteral("Item")).condensado(false);
        e.expandido(true).linha(QStringLiteral("TOTAL")).expandido(false);
        e.alinhamento(Alinhamento::Direita).espacamento(30).avanca(2);
        e.qrCode(QStringLiteral("abc"), c.perfil.moduloQr).corte().corte(true).gaveta();

        // Built from the same calls in the same order as above, so a change in any one command
        // shows as a shifted or changed byte in the hex.
        const QByteArray esperado =
            hex("1b40 1b7402 1b6101 1b4501") + hex("41 87 c6 6f 20 90 20 87 0a") + hex("1b4500 1b6100") +
            hex("1b4d01") + "Item\n" + hex("1b4d00") + hex("1d2111") + "TOTAL\n" + hex("1d2100") +
            hex("1b6102 1b331e 1b6402") +
            hex("1d286b 0400 3141 3200") + hex("1d286b 0300 3143") + hex(c.modulo) + hex("1d286b 0300 3145 31") +
            hex("1d286b 0600 3150 30") + "abc" + hex("1d286b 0300 3151 30") +
            hex("1d5600 1d5601") + hex(c.gaveta);
        // Compared as spaced hex so a failure shows which byte differs.
        EXPECT_EQ(e.bytes().toHex(' '), esperado.toHex(' '));
    }
}

TEST(EncoderEscPos, ProfilesOfBrandNames)
{
    // Brand names are trimmed and matched regardless of case; an unknown brand falls back to the
    // generic profile.
    EXPECT_EQ(Perfil_Da_Marca(QStringLiteral(" epson ")).marca, "EPSON");
    EXPECT_EQ(Perfil_Da_Marca(QStringLiteral("Bematech")).comandoGaveta, hex("1b768c"));
    EXPECT_EQ(Perfil_Da_Marca(QStringLiteral("ELGIN")).marca, "GENERICA");
    const PerfilImpressora b = Perfil_Bematech();
    EXPECT_EQ(b.colunas, 48);
    EXPECT_EQ(b.colunasCondensado, 64);
    EXPECT_EQ(b.paginaCp850, 2);
}

TEST(EncoderEscPos, PaperWidthInPrintableDots)
{
    // The width goes low byte first, so 384 is 80 01; a tiny paper still gives a width of 1 rather
    // than 0.
    const std::pair<int, const char*> casos[] = {
        {58, "1d 57 80 01"},  // 384
        {80, "1d 57 40 02"},  // 576
        {76, "1d 57 10 02"},  // 528
        {5, "1d 57 01 00"},   // never zero
    };
    for (const auto& [mm, bytes] : casos)
        EXPECT_EQ(EncoderEscPos().larguraPapel(mm).bytes().toHex(' '), bytes) << mm;
}

TEST(EncoderEscPos, QrLongerThan255BytesCarriesItsLengthInTwoBytes)
{
    // 44 characters of address plus 256 digits make the 300 checked next.
    const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/nfce/consulta?p=") + QString(256, u'7');
    ASSERT_EQ(url.size(), 300);
    EncoderEscPos e;
    e.qrCode(url, 6, CorrecaoQr::Q);
    const QByteArray b = e.bytes();
    // Module size 6 and correction level Q each reach their own command.
    EXPECT_TRUE(b.contains(hex("1d286b 0300 3143 06")));
    EXPECT_TRUE(b.contains(hex("1d286b 0300 3145 32")));
    const qsizetype guarda = b.indexOf(hex("1d286b 2f01 3150 30"));  // 303 = 0x012F
    ASSERT_GE(guarda, 0);
    // The store command's header is 8 bytes, so the 300 data bytes follow it and the print command
    // starts 308 bytes after it.
    EXPECT_EQ(b.mid(guarda + 8, 300), url.toLatin1());
    EXPECT_EQ(b.mid(guarda + 308), hex("1d286b 0300 3151 30"));
    EXPECT_EQ(Decodifica_EscPos(b), QStringLiteral("[QR:%1]\n").arg(url));

    // The most a QR code holds still goes; one byte more would be refused by
    // the printer halfway, so nothing is sent.
    EXPECT_TRUE(EncoderEscPos().qrCode(QString(7089, u'1'), 4).bytes().contains(hex("1d286b b41b 3150 30")));
    EXPECT_TRUE(EncoderEscPos().qrCode(QString(7090, u'1'), 4).bytes().isEmpty());
}

TEST(EncoderEscPos, RasterQrWhenThePrinterHasNoNativeOne)
{
    PerfilImpressora p = Perfil_Generico();
    p.qrNativo = false;
    EncoderEscPos e(p);
    e.qrCode(QStringLiteral("abc"), 3);
    const QByteArray b = e.bytes();
    // Version 1 (21 modules) with a 4-module quiet zone: 29 x 3 = 87 dots, 11 bytes a row.
    ASSERT_EQ(b.left(8), hex("1d763000 0b00 5700"));
    // 8 header bytes, then 87 rows of 11 bytes; 88 bits cover the 87 dots.
    ASSERT_EQ(b.size(), 8 + 11 * 87);
    // Dot x of row y is bit x % 8 of byte x / 8, most significant bit first.
    auto preto = [&](int x, int y) { return (static_cast<unsigned char>(b[8 + y * 11 + x / 8]) & (0x80 >> (x % 8))) != 0; };
    // Row 11 is the last of the 12 quiet-zone rows (4 modules x 3 dots).
    for (int x = 0; x < 87; ++x)
        EXPECT_FALSE(preto(x, 11)) << "quiet zone, dot " << x;
    // The finder's top edge: 7 modules black from dot 12, then the white separator.
    for (int x = 12; x < 33; ++x)
        EXPECT_TRUE(preto(x, 12)) << x;
    // Dot 33 is the first dot of the separator module.
    EXPECT_FALSE(preto(33, 12));
    // The decoder reports a raster QR by its module count, not its data.
    EXPECT_EQ(Decodifica_EscPos(b), "[QR-IMAGEM 21x21]\n");
}

TEST(EncoderEscPos, TextFromDataNeverCarriesAControlByte)
{
    const struct {
        QString texto;
        bool linhas;
        QByteArray esperado;
    } casos[] = {
        {QStringLiteral("Jo\x1b" "dao\x1d" "V\x01"), true, "JodaoV"},
        {QStringLiteral("a\x10\x04\x01" "b") + QChar(0x7F) + QChar(0x9B) + QStringLiteral("c"), true, "abc"},
        {QStringLiteral("linha 1\r\nlinha 2\t!"), true, "linha 1\r\nlinha 2!"},
        {QStringLiteral("linha 1\r\nlinha 2"), false, "linha 1linha 2"},
        {QStringLiteral("Ação"), true, hex("41 87 c6 6f")},
    };
    // ESC, GS, DLE, EOT, SOH, DEL and 0x9B are dropped; with linhas true CR and LF stay but the
    // tab goes, with false they go too; accented text becomes code page bytes.
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Para_Impressora(c.texto, c.linhas).toHex(' '), c.esperado.toHex(' ')) << c.texto.toStdString();

    EncoderEscPos e;
    // The length of 20 keeps the trailing NUL inside the string, so its removal is checked too.
    e.linha(QString::fromLatin1("Cliente \x1b" "d\x09" "Fulano\x1dV\x00", 20));
    EXPECT_FALSE(e.bytes().contains('\x1b'));
    EXPECT_FALSE(e.bytes().contains('\x1d'));
    // Only the newline added by linha is left once the control bytes are stripped.
    EXPECT_EQ(Decodifica_EscPos(e.bytes()), "Cliente dFulanoV\n");
}

TEST(EncoderEscPos, StatusQueriesAndTakingTheBytes)
{
    EXPECT_EQ(Comando_Status_Impressora(), hex("100401"));
    EXPECT_EQ(Comando_Status_Papel(), hex("100404"));
    EncoderEscPos e;
    // 300 lines do not fit one feed command's byte, so they go as 255 and then 45.
    e.avanca(300);
    // tira hands back the buffer and empties it.
    EXPECT_EQ(e.tira(), hex("1b64ff 1b642d"));
    EXPECT_TRUE(e.bytes().isEmpty());
}
