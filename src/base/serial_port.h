#pragma once
// TSerialPort: a serial channel (used by the scale reading of
// the checkout) over POSIX termios.
//
// The port "COMn" (CommPort) is the device /dev/ttyS<n-1> unless DevicePath
// names another one (a USB adapter, a till setting, a pseudo-terminal in the
// tests). The device is opened for reading and writing, exclusively (TIOCEXCL
// and an advisory flock), in raw mode.
//
// Line settings on Linux:
// - BaudRate: the standard rates (57600 and 115200 included) through
//   cfsetspeed; 14400, 56000, 128000 and 256000 through termios2/BOTHER. A device that refuses a rate makes Open()
//   (or the property change on an open port) fail, with LastError() saying so.
// - DataBits db4 is not available on Linux (5 bits is the least): an error.
// - ParityType: mark and space through CMSPAR.
// - StopBits: sbOnePtFive sets two stop bits (which a UART sends as 1.5 with
//   five data bits, as Windows allows 1.5 only there).
// - ParityErrorChecking turns input parity checking on; a byte received with
//   a parity or framing error is then dropped, or replaced by ParityErrorChar
//   when ParityErrorReplacement is on.
// - FlowControl: XON/XOFF with XONChar/XOFFChar; RTS/CTS in hardware;
//   fsDSR_DTR raises DTR only, as Linux has no DSR/DTR handshake.
// - StripNullChars drops zero bytes from what is received.
// - XONLim, XOFFLim, ErrorChar and EOFChar are kept for callers; the Linux
//   driver has no equivalent and they change nothing.
//
// A closed port ignores every operation (Send writes nothing and fires no
// events; Receive returns the receive buffer as it is).
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

enum TCommPort { cpCOM1, cpCOM2, cpCOM3, cpCOM4, cpCOM5, cpCOM6, cpCOM7, cpCOM8 };
// br57600 and br115200 come after the component's own list, so its values keep their places.
enum TBaudRate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400,
    br19200, br38400, br56000, br128000, br256000, br57600, br115200
};
enum TParityType { pcNone, pcEven, pcOdd, pcMark, pcSpace };
enum TStopBits { sbOne, sbOnePtFive, sbTwo };
enum TDataBits { db4, db5, db6, db7, db8 };
enum TFlowControl { fcNone, fcXON_XOFF, fcRTS_CTS, fsDSR_DTR };

// Bits per second of a rate, e.g. 9600 for br9600.
int Velocidade_Bps(TBaudRate velocidade);
// The rate of a number of bits per second, when it is one of the list.
std::optional<TBaudRate> BaudRate_De_Bps(int bps);

class TSerialPort {
public:
    using Evento = std::function<void(TSerialPort&, const QByteArray&)>;

    TSerialPort() = default;
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Published properties with the defaults of the original component. A
    // change while the port is open applies the line settings at once (a
    // change of CommPort or DevicePath takes effect at the next Open).
    TCommPort CommPort() const { return commPort_; }
    void setCommPort(TCommPort v) { commPort_ = v; }
    TBaudRate BaudRate() const { return baudRate_; }
    void setBaudRate(TBaudRate v) { altera(baudRate_, v); }
    TParityType ParityType() const { return parityType_; }
    void setParityType(TParityType v) { altera(parityType_, v); }
    bool ParityErrorChecking() const { return parityErrorChecking_; }
    void setParityErrorChecking(bool v) { altera(parityErrorChecking_, v); }
    quint8 ParityErrorChar() const { return parityErrorChar_; }
    void setParityErrorChar(quint8 v) { altera(parityErrorChar_, v); }
    bool ParityErrorReplacement() const { return parityErrorReplacement_; }
    void setParityErrorReplacement(bool v) { altera(parityErrorReplacement_, v); }
    TStopBits StopBits() const { return stopBits_; }
    void setStopBits(TStopBits v) { altera(stopBits_, v); }
    TDataBits DataBits() const { return dataBits_; }
    void setDataBits(TDataBits v) { altera(dataBits_, v); }
    quint8 XONChar() const { return xonChar_; }
    void setXONChar(quint8 v) { altera(xonChar_, v); }
    quint8 XOFFChar() const { return xoffChar_; }
    void setXOFFChar(quint8 v) { altera(xoffChar_, v); }
    quint16 XONLim() const { return xonLim_; }
    void setXONLim(quint16 v) { altera(xonLim_, v); }
    quint16 XOFFLim() const { return xoffLim_; }
    void setXOFFLim(quint16 v) { altera(xoffLim_, v); }
    quint8 ErrorChar() const { return errorChar_; }
    void setErrorChar(quint8 v) { altera(errorChar_, v); }
    TFlowControl FlowControl() const { return flowControl_; }
    void setFlowControl(TFlowControl v) { altera(flowControl_, v); }
    bool StripNullChars() const { return stripNullChars_; }
    void setStripNullChars(bool v) { altera(stripNullChars_, v); }
    quint8 EOFChar() const { return eofChar_; }
    void setEOFChar(quint8 v) { altera(eofChar_, v); }

