/*
 * Parses and vets one line of an update file into a LinhaAtualizacao. Le_Linha_Atualizacao splits
 * the line on "^", takes the table name from the head, sends "DELETE-" heads to Exclusao, checks
 * each name with Nome_Exigido and the condition with Problema_Da_Condicao, and then collects the
 * column/value pairs. Problema_Da_Condicao is a single left-to-right scan that steps over whole
 * words and quoted literals, so nothing inside them is taken for punctuation. Define_Par and
 * Codigo_Produto_Da_Linha work on the parsed pairs afterwards.
 */
#include "util/linha_atualizacao.h"

#include "base/erros.h"
#include "data/sql_texto.h"

#include <QRegularExpression>

namespace {

const QLatin1String PREFIXO_EXCLUSAO("DELETE-");

// Index just past the literal that opens at `inicio` (the quote itself), or -1
// when it never closes. A doubled quote stands for itself inside the literal.
qsizetype Fim_Do_Literal(const QString& texto, qsizetype inicio)
{
    // The opening quote, ' or ", is the only one that closes; the other kind inside is plain text.
    // For 'it''s' starting at 0, the doubled quote at 3–4 is skipped and 7 is returned.
    const QChar aspa = texto[inicio];
    for (qsizetype i = inicio + 1; i < texto.size(); ++i) {
        if (texto[i] != aspa)
            continue;
        if (i + 1 < texto.size() && texto[i + 1] == aspa) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// Always throws, so no caller continues past a call to it.
void Recusa(const QString& motivo, const QString& texto)
{
    throw EDatabaseError(QStringLiteral("%1: %2").arg(motivo, texto));
}

QString Nome_Exigido(const QString& nome)
{
    const QString n = nome.trimmed();
    if (!Nome_Aceito_Atualizacao(n))
        Recusa(QStringLiteral("Nome de tabela ou campo recusado"), QLatin1Char('\'') + n + QLatin1Char('\''));
    return n;
}

TipoLinhaAtualizacao Tipo_Da_Tabela(const QString& tabela)
{
    // Lower-cased before comparing, so "formaPagamento" matches "formapagamento".
    const QString t = tabela.toLower();
    if (t == QLatin1String("produto"))
        return TipoLinhaAtualizacao::Produto;
    if (t == QLatin1String("pessoa"))
        return TipoLinhaAtualizacao::Pessoa;
    if (t == QLatin1String("produto_so_precos"))
        return TipoLinhaAtualizacao::ProdutoSoPrecos;
    if (t == QLatin1String("formapagamento"))
        return TipoLinhaAtualizacao::FormaPagamento;
    return TipoLinhaAtualizacao::Outra;
}

}  // namespace

bool Nome_Aceito_Atualizacao(const QString& nome)
{
    // "$" appears in no table or column of ours, only in the engine's own.
    return Identificador_Valido(nome) && !nome.contains(QLatin1Char('$'));
}

QString Problema_Da_Condicao(const QString& condicao)
{
    // A ")" that drives the depth below zero is refused at once; leftover "(" are caught after the
    // loop.
    int profundidade = 0;
    QString palavraAnterior;
    for (qsizetype i = 0; i < condicao.size(); ++i) {
        const QChar c = condicao[i];
        const QChar seguinte = i + 1 < condicao.size() ? condicao[i + 1] : QChar();
        // q'{…}' literals end where a plain scan would not look for their end.
        if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && seguinte == QLatin1Char('\''))
            return QStringLiteral("literal q'...' não aceito");
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype fim = i;
            while (fim < condicao.size() && (condicao[fim].isLetterOrNumber() || condicao[fim] == QLatin1Char('_')))
                ++fim;
            // A search condition only reads: generators would move.
            const QString palavra = condicao.mid(i, fim - i).toUpper();
            // palavraAnterior changes only on words, so punctuation between NEXT and VALUE does
            // not hide the pair; "next = value" is refused too.
            if (palavra == QLatin1String("GEN_ID") ||
                (palavraAnterior == QLatin1String("NEXT") && palavra == QLatin1String("VALUE")))
                return QStringLiteral("gerador");
            palavraAnterior = palavra;
            // fim - 1 because the loop's ++i then lands on the first character after the word.
            i = fim - 1;
            continue;
        }
        // A literal's content is skipped, so ";", "--" or "$" inside a single-quoted string are
        // accepted; only a double-quoted name is checked for "$".
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = Fim_Do_Literal(condicao, i);
            if (fim < 0)
                return QStringLiteral("aspas sem fechamento");
            // A quoted name is still a name: system objects stay out.
            if (c == QLatin1Char('"') && condicao.mid(i, fim - i).contains(QLatin1Char('$')))
                return QStringLiteral("objeto do sistema");
            i = fim - 1;
            continue;
        }
        if (c == QLatin1Char(';'))
            return QStringLiteral("mais de um comando");
        if ((c == QLatin1Char('-') && seguinte == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && seguinte == QLatin1Char('*')))
            return QStringLiteral("comentário");
        // Line breaks count as control characters; only the tab passes.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return QStringLiteral("caractere de controle");
        if (c == QLatin1Char('$'))
            return QStringLiteral("objeto do sistema");
        if (c == QLatin1Char('('))
            ++profundidade;
        else if (c == QLatin1Char(')') && --profundidade < 0)
            return QStringLiteral("parênteses desbalanceados");
    }
    if (profundidade != 0)
        return QStringLiteral("parênteses desbalanceados");
    // Empty means accepted, which includes an empty condition.
    return QString();
}

