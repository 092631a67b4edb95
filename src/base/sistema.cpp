/*
 * Wraps operating-system calls for the computer's name and its first IPv4 address, hands waits to
 * esperador(), trims the heap and forwards message boxes to Dialogos(). Configura_Regional and
 * Verifica_Virgula do nothing on Linux.
 */
#include "base/sistema.h"

#include "base/dialogos.h"
#include "base/relogio.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

QString Nome_Computador()
{
    char nome[256] = {};
    // Passing one byte less than the zeroed buffer keeps its last byte as a terminator even when a
    // long name is cut short.
    if (::gethostname(nome, sizeof nome - 1) != 0)
        return {};
    QString r = QString::fromLocal8Bit(nome);
    const qsizetype ponto = r.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        r.truncate(ponto);
    // E.g. "caixa01.loja.local" becomes "caixa01"; a longer name is then cut to 15 characters.
    return r.left(15);
}

QString IP_Local()
{
    ifaddrs* lista = nullptr;
    if (::getifaddrs(&lista) != 0)
        return QStringLiteral("127.0.0.1");
    QString r;
    // The loop stops at the first address it converts, because r is then no longer empty.
    for (const ifaddrs* i = lista; i && r.isEmpty(); i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        // Any 127.x.x.x address is skipped even on an interface not flagged as loopback; ntohl
        // puts the first octet in the top byte.
        if ((ntohl(a->sin_addr.s_addr) >> 24) == 127)
            continue;
        char texto[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto))
            r = QString::fromLatin1(texto);
    }
    ::freeifaddrs(lista);
    // The same fallback as when getifaddrs fails.
    return r.isEmpty() ? QStringLiteral("127.0.0.1") : r;
}

void Espera(int milissegundos) { esperador().espera(milissegundos); }

void Libera_Memoria()
{
    ::malloc_trim(0);
    // processEvents needs an application object, so it is skipped before one exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Configura_Regional() {}

bool Verifica_Virgula() { return true; }

void Mensagem(const QString& texto) { Dialogos().Mensagem(texto); }

bool Pergunta(const QString& texto) { return Dialogos().Pergunta(texto); }

QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes)
{
    return Dialogos().Caixa_Mensagem(titulo, texto, icone, botoes);
}
