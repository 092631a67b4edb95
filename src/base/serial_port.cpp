/*
 * Drives a POSIX serial device for TSerialPort. Open opens the device without blocking, refuses
 * anything that is not a terminal, and locks it for exclusive use. aplica then turns the object's
 * fields (data bits, parity, stop bits, flow control, rate) into a raw termios setup. Send writes
 * under a deadline derived from the rate, and Receive reads what the driver holds, passes it
 * through trataRecebido and keeps it in buffer_. Open failures and Send write errors or timeouts
 * leave a message in erro_. OnTransmit/AfterTransmit wrap each Send, and OnReceive/AfterReceive
 * wrap each Receive.
 */
#include "base/serial_port.h"

#include <QFile>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial_interno {
int Aplica_Velocidade_Livre(int fd, int bps, int* obtida);  // serial_port_bother.cpp
}

namespace {

// Rates indexed by the numeric value of TBaudRate, from 0 to k_ultimaVelocidade. Velocidade_Bps
// and BaudRate_De_Bps both read this table, so an entry's position decides which enum value it
// maps to.
constexpr int k_velocidades[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400,
                                 19200, 38400, 56000, 128000, 256000, 57600, 115200};
constexpr int k_ultimaVelocidade = br115200;

// The termios constant of a standard rate, 0 for the rates termios lacks.
speed_t constantePadrao(int bps)
{
    switch (bps) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

QString descricaoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

}  // namespace

int Velocidade_Bps(TBaudRate velocidade)
{
    const int i = static_cast<int>(velocidade);
    // An index outside the table falls back to 9600 bps.
    return i >= 0 && i <= k_ultimaVelocidade ? k_velocidades[i] : 9600;
}

std::optional<TBaudRate> BaudRate_De_Bps(int bps)
{
    // Linear search that returns the first index whose rate matches; a rate missing from the table
    // gives nullopt.
    for (int i = 0; i <= k_ultimaVelocidade; ++i)
        if (k_velocidades[i] == bps)
            return static_cast<TBaudRate>(i);
    return std::nullopt;
}

TSerialPort::~TSerialPort() { Close(); }

QString TSerialPort::DeviceName() const
{
    if (!devicePath_.isEmpty())
        return devicePath_;
    // Without an explicit path, the numeric port value is appended to /dev/ttyS, so a commPort_ of
    // value 0 gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(static_cast<int>(commPort_));
}

bool TSerialPort::Open()
{
    // Any descriptor already held is closed first, and erro_ then only reflects this attempt.
    Close();
    erro_.clear();
    const QString nome = DeviceName();
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps open from
    // waiting on modem lines and makes later reads and writes return at once.
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        erro_ = QStringLiteral("Não foi possível abrir a porta %1: %2").arg(nome, descricaoErro(errno));
        return false;
    }
    // A regular file or pipe opens fine but cannot take termios settings, so it is refused here.
    if (!::isatty(fd)) {
        ::close(fd);
        erro_ = QStringLiteral("%1 não é uma porta serial").arg(nome);
        return false;
    }
    // Not shared: TIOCEXCL refuses other opens of the device, flock other
    // programs that also ask for the lock (root passes TIOCEXCL).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        // errno is saved before close, which may overwrite it.
        const int e = errno;
        ::close(fd);
        erro_ = QStringLiteral("A porta %1 está em uso: %2").arg(nome, descricaoErro(e));
        return false;
    }
    // fd_ must be set before aplica, which works on it. On failure the descriptor is closed, and
    // the configuration message is kept as the error.
    fd_ = fd;
    if (!aplica()) {
        const QString motivo = erro_;
        fechaDescritor();
        erro_ = motivo;
        return false;
    }
    return true;
}

void TSerialPort::fechaDescritor()
{
    // Releases the exclusive mode before closing; the flock goes away with the descriptor.
    // marcaErros_ is reset so that no later translation treats data as parity-marked.
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    marcaErros_ = false;
}

void TSerialPort::Close()
{
    if (!Active())
        return;
    // Pending output and input are dropped, not sent or read. DiscardInput also empties buffer_,
    // so Receive on the closed port returns empty.
    DiscardOutput();
    DiscardInput();
    fechaDescritor();
}

