// The upload report of authorised notes: the form body, a POST that only a
// trusted HTTPS server receives, nothing sent without a token or an https://
// address, failures returned and never thrown.
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "nfce/envio_url_nfce.h"
#include "support/banco_teste.h"
#include "support/servidor_https_teste.h"

#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The loopback HTTPS server receiving the notes' reports at /notas/envio.
class ServidorNotasTeste : public ServidorHttpsTeste {
public:
    // The URL of the test server with the path /notas/envio.
    QString url() const { return ServidorHttpsTeste::url("notas/envio"); }
    // The body of each request the server recorded, in order of arrival.
    QStringList corposRecebidos() const
    {
        QStringList corpos;
        for (const QJsonObject& pedido : recebidos())
            corpos << pedido["corpo"].toString();
        return corpos;
    }

    // A report the server trusts: once it is answered, anything sent before
    // it has been written down too.
    void enviaSentinela()
    {
        // The server's own certificate is passed as the CA file, so verification succeeds.
        const DestinoEnvioNotas destino{url(), "sentinela", certificado()};
        ASSERT_EQ(Envia_post_url(destino, "11222333000181", "SENTINELA", 1, QDate(2024, 1, 2)),
                  DesfechoEnvioNotas::Enviado);
    }
};

// The sentinel's expected body has the CNPJ punctuated with '/' escaped as %2F, the month in two
// digits and the value with two decimals.
const QString kCorpoSentinela =
    "TOKEN=sentinela&CNPJ=11.222.333%2F0001-81&MES=01&ANO=2024&TIPO=SENTINELA&VALOR=1.00";

// A loopback port nobody listens on.
int PortaFechada()
{
    // Binding to port 0 lets the kernel choose a free loopback port. Reading it back and closing
    // the socket leaves that port with no listener.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ::bind(s, reinterpret_cast<sockaddr*>(&endereco), tamanho);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    ::close(s);
    // The port is stored in network byte order, so ntohs converts it.
    return ntohs(endereco.sin_port);
}

}  // namespace

// The fields come in the order TOKEN, CNPJ, MES, ANO, TIPO, VALOR, and spaces are written as %20
// rather than '+'.
TEST(EnvioUrlNfce, FormBodyFieldsInOrderAndPercentEncoded)
{
    struct Caso {
        QString token, cnpj, tipo;
        double valor;
        QDate emissao;
        QByteArray corpo;
    };
    // 0.1 + 0.2 is 0.30000000000000004 in binary and still comes out as 0.30. é is escaped as its
    // UTF-8 bytes %C3%A9.
    const Caso casos[] = {
        {"0123456789abcdef0123456789ABCDEF", "12345678000195", "NFCE", 32.4, QDate(2024, 3, 5),
         "TOKEN=0123456789abcdef0123456789ABCDEF&CNPJ=12.345.678%2F0001-95&MES=03&ANO=2024&TIPO=NFCE&VALOR=32.40"},
        // A CNPJ already punctuated gives the same digits; cents from a sum.
        {"t", "12.345.678/0001-95", "NFCE", 0.1 + 0.2, QDate(2023, 12, 31),
         "TOKEN=t&CNPJ=12.345.678%2F0001-95&MES=12&ANO=2023&TIPO=NFCE&VALOR=0.30"},
        // Reserved and non-ASCII characters of any value are escaped.
        {"a b&c=d+é", "12345678000195", "NF CE/1", 1234.5, QDate(2025, 1, 9),
         "TOKEN=a%20b%26c%3Dd%2B%C3%A9&CNPJ=12.345.678%2F0001-95&MES=01&ANO=2025&TIPO=NF%20CE%2F1&VALOR=1234.50"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Corpo_Envio_Notas(c.token, c.cnpj, c.tipo, c.valor, c.emissao), c.corpo) << c.corpo.constData();
}

TEST(EnvioUrlNfce, PostsTheFormToATrustedHttpsServer)
{
    ServidorNotasTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    const DestinoEnvioNotas destino{servidor.url(), "ab12&cd=34 ef", servidor.certificado()};

    EXPECT_EQ(Envia_post_url(destino, "12.345.678/0001-95", "NFCE", 32.4, QDate(2024, 7, 31)),
              DesfechoEnvioNotas::Enviado);

    // Each received request records its method, path, content type and body.
    const QList<QJsonObject> recebidos = servidor.recebidos();
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0]["metodo"].toString(), "POST");
    EXPECT_EQ(recebidos[0]["caminho"].toString(), "/notas/envio");
    EXPECT_EQ(recebidos[0]["tipo"].toString(), "application/x-www-form-urlencoded");
    EXPECT_EQ(recebidos[0]["corpo"].toString(),
              "TOKEN=ab12%26cd%3D34%20ef&CNPJ=12.345.678%2F0001-95&MES=07&ANO=2024&TIPO=NFCE&VALOR=32.40");
}

