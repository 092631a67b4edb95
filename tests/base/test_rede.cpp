// The server reachability test: a real TCP connect with a short limit.
#include "base/rede.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A TCP socket on 127.0.0.1 with a free port; listening or only bound (a
// bound socket that does not listen refuses connections, and keeps the port
// from being taken by anyone else meanwhile).
class SoqueteLocal {
public:
    explicit SoqueteLocal(bool escuta)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t t = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &t);
        porta_ = ntohs(a.sin_port);
        if (escuta)
            ::listen(fd_, 4);
    }
    ~SoqueteLocal() { ::close(fd_); }
    quint16 porta() const { return porta_; }

private:
    int fd_ = -1;
    quint16 porta_ = 0;
};

}  // namespace

TEST(Rede, ServerOfAConnectionString)
{
    struct Caso {
        const char* conexao;
        bool local;
        const char* host;
        quint16 porta;
    };
    const Caso casos[] = {
        {"servidor:c:\\merkal\\loja.kzt", false, "servidor", 3050},
        {"192.168.0.10/3051:/dados/loja.fdb", false, "192.168.0.10", 3051},
        {"servidor/gds_db:loja", false, "servidor", 3050},
        {"LocalHost:c:\\x.kzt", true, "", 3050},
        {"localhost/3051:/x.fdb", true, "", 3050},
        {"C:\\merkal\\loja.kzt", true, "", 3050},
        {"/var/dados/loja.fdb", true, "", 3050},
        {"\\\\srv\\share\\loja.kzt", true, "", 3050},
        {"", true, "", 3050},
    };
    for (const Caso& c : casos) {
        const ServidorConexao s = Servidor_Da_Conexao(c.conexao);
        EXPECT_EQ(s.local, c.local) << c.conexao;
        if (!c.local) {
            EXPECT_EQ(s.host, c.host) << c.conexao;
            EXPECT_EQ(s.porta, c.porta) << c.conexao;
        }
    }
}

TEST(Rede, PingConnectsToTheServerPort)
{
    SoqueteLocal aberto(true);
    SoqueteLocal fechado(false);
    EXPECT_TRUE(Testar_Ping(QStringLiteral("127.0.0.1/%1:/dados/loja.fdb").arg(aberto.porta())));
    EXPECT_TRUE(Testar_Ping(QStringLiteral("localhost/%1:/dados/loja.fdb").arg(fechado.porta())));
    EXPECT_TRUE(Testar_Ping("c:\\merkal\\loja.kzt"));

    QElapsedTimer guarda;
    guarda.start();
    EXPECT_FALSE(Testar_Ping(QStringLiteral("127.0.0.1/%1:/dados/loja.fdb").arg(fechado.porta())));
    EXPECT_LT(guarda.elapsed(), 2000);
}

TEST(Rede, UnroutableAddressGivesUpWithinTheLimit)
{
    // A TEST-NET address: either no route (refused at once) or no answer (limit).
    QElapsedTimer guarda;
    guarda.start();
    EXPECT_FALSE(Testar_Ping("192.0.2.1:/dados/loja.fdb"));
    EXPECT_LT(guarda.elapsed(), 2000);
}
