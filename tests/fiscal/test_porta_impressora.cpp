/*
 * Tests how a printer setting is read into an address and turned into a concrete port, and how
 * each kind of port opens, writes and reports its status. Both status tests share one table of
 * cases. Each case gives the bytes a fake printer sends back to DLE EOT n queries and the status
 * the port should build from them. The fake printer is either the master side of a
 * pseudo-terminal, served from the fake clock's wait hook, or a thread behind a loopback TCP
 * socket. Both reply through atende. RelogioInstalado swaps the process clock and waiter for the
 * fake one while it is in scope.
 */
#include "fiscal/escpos/porta_impressora.h"

#include "base/caminhos.h"
#include "base/relogio.h"
#include "fiscal/escpos/portas_concretas.h"
#include "support/impressao_qt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers of a printer to DLE EOT n, by n; a query missing here goes unanswered.
using Respostas = std::map<int, char>;

// Reads what the port sent on `fd` (waiting up to `ms`) and answers its status queries.
void atende(int fd, const Respostas& respostas, QByteArray& pendente, int ms)
{
    pollfd p{fd, POLLIN, 0};
    // Returns without reading when nothing arrives within ms or poll fails, so a caller can loop
    // on short slices.
    if (::poll(&p, 1, ms) <= 0)
        return;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0)
        return;
    // pendente keeps bytes across calls, so a query split over two reads is still matched once its
    // last byte arrives.
    pendente.append(buf, n);
    qsizetype k;
    // A query is handled only when the byte n after DLE EOT is present (k + 2 < size). For
    // example, a buffer ending in "\x10\x04" stays pending until the next read.
    while ((k = pendente.indexOf("\x10\x04")) >= 0 && k + 2 < pendente.size()) {
        // The char at k + 2 is the query number used as the map key, so DLE EOT 4 looks up
        // respostas[4].
        const auto r = respostas.find(pendente.at(k + 2));
        if (r != respostas.end())
            (void)!::write(fd, &r->second, 1);
        // Drops everything up to and including the query, print data before it too, so each query
        // is answered at most once.
        pendente.remove(0, k + 3);
    }
}

// One status scenario: a name for the failure trace, the answers by query number, and the
// StatusPorta the port must report.
struct CasoStatus {
    const char* nome;
    Respostas respostas;
    StatusPorta esperado;
};

// Builds an expected status from the flags in argument order. Fields not set here keep
// StatusPorta's defaults.
StatusPorta status(bool respondeu, bool online, bool semPapel, bool poucoPapel, bool tampa)
{
    StatusPorta s;
    s.respondeu = respondeu;
    s.online = online;
    s.semPapel = semPapel;
    s.poucoPapel = poucoPapel;
    s.tampaAberta = tampa;
    return s;
}

// Each case runs against both the terminal and the network printer. "silent" has no answers, so
// every query goes unanswered and all flags are expected false, respondeu included.
const CasoStatus k_casosStatus[] = {
    {"online", {{1, 0x12}, {4, 0x12}}, status(true, true, false, false, false)},
    {"offline, cover open", {{1, 0x1A}, {2, 0x16}, {4, 0x12}}, status(true, false, false, false, true)},
    {"no paper", {{1, 0x1A}, {2, 0x32}, {4, 0x72}}, status(true, false, true, false, false)},
    {"paper near end", {{1, 0x12}, {4, 0x1E}}, status(true, true, false, true, false)},
    {"silent", {}, status(false, false, false, false, false)},
};

// Checks field by field under the case's name, so a failure tells both the scenario and the flag.
void confere(const StatusPorta& s, const CasoStatus& c)
{
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(s.respondeu, c.esperado.respondeu);
    EXPECT_EQ(s.online, c.esperado.online);
    EXPECT_EQ(s.semPapel, c.esperado.semPapel);
    EXPECT_EQ(s.poucoPapel, c.esperado.poucoPapel);
    EXPECT_EQ(s.tampaAberta, c.esperado.tampaAberta);
}

// The test's clock for the process while in scope.
struct RelogioInstalado {
    RelogioFalso relogio;
    RelogioInstalado()
    {
        instalaRelogio(&relogio);
        instalaEsperador(&relogio);
    }
    // Resets clock and waiter to null in the destructor body, which runs before the member relogio
    // is destroyed.
    ~RelogioInstalado()
    {
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
    }
};

