/*
 * Collects request lines in order. texto renders them with indents and padded keys. bytes gives
 * the same text in CP1252. linhasTabela turns the value lines into rows tagged with their latest
 * section.
 */
#include "nfce/linhas_requisicao.h"

#include "base/cp1252.h"

void LinhasRequisicao::secao(const QString& nome, int recuo)
{
    linhas_.push_back({true, recuo, nome, QString()});
}

void LinhasRequisicao::valor(int recuo, const QString& chave, const QString& valor)
{
    QString semQuebra = valor;
    semQuebra.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    linhas_.push_back({false, recuo, chave, semQuebra});
}

void LinhasRequisicao::linhaVazia()
{
    linhas_.push_back({false, 0, QString(), QString()});
}

void LinhasRequisicao::acrescenta(const LinhasRequisicao& outras)
{
    linhas_.insert(linhas_.end(), outras.linhas_.begin(), outras.linhas_.end());
}

QString LinhasRequisicao::texto() const
{
    QString t;
    for (const Linha& l : linhas_) {
        // The indent applies to section headers too.
        t += QString(l.recuo, QLatin1Char(' '));
        if (l.ehSecao)
            t += QLatin1Char('[') + l.chave + QLatin1Char(']');
        else if (l.chave.isEmpty())
            t += l.valor;
        else
            t += l.chave.leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" = ") + l.valor;
        t += QStringLiteral("\r\n");
    }
    return t;
}

QByteArray LinhasRequisicao::bytes() const { return Para_Cp1252(texto()); }

std::vector<LinhaTabelaNfce> LinhasRequisicao::linhasTabela() const
{
    std::vector<LinhaTabelaNfce> rows;
    QString secaoAtual;
    for (const Linha& l : linhas_) {
        if (l.ehSecao)
            secaoAtual = l.chave;
        else if (!l.chave.isEmpty())
            rows.push_back({secaoAtual, l.chave, l.valor});
    }
    return rows;
}