    // The device that stands for the port; empty (the default) means /dev/ttyS<n-1>.
    QString DevicePath() const { return devicePath_; }
    void setDevicePath(const QString& caminho) { devicePath_ = caminho; }
    // The device Open() opens.
    QString DeviceName() const;

    // Events, each given the component and the text.
    Evento OnTransmit;
    Evento AfterTransmit;
    Evento OnReceive;
    Evento AfterReceive;

    // Closes first, then opens the device and applies the line settings;
    // true when the port is open. On failure LastError() tells why.
    bool Open();
    // Discards output, discards input, closes the device.
    void Close();
    bool Active() const { return fd_ >= 0; }
    // The file descriptor of the open device, -1 when closed.
    int Handle() const { return fd_; }

    // Purges the device's input queue and empties the receive buffer.
    void DiscardInput();
    // Purges the device's output queue.
    void DiscardOutput();
    // OnTransmit, writes the first `bytes` bytes of the text, AfterTransmit.
    // False when closed or when the write failed or timed out (the output is
    // blocked by flow control for longer than the text needs plus a second).
    bool Send(const QByteArray& texto, int bytes);
    bool Send(const QByteArray& texto) { return Send(texto, static_cast<int>(texto.size())); }
    // OnReceive with the buffer; when bytes wait in the input queue, reads
    // them all without waiting and makes them the buffer (up to the first zero
    // byte); AfterReceive with the buffer; returns it.
    QByteArray Receive();
    // Bytes waiting in the device's input queue (0 when closed).
    int InputCount() const;
    const QByteArray& ReceiveBuffer() const { return buffer_; }

    // The reason of the last failure (open, settings, write); empty after a success.
    QString LastError() const { return erro_; }

private:
    template <typename T>
    void altera(T& campo, T valor)
    {
        campo = valor;
        if (Active())
            aplica();
    }
    bool aplica();
    void fechaDescritor();
    QByteArray trataRecebido(QByteArray bruto) const;

    TCommPort commPort_ = cpCOM2;
    TBaudRate baudRate_ = br9600;
    TParityType parityType_ = pcNone;
    bool parityErrorChecking_ = false;
    quint8 parityErrorChar_ = 0;
    bool parityErrorReplacement_ = false;
    TStopBits stopBits_ = sbOne;
    TDataBits dataBits_ = db8;
    quint8 xonChar_ = 17;
    quint8 xoffChar_ = 19;
    quint16 xonLim_ = 1024;
    quint16 xoffLim_ = 2048;
    quint8 errorChar_ = 0;
    TFlowControl flowControl_ = fcNone;
    bool stripNullChars_ = false;
    quint8 eofChar_ = 0;
    QString devicePath_;

    int fd_ = -1;
    bool marcaErros_ = false;  // PARMRK is on: translate the marks
    QByteArray buffer_;
    QString erro_;
};