// A listening socket on 127.0.0.1 with a free port.
int escuta(quint16& porta)
{
    // sin_port stays 0 from the zeroing, so bind takes a free port and getsockname reads back
    // which one.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof a;
    // Any failing step gives -1, and porta is then left unchanged.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), tam) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &tam) != 0)
        return -1;
    porta = ntohs(a.sin_port);
    return fd;
}

// A network printer in a thread: takes one connection and answers queries until told to stop.
class ImpressoraRede {
public:
    explicit ImpressoraRede(Respostas r) : respostas_(std::move(r))
    {
        // The socket listens before the thread starts, so the port can connect as soon as endereco
        // is known.
        escuta_ = escuta(porta_);
        thread_ = std::thread([this] {
            pollfd p{escuta_, POLLIN, 0};
            // Waits up to 5 s for the port under test to connect. Without one the thread ends and
            // nothing is answered.
            if (::poll(&p, 1, 5000) <= 0)
                return;
            // Takes a single connection, which is all one case needs.
            const int c = ::accept(escuta_, nullptr, nullptr);
            QByteArray pendente;
            // Polls in 20 ms slices so a stop request is seen soon. pendente lives across slices
            // like a printer's input buffer.
            while (!para_)
                atende(c, respostas_, pendente, 20);
            ::close(c);
        });
    }
    // The flag comes before join, so the thread leaves its loop within about one slice, or after
    // the 5 s accept wait if nobody connected.
    ~ImpressoraRede()
    {
        para_ = true;
        thread_.join();
        ::close(escuta_);
    }
    QString endereco() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }

private:
    Respostas respostas_;
    int escuta_ = -1;
    quint16 porta_ = 0;
    // Atomic because the test thread writes it while the server thread reads it.
    std::atomic<bool> para_{false};
    std::thread thread_;
};

}  // namespace

TEST(InterpretaPorta, NamesOfPortsDevicesFilesAndPrinters)
{
    struct Caso {
        const char* porta;
        TipoPorta tipo;
        QString caminho;
        QString host = {};
        quint16 tcp = 0;
    };
    const Caso casos[] = {
        {"COM1", TipoPorta::Serial, "/dev/ttyS0"},
        {"com2", TipoPorta::Serial, "/dev/ttyS1"},
        {"COM10:", TipoPorta::Serial, "/dev/ttyS9"},
        {"LPT1", TipoPorta::Paralela, "/dev/lp0"},
        {" usb ", TipoPorta::Usb, "/dev/usb/lp0"},
        {"/dev/usb/lp1", TipoPorta::Dispositivo, "/dev/usb/lp1"},
        {"/dev/ttyUSB0", TipoPorta::Dispositivo, "/dev/ttyUSB0"},
        {"tcp://10.0.0.5", TipoPorta::Tcp, "", "10.0.0.5", 9100},
        {"TCP://pr:9101", TipoPorta::Tcp, "", "pr", 9101},
        {"tcp://[fe80::1]:9200", TipoPorta::Tcp, "", "fe80::1", 9200},
        {"tcp://pr:99999", TipoPorta::Tcp, "", "pr", 0},
        {"C:\\temp\\ecf.txt", TipoPorta::Arquivo, Caminho_Local("C:\\temp\\ecf.txt")},
        {"/tmp/ecf.prn", TipoPorta::Arquivo, "/tmp/ecf.prn"},
        {"/tmp/saida", TipoPorta::Arquivo, "/tmp/saida"},
        {"recibo.bin", TipoPorta::Arquivo, Pasta_Programa() + "recibo.bin"},
        {"RECIBO.PRN", TipoPorta::Arquivo, Pasta_Programa() + "RECIBO.PRN"},
        {"EPSON TM-T20", TipoPorta::Spooler, ""},
        {"\\\\caixa1\\epson", TipoPorta::Spooler, ""},
        {"COM0", TipoPorta::Spooler, ""},
        {"", TipoPorta::Spooler, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta);
        const EnderecoPorta e = Interpreta_Porta(QString::fromLatin1(c.porta));
        EXPECT_EQ(e.tipo, c.tipo);
        EXPECT_EQ(e.caminho, c.caminho);
        EXPECT_EQ(e.host, c.host);
        EXPECT_EQ(e.portaTcp, c.tcp);
        // nome keeps the setting as written, spaces included, whatever the kind.
        EXPECT_EQ(e.nome, QString::fromLatin1(c.porta));
        // Every kind but Spooler counts as a device port.
        EXPECT_EQ(E_Porta_De_Dispositivo(e.nome), c.tipo != TipoPorta::Spooler);
    }
    // A Windows drive path becomes a folder named by the lower-case drive letter.
    EXPECT_TRUE(Caminho_Local("C:\\temp\\ecf.txt").endsWith("/c/temp/ecf.txt"));
}