bool TSerialPort::aplica()
{
    const QString nome = DeviceName();
    termios t;
    if (::tcgetattr(fd_, &t) != 0) {
        erro_ = QStringLiteral("Não foi possível ler a configuração de %1: %2").arg(nome, descricaoErro(errno));
        return false;
    }
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | PARMRK | IXON | IXOFF | IXANY);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;

    // db4 has no termios size and fails the whole configuration; the other sizes map to CS5
    // through CS8.
    switch (dataBits_) {
    case db4:
        erro_ = QStringLiteral("%1: 4 bits de dados não são suportados").arg(nome);
        return false;
    case db5: t.c_cflag |= CS5; break;
    case db6: t.c_cflag |= CS6; break;
    case db7: t.c_cflag |= CS7; break;
    case db8: t.c_cflag |= CS8; break;
    }
    switch (parityType_) {
    case pcNone: break;
    case pcEven: t.c_cflag |= PARENB; break;
    case pcOdd: t.c_cflag |= PARENB | PARODD; break;
    // Mark and space use CMSPAR: with PARODD the parity bit is fixed at 1, and without it at 0.
    case pcMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case pcSpace: t.c_cflag |= PARENB | CMSPAR; break;
    }
    // Any setting other than sbOne gives two stop bits.
    if (stopBits_ != sbOne)
        t.c_cflag |= CSTOPB;

    marcaErros_ = false;
    // Checking applies only with a parity type. With replacement, PARMRK makes the driver mark bad
    // bytes so trataRecebido can substitute parityErrorChar_; without it, IGNPAR drops them.
    if (parityErrorChecking_ && parityType_ != pcNone) {
        t.c_iflag |= INPCK;
        if (parityErrorReplacement_) {
            t.c_iflag |= PARMRK;  // marks translated by trataRecebido
            marcaErros_ = true;
        } else {
            t.c_iflag |= IGNPAR;
        }
    }

    switch (flowControl_) {
    case fcNone: break;
    case fcXON_XOFF:
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = static_cast<cc_t>(xonChar_);
        t.c_cc[VSTOP] = static_cast<cc_t>(xoffChar_);
        break;
    case fcRTS_CTS: t.c_cflag |= CRTSCTS; break;
    // fsDSR_DTR sets no termios flag; it only raises DTR after the rest is applied.
    case fsDSR_DTR: break;
    }
    // VMIN and VTIME of zero make a read return at once with whatever is waiting.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    // A rate with no termios constant, such as 14400, is first set as B38400 and then passed to
    // Aplica_Velocidade_Livre once tcsetattr succeeds.
    const int bps = Velocidade_Bps(baudRate_);
    const speed_t padrao = constantePadrao(bps);
    ::cfsetispeed(&t, padrao ? padrao : B38400);
    ::cfsetospeed(&t, padrao ? padrao : B38400);
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        erro_ = QStringLiteral("Não foi possível configurar %1: %2").arg(nome, descricaoErro(errno));
        marcaErros_ = false;
        return false;
    }
    if (!padrao) {
        int obtida = 0;
        const int e = serial_interno::Aplica_Velocidade_Livre(fd_, bps, &obtida);
        if (e != 0) {
            // When the call returns EINVAL with a positive obtained rate, the message names that
            // rate; otherwise it shows the system text for the returned code.
            erro_ = obtida > 0 && e == EINVAL
                ? QStringLiteral("A porta %1 não aceita a velocidade %2 (ficou em %3)").arg(nome).arg(bps).arg(obtida)
                : QStringLiteral("A porta %1 não aceita a velocidade %2: %3").arg(nome).arg(bps).arg(descricaoErro(e));
            return false;
        }
    }
    if (flowControl_ == fsDSR_DTR) {
        int dtr = TIOCM_DTR;
        ::ioctl(fd_, TIOCMBIS, &dtr);  // a pseudo-terminal has no modem lines: ignored
    }
    erro_.clear();
    return true;
}

void TSerialPort::DiscardInput()
{
    if (!Active())
        return;
    ::tcflush(fd_, TCIFLUSH);
    buffer_.clear();
}

void TSerialPort::DiscardOutput()
{
    if (!Active())
        return;
    ::tcflush(fd_, TCOFLUSH);
}