LinhaAtualizacao Le_Linha_Atualizacao(const QString& texto)
{
    // A "^" can never be part of a value or a condition, since every "^" starts a new part.
    const QStringList partes = texto.split(QLatin1Char('^'));
    LinhaAtualizacao r;

    const QString& cabeca = partes[0];
    // The name is the text after the head's first "="; with no "=", indexOf gives -1 and the whole
    // head is used.
    QString nome = cabeca.mid(cabeca.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (nome.startsWith(PREFIXO_EXCLUSAO, Qt::CaseInsensitive)) {
        r.tipo = TipoLinhaAtualizacao::Exclusao;
        // "DELETE-produto" gives Exclusao on table produto, never the Produto kind.
        r.tabela = Nome_Exigido(nome.mid(PREFIXO_EXCLUSAO.size()));
    } else {
        r.tabela = Nome_Exigido(nome);
        r.tipo = Tipo_Da_Tabela(r.tabela);
        if (r.tipo == TipoLinhaAtualizacao::ProdutoSoPrecos)
            r.tabela = QStringLiteral("produto");
    }

    if (partes.size() > 1)
        r.condicao = partes[1];
    const QString problema = Problema_Da_Condicao(r.condicao);
    if (!problema.isEmpty())
        Recusa(QStringLiteral("Condição recusada (%1)").arg(problema), r.condicao);

    for (qsizetype i = 2; i < partes.size(); ++i) {
        const QString& par = partes[i];
        if (par.trimmed().isEmpty())
            continue;
        // Split at the first "=", so a value may itself contain "=".
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual < 0)
            Recusa(QStringLiteral("Campo sem valor"), par);
        QString valor = par.mid(igual + 1);
        valor.replace(QLatin1String("#13#10"), QLatin1String("\r\n"));
        // Names are trimmed, while values keep their spaces.
        r.pares << Nome_Exigido(par.left(igual)) << valor;
    }
    return r;
}

void Define_Par(QStringList& pares, const QString& campo, const QString& valor)
{
    // Only the first pair with that name (in any case) is replaced.
    for (qsizetype i = 0; i + 1 < pares.size(); i += 2)
        if (pares[i].compare(campo, Qt::CaseInsensitive) == 0) {
            pares[i + 1] = valor;
            return;
        }
    pares << campo << valor;
}

QString Codigo_Produto_Da_Linha(const LinhaAtualizacao& linha)
{
    // A pro_cod pair wins over the condition.
    for (qsizetype i = 0; i + 1 < linha.pares.size(); i += 2)
        if (linha.pares[i].trimmed().compare(QLatin1String("pro_cod"), Qt::CaseInsensitive) == 0)
            return linha.pares[i + 1].trimmed();
    // The condition " PRO_COD = '0042' " gives "0042", leading zeros kept; "pro_cod=1 or x" gives
    // an empty text.
    static const QRegularExpression condicao(QStringLiteral("^\\s*pro_cod\\s*=\\s*'?\\s*(\\d+)\\s*'?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = condicao.match(linha.condicao);
    return m.hasMatch() ? m.captured(1) : QString();
}
