/*
 * Implements PortaTcp over a plain POSIX socket. abre() resolves the host with getaddrinfo and
 * tries each address in turn through conecta(), keeping the first that connects. escreve() pushes
 * every byte with send() and waits for the socket to drain when it is full; le() does a single
 * recv after waiting for data. fd_ is the only state: -1 means closed, and abre() and the
 * destructor close any earlier descriptor first.
 */
#include "fiscal/escpos/portas_concretas.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int k_limiteConexaoMs = 2000;
constexpr int k_limiteEscritaMs = 5000;

QString descricao(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// A non-blocking connect to one address, waited through Espera_Descritor.
int conecta(const addrinfo* a, int& erro)
{
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
        erro = errno;
        return -1;
    }
    // A connect that finishes at once needs no wait. Any error other than EINPROGRESS is final.
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        erro = errno;
        ::close(fd);
        return -1;
    }
    // POLLERR or POLLHUP also pass on to the SO_ERROR check, which gives the real reason, such as
    // a refused connection. Only a timeout becomes ETIMEDOUT here.
    if (!(Espera_Descritor(fd, POLLOUT, k_limiteConexaoMs) & (POLLOUT | POLLERR | POLLHUP))) {
        erro = ETIMEDOUT;
        ::close(fd);
        return -1;
    }
    int so = 0;
    socklen_t tam = sizeof so;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so, &tam) != 0 || so != 0) {
        erro = so ? so : errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PortaTcp::PortaTcp(EnderecoPorta e) : PortaImpressora(std::move(e)) {}
PortaTcp::~PortaTcp() { fecha(); }

bool PortaTcp::abre()
{
    // Closing first lets abre() be called again on an open port without leaking the old
    // descriptor.
    fecha();
    erro_.clear();
    const QString destino = QStringLiteral("%1:%2").arg(endereco_.host).arg(endereco_.portaTcp);
    // portaTcp is 0 when the setting's port was not a number from 1 to 65535.
    if (endereco_.host.isEmpty() || endereco_.portaTcp == 0) {
        erro_ = QStringLiteral("Endereço de impressora inválido: %1").arg(endereco_.nome);
        return false;
    }
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    const int g = ::getaddrinfo(endereco_.host.toUtf8().constData(),
                                QByteArray::number(endereco_.portaTcp).constData(), &dica, &lista);
    if (g != 0) {
        erro_ = QStringLiteral("Impressora %1 não encontrada: %2").arg(destino, QString::fromLocal8Bit(gai_strerror(g)));
        return false;
    }
    int erro = 0;
    // The loop stops at the first address that yields a descriptor; erro keeps the failure of the
    // last address tried.
    for (const addrinfo* a = lista; a && fd_ < 0; a = a->ai_next)
        fd_ = conecta(a, erro);
    ::freeaddrinfo(lista);
    if (fd_ < 0) {
        erro_ = QStringLiteral("Sem conexão com a impressora %1: %2").arg(destino, descricao(erro));
        return false;
    }
    return true;
}

void PortaTcp::fecha()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool PortaTcp::escreve(const QByteArray& bytes)
{
    const QString destino = QStringLiteral("%1:%2").arg(endereco_.host).arg(endereco_.portaTcp);
    if (fd_ < 0) {
        erro_ = QStringLiteral("Sem conexão com a impressora %1").arg(destino);
        return false;
    }
    // A printer that hung up is told now, not after the bytes were lost in
    // the socket buffer.
    pollfd p{fd_, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        erro_ = QStringLiteral("A impressora %1 encerrou a conexão").arg(destino);
        return false;
    }
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        // MSG_NOSIGNAL turns a send to a closed peer into EPIPE instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(fd_, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito), MSG_NOSIGNAL);
        if (n > 0) {
            feito += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            erro_ = QStringLiteral("Erro de envio à impressora %1: %2").arg(destino, descricao(errno));
            return false;
        }
        // A full buffer (EAGAIN) or a send of 0 bytes waits up to 5 s for room. Readiness without
        // POLLOUT means the peer hung up or errored.
        const short r = Espera_Descritor(fd_, POLLOUT, k_limiteEscritaMs);
        if (!(r & POLLOUT)) {
            erro_ = r ? QStringLiteral("A impressora %1 encerrou a conexão").arg(destino)
                      : QStringLiteral("Tempo esgotado no envio à impressora %1").arg(destino);
            return false;
        }
    }
    return true;
}

QByteArray PortaTcp::le(int maximo, int milissegundos)
{
    if (fd_ < 0 || maximo <= 0 || !(Espera_Descritor(fd_, POLLIN, milissegundos) & POLLIN))
        return {};
    QByteArray r(maximo, Qt::Uninitialized);
    // A single recv may return fewer than maximo bytes. A closed peer (0) or an error gives an
    // empty result.
    const ssize_t n = ::recv(fd_, r.data(), static_cast<size_t>(maximo), 0);
    r.truncate(n > 0 ? n : 0);
    return r;
}
