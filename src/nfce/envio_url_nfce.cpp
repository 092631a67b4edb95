/*
 * Builds and posts the upload report of an authorised note. Destino_Envio_Notas reads the address
 * and token from the settings, and Corpo_Envio_Notas encodes the form body. Envia_post_url checks
 * the destination and performs one libcurl POST. The settings overload wraps that read, so a
 * failure there becomes Falhou rather than an exception.
 */
#include "nfce/envio_url_nfce.h"

#include "base/documentos.h"
#include "base/numeros.h"
#include "data/config_geral.h"

#include <QUrl>

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>

namespace {

QByteArray campo(const char* nome, const QString& valor)
{
    // The value is percent-encoded as UTF-8 by QUrl; the name is written as given.
    return QByteArray(nome) + '=' + QUrl::toPercentEncoding(valor);
}

bool enderecoHttps(const QString& url)
{
    // StrictMode rejects malformed addresses. The scheme is compared without case, so "HTTPS"
    // passes, and an address without a host fails.
    const QUrl endereco(url, QUrl::StrictMode);
    return endereco.isValid() && endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !endereco.host().isEmpty();
}

// The answer is not used: read and dropped.
size_t descartaResposta(char*, size_t tamanho, size_t quantos, void*)
{
    // Returning the full size tells libcurl the data was taken; a smaller number would abort the
    // transfer as an error.
    return tamanho * quantos;
}

// Deleters that free the handle and the header list on every return path.
struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaCabecalhos {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

DestinoEnvioNotas Destino_Envio_Notas(TdtmPDV& pdv)
{
    auto texto = [&](const char* chave) {
        return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("S")).toString().trimmed();
    };
    DestinoEnvioNotas destino;
    destino.url = texto(kChaveUrlEnvioNotas);
    destino.token = texto(kChaveTokenEnvioNotas);
    return destino;
}

QByteArray Corpo_Envio_Notas(const QString& token, const QString& cnpj, const QString& tipo, double valor,
                             const QDate& emissao)
{
    const QList<QByteArray> campos{
        campo("TOKEN", token),
        campo("CNPJ", Mascara(cnpj, QStringLiteral("CNPJ"))),
        campo("MES", QStringLiteral("%1").arg(emissao.month(), 2, 10, QLatin1Char('0'))),
        campo("ANO", QStringLiteral("%1").arg(emissao.year(), 4, 10, QLatin1Char('0'))),
        campo("TIPO", tipo),
        campo("VALOR", Formata_Numero_Ponto(QStringLiteral("0.00"), valor)),
    };
    return campos.join('&');
}

DesfechoEnvioNotas Envia_post_url(const DestinoEnvioNotas& destino, const QString& cnpj, const QString& tipo,
                                  double valor, const QDate& emissao)
{
    // When a check fails nothing is set up, so NaoEnviado means no connection was attempted.
    if (destino.token.isEmpty() || !enderecoHttps(destino.url) || !emissao.isValid())
        return DesfechoEnvioNotas::NaoEnviado;

    static std::once_flag iniciada;
    // Global libcurl setup runs once per process, even with concurrent callers.
    std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    std::unique_ptr<curl_slist, LiberaCabecalhos> cabecalhos(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    // If either resource cannot be allocated, the result is Falhou.
    if (!curl || !cabecalhos)
        return DesfechoEnvioNotas::Falhou;

    const QByteArray url = destino.url.toUtf8();
    const QByteArray corpo = Corpo_Envio_Notas(destino.token, cnpj, tipo, valor, emissao);
    const QByteArray arquivoCa = destino.arquivoCa.toLocal8Bit();
    // A zero or negative limit falls back to 3000.
    const long limite = destino.limiteMs > 0 ? destino.limiteMs : 3000;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only HTTPS, even through a redirect (none is followed anyway).
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!arquivoCa.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, arquivoCa.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    // libcurl keeps this pointer rather than a copy. That is valid because corpo lives until the
    // function returns, after the transfer has ended.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(corpo.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descartaResposta);
    // A till must not wait long for a report nobody reads.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limite);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limite);
    // Time limits without SIGALRM: signals belong to the program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    if (curl_easy_perform(c) != CURLE_OK)
        return DesfechoEnvioNotas::Falhou;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 3xx answer ends as Falhou, like any status outside 200 to
    // 299.
    return status >= 200 && status < 300 ? DesfechoEnvioNotas::Enviado : DesfechoEnvioNotas::Falhou;
}

DesfechoEnvioNotas Envia_post_url(TdtmPDV& pdv, const QString& cnpj, const QString& tipo, double valor,
                                  const QDate& emissao)
{
    DestinoEnvioNotas destino;
    try {
        destino = Destino_Envio_Notas(pdv);
    } catch (const std::exception&) {
        return DesfechoEnvioNotas::Falhou;  // the settings could not be read: the report is skipped
    }
    return Envia_post_url(destino, cnpj, tipo, valor, emissao);
}