bool TSerialPort::Send(const QByteArray& texto, int bytes)
{
    if (!Active())
        return false;
    if (OnTransmit)
        OnTransmit(*this, texto);
    // The count is clamped to the text, so a count of 1000 on a 10-byte text writes 10 bytes and a
    // count of -1 writes nothing.
    const qsizetype total = std::clamp<qsizetype>(bytes, 0, texto.size());
    // The time the bytes need on the line (11 bits each, doubled) plus a second.
    const qint64 prazo = 1000 + total * 11 * 2000 / Velocidade_Bps(baudRate_);
    QElapsedTimer relogio;
    relogio.start();
    qsizetype feitos = 0;
    bool ok = true;
    while (feitos < total) {
        // A nonblocking write may take only part of the data, and the loop continues from feitos.
        // EINTR retries at once, EAGAIN waits for POLLOUT with the time left, and any other error
        // stops with its text.
        const ssize_t w = ::write(fd_, texto.constData() + feitos, static_cast<size_t>(total - feitos));
        if (w > 0) {
            feitos += w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            erro_ = QStringLiteral("Erro de escrita em %1: %2").arg(DeviceName(), descricaoErro(errno));
            ok = false;
            break;
        }
        const qint64 resta = prazo - relogio.elapsed();
        pollfd p{fd_, POLLOUT, 0};
        // A poll that reports nothing in the remaining time counts as a timeout; a poll error
        // falls through to another write attempt.
        if (resta <= 0 || ::poll(&p, 1, static_cast<int>(resta)) == 0) {
            erro_ = QStringLiteral("Tempo esgotado na escrita em %1").arg(DeviceName());
            ok = false;
            break;
        }
    }
    // erro_ is cleared only on success. AfterTransmit runs either way and receives the whole text,
    // not just the part written.
    if (ok)
        erro_.clear();
    if (AfterTransmit)
        AfterTransmit(*this, texto);
    return ok;
}

int TSerialPort::InputCount() const
{
    if (!Active())
        return 0;
    int n = 0;
    // An ioctl failure is read as nothing waiting.
    if (::ioctl(fd_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

QByteArray TSerialPort::trataRecebido(QByteArray bruto) const
{
    // Bytes 41 FF FF 42 FF 00 43 become 41 FF 42 followed by parityErrorChar_. A trailing FF, or
    // FF 00, with nothing after it is copied unchanged.
    if (marcaErros_) {
        // PARMRK: "\377\377" is a real 0xFF, "\377\0x" a byte received with an error.
        QByteArray r;
        r.reserve(bruto.size());
        for (qsizetype i = 0; i < bruto.size(); ++i) {
            const char c = bruto.at(i);
            if (c == '\377' && i + 1 < bruto.size()) {
                if (bruto.at(i + 1) == '\377') {
                    r.append('\377');
                    ++i;
                    continue;
                }
                if (bruto.at(i + 1) == '\0' && i + 2 < bruto.size()) {
                    r.append(static_cast<char>(parityErrorChar_));
                    i += 2;
                    continue;
                }
            }
            r.append(c);
        }
        bruto = r;
    }
    // With stripNullChars_, every NUL is removed. Otherwise the result ends at the first NUL, so
    // "AB\0CD" gives "AB".
    if (stripNullChars_)
        bruto.replace('\0', QByteArray());
    const qsizetype zero = bruto.indexOf('\0');
    if (zero >= 0)
        bruto.truncate(zero);
    return bruto;
}

QByteArray TSerialPort::Receive()
{
    if (!Active())
        return buffer_;
    // OnReceive sees the previous buffer_, before this read.
    if (OnReceive)
        OnReceive(*this, buffer_);
    // Asks for exactly the count FIONREAD reported. A read that returns 0 or fails stops early,
    // and only the bytes read so far are kept.
    const int esperando = InputCount();
    if (esperando > 0) {
        QByteArray lidos(esperando, Qt::Uninitialized);
        qsizetype n = 0;
        while (n < esperando) {
            const ssize_t r = ::read(fd_, lidos.data() + n, static_cast<size_t>(esperando - n));
            if (r > 0)
                n += r;
            else if (r < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        lidos.truncate(n);
        if (n > 0)
            buffer_ = trataRecebido(lidos);
    }
    // AfterReceive and the caller get the same copy.
    const QByteArray recebido = buffer_;
    if (AfterReceive)
        AfterReceive(*this, recebido);
    return recebido;
}
