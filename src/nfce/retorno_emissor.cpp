/*
 * Parses an emitter response text into one RetornoEmissor record and tells which result codes
 * count as success. Each line is split at its first "=", and the key is trimmed and upper-cased.
 * The value stops at a second "=", if there is one. RESULTADO and MENSAGEM are read for every kind
 * of response. Receipt, key, batch, protocol and memo are filled only for NOTA and CONSULTA.
 */
#include "nfce/retorno_emissor.h"

#include <QStringList>

namespace {

// Gives the short label for a result code. For example, 204 or 999 gives "Rejeicao" and 301 gives
// "Uso denegado". Code 110 counts as a denial only for a note, so for CONSULTA it gives an empty
// label.
QString mensagemCurta(int r, bool nota)
{
    if ((r >= 201 && r <= 299) || (r >= 401 && r <= 488) || r == 999)
        return QStringLiteral("Rejeicao");
    if (r == 301 || r == 302 || (nota && r == 110))
        return QStringLiteral("Uso denegado");
    return {};
}

}  // namespace

RetornoEmissor Le_Retorno_Emissor(const QString& texto, const QString& tipo)
{
    const QString t = tipo.toUpper();
    const bool nota = t == QLatin1String("NOTA");
    const bool completo = nota || t == QLatin1String("CONSULTA");
    RetornoEmissor r;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toUpper();
        const QString resto = linha.mid(igual + 1);
        const QString valor = resto.left(resto.indexOf(QLatin1Char('=')));  // -1: all of it

        if (chave == QLatin1String("RESULTADO")) {
            bool ok = false;
            // A leading "0" lets an empty value parse as 0 with ok true. So "RESULTADO=" is not
            // flagged as invalid, while "abc" becomes "0abc" and fails. A negative value also
            // fails: "-5" becomes "0-5".
            const int n = (QLatin1Char('0') + valor.trimmed()).toInt(&ok);
            r.resultado = ok ? n : 0;
            r.resultadoInvalido = !ok;
            // The invalid-result text is set only when no MENSAGEM line came first. A later
            // MENSAGEM line replaces it.
            if (!ok && r.mensagem.isEmpty())
                r.mensagem = QStringLiteral("RESULTADO invalido: ") + valor.trimmed();
        } else if (chave == QLatin1String("MENSAGEM")) {
            QString m = valor;
            m.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
            r.mensagem = m;
            // The label uses the result read so far. If MENSAGEM comes before RESULTADO, it is
            // computed from 0, which gives an empty label.
            if (completo)
                r.mensagemCurta = mensagemCurta(r.resultado, nota);
        } else if (!completo) {
            // For CANCELAMENTO or any other kind, every key except RESULTADO and MENSAGEM is
            // skipped.
            continue;
        } else if (chave == QLatin1String("RECIBO")) {
            r.recibo = valor;
        } else if (chave == QLatin1String("CHAVENFE")) {
            r.chave = valor;
        } else if (chave == QLatin1String("NUMEROLOTE")) {
            r.lote = valor;
        } else if (chave == QLatin1String("NPROTOCOLO")) {
            r.protocolo = valor;
        } else if (chave == QLatin1String("NPROTOCOLONFSE")) {
            r.protocoloNfse = valor;
        } else if (chave == QLatin1String("MEMO")) {
            // For example, "MEMO=a=b^c" gives "a=b\r\nc" for a note but only "a" for CONSULTA.
            r.memo = nota ? resto : valor;
            r.memo.replace(QLatin1Char('^'), QStringLiteral("\r\n"));
        }
    }
    return r;
}

bool Resultado_De_Sucesso(int resultado)
{
    switch (resultado) {
    case 100: case 101: case 102: case 111: case 112:
    case 4012: case 4014: case 4016: case 4017: case 4021: case 4024:
        return true;
    default:
        return false;
    }
}
