/*
 * Finds where a Firebird connection string points and checks whether that server accepts TCP
 * within a deadline. Testar_Ping parses the string with Servidor_Da_Conexao and skips the check
 * for local connections. Otherwise it calls Porta_Aceita_Conexao, which takes a numeric address
 * directly or resolves the name on a detached thread through Resolve. It then tries each address
 * with Conecta. Resolution and every connect attempt share one steady-clock deadline, so the whole
 * check never outlasts the limit given.
 */
#include "base/rede.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// The whole budget of Testar_Ping: name resolution and every connect attempt share these 500 ms.
constexpr int LIMITE_PING_MS = 500;

bool E_Caminho_De_Drive(const QString& c)
{
    // An ASCII letter followed by ':' marks a drive path, so "C:\dados\loja.fdb" is treated as
    // local rather than as server "C".
    return c.size() >= 2 && c.at(1) == QLatin1Char(':') && c.at(0).unicode() < 128 && c.at(0).isLetter();
}

quint16 Porta_Do_Servico(const QString& servico)
{
    bool ok = false;
    const uint n = servico.toUInt(&ok, 10);
    // A number outside 1..65535, such as "0" or "70000", falls back to 3050, as does an unknown
    // service name. A known name takes its port from the system service database.
    if (ok)
        return n > 0 && n <= 65535 ? quint16(n) : quint16(3050);
    if (const servent* s = ::getservbyname(servico.toLatin1().constData(), "tcp"))
        return ntohs(quint16(s->s_port));
    return 3050;
}

// Name resolution runs on its own thread so that a slow resolver cannot hold
// the caller past its limit; the thread finishes on its own afterwards.
struct Resolucao {
    std::mutex m;
    std::condition_variable cv;
    bool pronta = false;
    std::vector<sockaddr_storage> enderecos;
    std::vector<socklen_t> tamanhos;
};

bool Resolve(const QString& host, quint16 porta, Relogio::time_point fim, std::vector<sockaddr_storage>& enderecos,
             std::vector<socklen_t>& tamanhos)
{
    // The shared state outlives this call when the wait times out, because the detached thread
    // still holds its copy and writes into it later.
    auto r = std::make_shared<Resolucao>();
    const std::string nome = host.toStdString();
    const std::string servico = std::to_string(porta);
    std::thread([r, nome, servico] {
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        std::vector<sockaddr_storage> e;
        std::vector<socklen_t> t;
        // A resolver failure leaves both lists empty, which the caller sees as false.
        if (::getaddrinfo(nome.c_str(), servico.c_str(), &dica, &lista) == 0) {
            for (const addrinfo* i = lista; i; i = i->ai_next) {
                sockaddr_storage s{};
                std::memcpy(&s, i->ai_addr, i->ai_addrlen);
                e.push_back(s);
                t.push_back(i->ai_addrlen);
            }
            ::freeaddrinfo(lista);
        }
        std::lock_guard trava(r->m);
        r->enderecos = std::move(e);
        r->tamanhos = std::move(t);
        r->pronta = true;
        r->cv.notify_all();
    }).detach();
    std::unique_lock trava(r->m);
    // Returns false at the deadline, whether or not the thread ever finishes.
    if (!r->cv.wait_until(trava, fim, [&] { return r->pronta; }))
        return false;
    enderecos = r->enderecos;
    tamanhos = r->tamanhos;
    return !enderecos.empty();
}

bool Conecta(const sockaddr_storage& endereco, socklen_t tamanho, Relogio::time_point fim)
{
    const int s = ::socket(endereco.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool ok = false;
    // Nonblocking connect: either immediate success, or EINPROGRESS followed by a wait for
    // writability; any other errno fails.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&endereco), tamanho) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        for (;;) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now()).count();
            if (resta <= 0)
                break;
            pollfd p{s, POLLOUT, 0};
            const int n = ::poll(&p, 1, int(resta));
            // A signal restarts the wait with the time that is left.
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 1) {
                int erro = 0;
                socklen_t t = sizeof erro;
                // Writability only ends the wait; SO_ERROR tells whether the connection was
                // accepted or refused.
                ok = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &t) == 0 && erro == 0;
            }
            break;
        }
    }
    ::close(s);
    // The socket is closed on every path, since only acceptance is being tested.
    return ok;
}

}  // namespace

ServidorConexao Servidor_Da_Conexao(const QString& conexao)
{
    ServidorConexao r;
    const QString c = conexao.trimmed();
    const qsizetype doisPontos = c.indexOf(QLatin1Char(':'));
    // No colon, a leading colon, a drive path, or a path starting with a slash or backslash
    // returns the defaults: local, empty host, port 3050.
    if (doisPontos <= 0 || E_Caminho_De_Drive(c) || c.startsWith(QLatin1Char('/')) ||
        c.startsWith(QLatin1Char('\\')))
        return r;
    const QString servidor = c.left(doisPontos).trimmed();
    const qsizetype barra = servidor.indexOf(QLatin1Char('/'));
    r.host = barra < 0 ? servidor : servidor.left(barra);
    if (barra >= 0)
        r.porta = Porta_Do_Servico(servidor.mid(barra + 1).trimmed());
    r.local = r.host.isEmpty() || r.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    return r;
}

bool Porta_Aceita_Conexao(const QString& host, quint16 porta, int limiteMs)
{
    const auto fim = Relogio::now() + std::chrono::milliseconds(limiteMs);
    std::vector<sockaddr_storage> enderecos;
    std::vector<socklen_t> tamanhos;

    // A numeric address needs no resolver.
    sockaddr_storage numerico{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&numerico);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&numerico);
    const std::string texto = host.toStdString();
    // Numeric IPv4 or IPv6 text is filled in directly, with no resolver thread.
    if (::inet_pton(AF_INET, texto.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(porta);
        enderecos.push_back(numerico);
        tamanhos.push_back(sizeof(sockaddr_in));
    } else if (::inet_pton(AF_INET6, texto.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(porta);
        enderecos.push_back(numerico);
        tamanhos.push_back(sizeof(sockaddr_in6));
    } else if (!Resolve(host, porta, fim, enderecos, tamanhos)) {
        return false;
    }
    for (std::size_t i = 0; i < enderecos.size(); ++i) {
        // The addresses are tried in order under one deadline, so a slow first address can use up
        // the time of the rest.
        if (Relogio::now() >= fim)
            return false;
        if (Conecta(enderecos[i], tamanhos[i], fim))
            return true;
    }
    return false;
}

bool Testar_Ping(const QString& conexao)
{
    const ServidorConexao s = Servidor_Da_Conexao(conexao);
    return s.local || Porta_Aceita_Conexao(s.host, s.porta, LIMITE_PING_MS);
}