TEST(EnvioUrlNfce, NothingIsSentWithoutTokenHttpsAddressOrEmissionDate)
{
    ServidorNotasTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    // The same server addressed with plain http.
    const QString http = QString(servidor.url()).replace("https://", "http://");
    struct Caso {
        const char* nome;
        QString url, token;
        QDate emissao;
    };
    const Caso casos[] = {
        {"no token", servidor.url(), "", QDate(2024, 7, 31)},
        {"no address", "", "tok", QDate(2024, 7, 31)},
        {"plain http", http, "tok", QDate(2024, 7, 31)},
        {"no scheme", servidor.url().mid(8), "tok", QDate(2024, 7, 31)},
        {"no emission date", servidor.url(), "tok", QDate()},
    };
    for (const Caso& c : casos) {
        const DestinoEnvioNotas destino{c.url, c.token, servidor.certificado()};
        EXPECT_EQ(Envia_post_url(destino, "12345678000195", "NFCE", 10, c.emissao), DesfechoEnvioNotas::NaoEnviado)
            << c.nome;
    }
    // After the sentinel only its own body is recorded, so none of the five cases reached the
    // server.
    servidor.enviaSentinela();
    EXPECT_EQ(servidor.corposRecebidos(), QStringList{kCorpoSentinela});
}

TEST(EnvioUrlNfce, AnUntrustedCertificateGetsNoBody)
{
    ServidorNotasTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    // The system CA store does not know the test's certificate.
    const DestinoEnvioNotas destino{servidor.url(), "tok", ""};

    // An empty CA path means the system store, the verification fails, and the outcome is Falhou
    // rather than NaoEnviado.
    EXPECT_EQ(Envia_post_url(destino, "12345678000195", "NFCE", 10, QDate(2024, 7, 31)), DesfechoEnvioNotas::Falhou);
    servidor.enviaSentinela();
    EXPECT_EQ(servidor.corposRecebidos(), QStringList{kCorpoSentinela});
}

TEST(EnvioUrlNfce, AnUnreachablePortIsAFailureNotAnException)
{
    // Nothing listens on that port. The failed connection is reported as Falhou, and the call
    // returns instead of throwing.
    const DestinoEnvioNotas destino{QStringLiteral("https://127.0.0.1:%1/").arg(PortaFechada()), "tok", "", 3000};
    EXPECT_EQ(Envia_post_url(destino, "12345678000195", "NFCE", 10, QDate(2024, 7, 31)), DesfechoEnvioNotas::Falhou);
}

TEST(EnvioUrlNfce, SettingsGiveTheAddressAndTheTokenWithTheSystemCaStore)
{
    ServidorNotasTeste servidor;
    ASSERT_TRUE(servidor.pronto());
    PastaTeste pasta;
    TdtmPDV pdv(Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql"}));
    pdv.dtmConectBanco(true);

    // Nothing configured: no built-in token, nothing sent.
    EXPECT_EQ(Destino_Envio_Notas(pdv).token, "");
    // This overload reads the destination from the PDV settings, and with none stored it sends
    // nothing.
    EXPECT_EQ(Envia_post_url(pdv, "12345678000195", "NFCE", 10, QDate(2024, 7, 31)), DesfechoEnvioNotas::NaoEnviado);

    // The URL is stored with surrounding spaces, and Destino_Envio_Notas returns it trimmed.
    Grava_Valor_Referencia(pdv, kChaveUrlEnvioNotas, "S", " " + servidor.url() + " ");
    Grava_Valor_Referencia(pdv, kChaveTokenEnvioNotas, "S", "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(pdv.dtmPdvCommit());
    const DestinoEnvioNotas destino = Destino_Envio_Notas(pdv);
    EXPECT_EQ(destino.url, servidor.url());
    EXPECT_EQ(destino.token, "0123456789abcdef0123456789abcdef");
    // The settings carry no CA file, so verification uses the system store.
    EXPECT_EQ(destino.arquivoCa, "");

    // Verified against the system store, which does not trust the test server.
    EXPECT_EQ(Envia_post_url(pdv, "12345678000195", "NFCE", 10, QDate(2024, 7, 31)), DesfechoEnvioNotas::Falhou);
    servidor.enviaSentinela();
    EXPECT_EQ(servidor.corposRecebidos(), QStringList{kCorpoSentinela});
}
