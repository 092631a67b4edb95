#pragma once
// The upload report of an authorised NFC-e: a small form POSTed over HTTPS to
// the maker's note-upload page. The answer is not used and a failure never
// stops the sale: the outcome is only returned.
#include <QByteArray>
#include <QDate>
#include <QString>

class TdtmPDV;

// Settings (text, CONFIG_GERAL) with the page's address and the service's
// access token. Deployment values: neither has a built-in default.
inline constexpr char kChaveUrlEnvioNotas[] = "nfce_url_envio_notas";
inline constexpr char kChaveTokenEnvioNotas[] = "nfce_token_envio_notas";

// Where the report goes.
struct DestinoEnvioNotas {
    QString url;        // only https:// addresses are used
    QString token;      // secret: never logged, shown or written elsewhere
    QString arquivoCa;  // CA bundle to trust; empty uses the system CA store
    int limiteMs = 3000;  // for the connection and again for the whole exchange
};

enum class DesfechoEnvioNotas {
    Enviado,     // the page answered with a 2xx status
    NaoEnviado,  // no token, no https:// address or no emission date: nothing went out
    Falhou,      // connection, certificate, time limit or an error status
};

// The address and token from the settings (blanks around them dropped), the
// system CA store and the default time limit.
DestinoEnvioNotas Destino_Envio_Notas(TdtmPDV& pdv);

// "TOKEN=..&CNPJ=..&MES=..&ANO=..&TIPO=..&VALOR=.." with every value
// percent-encoded (UTF-8): the CNPJ's digits as 99.999.999/9999-99, the
// emission's month (2 digits) and year (4 digits), the value with 2 decimals
// and a decimal point (32.4 -> "32.40").
QByteArray Corpo_Envio_Notas(const QString& token, const QString& cnpj, const QString& tipo, double valor,
                             const QDate& emissao);

// Posts the report as "application/x-www-form-urlencoded" with the server's
// certificate and host name verified. Never throws.
DesfechoEnvioNotas Envia_post_url(const DestinoEnvioNotas& destino, const QString& cnpj, const QString& tipo,
                                  double valor, const QDate& emissao);

// The same to the destination of the settings (the NFC-e emission calls it
// with the kind "NFCE", the note's total and its emission date).
DesfechoEnvioNotas Envia_post_url(TdtmPDV& pdv, const QString& cnpj, const QString& tipo, double valor,
                                  const QDate& emissao);
