/*
 * Renders tagged receipt text into ESC/POS encoder calls, and escapes plain data for that format.
 * Renderizador walks the text once, gathering plain text in texto_. It flushes that text to the
 * encoder before each tag that changes style or sends a command, so text before a tag prints in
 * the style then in force. Style tags keep nesting counters and call the encoder only when a
 * counter leaves or reaches zero. Escapa_Texto_Marcado writes exactly the entities that
 * decodificaEntidades turns back.
 */
#include "fiscal/escpos/texto_marcado.h"

namespace {

QString decodificaEntidades(QString t)
{
    if (!t.contains(u'&'))
        return t;
    t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    t.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    // Last, so "&amp;lt;" stays "&lt;".
    t.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return t;
}

class Renderizador {
public:
    Renderizador(EncoderEscPos& e, const QString& m) : enc_(e), m_(m) {}

    void executa()
    {
        qsizetype i = 0;
        while (i < m_.size()) {
            const qsizetype abre = m_.indexOf(u'<', i);
            if (abre < 0) {
                texto_ += m_.mid(i);
                break;
            }
            texto_ += m_.mid(i, abre - i);
            const qsizetype fecha = m_.indexOf(u'>', abre + 1);
            // A "<" with no later ">" is printed as text, together with everything after it.
            if (fecha < 0) {
                texto_ += m_.mid(abre);
                break;
            }
            // Tag names are lower-cased only for matching, so "<CE>" works. Spaces are not
            // trimmed, so "< b>" is unknown.
            const QString marca = m_.mid(abre + 1, fecha - abre - 1).toLower();
            i = fecha + 1;
            if (!trata(marca, i))
                texto_ += m_.mid(abre, fecha + 1 - abre);  // unknown: printed as it is
        }
        descarrega();
    }

private:
    // Applies one tag; `i` moves past what the tag consumed. False when the
    // tag is not one of ours.
    bool trata(const QString& marca, qsizetype& i)
    {
        if (marca == u"ce")
            return liga(centro_, [this](bool on) { enc_.alinhamento(on ? Alinhamento::Centro : Alinhamento::Esquerda); });
        if (marca == u"/ce")
            return desliga(centro_, [this](bool on) { enc_.alinhamento(on ? Alinhamento::Centro : Alinhamento::Esquerda); });
        if (marca == u"c")
            return liga(condensado_, [this](bool on) { enc_.condensado(on); });
        if (marca == u"/c")
            return desliga(condensado_, [this](bool on) { enc_.condensado(on); });
        if (marca == u"b")
            return liga(negrito_, [this](bool on) { enc_.negrito(on); });
        if (marca == u"/b")
            return desliga(negrito_, [this](bool on) { enc_.negrito(on); });
        if (marca == u"e")
            return liga(expandido_, [this](bool on) { enc_.expandido(on); });
        if (marca == u"/e")
            return desliga(expandido_, [this](bool on) { enc_.expandido(on); });
        if (marca == u"gui") {
            descarrega();
            enc_.corte();
            return true;
        }
        if (marca == u"g") {
            descarrega();
            enc_.gaveta();
            return true;
        }
        // Closing tags of the command tags do nothing, so "<gui></gui>" cuts once.
        if (marca == u"/gui" || marca == u"/g" || marca == u"/ggg")
            return true;
        if (marca == u"ggg") {  // the logo stays in the printer's memory: skipped
            ate(QStringLiteral("</ggg>"), i);
            return true;
        }
        if (marca == u"sl") {
            descarrega();
            // The count is the trimmed text up to </sl>: "<sl> 3 </sl>" feeds 3 lines, and
            // non-numeric text gives 0.
            enc_.avanca(ate(QStringLiteral("</sl>"), i).trimmed().toInt());
            return true;
        }
        if (marca == u"qrcode") {
            descarrega();
            qrCode(ate(QStringLiteral("</qrcode>"), i));
            return true;
        }
        return false;
    }

    template <typename F>
    bool liga(int& nivel, F aplica)
    {
        descarrega();
        // Only the first open switches the style on. For "<b>a<b>b</b>c</b>", bold starts at a,
        // stays on for c, and goes off at the second close.
        if (nivel++ == 0)
            aplica(true);
        return true;
    }

    // A closing tag with nothing open is swallowed.
    template <typename F>
    bool desliga(int& nivel, F aplica)
    {
        descarrega();
        if (nivel > 0 && --nivel == 0)
            aplica(false);
        return true;
    }

    // The text up to the closing tag (any case), moving past it; the rest of
    // the text when it never closes.
    QString ate(const QString& fim, qsizetype& i)
    {
        const qsizetype k = m_.indexOf(fim, i, Qt::CaseInsensitive);
        // When the closing tag is missing, k is -1 and the whole rest of the text is taken, which
        // ends the main loop.
        const QString dentro = m_.mid(i, k < 0 ? -1 : k - i);
        i = k < 0 ? m_.size() : k + fim.size();
        return dentro;
    }

    void qrCode(const QString& dentro)
    {
        QString conteudo = dentro;
        int modulo = enc_.perfil().moduloQr;
        const qsizetype k = dentro.indexOf(QLatin1String("<lmodulo>"), 0, Qt::CaseInsensitive);
        if (k >= 0) {
            conteudo = dentro.left(k);
            const qsizetype f = dentro.indexOf(QLatin1String("</lmodulo>"), k, Qt::CaseInsensitive);
            bool ok = false;
            // 9 is the length of "<lmodulo>". A value that is not a positive number keeps the
            // profile's moduloQr. Example: "abc<lmodulo>6</lmodulo>" encodes "abc" with module 6.
            const int n = dentro.mid(k + 9, f < 0 ? -1 : f - k - 9).trimmed().toInt(&ok);
            if (ok && n > 0)
                modulo = n;
        }
        enc_.qrCode(decodificaEntidades(conteudo), modulo);
    }

    void descarrega()
    {
        if (texto_.isEmpty())
            return;
        QString t = decodificaEntidades(texto_);
        t.remove(u'\r');  // lines end in LF alone
        enc_.texto(t);
        texto_.clear();
    }

    EncoderEscPos& enc_;
    // Held by reference, so the text passed in must outlive the Renderizador, as the temporary in
    // Renderiza_Texto_Marcado does.
    const QString& m_;
    QString texto_;
    int centro_ = 0;
    int condensado_ = 0;
    int negrito_ = 0;
    int expandido_ = 0;
};

bool eControle(QChar c, bool linhas)
{
    const char16_t u = c.unicode();
    // Below 0x20 everything is dropped, tab included; LF and CR survive only when linhas is true.
    // DEL and the C1 range 0x80-0x9F are dropped too.
    if (u < 0x20)
        return !(linhas && (u == u'\n' || u == u'\r'));
    return u == 0x7F || (u >= 0x80 && u <= 0x9F);
}

}  // namespace

void Renderiza_Texto_Marcado(EncoderEscPos& encoder, const QString& marcado)
{
    Renderizador(encoder, marcado).executa();
}

QString Escapa_Texto_Marcado(const QString& texto, bool linhas)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        if (eControle(c, linhas))
            continue;
        if (c == u'<')
            r += QLatin1String("&lt;");
        else if (c == u'>')
            r += QLatin1String("&gt;");
        else if (c == u'&')
            r += QLatin1String("&amp;");
        else
            r += c;
    }
    return r;
}
