/*
 * Implements two printer ports on POSIX descriptors. PortaDispositivo opens a device node itself
 * in non-blocking mode and writes in a loop that waits for the descriptor to take more, giving up
 * after 5 s without progress. PortaSerial drives a terminal through TSerialPort and sets the
 * higher rates it cannot handle through termios. Both read answers, such as status replies, by
 * waiting for input and then reading once straight from the descriptor.
 */
#include "fiscal/escpos/portas_concretas.h"

#include "base/relogio.h"
#include "base/serial_port.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A device that takes nothing for this long is stuck (offline, no paper).
constexpr int k_limiteEscritaMs = 5000;

QString descricao(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// The rates printers use that TSerialPort's list lacks.
speed_t velocidadeTermios(int bps)
{
    // B0 means no termios constant is known here for the rate.
    switch (bps) {
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    default: return B0;
    }
}

}  // namespace

// --- device file ---

PortaDispositivo::PortaDispositivo(EnderecoPorta e) : PortaImpressora(std::move(e)) {}
PortaDispositivo::~PortaDispositivo() { fecha(); }

bool PortaDispositivo::abre()
{
    fecha();
    erro_.clear();
    const QByteArray nome = QFile::encodeName(endereco_.caminho);
    // Non-blocking, so a stuck printer makes write return EAGAIN instead of hanging; close-on-exec
    // keeps the descriptor out of child processes.
    int fd = ::open(nome.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device that cannot be opened for reading is retried write-only, and reads from it then
    // return nothing.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EINVAL))
        fd = ::open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        erro_ = QStringLiteral("Não foi possível abrir a impressora em %1: %2").arg(endereco_.caminho, descricao(errno));
        return false;
    }
    fd_ = fd;
    return true;
}

void PortaDispositivo::fecha()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Reset to -1, so a second call and the destructor do nothing more.
    fd_ = -1;
}

bool PortaDispositivo::escreve(const QByteArray& bytes)
{
    if (fd_ < 0) {
        erro_ = QStringLiteral("Porta %1 não está aberta").arg(endereco_.caminho);
        return false;
    }
    qsizetype feito = 0;
    // progresso is the time of the last accepted byte, so the 5 s limit counts from there and not
    // from the start of the call.
    qint64 progresso = relogio().monotonicoMs();
    bool ocupada = false;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
        // A partial write advances, and the loop sends the rest.
        if (n > 0) {
            feito += n;
            progresso = relogio().monotonicoMs();
            ocupada = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Only EAGAIN, or a write of zero bytes, goes on to wait; any other error ends the call.
        if (n < 0 && errno != EAGAIN) {
            erro_ = QStringLiteral("Erro de escrita em %1: %2").arg(endereco_.caminho, descricao(errno));
            return false;
        }
        const qint64 resta = k_limiteEscritaMs - (relogio().monotonicoMs() - progresso);
        if (resta <= 0) {
            erro_ = QStringLiteral("Tempo esgotado na escrita em %1").arg(endereco_.caminho);
            return false;
        }
        // The parallel port driver has no poll (always "ready"): a second
        // refusal in a row waits a little instead of spinning.
        if (ocupada)
            esperador().espera(5);
        ocupada = true;
        // Waits at most the time left. Only the error bits of the result are tested, and the loop
        // then retries the write.
        const short r = Espera_Descritor(fd_, POLLOUT, static_cast<int>(resta));
        if (r & (POLLERR | POLLHUP | POLLNVAL)) {
            erro_ = QStringLiteral("A impressora em %1 não aceita dados").arg(endereco_.caminho);
            return false;
        }
    }
    return true;
}

QByteArray PortaDispositivo::le(int maximo, int milissegundos)
{
    // Nothing is read unless input arrives within milissegundos; one read then returns what is
    // available, up to maximo bytes.
    if (fd_ < 0 || maximo <= 0 || !(Espera_Descritor(fd_, POLLIN, milissegundos) & POLLIN))
        return {};
    QByteArray r(maximo, Qt::Uninitialized);
    const ssize_t n = ::read(fd_, r.data(), static_cast<size_t>(maximo));
    // A read error yields an empty array.
    r.truncate(n > 0 ? n : 0);
    return r;
}

// --- terminal ---

PortaSerial::PortaSerial(EnderecoPorta e, int velocidade)
    : PortaImpressora(std::move(e)), serial_(std::make_unique<TSerialPort>()), velocidade_(velocidade)
{
}

PortaSerial::~PortaSerial() = default;

bool PortaSerial::abre()
{
    erro_.clear();
    // A speed of 0 or below means 9600.
    const int bps = velocidade_ > 0 ? velocidade_ : 9600;
    const auto taxa = BaudRate_De_Bps(bps);
    const speed_t outra = velocidadeTermios(bps);
    // The rate must be known to TSerialPort or to velocidadeTermios; otherwise opening is refused.
    if (!taxa && outra == B0) {
        erro_ = QStringLiteral("Velocidade %1 não suportada em %2").arg(bps).arg(endereco_.caminho);
        return false;
    }
    serial_->setDevicePath(endereco_.caminho);
    // For a rate known only to termios, the port opens at 9600 and the real rate is set right
    // after.
    serial_->setBaudRate(taxa.value_or(br9600));
    if (!serial_->Open()) {
        erro_ = QStringLiteral("Não foi possível abrir a impressora em %1: %2")
                    .arg(endereco_.caminho, serial_->LastError());
        return false;
    }
    if (!taxa) {  // set on the open line; TSerialPort leaves it while no property changes
        termios t{};
        if (::tcgetattr(serial_->Handle(), &t) != 0 || ::cfsetspeed(&t, outra) != 0 ||
            ::tcsetattr(serial_->Handle(), TCSANOW, &t) != 0) {
            erro_ = QStringLiteral("Velocidade %1 não suportada em %2: %3").arg(bps).arg(endereco_.caminho, descricao(errno));
            // Closed again, so a failed speed change does not leave the port open at 9600.
            serial_->Close();
            return false;
        }
    }
    return true;
}

void PortaSerial::fecha() { serial_->Close(); }
// Open state comes from TSerialPort.
bool PortaSerial::aberta() const { return serial_->Active(); }

bool PortaSerial::escreve(const QByteArray& bytes)
{
    if (!serial_->Active()) {
        erro_ = QStringLiteral("Porta %1 não está aberta").arg(endereco_.caminho);
        return false;
    }
    // On failure the error text is TSerialPort's own.
    if (!serial_->Send(bytes)) {
        erro_ = serial_->LastError();
        return false;
    }
    return true;
}

QByteArray PortaSerial::le(int maximo, int milissegundos)
{
    // Read straight from the descriptor: Receive() stops at a zero byte.
    const int fd = serial_->Handle();
    if (fd < 0 || maximo <= 0 || !(Espera_Descritor(fd, POLLIN, milissegundos) & POLLIN))
        return {};
    QByteArray r(maximo, Qt::Uninitialized);
    const ssize_t n = ::read(fd, r.data(), static_cast<size_t>(maximo));
    r.truncate(n > 0 ? n : 0);
    return r;
}
