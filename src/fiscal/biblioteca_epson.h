#pragma once
// The calls of Epson's tagged-text printer library that the driver uses, as
// our own layer: tagged text is rendered to ESC/POS with the Epson profile
// (texto_marcado.h) and written to the open port. Results: 1 done, 0 failed.
#include <QByteArray>
#include <QString>
#include <memory>

class PortaImpressora;

class BibliotecaEpson {
public:
    BibliotecaEpson();
    ~BibliotecaEpson();

    // Opens the port of a setting (see porta_impressora.h), closing the one
    // open before; 0 for a spooler name or a port that does not open.
    int IniciaPorta(const QString& porta);
    int FechaPorta();
    // 1 only when the rendered bytes were all written (nothing to write
    // counts as done while the port is open).
    int ImprimeTextoTag(const QString& textoMarcado);
    // 24 ready, 32 out of paper, 0 no answer or offline (or no port open).
    int Le_Status();
    // The drawer pulse; 1 when written.
    int Gaveta();

    bool portaAberta() const;
    // The tagged text of the last ImprimeTextoTag, and the last write's result.
    QString ultimoTexto() const { return ultimoTexto_; }
    int ultimaEscrita() const { return ultimaEscrita_; }

private:
    int escreve(const QByteArray& bytes);
    std::unique_ptr<PortaImpressora> porta_;
    QString ultimoTexto_;
    int ultimaEscrita_ = 0;
};
