/*
 * Downloads one HTTPS file with libcurl into a ".parcial" file beside the target. It renames that
 * file into place only after the transfer, the HTTP status and the final flush all succeed.
 * libcurl hands the body to grava and progress to progresso, and both receive the same Recepcao
 * pointing at the open file and the caller's options. Global libcurl setup runs once per process,
 * while each call has its own easy handle, freed by LiberaCurl. Sha256_Arquivo is separate: it
 * streams a file through QCryptographicHash.
 */
#include "util/download_web.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct Recepcao {
    QFile* arquivo;
    const OpcoesDownload* opcoes;
};

size_t grava(char* dados, size_t tamanho, size_t quantos, void* usuario)
{
    auto* r = static_cast<Recepcao*>(usuario);
    const qint64 n = static_cast<qint64>(tamanho * quantos);
    // Returning anything other than the byte count makes libcurl stop with a write error, so a
    // short disk write ends the download.
    return r->arquivo->write(dados, n) == n ? static_cast<size_t>(n) : 0;
}

int progresso(void* usuario, curl_off_t total, curl_off_t recebidos, curl_off_t, curl_off_t)
{
    auto* r = static_cast<Recepcao*>(usuario);
    if (r->opcoes->progresso)
        r->opcoes->progresso(recebidos, total);
    // Zero lets the transfer go on; this callback only reports progress.
    return 0;
}

}  // namespace

bool DownloadArquivo(const QString& url, const QString& destino, const OpcoesDownload& opcoes, QString* erro)
{
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return falha(QStringLiteral("endereço não é https"));

    static std::once_flag iniciada;
    // call_once runs curl_global_init a single time even when several threads start downloads
    // together.
    std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        return falha(QStringLiteral("libcurl não iniciou"));

    const QString parcial = destino + QStringLiteral(".parcial");
    QFile arquivo(parcial);
    // Truncate discards a leftover partial file from an earlier run.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return falha(QStringLiteral("não foi possível criar ") + parcial);
    Recepcao recepcao{&arquivo, &opcoes};

    const QByteArray endereco = url.toUtf8();
    const QByteArray ca = opcoes.arquivoCa.toLocal8Bit();
    // The user agent is the executable's file name, or a fixed name when no Qt application object
    // exists.
    const QByteArray agente =
        QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8()
                                     : QByteArray("merkal-pdv");
    char mensagem[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!agente.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, agente.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, grava);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &recepcao);
    // libcurl calls the progress function only with this set to 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, mensagem);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opcoes.limiteConexaoMs));
    // Together with LOW_SPEED_TIME this aborts when the average stays under 1 byte/s for
    // limiteSemDadosS seconds. With the default 60, that means fewer than 60 bytes in a minute.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(opcoes.limiteSemDadosS));
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Flushing before close lets a failed final write still be detected.
    const bool gravou = arquivo.flush();
    arquivo.close();
    QString motivo;
    // A libcurl error takes precedence over the status; otherwise a 404 reads "HTTP 404". The
    // handle's detailed message is preferred over the generic error text.
    if (rc != CURLE_OK)
        motivo = QString::fromUtf8(mensagem[0] ? mensagem : curl_easy_strerror(rc));
    else if (status < 200 || status > 299)
        motivo = QStringLiteral("HTTP %1").arg(status);
    else if (!gravou)
        motivo = QStringLiteral("falha ao gravar ") + parcial;
    if (motivo.isEmpty()) {
        // QFile::rename does not overwrite an existing file, so the old target is removed first.
        QFile::remove(destino);
        if (QFile::rename(parcial, destino))
            return true;
        motivo = QStringLiteral("não foi possível gravar ") + destino;
    }
    // Reached on every failure, including a failed rename, so the partial file does not remain.
    QFile::remove(parcial);
    return falha(motivo);
}

QString Sha256_Arquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole open file, and a read error gives an empty string, as an unopenable
    // file does.
    if (!hash.addData(&arquivo))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}
