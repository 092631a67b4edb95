/*
 * Reads and writes INTPOS field files and gives simple lookups over their field list.
 * ArquivoIntpos keeps fields in file order. valor, tem and define act on the first field with the
 * same code and index, so define keeps an existing field in place and appends a new one at the
 * end. Le_Intpos and Texto_Intpos convert through CP1252 and share the closing line FECHO, which
 * Intpos_Completo also looks for.
 */
#include "intpos_gerenciador.h"

#include "base/cp1252.h"

#include <QRegularExpression>
#include <stdexcept>

namespace gerenciador_tef {

namespace {

const QString FECHO = QStringLiteral("999-999 = 0");

[[noreturn]] void Erro(int numero, const QString& texto)
{
    throw std::runtime_error(QStringLiteral("linha %1: %2").arg(numero).arg(texto).toStdString());
}

}  // namespace

QString ArquivoIntpos::valor(int codigo, int indice) const
{
    for (const CampoIntpos& c : campos)
        if (c.codigo == codigo && c.indice == indice)
            return c.valor;
    return {};
}

bool ArquivoIntpos::tem(int codigo, int indice) const
{
    for (const CampoIntpos& c : campos)
        if (c.codigo == codigo && c.indice == indice)
            return true;
    return false;
}

void ArquivoIntpos::define(int codigo, int indice, const QString& valor)
{
    for (CampoIntpos& c : campos)
        if (c.codigo == codigo && c.indice == indice) {
            c.valor = valor;
            return;
        }
    campos << CampoIntpos{codigo, indice, valor};
}

void ArquivoIntpos::remove(int codigo)
{
    campos.removeIf([codigo](const CampoIntpos& c) { return c.codigo == codigo; });
}

bool Intpos_Completo(const QByteArray& bytes)
{
    QByteArray texto = bytes;
    // Trailing CR and LF are dropped first. If no LF remains, fim is -1 and the whole text is
    // compared. A text ending in "999-999 = 0" without CR LF passes here, but Le_Intpos refuses
    // it.
    while (texto.endsWith('\n') || texto.endsWith('\r'))
        texto.chop(1);
    const qsizetype fim = texto.lastIndexOf('\n');
    return texto.mid(fim + 1) == FECHO.toLatin1();
}

ArquivoIntpos Le_Intpos(const QByteArray& bytes)
{
    static const QRegularExpression padrao(QStringLiteral("^(\\d{3})-(\\d{3}) = (.*)$"));
    ArquivoIntpos arquivo;
    const QStringList linhas = De_Cp1252(bytes).split(QLatin1Char('\n'));
    bool fechado = false;
    for (int i = 0; i < linhas.size(); ++i) {
        const int numero = i + 1;
        QString linha = linhas[i];
        const bool ultima = i == linhas.size() - 1;
        // Only the empty piece after the final LF is skipped. An empty line anywhere else fails
        // the CR check.
        if (ultima && linha.isEmpty())
            break;  // what follows the last line's LF
        if (fechado)
            Erro(numero, QStringLiteral("depois de \"999-999 = 0\": ") + linha);
        if (!linha.endsWith(QLatin1Char('\r')))
            Erro(numero, QStringLiteral("sem CR LF no fim: ") + linha);
        linha.chop(1);
        if (linha == FECHO) {
            fechado = true;
            continue;
        }
        const QRegularExpressionMatch m = padrao.match(linha);
        if (!m.hasMatch())
            Erro(numero, QStringLiteral("não é \"ccc-iii = valor\": ") + linha);
        arquivo.campos << CampoIntpos{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)};
    }
    if (!fechado)
        Erro(int(linhas.size()), QStringLiteral("falta \"999-999 = 0\""));
    return arquivo;
}

QByteArray Texto_Intpos(const ArquivoIntpos& arquivo)
{
    QString texto;
    for (const CampoIntpos& c : arquivo.campos)
        texto += QStringLiteral("%1-%2 = ")
                     .arg(c.codigo, 3, 10, QLatin1Char('0'))
                     .arg(c.indice, 3, 10, QLatin1Char('0')) +
                 c.valor + QStringLiteral("\r\n");
    texto += FECHO + QStringLiteral("\r\n");
    return Para_Cp1252(texto);
}

}  // namespace gerenciador_tef
