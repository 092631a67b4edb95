#pragma once
// The checkout scale, on a serial line of its own (TSerialPort over termios).
// Two ways of reading it, chosen by the setting "cmbModelo_Ler":
//   "KZT": the three reply kinds "T", "F" and "U" of the scale model
//          (protocolo_balanca.h);
//   anything else ("ACBR"): the protocol family of the scale model.
// In both, the scale's answer is awaited up to the read time-out and only a
// complete frame counts. Made once and shared by the till and the scale test
// of the configuration.
#include "base/serial_port.h"
#include "checkout/protocolo_balanca.h"

#include <QString>

// The parity of a settings position ("none", "odd", "even", "mark", "space").
TParityType Paridade_Da_Configuracao(int posicao);
// The rate of a settings text ("9600"); 9600 for a text that names no rate.
TBaudRate Velocidade_Da_Configuracao(const QString& texto, bool* valida = nullptr);
// The device of a port setting: "COM1" … as the printers' ports map them
// (per till too), a path under /dev/ or any absolute path (a pseudo-terminal).
QString Dispositivo_Da_Balanca(const QString& porta);

class TdtmPDV;

// The scale settings of the till.
struct ConfiguracaoBalanca {
    bool ativa = false;        // "edtBal_Checkout_atv"
    QString modo;              // "cmbModelo_Ler": "KZT" or anything else
    int modelo = 0, paridade = 0, stopBits = 0, handShake = 0;
    QString porta, velocidade, dataBits;
    int timeoutMs = 2000;      // "cmbTimeout"; a stored 0 reads as 2000
    int intervaloMs = 1000;    // "cmbIntervalo"; below 1 reads as 1000
};
ConfiguracaoBalanca Le_Configuracao_Balanca(TdtmPDV& pdv);

class TGer_balanca_checkout {
public:
    // Closes what was open, configures the line and opens it; true when the
    // scale is ready. `modelo`, `handShake`, `paridade` and `stopBits` are
    // positions of the settings' lists; `dataBits` and `baud` their texts.
    bool AtivaBalcanca(int modelo, int handShake, int paridade, int stopBits, const QString& dataBits,
                       const QString& baud, const QString& porta, const QString& modo);
    // The weight in kilograms, 0 when there is none (no answer, an invalid
    // or non-positive weight). Waits up to `timeoutMs` for the answer.
    double Ler_Peso_Balcanca(int timeoutMs);
    // Closes the line.
    void DesativaBalcanca();

    bool ativa() const { return serial_.Active(); }
    QString modo() const { return modo_; }
    QString tipoResposta() const { return tipoResposta_; }
    // Why the last activation failed (empty after a success).
    QString ultimoErro() const { return erro_; }

private:
    double Ler_Peso_KZT(int timeoutMs);
    void libTimerBalSendData();
    // Everything received until a complete frame arrived or the time ran out.
    QByteArray libTimerBalGetBarra(int timeoutMs);

    TSerialPort serial_;
    QString modo_;
    QString tipoResposta_;
    FamiliaBalanca familia_ = FamiliaBalanca::Nenhuma;
    QString erro_;
};

// The one scale module of the program, shared by the till and the scale test.
TGer_balanca_checkout& Balanca_Checkout();
