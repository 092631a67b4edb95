#pragma once
// A receipt printer on a loopback TCP port for the driver tests. It answers
// the real-time status queries (DLE EOT n) with the bytes it was given and
// keeps everything else it received. Single-threaded: it acts in atende(),
// which a RelogioFalso calls after every wait of the port.
#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace teste_impressora {

// DLE EOT 1 and 4 answers (fixed bits 0x12).
constexpr char k_online = 0x12;
constexpr char k_offline = 0x1A;
constexpr char k_papelOk = 0x12;
constexpr char k_semPapel = 0x72;  // paper-end sensors, bits 0x60

class ImpressoraTcpSimulada {
public:
    ImpressoraTcpSimulada(char impressora = k_online, char papel = k_papelOk)
        : impressora_(impressora), papel_(papel)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof a;
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), tam);
        ::listen(escuta_, 4);
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tam);
        porta_ = ntohs(a.sin_port);
    }
    ~ImpressoraTcpSimulada()
    {
        desliga();
        ::close(escuta_);
    }
    ImpressoraTcpSimulada(const ImpressoraTcpSimulada&) = delete;
    ImpressoraTcpSimulada& operator=(const ImpressoraTcpSimulada&) = delete;

    QString porta() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }

    // Takes a waiting connection, reads what arrived and answers the queries.
    void atende()
    {
        if (conexao_ < 0)
            conexao_ = ::accept4(escuta_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (conexao_ < 0)
            return;
        char b[512];
        ssize_t n;
        while ((n = ::recv(conexao_, b, sizeof b, 0)) > 0)
            pendente_.append(b, n);
        if (n == 0) {  // the driver closed the port: the next one is a new connection
            recebidos.append(pendente_);
            pendente_.clear();
            ::close(conexao_);
            conexao_ = -1;
            atende();
            return;
        }
        for (qsizetype i; (i = pendente_.indexOf("\x10\x04")) >= 0 && i + 2 < pendente_.size();) {
            recebidos.append(pendente_.left(i));
            const char pedido = pendente_.at(i + 2);
            pendente_.remove(0, i + 3);
            const char resposta = pedido == 4 ? papel_ : pedido == 1 ? impressora_ : 0x12;
            ::send(conexao_, &resposta, 1, MSG_NOSIGNAL);
        }
        if (pendente_.indexOf('\x10') < 0) {
            recebidos.append(pendente_);
            pendente_.clear();
        }
    }

    // Takes the connection and hangs up at once, as a printer switched off.
    void desliga()
    {
        if (conexao_ < 0)
            conexao_ = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexao_ >= 0)
            ::close(conexao_);
        conexao_ = -1;
    }

    QByteArray recebidos;  // bytes that were not status queries

private:
    char impressora_;
    char papel_;
    int escuta_ = -1;
    int conexao_ = -1;
    quint16 porta_ = 0;
    QByteArray pendente_;
};

}  // namespace teste_impressora