TEST(InterpretaPorta, TillMappingOverridesWindowsNames)
{
    // Names are matched without regard to case, so the mapping set for "com1" serves "COM1", and
    // "USB" serves "usb".
    Define_Dispositivo_Porta("com1", "/dev/ttyUSB0");
    Define_Dispositivo_Porta("USB", "/dev/usb/lp2");
    Define_Dispositivo_Porta("LPT2", "/dev/usb/lp1");
    EXPECT_EQ(Interpreta_Porta("COM1").caminho, "/dev/ttyUSB0");
    // A mapped name keeps its own kind; only the path changes.
    EXPECT_EQ(Interpreta_Porta("COM1").tipo, TipoPorta::Serial);
    EXPECT_EQ(Interpreta_Porta("usb").caminho, "/dev/usb/lp2");
    EXPECT_EQ(Interpreta_Porta("LPT2").caminho, "/dev/usb/lp1");
    // Unmapped names keep their built-in paths.
    EXPECT_EQ(Interpreta_Porta("COM2").caminho, "/dev/ttyS1");
    EXPECT_NE(dynamic_cast<PortaSerial*>(Cria_Porta_Impressora("COM1").get()), nullptr);
    // The port class follows the name's kind rather than the mapped path: LPT2 on /dev/usb/lp1
    // still yields a PortaDispositivo.
    EXPECT_NE(dynamic_cast<PortaDispositivo*>(Cria_Porta_Impressora("LPT2").get()), nullptr);

    // An empty path removes one mapping. Limpa_Dispositivos_Porta then clears the rest, so later
    // tests in the process read the built-in paths.
    Define_Dispositivo_Porta("COM1", "");
    EXPECT_EQ(Interpreta_Porta("COM1").caminho, "/dev/ttyS0");
    Limpa_Dispositivos_Porta();
    EXPECT_EQ(Interpreta_Porta("USB").caminho, "/dev/usb/lp0");
}

TEST(PortaImpressora, KindOfPortOfEachSetting)
{
    // A spooler printer gets no port object at all.
    EXPECT_EQ(Cria_Porta_Impressora("EPSON TM-T20"), nullptr);
    // A pseudo-terminal path gives a serial port, unlike the /dev/ttyUSB0 and /dev/usb/lp1 cases
    // above, which are Dispositivo.
    EXPECT_NE(dynamic_cast<PortaSerial*>(Cria_Porta_Impressora("/dev/pts/3").get()), nullptr);
    EXPECT_NE(dynamic_cast<PortaDispositivo*>(Cria_Porta_Impressora("USB").get()), nullptr);
    EXPECT_NE(dynamic_cast<PortaTcp*>(Cria_Porta_Impressora("tcp://pr").get()), nullptr);
    EXPECT_NE(dynamic_cast<PortaArquivo*>(Cria_Porta_Impressora("/tmp/x.prn").get()), nullptr);
}

TEST(PortaImpressora, FileIsAppendedInAFolderMadeForIt)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("sub/pasta/ecf.prn");
    // Each pass opens a new port on the same path; the second must append after the first. abre
    // has to create the missing sub/pasta folders.
    for (const char* parte : {"um\n", "dois\n"}) {
        auto p = Cria_Porta_Impressora(caminho);
        ASSERT_TRUE(p->abre()) << p->ultimoErro().toStdString();
        ASSERT_TRUE(p->escreve(parte));
        const StatusPorta s = p->status();
        // A file port reports itself as answering, online and with paper.
        EXPECT_TRUE(s.respondeu && s.online && !s.semPapel);
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "um\ndois\n");
}

TEST(PortaImpressora, MissingDeviceFailsToOpenSayingWhich)
{
    // Three paths that do not exist; each port must fail to open, stay closed, refuse writes and
    // say why.
    for (const char* porta : {"/dev/usb/lp97", "/dev/ttyUSB97", "/proc/merkal/recibo.prn"}) {
        auto p = Cria_Porta_Impressora(porta);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->abre()) << porta;
        EXPECT_FALSE(p->aberta());
        EXPECT_FALSE(p->escreve("x"));
        EXPECT_FALSE(p->ultimoErro().isEmpty()) << porta;
    }
    // The error text names the path that failed.
    auto p = Cria_Porta_Impressora("/dev/usb/lp97");
    p->abre();
    EXPECT_TRUE(p->ultimoErro().contains("/dev/usb/lp97")) << p->ultimoErro().toStdString();
}

