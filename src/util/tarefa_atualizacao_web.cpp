/*
 * Parses the text of a web update. Le_Tarefa_Atualizacao splits a job into typed blocks.
 * Le_Ordem_Download turns one order line into a URL, a destination and an optional digest, and it
 * relies on Componente_Seguro and the URL-name helpers to reject names that would leave their
 * folder. Referencia_Atualizacao and Atualizacao_Para_Loja format an update's reference and test
 * whether it targets a shop.
 */
#include "util/tarefa_atualizacao_web.h"

#include <QRegularExpression>

namespace {

// Keeps only digit characters. For example, "12.345.678/0001-90" becomes "12345678000190".
QString Digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

}  // namespace

TarefaAtualizacao Le_Tarefa_Atualizacao(const QString& memoOperacao)
{
    TarefaAtualizacao tarefa;
    const QStringList linhas = memoOperacao.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The kind named by the last tag line outside a block; none yet.
    TipoBlocoTarefa tipo = TipoBlocoTarefa::Script;
    bool temTipo = false;
    bool dentro = false;
    BlocoTarefa atual{TipoBlocoTarefa::Script, 0, {}};
    for (const QString& linha : linhas) {
        const QString tag = linha.toLower();
        // Matched with contains, on any line, even inside a block.
        if (tag.contains(QLatin1String("<executar_at_create_file>")))
            tarefa.pedeAtualizacaoBanco = true;
        if (!dentro) {
            // Tags must equal the line exactly after lower-casing. Surrounding spaces make a line
            // not a tag. A later tag line before "<inicio>" replaces an earlier one.
            if (tag == QLatin1String("<script>"))
                tipo = TipoBlocoTarefa::Script, temTipo = true;
            else if (tag == QLatin1String("<copiatxt>"))
                tipo = TipoBlocoTarefa::CopiaTxt, temTipo = true;
            else if (tag == QLatin1String("<copiaexe>"))
                tipo = TipoBlocoTarefa::CopiaExe, temTipo = true;
            else if (tag == QLatin1String("<inicio>") && temTipo) {
                dentro = true;
                // The block's number is the count of blocks already closed, so the blocks number
                // 0, 1, 2 and so on.
                atual = BlocoTarefa{tipo, static_cast<int>(tarefa.blocos.size()), {}};
            }
            continue;
        }
        if (tag == QLatin1String("<fim>")) {
            tarefa.blocos.push_back(atual);
            dentro = false;
            // Each block needs its own tag line, so a second "<inicio>" right after "<fim>" is
            // ignored.
            temTipo = false;
            continue;
        }
        // Inside a block every line is kept in its original case, including tag lines other than
        // "<fim>". A block never closed is dropped.
        atual.linhas << linha;
    }
    return tarefa;
}

bool Componente_Seguro(const QString& nome)
{
    // Also rejects ":" and NUL characters.
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           !nome.contains(QLatin1Char(':')) && !nome.contains(QChar(0));
}

QString OrdemDownload::nomeNaUrl() const
{
    QString semConsulta = url.section(QLatin1Char('?'), 0, 0);
    return semConsulta.mid(semConsulta.lastIndexOf(QLatin1Char('/')) + 1).toLower();
}

bool OrdemDownload::compactado() const
{
    const QString nome = nomeNaUrl();
    return nome.endsWith(QLatin1String(".rar")) || nome.endsWith(QLatin1String(".zip"));
}

std::optional<OrdemDownload> Le_Ordem_Download(const QString& linha, QString* erro)
{
    auto falha = [erro](const QString& motivo) -> std::optional<OrdemDownload> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    const QStringList partes = linha.trimmed().split(QLatin1Char('^'));
    if (partes.size() < 2 || !partes[0].contains(QLatin1Char('=')))
        return falha(QStringLiteral("ordem sem URL ou destino"));
    OrdemDownload ordem;
    ordem.url = partes[0].mid(partes[0].indexOf(QLatin1Char('=')) + 1).trimmed();
    const QStringList campos = partes[1].split(QLatin1Char('='));
    if (ordem.url.isEmpty() || campos.size() < 3)
        return falha(QStringLiteral("ordem sem URL ou destino"));
    ordem.pasta = campos[1].trimmed();
    // Fields after the third one are ignored.
    ordem.arquivo = campos[2].trimmed();
    if (!Componente_Seguro(ordem.pasta) || !Componente_Seguro(ordem.arquivo))
        return falha(QStringLiteral("pasta ou arquivo inválido"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // Only parts labelled "sha256" count. When several appear, the last valid one wins, but any
    // malformed one fails the whole order.
    for (int i = 2; i < partes.size(); ++i) {
        const QString rotulo = partes[i].section(QLatin1Char('='), 0, 0).trimmed().toLower();
        if (rotulo != QLatin1String("sha256"))
            continue;
        const QString valor = partes[i].section(QLatin1Char('='), 1).trimmed();
        if (!hex.match(valor).hasMatch())
            return falha(QStringLiteral("sha256 inválido"));
        ordem.sha256 = valor.toLower();
    }
    // Only archive URLs must have a single-component name. For any other URL the name in the URL
    // is not checked.
    if (!Componente_Seguro(ordem.nomeNaUrl()) && ordem.compactado())
        return falha(QStringLiteral("pasta ou arquivo inválido"));
    return ordem;
}

QString Referencia_Atualizacao(qint64 id, const QString& versao, const QString& release)
{
    // For example, id 42, version "3.1" and release "7" give "(id=42)Versao=3.1/7".
    return QStringLiteral("(id=%1)Versao=%2/%3").arg(id).arg(versao, release);
}

bool Atualizacao_Para_Loja(const QString& memoQuem, const QString& cnpjDigitos)
{
    const QString meu = Digitos(cnpjDigitos);
    for (const QString& linha : memoQuem.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (linha.trimmed().toLower() == QLatin1String("todos"))
            return true;
        const QString d = Digitos(linha);
        if (!d.isEmpty() && d == meu)
            return true;
    }
    return false;
}
