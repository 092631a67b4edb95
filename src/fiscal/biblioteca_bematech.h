#pragma once
// The calls of Bematech's printer library that the driver uses, as our own
// layer: each call encodes ESC/POS with the Bematech profile and writes it to
// the open port at once. Results follow the library: 1 done, 0 failed.
#include "fiscal/escpos/encoder_escpos.h"

#include <QByteArray>
#include <QString>
#include <memory>

class PortaImpressora;

class BibliotecaBematech {
public:
    BibliotecaBematech();
    ~BibliotecaBematech();

    // The model number is kept; every model of the family speaks ESC/POS.
    int ConfiguraModeloImpressora(int modelo);
    // Opens the port of a setting (see porta_impressora.h), closing the one
    // open before; 0 for a spooler name or a port that does not open.
    int IniciaPorta(const QString& porta);
    int FechaPorta();
    // Raw command bytes composed by the caller; 1 when all were written.
    int ComandoTX(const QByteArray& comando);
    // Printable width of the roll (58 or 80 mm).
    int AjustaLarguraPapel(int milimetros);
    // Text in CP850 with control bytes removed (line breaks kept), between
    // its modes: tipoLetra 1 = condensed (2 normal, 3 elite print normal);
    // the other flags are 1 = on. ESC/POS mode has no italic: ignored.
    int FormataTX(const QString& texto, int tipoLetra, int italico, int sublinhado, int expandido,
                  int enfatizado);
    // Native QR code. correcao 0..3 = L, M, Q, H; modulo in dots. The symbol
    // version and the encoding mode are the printer's choice for the content,
    // so tipoCodigo, versao and modoCodificacao are accepted and not used.
    int ImprimeCodigoQRCODE(int correcao, int modulo, int tipoCodigo, int versao, int modoCodificacao,
                            const QString& texto);
    // 0 full cut, 1 partial cut.
    int AcionaGuilhotina(int modo);
    // Printer status: 24 ready, 5 paper near its end, 32 out of paper,
    // 0 no answer, offline or cover open (also with no port open).
    int Le_Status();

    bool portaAberta() const;
    int modelo() const { return modelo_; }

private:
    // Writes what the encoder holds and empties it; 1 when all went out.
    int envia();
    std::unique_ptr<PortaImpressora> porta_;
    EncoderEscPos encoder_;
    int modelo_ = 0;
};
