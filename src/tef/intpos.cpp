/*
 * Encodes and decodes the INTPOS line format. Requests are built with Linha_Intpos and
 * Texto_Intpos, and Le_Intpos parses responses into a list of fields that the look-up helpers
 * search by code and index. Every numeric reading passes through Numero_Intpos, so text that is
 * not all digits never becomes a number by accident.
 */
#include "tef/intpos.h"

#include "base/cp1252.h"

#include <algorithm>
#include <climits>
#include <cmath>

QString Linha_Intpos(int codigo, int indice, const QString& valor)
{
    return QStringLiteral("%1-%2 = %3")
        .arg(codigo, 3, 10, QLatin1Char('0'))
        .arg(indice, 3, 10, QLatin1Char('0'))
        .arg(valor);
}

QByteArray Texto_Intpos(const QStringList& linhas)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    // The terminator is always added here, so callers pass only their own fields.
    texto += Linha_Intpos(999, 999, QStringLiteral("0")) + QStringLiteral("\r\n");
    return Para_Cp1252(texto);
}

RespostaIntpos Le_Intpos(const QByteArray& dados)
{
    RespostaIntpos resposta;
    const QString texto = De_Cp1252(dados);
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        while (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        CampoIntpos campo;
        // Fixed columns: for "001-000 = 123" the code is "001", the index "000" and the value
        // "123" from position 10; shorter lines give empty parts.
        campo.codigo = linha.left(3);
        campo.campo2 = linha.mid(4, 3);
        campo.Dados_linha = linha.mid(10);
        if (campo.codigo != QLatin1String("825"))
            campo.Dados_linha.truncate(80);
        resposta.append(campo);
    }
    return resposta;
}

QString Valor_Intpos(const RespostaIntpos& resposta, const QString& codigo)
{
    for (const CampoIntpos& c : resposta)
        if (c.codigo == codigo)
            return c.Dados_linha;
    return {};
}

QString Valor_Intpos(const RespostaIntpos& resposta, const QString& codigo, const QString& indice)
{
    for (const CampoIntpos& c : resposta)
        if (c.codigo == codigo && c.campo2 == indice)
            return c.Dados_linha;
    return {};
}

std::optional<qint64> Numero_Intpos(const QString& valor)
{
    const QString t = valor.trimmed();
    // At most 18 digits, so toLongLong cannot overflow a qint64, whose maximum has 19 digits.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

qint64 Numero_Intpos_Ou_Zero(const QString& valor) { return Numero_Intpos(valor).value_or(0); }

bool Identificador_Confere(const RespostaIntpos& resposta, const QString& identificador)
{
    const auto recebido = Numero_Intpos(Valor_Intpos(resposta, QStringLiteral("001")));
    // Compared as numbers, so "000123" sent matches "123" received.
    const auto enviado = Numero_Intpos(identificador);
    return recebido && enviado && *recebido == *enviado;
}

bool Transacao_Aprovada(const RespostaIntpos& resposta)
{
    // A status of "00" also reads as 0 and counts as approved.
    const auto status = Numero_Intpos(Valor_Intpos(resposta, QStringLiteral("009")));
    return status && *status == 0;
}

int Linhas_Do_Comprovante(const RespostaIntpos& resposta)
{
    // Clamped so that a long digit string cannot overflow the int.
    return int(std::min<qint64>(Numero_Intpos_Ou_Zero(Valor_Intpos(resposta, QStringLiteral("028"))), INT_MAX));
}

QStringList Comprovante_Intpos(const RespostaIntpos& resposta)
{
    return Comprovante_Intpos(resposta, LLONG_MIN, LLONG_MAX);
}

QStringList Comprovante_Intpos(const RespostaIntpos& resposta, qint64 primeira, qint64 ultima)
{
    QList<std::pair<qint64, QString>> linhas;
    for (const CampoIntpos& c : resposta) {
        if (c.codigo != QLatin1String("029"))
            continue;
        // An index that is not a number counts as 0.
        const qint64 indice = Numero_Intpos_Ou_Zero(c.campo2);
        if (indice >= primeira && indice <= ultima)
            linhas.append({indice, c.Dados_linha.size() >= 2 ? c.Dados_linha.mid(1, c.Dados_linha.size() - 2)
                                                              : QString()});
    }
    // The stable sort keeps file order among lines of equal index.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texto;
    for (const auto& l : linhas)
        texto.append(l.second);
    return texto;
}

bool Resposta_Completa(const RespostaIntpos& resposta)
{
    return std::any_of(resposta.begin(), resposta.end(),
                       [](const CampoIntpos& c) { return c.codigo == QLatin1String("999"); });
}

QString Valor_Centavos_Intpos(double valor)
{
    // llround is used instead of truncation: 0.29 * 100 is slightly below 29 as a double, yet this
    // still gives "29".
    return QString::number(std::llround(valor * 100.0));
}

int Bandeira_Intpos(const RespostaIntpos& resposta)
{
    // Only the last six digits are kept, so the value fits an int: 1234567 gives 234567.
    return int(Numero_Intpos_Ou_Zero(Valor_Intpos(resposta, QStringLiteral("601"))) % 1000000);
}
