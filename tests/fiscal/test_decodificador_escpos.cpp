/*
 * Checks Decodifica_EscPos against bytes built by EncoderEscPos and against raw hex. In plain mode
 * only text, line breaks and action markers (QR, cut, drawer, status) appear; with the second
 * argument true every style and setup command also shows as a bracketed tag. Commands the decoder
 * does not know, or that end before their data, come out as bracketed hex of their bytes instead
 * of being dropped.
 */
#include "fiscal/escpos/decodificador_escpos.h"

#include "fiscal/escpos/encoder_escpos.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

// Spaces are removed before the hex is read, so the cases below can group bytes by command.
QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

}  // namespace

TEST(DecodificadorEscPos, ReceiptRoundTripPlainAndWithStyles)
{
    EncoderEscPos e(Perfil_Bematech());
    e.inicializa().paginaCodigo().larguraPapel(80).alinhamento(Alinhamento::Centro).negrito(true);
    e.linha(QStringLiteral("MERCADO SÃO JOÃO")).negrito(false).alinhamento(Alinhamento::Esquerda);
    e.condensado(true).texto(QStringLiteral("001 Pão francês")).condensado(false).linha(QStringLiteral(" 3,50"));
    e.expandido(true).linha(QStringLiteral("TOTAL 3,50")).expandido(false).espacamento(24).avanca(1);
    e.texto(QStringLiteral("consulta:")).qrCode(QStringLiteral("https://nfce/?p=1|2"), 5, CorrecaoQr::L);
    e.avanca(2).corte(true).gaveta().bruto(Comando_Status_Impressora());

    EXPECT_EQ(Decodifica_EscPos(e.bytes()),
              QStringLiteral("MERCADO SÃO JOÃO\n"
              "001 Pão francês 3,50\n"
              "TOTAL 3,50\n"
              "\n"
              "consulta:\n"
              "[QR:https://nfce/?p=1|2]\n"
              "\n\n"
              "[CORTE PARCIAL]\n"
              "[GAVETA]\n"
              "[STATUS 1]\n"));
    // In this mode each tag sits where its command was in the byte stream, so the closing
    // [/NEGRITO] comes after the newline of the bold line.
    EXPECT_EQ(Decodifica_EscPos(e.bytes(), true),
              QStringLiteral("[INICIA][PAGINA 2][LARGURA 576][CENTRO][NEGRITO]MERCADO SÃO JOÃO\n"
              "[/NEGRITO][ESQUERDA][CONDENSADO]001 Pão francês[/CONDENSADO] 3,50\n"
              "[EXPANDIDO]TOTAL 3,50\n"
              "[/EXPANDIDO][ESPACAMENTO 24]\n"
              "consulta:[QR MODULO 5][QR CORRECAO L]\n"
              "[QR:https://nfce/?p=1|2]\n"
              "\n\n"
              "[CORTE PARCIAL]\n"
              "[GAVETA]\n"
              "[STATUS 1]\n"));
}

TEST(DecodificadorEscPos, CommandVariantsAndUnknownBytes)
{
    // Each pair is hex input and expected text: every cut variant comes out as [CORTE] or [CORTE
    // PARCIAL] and every drawer variant as [GAVETA]; an unknown command keeps its parameter bytes
    // in one bracket, and a command whose declared data is missing is printed whole as hex.
    const std::pair<const char*, const char*> casos[] = {
        {"1d5600 1d5630 1d5601 1d5631 1d564105 1d564203", "[CORTE]\n[CORTE]\n[CORTE PARCIAL]\n[CORTE PARCIAL]\n[CORTE]\n[CORTE PARCIAL]\n"},
        {"1b768c 1b700019fa 1b700132c8", "[GAVETA]\n[GAVETA]\n[GAVETA]\n"},
        {"41 1b2108 42 1d4201 43 07 44", "A[ESC 21 08]B[GS 42 01]C[07]D"},
        {"41 1c70 0100", "A[FS 70][01][00]"},
        {"1d7630 00 0100 0200 ffff", "[IMAGEM 8x2]\n"},
        {"41 0d0a 100404", "A\n[STATUS 4]\n"},
        {"41 1b", "A[1B]"},
        {"1d286b 0900", "[1D 28 6B 09 00]"},
        {"1d7630 00 0200 0200 ff", "[1D 76 30 00 02 00 02 00 FF]"},
    };
    for (const auto& [bytes, esperado] : casos)
        EXPECT_EQ(Decodifica_EscPos(hex(bytes)), QString::fromLatin1(esperado)) << bytes;
}
