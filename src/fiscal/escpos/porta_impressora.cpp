#include "fiscal/escpos/porta_impressora.h"

#include "base/caminhos.h"
#include "base/relogio.h"
#include "fiscal/escpos/encoder_escpos.h"
#include "fiscal/escpos/portas_concretas.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <poll.h>

#include <algorithm>

namespace {

// Guards the table below; every reader and writer locks it first.
QMutex g_mutexMapa;
QHash<QString, QString>& mapaDispositivos()
{
    static QHash<QString, QString> mapa;
    return mapa;
}

QString dispositivoMapeado(const QString& nomeWindows, const QString& padrao)
{
    QMutexLocker trava(&g_mutexMapa);
    return mapaDispositivos().value(nomeWindows, padrao);
}

// "COM1", "lpt2:", "USB" as the canonical upper-case name, or empty.
QString nomeWindows(const QString& porta)
{
    // Numbers run from 1 to 999 with no leading zero, so "COM0" and "COM01" do not match and fall
    // through to the other forms. Capture 1 is empty only in the USB branch.
    static const QRegularExpression re(QStringLiteral("^(COM|LPT)([1-9][0-9]{0,2}):?$|^USB:?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(porta);
    if (!m.hasMatch())
        return {};
    if (m.captured(1).isEmpty())
        return QStringLiteral("USB");
    return m.captured(1).toUpper() + m.captured(2);
}

bool eArquivo(const QString& porta)
{
    static const QRegularExpression extensao(QStringLiteral("\\.(txt|prn|bin)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // A share ("\\pc\impressora") without one of the extensions names a
    // Windows printer, not a file: it goes to the spooler.
    return extensao.match(porta).hasMatch() || porta.startsWith(u'/') || unidade.match(porta).hasMatch();
}

void interpretaTcp(EnderecoPorta& e, const QString& resto)
{
    e.tipo = TipoPorta::Tcp;
    QString host = resto;
    QString porta;
    if (host.endsWith(u'/'))
        host.chop(1);
    // "[::1]:9100" gives host "::1" and port 9100. Without a closing bracket fim is -1, no port is
    // taken, and host keeps everything after the bracket.
    if (host.startsWith(u'[')) {  // [IPv6]:porta
        const qsizetype fim = host.indexOf(u']');
        porta = fim >= 0 && host.mid(fim + 1).startsWith(u':') ? host.mid(fim + 2) : QString();
        host = host.mid(1, fim > 0 ? fim - 1 : -1);
    } else if (const qsizetype dp = host.lastIndexOf(u':'); dp >= 0) {
        porta = host.mid(dp + 1);
        host.truncate(dp);
    }
    e.host = host;
    bool ok = true;
    // Non-digits make toUInt fail and leave ok false. "0" and values above 65535 fail the range
    // test.
    const uint n = porta.isEmpty() ? 9100 : porta.toUInt(&ok);
    // An invalid port stays 0 and abre() says so.
    e.portaTcp = ok && n > 0 && n <= 65535 ? static_cast<quint16>(n) : 0;
}

}  // namespace

EnderecoPorta Interpreta_Porta(const QString& porta)
{
    EnderecoPorta e;
    e.nome = porta;
    // The trimmed text is parsed, but nome keeps the setting exactly as given.
    const QString p = porta.trimmed();
    if (p.isEmpty())
        return e;

    if (const QString w = nomeWindows(p); !w.isEmpty()) {
        QString padrao;
        if (w == QLatin1String("USB")) {
            e.tipo = TipoPorta::Usb;
            padrao = QStringLiteral("/dev/usb/lp0");
        } else {
            // Skips the three letters: "COM3" gives 3 and the default /dev/ttyS2; "LPT1" gives
            // /dev/lp0.
            const int n = w.mid(3).toInt();
            e.tipo = w.startsWith(QLatin1String("COM")) ? TipoPorta::Serial : TipoPorta::Paralela;
            padrao = (e.tipo == TipoPorta::Serial ? QStringLiteral("/dev/ttyS%1") : QStringLiteral("/dev/lp%1"))
                         .arg(n - 1);
        }
        e.caminho = dispositivoMapeado(w, padrao);
        return e;
    }
    if (p.startsWith(QLatin1String("/dev/"))) {
        e.tipo = TipoPorta::Dispositivo;
        e.caminho = p;
        return e;
    }
    if (p.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
        interpretaTcp(e, p.mid(6));
        return e;
    }
    if (eArquivo(p)) {
        e.tipo = TipoPorta::Arquivo;
        e.caminho = Caminho_Local(p);
        return e;
    }
    // No form matched, so tipo stays Spooler and only nome is set.
    return e;
}

bool E_Porta_De_Dispositivo(const QString& porta) { return Interpreta_Porta(porta).tipo != TipoPorta::Spooler; }

void Define_Dispositivo_Porta(const QString& nome, const QString& dispositivo)
{
    const QString w = nomeWindows(nome.trimmed());
    if (w.isEmpty())
        return;
    QMutexLocker trava(&g_mutexMapa);
    if (dispositivo.trimmed().isEmpty())
        mapaDispositivos().remove(w);
    else
        mapaDispositivos().insert(w, dispositivo.trimmed());
}

void Limpa_Dispositivos_Porta()
{
    QMutexLocker trava(&g_mutexMapa);
    mapaDispositivos().clear();
}

StatusPorta PortaImpressora::status(int milissegundos)
{
    StatusPorta s;
    if (!aberta())
        return s;
    // A zero-wait read drains up to 256 stale bytes, so they are not taken as this query's answer.
    le(256, 0);  // an answer that came late to an earlier query
    if (!escreve(Comando_Status_Impressora()))
        return s;
    const QByteArray impressora = le(1, milissegundos);
    if (impressora.isEmpty())
        return s;
    s.respondeu = true;
    s.online = !(impressora.at(0) & 0x08);
    // Only an offline printer is asked for the cover cause. A failed write leaves tampaAberta
    // false.
    if (!s.online && escreve(QByteArray("\x10\x04\x02", 3))) {
        const QByteArray causa = le(1, milissegundos);
        s.tampaAberta = !causa.isEmpty() && (causa.at(0) & 0x04);
    }
    // The paper query runs whatever the online state. An empty answer leaves both paper flags
    // false while respondeu stays true.
    if (escreve(Comando_Status_Papel())) {
        const QByteArray papel = le(1, milissegundos);
        if (!papel.isEmpty()) {
            s.semPapel = papel.at(0) & 0x60;
            s.poucoPapel = papel.at(0) & 0x0C;
        }
    }
    return s;
}

std::unique_ptr<PortaImpressora> Cria_Porta_Impressora(const QString& porta, int velocidade)
{
    EnderecoPorta e = Interpreta_Porta(porta);
    switch (e.tipo) {
    case TipoPorta::Spooler:
        return nullptr;
    case TipoPorta::Arquivo:
        return std::make_unique<PortaArquivo>(std::move(e));
    case TipoPorta::Tcp:
        return std::make_unique<PortaTcp>(std::move(e));
    case TipoPorta::Serial:
    case TipoPorta::Paralela:
    case TipoPorta::Usb:
    case TipoPorta::Dispositivo:
        break;
    }
    // The device path decides the class, not the port name. COM1 mapped to /dev/usb/lp0 becomes a
    // PortaDispositivo, while a /dev/ttyUSB0 path becomes a PortaSerial.
    if (E_Caminho_Terminal(e.caminho))
        return std::make_unique<PortaSerial>(std::move(e), velocidade);
    return std::make_unique<PortaDispositivo>(std::move(e));
}

bool E_Caminho_Terminal(const QString& caminho)
{
    return caminho.startsWith(QLatin1String("/dev/tty")) || caminho.startsWith(QLatin1String("/dev/pts/")) ||
           caminho.startsWith(QLatin1String("/dev/rfcomm"));
}

short Espera_Descritor(int fd, short eventos, int milissegundos)
{
    // A negative wait counts as zero, which still gives one readiness check.
    const qint64 limite = relogio().monotonicoMs() + std::max(milissegundos, 0);
    for (;;) {
        pollfd p{fd, eventos, 0};
        // Polls without blocking, then sleeps through esperador() in slices of at most 5 ms, so
        // each wait goes through the shared clock instead of blocking inside poll.
        const int r = ::poll(&p, 1, 0);
        if (r > 0)
            return p.revents;
        // An interrupted poll is retried; any other failure is reported as POLLERR.
        if (r < 0 && errno != EINTR)
            return POLLERR;
        const qint64 resta = limite - relogio().monotonicoMs();
        if (resta <= 0)
            return 0;
        esperador().espera(static_cast<int>(std::min<qint64>(resta, 5)));
    }
}

std::unique_ptr<PortaImpressora> Abre_Porta_Impressora(const QString& porta, int velocidade)
{
    std::unique_ptr<PortaImpressora> aberta = Cria_Porta_Impressora(porta, velocidade);
    // A port that fails to open is destroyed here, so callers never hold an unopened one.
    if (!aberta || !aberta->abre())
        return nullptr;
    return aberta;
}
