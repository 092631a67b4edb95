/*
 * Carries out the INTPOS file exchange with a manager through the folders of one PastasTef set.
 * Publica writes a request, and Aguarda_Status polls for a status file that echoes the identifier.
 * Coleta_Resposta accepts a response only when it is complete and carries that identifier, keeping
 * backup and local copies. Identifiers come from Novo_Identificador_Tef, which shares one last
 * value across the process.
 */
#include "tef/troca_intpos.h"

#include "base/arquivos.h"
#include "base/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace {

const QString NOME_INTPOS = QStringLiteral("INTPOS.001");

// The last identifier handed out; -1 before the first.
qint64 g_ultimoIdentificador = -1;

void Apaga(const QString& caminho) { QFile::remove(caminho); }

} // namespace

QString Novo_Identificador_Tef()
{
    const QTime agora = relogio().agora().time();
    // HHMMSS from the clock, raised past the last one: at 14:05:09 it gives 140509, and a second
    // call within that second gives 140510.
    qint64 id = agora.hour() * 10000 + agora.minute() * 100 + agora.second();
    if (id <= g_ultimoIdentificador)
        id = g_ultimoIdentificador + 1;
    g_ultimoIdentificador = id;
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

TrocaIntpos::TrocaIntpos(PastasTef pastas) : pastas_(std::move(pastas)) {}

QString TrocaIntpos::arquivoRequisicao() const { return Arquivo_Tef(pastas_.requisicao, NOME_INTPOS); }
QString TrocaIntpos::arquivoStatus() const { return Arquivo_Tef(pastas_.resposta, QStringLiteral("INTPOS.STS")); }
QString TrocaIntpos::arquivoResposta() const { return Arquivo_Tef(pastas_.resposta, NOME_INTPOS); }
QString TrocaIntpos::arquivoBackup() const { return Arquivo_Tef(pastas_.backup, NOME_INTPOS); }
QString TrocaIntpos::arquivoLocal() const { return Arquivo_Tef(pastas_.local, QStringLiteral("INTPOS.TXT")); }

bool TrocaIntpos::Publica(const QStringList& linhas)
{
    const QString destino = arquivoRequisicao();
    // Written to a .tmp file and then renamed, so the manager never finds a half-written request;
    // the temporary file is removed on any failure.
    const QString provisorio = destino + QStringLiteral(".tmp");
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile f(provisorio);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray dados = Texto_Intpos(linhas);
    const bool escrito = f.write(dados) == dados.size() && f.flush();
    f.close();
    if (!escrito || f.error() != QFileDevice::NoError) {
        Apaga(provisorio);
        return false;
    }
    // rename(2) replaces the target in one step.
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(provisorio).toStdString(), QFile::encodeName(destino).toStdString(),
                            erro);
    if (erro) {
        Apaga(provisorio);
        return false;
    }
    return true;
}

bool TrocaIntpos::Aguarda_Status(const QString& identificador)
{
    // Waits 1.5 seconds, then makes up to seven checks a second apart, about 8.5 seconds at most.
    // The match is text equality, so the identifier must come back exactly as sent.
    esperador().espera(1500);
    for (int vez = 0; vez < 7; ++vez) {
        const QString status = arquivoStatus();
        if (Existe_Arquivo(status) && Valor_Intpos(Le_Arquivo(status), QStringLiteral("001")) == identificador)
            return true;
        esperador().espera(1000);
    }
    return false;
}

std::optional<RespostaIntpos> TrocaIntpos::Coleta_Resposta(const QString& identificador)
{
    const QString caminho = arquivoResposta();
    if (!Existe_Arquivo(caminho))
        return std::nullopt;
    const RespostaIntpos resposta = Le_Arquivo(caminho);
    if (!Resposta_Completa(resposta))
        return std::nullopt;  // still being written
    // A complete response for another identifier is deleted, so later polls do not read it again.
    if (!Identificador_Confere(resposta, identificador)) {
        Apaga(caminho);
        return std::nullopt;
    }
    // The old copies are removed first so that the backup and local files hold this response.
    Apaga(arquivoBackup());
    Copia_Arquivo(caminho, arquivoBackup());
    Apaga(arquivoLocal());
    Copia_Arquivo(caminho, arquivoLocal());
    return resposta;
}

RespostaIntpos TrocaIntpos::Le_Arquivo(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable file gives an empty response, which Resposta_Completa treats as incomplete.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return Le_Intpos(f.readAll());
}

void TrocaIntpos::Apaga_Status() { Apaga(arquivoStatus()); }
void TrocaIntpos::Apaga_Requisicao() { Apaga(arquivoRequisicao()); }

void TrocaIntpos::Apaga_Resposta()
{
    Apaga(arquivoResposta());
    // The backup goes too, so Restaura_Backup cannot bring this response back.
    Apaga(arquivoBackup());
}

bool TrocaIntpos::Restaura_Backup()
{
    if (!Existe_Arquivo(arquivoBackup()))
        return false;
    Apaga(arquivoResposta());
    return Copia_Arquivo(arquivoBackup(), arquivoResposta());
}