// A FIFO stands for a printer device: it takes bytes until its buffer is
// full, then stays stuck like a printer out of paper.
TEST(PortaImpressora, DeviceFileTakesTheBytesAndGivesUpWhenStuck)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("lp0");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EnderecoPorta e;
    e.tipo = TipoPorta::Dispositivo;
    e.caminho = fifo;
    PortaDispositivo p(e);
    // The port opens the FIFO itself, so it is both writer and reader of the same pipe.
    ASSERT_TRUE(p.abre()) << p.ultimoErro().toStdString();
    ASSERT_TRUE(p.escreve("\x1b@abc"));
    // The bytes written come straight back through the FIFO.
    EXPECT_EQ(p.le(16, 0), "\x1b@abc");

    // The fake clock is installed only now, after the first write and read. The port's wait for
    // room in the FIFO, which cannot take 1 << 20 = 1048576 bytes unread, then runs on it.
    RelogioInstalado falso;
    EXPECT_FALSE(p.escreve(QByteArray(1 << 20, 'x')));
    EXPECT_TRUE(p.ultimoErro().contains(fifo)) << p.ultimoErro().toStdString();
}

// The port on the slave side of a pseudo-terminal; the test's clock lets the
// master side answer at each of the port's waits, as the simulators do.
TEST(PortaImpressora, StatusOfAPrinterOnATerminal)
{
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    // grantpt and unlockpt must succeed before the slave side named by ptsname can be opened.
    ASSERT_EQ(::grantpt(mestre), 0);
    ASSERT_EQ(::unlockpt(mestre), 0);
    RelogioInstalado falso;
    RelogioFalso& relogio = falso.relogio;
    for (const CasoStatus& c : k_casosStatus) {
        // ptsname gives the slave path under /dev/pts, which becomes a PortaSerial at 115200.
        auto p = Cria_Porta_Impressora(QString::fromLocal8Bit(::ptsname(mestre)), 115200);
        ASSERT_NE(dynamic_cast<PortaSerial*>(p.get()), nullptr);
        ASSERT_TRUE(p->abre()) << p->ultimoErro().toStdString();
        QByteArray pendente;
        // Each wait of the port polls the master for up to 20 ms and answers the queries seen so
        // far with this case's table. pendente is fresh for each case.
        relogio.aoEsperar = [&] { atende(mestre, c.respostas, pendente, 20); };
        confere(p->status(100), c);
        // Closes the slave before the next case opens it again.
        p->fecha();
    }
    ::close(mestre);
}

TEST(PortaImpressora, StatusOfANetworkPrinter)
{
    for (const CasoStatus& c : k_casosStatus) {
        // A new server per case. Its destructor at the end of each pass stops and joins the thread
        // before the next case.
        ImpressoraRede impressora(c.respostas);
        auto p = Cria_Porta_Impressora(impressora.endereco());
        ASSERT_TRUE(p->abre()) << p->ultimoErro().toStdString();
        confere(p->status(200), c);
    }
}

TEST(PortaImpressora, NetworkPrinterThatHungUpOrRefuses)
{
    quint16 numero = 0;
    const int servidor = escuta(numero);
    ASSERT_GE(servidor, 0);
    // The listener accepts the connection at once, so abre succeeds even before accept is called.
    auto p = Cria_Porta_Impressora(QStringLiteral("tcp://127.0.0.1:%1").arg(numero));
    ASSERT_TRUE(p->abre()) << p->ultimoErro().toStdString();
    ::close(::accept(servidor, nullptr, nullptr));

    // The hang-up reaches the port some time after: write until it tells,
    // with no SIGPIPE ending the test on the way.
    const QByteArray recibo(4096, 'x');
    bool escreveu = true;
    // Up to 200 writes of 4096 bytes, 5 ms apart, give the hang-up time to show as a failed write.
    for (int i = 0; i < 200 && escreveu; ++i) {
        escreveu = p->escreve(recibo);
        if (escreveu)
            ::usleep(5000);
    }
    EXPECT_FALSE(escreveu);
    EXPECT_FALSE(p->ultimoErro().isEmpty());

    ::close(servidor);  // nobody listens there now
    // With the listener closed, connecting again must fail, and the error must name the port
    // number.
    EXPECT_FALSE(p->abre());
    EXPECT_TRUE(p->ultimoErro().contains(QString::number(numero))) << p->ultimoErro().toStdString();
}
