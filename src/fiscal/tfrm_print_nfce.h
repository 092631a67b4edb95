#pragma once
// TfrmPrintNFC_E: printing on the till's receipt printer for documents that
// are not the fiscal coupon: blocks of text on a thermal printer (Daruma,
// Bematech, Epson), documents on a spooler printer, the cash drawer, and the
// company header of the receipts. The DANFE of an NFC-e is composed by the
// invoice code on top of these commands.
#include "fiscal/documento_spooler.h"

#include <QString>
#include <QStringList>

class TfrmPrintNFC_E {
public:
    // Printer kinds.
    static inline const QString DARUMA = QStringLiteral("DARUMA");
    static inline const QString BEMATECH = QStringLiteral("BEMATECH");
    static inline const QString EPSON = QStringLiteral("EPSON");
    static inline const QString SPOOLER = QStringLiteral("SPOOLER");
    static inline const QString A4 = QStringLiteral("A4");

    // The kind the commands below print on (the till's device setting).
    void setTipoImpressora(const QString& tipo) { tipo_ = tipo.toUpper(); }
    QString tipoImpressora() const { return tipo_; }

    // Opens the printer of the current kind; true when it is ready. A
    // spooler printer must match the name (any case, same length); a missing
    // one is reported to the operator.
    bool Open_nfce(const QString& porta);
    bool Fecha_nfce();
    // One block of text: style "n" condensed, "N" bold condensed, "qrc" QR
    // code of the text, "gui" cut, "gav" drawer, "bmp" logo; alignment "C"
    // centres, "E" left. Text is data: it never carries tags or control
    // bytes into the printer. Returns true when the block was written.
    bool Print_Line_nfce(const QString& texto, const QString& estilo, const QString& alinhamento);

    // Commands "ABRIR", "PRINT", "FONTE", "IMAGEM", "FECHAR", "CANCELA"
    // (any case); the texts come in groups of four: position, text, line
    // mark, alignment. Thermal kinds know "PRINT" and "FECHAR". Returns true
    // when the command was carried out.
    bool Imprimir_Documento_Extra(const QString& comando, const QString& porta,
                                  const QStringList& textos);
    // "gav" opens the cash drawer; other commands do nothing. Returns 1.
    int Imprimir_comandos_NFC_E(const QString& comando, const QString& porta, const QString& tipo);

    // The company header of the receipts: the lines of the header file
    // followed by 56 "-", or empty when the file is missing.
    QString dados_cab_nfce() const;
    // The header file the DANFE printing rewrites.
    static QString Arquivo_Cabecalho();

    // The spooler document of the extra-document commands.
    DocumentoSpooler& documento() { return documento_; }
    bool documentoAberto() const { return documento_.aberto(); }

private:
    QString tipo_ = SPOOLER;
    QString impressoraSpooler_;
    DocumentoSpooler documento_;
};

// The instance created at start and kept for the run.
TfrmPrintNFC_E& frmPrintNFC_E();

// Tagged text of one block for a Daruma printer.
QString Texto_Daruma(const QString& texto, const QString& estilo, const QString& alinhamento);
