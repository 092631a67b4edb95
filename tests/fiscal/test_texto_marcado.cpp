/*
 * Checks that Renderiza_Texto_Marcado turns tagged text into printer bytes through an
 * EncoderEscPos, and that Escapa_Texto_Marcado makes data print literally. comEstilos decodes the
 * bytes back into text with style markers, so expectations stay readable. bytes keeps the raw
 * output for exact comparisons. Both helpers build a fresh encoder per call and use the generic
 * profile unless another is passed, so no encoder state carries from one case to the next.
 */
#include "fiscal/escpos/texto_marcado.h"

#include "fiscal/escpos/decodificador_escpos.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

QString comEstilos(const QString& marcado, const PerfilImpressora& p = Perfil_Generico())
{
    EncoderEscPos e(p);
    Renderiza_Texto_Marcado(e, marcado);
    return Decodifica_EscPos(e.bytes(), true);
}

QByteArray bytes(const QString& marcado, const PerfilImpressora& p = Perfil_Generico())
{
    EncoderEscPos e(p);
    Renderiza_Texto_Marcado(e, marcado);
    return e.bytes();
}

}  // namespace

TEST(TextoMarcado, TagsInAnyCase)
{
    // Tags match in any case; <sl>2 gives two line breaks; <ggg> content is dropped; unknown tags
    // and a bare < stay literal; entities decode once, so &amp;lt; ends as &lt;; a stray closing
    // tag vanishes; CR LF becomes LF.
    const std::pair<const char*, const char*> casos[] = {
        {"<ce><B>TOTAL</b></CE>\nfim", "[CENTRO][NEGRITO]TOTAL[/NEGRITO][ESQUERDA]\nfim"},
        {"<c>item</C> <e>R$ 5,00</e>", "[CONDENSADO]item[/CONDENSADO] [EXPANDIDO]R$ 5,00[/EXPANDIDO]"},
        {"a<sl>2</sl>b", "a\n\nb"},
        {"<ggg>logo</ggg>x", "x"},
        {"<xyz>a</xyz> 1<2 &lt;b&gt; &amp;lt;", "<xyz>a</xyz> 1<2 <b> &lt;"},
        {"<gui></gui><G></G>", "[CORTE]\n[GAVETA]\n"},
        {"</b>solto", "solto"},
        {"l1\r\nl2", "l1\nl2"},
    };
    for (const auto& [marcado, esperado] : casos)
        EXPECT_EQ(comEstilos(QString::fromUtf8(marcado)), QString::fromUtf8(esperado)) << marcado;
}

TEST(TextoMarcado, NestedStylesSwitchOnceAndRestoreAtTheOuterClose)
{
    // One switching sequence sits before a and one before d; the inner pair adds nothing. The
    // length 10 is given because the literal holds a zero byte.
    EXPECT_EQ(bytes(QStringLiteral("<c>a<c>b</c>c</c>d")), QByteArray("\x1bM\x01" "abc\x1bM\x00" "d", 10));
    // The inner <ce> emits no second centering, and alignment returns to left only at the outer
    // </ce>.
    EXPECT_EQ(comEstilos(QStringLiteral("<ce>x<b>y<ce>z</ce>w</b>v</ce>u")),
              "[CENTRO]x[NEGRITO]yzw[/NEGRITO]v[ESQUERDA]u");
}

TEST(TextoMarcado, QrCodeWithItsModuleOrTheProfiles)
{
    const PerfilImpressora p = Perfil_Bematech();
    // &amp; is decoded before the QR data is encoded, and <lmodulo> sets the module; without it
    // this profile is expected to use module 5.
    EXPECT_EQ(bytes(QStringLiteral("<qrcode>https://x?a=1&amp;b=2<lmodulo>6</lmodulo></qrcode>"), p),
              EncoderEscPos(p).qrCode(QStringLiteral("https://x?a=1&b=2"), 6).bytes());
    EXPECT_EQ(bytes(QStringLiteral("<QRCODE>abc</QRCODE>"), p), EncoderEscPos(p).qrCode(QStringLiteral("abc"), 5).bytes());
    // Under the generic profile the QR is shown with its module and correction level M, inside the
    // centering.
    EXPECT_EQ(comEstilos(QStringLiteral("<ce><qrcode>abc<lmodulo>3</lmodulo></qrcode></ce>")),
              "[CENTRO][QR MODULO 3][QR CORRECAO M]\n[QR:abc]\n[ESQUERDA]");
}

TEST(TextoMarcado, EscapedDataPrintsAsItIs)
{
    // Escaping turns <, > and & into entities and drops ESC and 0x05 while keeping the d between
    // them.
    const QString nome = QStringLiteral("<gui></gui> Zé & <g>\x1b" "d\x05");
    EXPECT_EQ(Escapa_Texto_Marcado(nome), QStringLiteral("&lt;gui&gt;&lt;/gui&gt; Zé &amp; &lt;g&gt;d"));
    // With false the CR LF is dropped too; by default line breaks survive and the tab is removed.
    EXPECT_EQ(Escapa_Texto_Marcado(QStringLiteral("a\r\nb\tc"), false), "abc");
    EXPECT_EQ(Escapa_Texto_Marcado(QStringLiteral("a\r\nb\tc")), "a\r\nbc");

    EncoderEscPos e(Perfil_Bematech());
    Renderiza_Texto_Marcado(e, QStringLiteral("<b>Cliente: ") + Escapa_Texto_Marcado(nome) + QStringLiteral("</b>\n"));
    EXPECT_EQ(Decodifica_EscPos(e.bytes()), QStringLiteral("Cliente: <gui></gui> Zé & <g>d\n"));
    // At byte level, neither the searched pair nor the profile's drawer command appears, so the
    // escaped tags stayed text.
    EXPECT_FALSE(e.bytes().contains(QByteArray("\x1d\x56", 2)));
    EXPECT_FALSE(e.bytes().contains(Perfil_Bematech().comandoGaveta));
}
