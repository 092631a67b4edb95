#pragma once
// Where a receipt printer's bytes go. The text of a port setting names one:
//   COMn  -> /dev/ttyS<n-1>     LPTn -> /dev/lp<n-1>     USB -> /dev/usb/lp0
//   a path under /dev/           tcp://host[:port] (9100 when omitted)
//   a file path: ending in .txt, .prn or .bin (any case), or absolute outside
//   /dev/ ("/x", "C:\x"), mapped by Caminho_Local
// Anything else is a printer name of the spooler (CUPS), a Windows share
// ("\\pc\epson") too. COMn, LPTn and USB may be mapped to another device
// per till (Define_Dispositivo_Porta). Windows port names are compared in
// upper case ("com1:" too); Linux paths keep their case.
#include <QByteArray>
#include <QString>
#include <memory>

enum class TipoPorta { Serial, Paralela, Usb, Dispositivo, Tcp, Arquivo, Spooler };

struct EnderecoPorta {
    TipoPorta tipo = TipoPorta::Spooler;
    QString caminho;      // device or file path (Serial, Paralela, Usb, Dispositivo, Arquivo)
    QString host;         // Tcp
    quint16 portaTcp = 0; // Tcp
    QString nome;         // the setting as given (the printer name for Spooler)
};

EnderecoPorta Interpreta_Porta(const QString& porta);
// true for every kind but the spooler: the text names a port, not a printer.
bool E_Porta_De_Dispositivo(const QString& porta);

// The device a Windows port name stands for on this till ("COM1" ->
// "/dev/ttyUSB0"); an empty device removes the mapping.
void Define_Dispositivo_Porta(const QString& nomeWindows, const QString& dispositivo);
void Limpa_Dispositivos_Porta();

// What a status query answered. DLE EOT 1: bit 3 (0x08) set = offline;
// DLE EOT 4: bits 5-6 (0x60) = paper end, bits 2-3 (0x0C) = paper near end;
// an offline printer is asked DLE EOT 2 too: bit 2 (0x04) = cover open.
struct StatusPorta {
    bool respondeu = false;   // the printer answered at all
    bool online = false;
    bool semPapel = false;
    bool poucoPapel = false;
    bool tampaAberta = false;
};

class PortaImpressora {
public:
    virtual ~PortaImpressora() = default;
    virtual bool abre() = 0;
    virtual void fecha() = 0;
    virtual bool aberta() const = 0;
    // Writes every byte; false (with ultimoErro) when not all went out.
    virtual bool escreve(const QByteArray& bytes) = 0;
    // Reads up to `maximo` bytes within the time limit (empty on none).
    virtual QByteArray le(int maximo, int milissegundos) = 0;
    // DLE EOT 1 and 4 and their answers (each waited up to `milissegundos`,
    // through esperador()); a file port answers "ready, paper present" without
    // asking anything. Not answering DLE EOT 1 means respondeu = false.
    virtual StatusPorta status(int milissegundos = 500);
    QString ultimoErro() const { return erro_; }
    const EnderecoPorta& endereco() const { return endereco_; }

protected:
    explicit PortaImpressora(EnderecoPorta e) : endereco_(std::move(e)) {}
    EnderecoPorta endereco_;
    QString erro_;
};

// The port of a setting (nullptr for a spooler printer name): terminals
// (/dev/tty*, /dev/pts/*) as serial lines at the given speed (0 = 9600; the
// rates of TSerialPort and 57600, 115200, 230400, 460800), other devices as
// device files, tcp:// and files. Nothing is opened yet. The classes are in
// portas_concretas.h.
std::unique_ptr<PortaImpressora> Cria_Porta_Impressora(const QString& porta, int velocidade = 0);

// The same port, opened: nullptr when the text names no port or it does not open.
std::unique_ptr<PortaImpressora> Abre_Porta_Impressora(const QString& porta, int velocidade = 0);
