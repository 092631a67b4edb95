/*
 * Exchanges requests with the club manager through files. A request is written in CP1252 to the
 * till's own folder and delivered under the shared request name. The acknowledgement and the
 * answer are then polled, with a wait through esperador() after each miss. Final reports are first
 * saved in a pending folder, under names that sort in the order they were written, and are removed
 * only once acknowledged. Both envia and enviaFinal settle the older pending reports with
 * liquidaPendentes before clearing the exchange files. They give up with SemConfirmacao when one
 * is not taken, so no new request replaces one that is still waiting.
 */
#include "checkout/troca_clube.h"

#include "base/cp1252.h"
#include "base/relogio.h"
#include "nfce/arquivos_troca.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that cannot be opened reads as empty.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TrocaClube::TrocaClube(QString pasta, int numero, QString pastaLocal, EsperasClube esperas)
    : pasta_(std::move(pasta)), numero_(numero), pastaLocal_(std::move(pastaLocal)), esperas_(esperas)
{
    // The trailing slash lets file names be appended: "X:/clube" with numero 3 gives
    // "X:/clube/file_req3.txt".
    if (!pasta_.endsWith(QLatin1Char('/')))
        pasta_ += QLatin1Char('/');
    if (!pastaLocal_.endsWith(QLatin1Char('/')))
        pastaLocal_ += QLatin1Char('/');
}

QString TrocaClube::arquivoRequisicao() const { return pasta_ + QStringLiteral("file_req%1.txt").arg(numero_); }
QString TrocaClube::arquivoConfirmacao() const { return pasta_ + QStringLiteral("file_7seg%1.txt").arg(numero_); }
QString TrocaClube::arquivoResposta() const { return pasta_ + QStringLiteral("file_resp%1.txt").arg(numero_); }

QStringList TrocaClube::pendentes() const
{
    const QString pasta = pastaLocal_ + QStringLiteral("pendentes%1/").arg(numero_);
    QStringList r;
    // The list is sorted by name, and each name starts with the UTC timestamp, so the oldest comes
    // first. A missing folder gives an empty list.
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("final_*.txt")}, QDir::Files, QDir::Name))
        r << pasta + nome;
    return r;
}

QString TrocaClube::erroGravacao(const QString& caminho) const
{
    return QStringLiteral("Não foi possivel gravar o arquivo ") + caminho;
}

void TrocaClube::apagaArquivos()
{
    Apaga_Arquivo_Troca(arquivoRequisicao());
    Apaga_Arquivo_Troca(arquivoConfirmacao());
    Apaga_Arquivo_Troca(arquivoResposta());
}

bool TrocaClube::entrega(const QString& local)
{
    QDir().mkpath(pasta_);
    return Entrega_Pedido(local, arquivoRequisicao());
}

bool TrocaClube::aguardaConfirmacao()
{
    // With the default waits there are at most 7 looks, with one second after each miss. The
    // acknowledgement is deleted once seen, so the next wait cannot mistake it for its own.
    for (int vez = 0; vez < esperas_.vezesConfirmacao; ++vez) {
        if (QFileInfo(arquivoConfirmacao()).isFile()) {
            Apaga_Arquivo_Troca(arquivoConfirmacao());
            return true;
        }
        esperador().espera(esperas_.intervaloMs);
    }
    return false;
}

std::optional<RespostaClube> TrocaClube::aguardaResposta(int vezes)
{
    for (int vez = 0; vez < vezes; ++vez) {
        if (std::optional<RespostaClube> r = Le_Resposta_Clube(arquivoResposta()))
            return r;
        esperador().espera(esperas_.intervaloMs);
    }
    return std::nullopt;
}

