/*
 * Reads the utility module's style from the settings and turns the settings' colour text into
 * QColor. A colour text is either a name from CORES or a decimal, "$" or "0x" hex number.
 * Cor_Do_Numero splits the number by its top byte into a plain colour in blue-green-red order or a
 * system colour. Cor_Sistema takes a system colour from the application palette or, with no GUI
 * application, from fixed values. Every failure along the way returns the caller's default.
 */
#include "util/estilo_uteis.h"

#include "data/config_geral.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdint>

namespace {

struct CorNomeada {
    const char* nome;
    quint32 valor;  // as the settings store it: blue-green-red, system colours 0xFF0000nn
};

// The colour names of the settings (compared without regard to case).
constexpr CorNomeada CORES[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006}, {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018}, {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D}, {"clMenuBar", 0xFF00001E},
};

// System colours: the application palette's role, or the classic Windows
// value when there is no application (tools).
struct CorSistema {
    int indice;
    QPalette::ColorRole papel;
    QRgb classica;
};
constexpr CorSistema SISTEMA[] = {
    {0x04, QPalette::Window, 0xF0F0F0},          {0x05, QPalette::Base, 0xFFFFFF},
    {0x07, QPalette::WindowText, 0x000000},      {0x08, QPalette::Text, 0x000000},
    {0x0D, QPalette::Highlight, 0x0078D7},       {0x0E, QPalette::HighlightedText, 0xFFFFFF},
    {0x0F, QPalette::Button, 0xF0F0F0},          {0x10, QPalette::Dark, 0xA0A0A0},
    {0x11, QPalette::PlaceholderText, 0x6D6D6D}, {0x12, QPalette::ButtonText, 0x000000},
    {0x14, QPalette::Light, 0xFFFFFF},           {0x15, QPalette::Shadow, 0x696969},
    {0x16, QPalette::Midlight, 0xE3E3E3},        {0x17, QPalette::ToolTipText, 0x000000},
    {0x18, QPalette::ToolTipBase, 0xFFFFE1},     {0x1A, QPalette::Link, 0x0066CC},
    {0x1D, QPalette::Highlight, 0x0078D7},       {0x1E, QPalette::Window, 0xF0F0F0},
};

// Indexes listed in SISTEMA map to a palette role; unlisted ones up to 0x1E, such as 0x19, take
// the window colour, and higher ones, as from 0xFF0000FF, return padrao.
QColor Cor_Sistema(int indice, const QColor& padrao)
{
    for (const CorSistema& s : SISTEMA) {
        if (s.indice != indice)
            continue;
        // The qobject_cast tells a GUI application from a plain QCoreApplication or none, where
        // the palette cannot be asked.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(s.papel);
        return QColor::fromRgb(s.classica);
    }
    // Caption and border colours have no palette role: the window colour.
    if (indice >= 0 && indice <= 0x1E) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(QPalette::Window);
        return QColor::fromRgb(0xF0F0F0);
    }
    return padrao;
}

QColor Cor_Do_Numero(quint32 valor, const QColor& padrao)
{
    // A top byte of 0 to 2 means a plain colour and 0xFF a system colour index in the low byte;
    // any other top byte returns padrao.
    switch (valor >> 24) {
    case 0x00:
    case 0x01:  // palette-relative forms: the plain colour
    case 0x02:
        // The low byte is red: "$0080FF", that is 0x0080FF, becomes QColor(255, 128, 0).
        return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
    case 0xFF:
        return Cor_Sistema(int(valor & 0xFF), padrao);
    default:  // clNone, clDefault and other marks
        return padrao;
    }
}

}  // namespace

QColor Cor_Delphi(const QString& texto, const QColor& padrao)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return padrao;
    for (const CorNomeada& c : CORES) {
        if (t.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return Cor_Do_Numero(c.valor, padrao);
    }
    bool ok = false;
    qint64 n = 0;
    if (t.startsWith(QLatin1Char('$')))
        n = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = t.mid(2).toLongLong(&ok, 16);
    else
        n = t.toLongLong(&ok, 10);
    // Negative decimals down to INT32_MIN are cast to their 32-bit pattern: -16777201 becomes
    // 0xFF00000F, the same as "clBtnFace". Text that is not a whole number, or beyond 32 bits,
    // returns padrao.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return padrao;
    return Cor_Do_Numero(quint32(n), padrao);
}

EstiloUteis Carrega_Estilo_Uteis(TdtmPDV& pdv)
{
    EstiloUteis e;
    auto texto = [&](const char* chave) {
        return Busca_Valor_Referencia(pdv, QString::fromLatin1(chave), QStringLiteral("S")).toString();
    };
    const QString fonte = texto("ger_nomedafonte");
    // A blank font name keeps the default family; a size that is zero, negative or not a number
    // keeps 9.
    if (!fonte.trimmed().isEmpty())
        e.fonte = fonte;
    const qint64 tamanho =
        Busca_Valor_Referencia(pdv, QStringLiteral("ger_tam_dafonte"), QStringLiteral("I")).toLongLong();
    if (tamanho > 0)
        e.tamanhoFonte = int(tamanho);
    // Each colour passes its current default as padrao, so a missing or unreadable setting leaves
    // it as it was; corFundo may stay invalid, which Cor_Fundo_Estilo resolves to the button face.
    e.corFonte = Cor_Delphi(texto("ger_cor_dafonte"), e.corFonte);
    e.corEdicao = Cor_Delphi(texto("ger_cor_opcao_edicao"), e.corEdicao);
    e.corFundo = Cor_Delphi(texto("ger_cor_daGrade"), e.corFundo);
    e.corZebra = Cor_Delphi(texto("ger_cor_daLinhaZebrada"), e.corZebra);
    return e;
}
