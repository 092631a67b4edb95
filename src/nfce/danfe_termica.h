#pragma once
// The text of an NFC-e DANFE on a thermal printer: 56 characters of text on a
// 58-column line, sent in blocks (Print_Line_nfce) with a style ("n"
// condensed, "N" bold condensed, "qrc" QR code, "gav" drawer, "gui" cut) and
// an alignment ("E" left, "C" centre). Plain functions of the note, the
// company and the emitter's values, so the layout is checked without a printer.
#include "nfce/danfe_dados.h"
#include "nfce/nota_nfce.h"

#include <QString>
#include <QStringList>
#include <vector>

struct BlocoDanfe {
    QString texto;
    QString estilo;
    QString alinhamento = QStringLiteral("E");
    bool operator==(const BlocoDanfe&) const = default;
};

// The text preceded by |28 + 1 - floor(length / 2)| spaces.
QString Centraliza_Danfe(const QString& texto);

// The company header lines, as written to the header file before a print.
QStringList Linhas_Cabecalho_Nfce(const ConfigNfe& empresa);

// A unit price with 3 decimals, or 2 when the third is 0: 3.99 -> "3,99",
// 1.235 -> "1,235".
QString Preco_Unitario_Danfe(double preco);

// Code (`cod_bar`, else `cod_mer`), a space and the name; a fuel adds the
// pump meter reading.
QString Descricao_Item_Danfe(const RegistroItens& item);

// The one or two lines of an item (and its discount line).
QStringList Linhas_Item_Danfe(const RegistroItens& item);

// The access key in groups of 4 digits joined by ".".
QString Chave_Em_Grupos(const QString& chave);

// "Número: " (6 digits) "  Série: " (3 digits) "  Emissão: " date and time.
QString Linha_Numero_Danfe(const RegistroNotas& nota, const ValoresEmissorDanfe& emissor);
// The protocol and the authorisation time; in contingency the label alone.
QString Linha_Protocolo_Danfe(const ValoresEmissorDanfe& emissor);

// "Consumidor: Não identificado", or the consumer's name and document.
QStringList Linhas_Consumidor_Danfe(const RegistroNotas& nota);

// Every block of the DANFE, from the first line to the cut.
std::vector<BlocoDanfe> Blocos_Danfe_Termica(const ArgumentosDanfe& args, const NotaNfce& nota,
                                             const ConfigNfe& empresa, const ValoresEmissorDanfe& emissor);