bool TrocaClube::liquidaPendentes(int deixarUltimos)
{
    const QStringList lista = pendentes();
    // The newest deixarUltimos reports are left alone: with 3 pending and 1 to leave, two are
    // settled. A list shorter than deixarUltimos settles none.
    for (qsizetype n = 0; n < lista.size() - deixarUltimos; ++n) {
        const QString& pendente = lista[n];
        // The last request written was this report (every other request
        // settles the pending ones first): an acknowledgement is its own.
        bool tomado = QFileInfo(arquivoConfirmacao()).isFile();
        if (tomado) {
            Apaga_Arquivo_Troca(arquivoConfirmacao());
        } else {
            // Still in the folder, or being taken right now: its
            // acknowledgement may come yet. Only a report that never reached
            // the folder (a crash before the rename) is written again.
            const bool naPasta = QFileInfo(arquivoRequisicao()).isFile() && Le(arquivoRequisicao()) == Le(pendente);
            // A request still in the folder is only waited for, never rewritten, so the manager
            // cannot take it twice.
            tomado = aguardaConfirmacao();
            if (!tomado && !naPasta) {
                apagaArquivos();
                if (!entrega(pendente))
                    return false;
                tomado = aguardaConfirmacao();
            }
        }
        if (!tomado)
            return false;
        // Its answer must not be read as the next request's.
        (void)aguardaResposta(esperas_.vezesConfirmacao);
        // The pending copy and its answer are removed only after the acknowledgement.
        QFile::remove(pendente);
        Apaga_Arquivo_Troca(arquivoResposta());
    }
    return true;
}

TrocaClube::Envio TrocaClube::envia(const QString& texto, bool espera)
{
    // Envio starts as ErroArquivo, so the early returns that set `erro` report that result.
    Envio e;
    if (!liquidaPendentes()) {
        e.resultado = Resultado::SemConfirmacao;
        return e;
    }
    apagaArquivos();
    QDir().mkpath(pastaLocal_);
    const QString local = pastaLocal_ + QStringLiteral("file_req%1.txt").arg(numero_);
    if (!Grava_Arquivo_Troca(local, Para_Cp1252(texto))) {
        e.erro = erroGravacao(local);
        return e;
    }
    if (!entrega(local)) {
        e.erro = erroGravacao(arquivoRequisicao());
        return e;
    }
    if (!espera) {
        e.resultado = Resultado::Enviado;
        return e;
    }
    if (!aguardaConfirmacao()) {
        e.resultado = Resultado::SemConfirmacao;
        return e;
    }
    e.resposta = aguardaResposta(esperas_.vezesResposta);
    e.resultado = e.resposta ? Resultado::Respondido : Resultado::SemResposta;
    return e;
}

TrocaClube::Envio TrocaClube::enviaFinal(const QString& texto)
{
    Envio e;
    const QString pasta = pastaLocal_ + QStringLiteral("pendentes%1/").arg(numero_);
    QDir().mkpath(pasta);
    // Named in the order written; the counter keeps two of one millisecond apart.
    QString caminho;
    // The counter grows only while the name already exists. The first name is
    // "final_<timestamp>_000.txt", and a second report in the same millisecond gets "_001".
    for (int n = 0; caminho.isEmpty() || QFileInfo::exists(caminho); ++n)
        caminho = pasta + QStringLiteral("final_%1_%2.txt")
                              .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
                              .arg(n, 3, 10, QLatin1Char('0'));
    if (!Grava_Arquivo_Troca(caminho, Para_Cp1252(texto))) {
        // A failed write leaves no partial file for pendentes() to pick up.
        QFile::remove(caminho);
        e.erro = erroGravacao(caminho);
        return e;
    }
    // The older ones first; while the manager does not take them this one waits too.
    if (!liquidaPendentes(1)) {
        e.resultado = Resultado::SemConfirmacao;
        return e;
    }
    apagaArquivos();
    // The pending file itself is delivered. It stays pending until a later liquidaPendentes sees
    // its acknowledgement.
    if (!entrega(caminho)) {
        e.erro = erroGravacao(arquivoRequisicao());
        return e;
    }
    e.resultado = Resultado::Enviado;
    return e;
}
