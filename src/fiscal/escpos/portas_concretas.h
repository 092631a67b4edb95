#pragma once
// The kinds of PortaImpressora that Cria_Porta_Impressora makes. Waits for a
// device (read, connect, a blocked write) go through relogio()/esperador(), so
// the screen keeps repainting and a test's RelogioFalso lets simulators answer.
#include "fiscal/escpos/porta_impressora.h"

#include <QFile>

class TSerialPort;

// A file the bytes are appended to (the folder is created when missing).
class PortaArquivo : public PortaImpressora {
public:
    explicit PortaArquivo(EnderecoPorta e);
    bool abre() override;
    void fecha() override;
    bool aberta() const override { return arquivo_.isOpen(); }
    bool escreve(const QByteArray& bytes) override;
    QByteArray le(int, int) override { return {}; }
    StatusPorta status(int milissegundos = 500) override;

private:
    QFile arquivo_;
};

// A printer device file (/dev/usb/lp0, /dev/lp0): opened for reading and
// writing when allowed, so the status can be read back, else write only.
class PortaDispositivo : public PortaImpressora {
public:
    explicit PortaDispositivo(EnderecoPorta e);
    ~PortaDispositivo() override;
    bool abre() override;
    void fecha() override;
    bool aberta() const override { return fd_ >= 0; }
    bool escreve(const QByteArray& bytes) override;
    QByteArray le(int maximo, int milissegundos) override;

private:
    int fd_ = -1;
};

// A terminal device (/dev/ttyS*, /dev/ttyUSB*, a pseudo-terminal) through
// TSerialPort in raw mode, 8N1, at the given speed.
class PortaSerial : public PortaImpressora {
public:
    PortaSerial(EnderecoPorta e, int velocidade);
    ~PortaSerial() override;
    bool abre() override;
    void fecha() override;
    bool aberta() const override;
    bool escreve(const QByteArray& bytes) override;
    QByteArray le(int maximo, int milissegundos) override;

private:
    std::unique_ptr<TSerialPort> serial_;
    int velocidade_;
};

// A network printer (raw port 9100). Connecting waits up to two seconds; a
// peer that closed or refused makes escreve() false, never a SIGPIPE.
class PortaTcp : public PortaImpressora {
public:
    explicit PortaTcp(EnderecoPorta e);
    ~PortaTcp() override;
    bool abre() override;
    void fecha() override;
    bool aberta() const override { return fd_ >= 0; }
    bool escreve(const QByteArray& bytes) override;
    QByteArray le(int maximo, int milissegundos) override;

private:
    int fd_ = -1;
};

// Waits until the descriptor is ready for `eventos` (poll) or the time is up;
// the poll's revents, 0 on timeout.
short Espera_Descritor(int fd, short eventos, int milissegundos);
// A device path that is a terminal (serial line or pseudo-terminal).
bool E_Caminho_Terminal(const QString& caminho);
