#pragma once
// What a DANFE print of an NFC-e is made from besides the note and the
// company: the caller's arguments and the values only the emitter knows.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TfrmNFE_2G;

// The arguments of a DANFE print, in the order the closing flow and the
// reprint give them.
struct ArgumentosDanfe {
    // "Valor Aprox.Impostos R$ " amount " (fonte IBPT )" and a line break.
    QString linhaTributos;
    // Port of a thermal printer, or the spooler / A4 printer name (empty: a PDF).
    QString porta;
    // Pictures of the spooler header: the first alone, the second followed
    // by the company's header lines.
    QString arquivoFigura;
    QString arquivoFiguraCabecalho;
    int via = 1;  // 1 = the first copy
    bool imprimirItens = false;       // items on a copy other than the first
    bool viaEstabelecimento = false;  // print "Via estabelecimento" as well
    // Label and value: surcharge, total, discount, each payment, "Troco".
    QList<QPair<QString, QString>> totais;
    double total = 0;
    // "label^quantity^value" lines, the first one being the titles.
    QStringList descontos;
    QString textoVia = QStringLiteral("Via consumidor");
    QString tipoImpressora;  // "DARUMA", "BEMATECH", "EPSON", "SPOOLER", "A4"
    int linhasAvanco = 0;    // blank lines before the cut; 0 means 6
};

// The note's values that come from the emitter (its DANFENFE row).
struct ValoresEmissorDanfe {
    QString chave_nfe;
    QString nProtocolo;
    QString Linha_Url_Pesquisa;  // the QR content
    QString dhRecebimento;       // authorisation date-time
    QString msn_trib;            // approximate-tax message
    QString url_Estado;          // the state's consultation address
    QString Contingencia;        // "SIM" when issued in contingency

    bool emContingencia() const;
    // The third "&"-separated parameter of the QR content carries the
    // environment; "2" is the tax authority's test environment.
    bool ambienteDeTeste() const;
    // Characters 12 to 19 of the authorisation date-time.
    QString horaAutorizacao() const;
};

// Reads the emitter's values of a note of model 65 from its DANFENFE row.
ValoresEmissorDanfe Le_Valores_Emissor_Danfe(TfrmNFE_2G& nfe, const QString& cnpj, qint64 numero,
                                             const QString& serie);
