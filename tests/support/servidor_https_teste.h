#pragma once
// A loopback HTTPS server (servidor_https_teste.py, named by the test
// program's MERKAL_SERVIDOR_HTTPS) with a self-signed certificate made for
// the test. Every request is written down; a GET serves the file published
// under its name.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class ServidorHttpsTeste {
public:
    ServidorHttpsTeste()
    {
        QDir().mkpath(arquivo("publicados"));
        const int rc = QProcess::execute(
            "openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", arquivo("chave.pem"), "-out", certificado(), "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (rc != 0)
            return;
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor_.start("python3", {MERKAL_SERVIDOR_HTTPS, certificado(), arquivo("chave.pem"), arquivo("registro"),
                                    arquivo("publicados")});
        while (!servidor_.canReadLine() && servidor_.waitForReadyRead(20000)) {
        }
        porta_ = servidor_.readLine().trimmed().toInt();
    }
    ~ServidorHttpsTeste()
    {
        servidor_.kill();
        servidor_.waitForFinished();
    }

    bool pronto() const { return porta_ > 0; }
    QString certificado() const { return arquivo("certificado.pem"); }
    QString url(const QString& caminho) const { return QStringLiteral("https://127.0.0.1:%1/").arg(porta_) + caminho; }

    // Publishes `conteudo` as `nome`; returns its SHA-256 (hex).
    QString publica(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(arquivo("publicados/" + nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
    }

    // The requests answered so far, in order (metodo, caminho, tipo, corpo).
    QList<QJsonObject> recebidos() const
    {
        QList<QJsonObject> pedidos;
        QFile registro(arquivo("registro"));
        if (registro.open(QIODevice::ReadOnly))
            for (const QByteArray& linha : registro.readAll().split('\n'))
                if (!linha.isEmpty())
                    pedidos << QJsonDocument::fromJson(linha).object();
        return pedidos;
    }
    // The paths asked so far, in order.
    QStringList pedidos() const
    {
        QStringList caminhos;
        for (const QJsonObject& pedido : recebidos())
            caminhos << pedido["caminho"].toString();
        return caminhos;
    }

private:
    QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }

    QTemporaryDir pasta_;
    QProcess servidor_;
    int porta_ = 0;
};
