#pragma once
// The configuration store: named settings in the local table CONFIG_GERAL,
// read and written by key and type letter. Keys are cut to 100 characters and
// upper-cased. Type letters: S text, M memo, D date, I integer, F/N number,
// B boolean ("SIM"/"NAO" in Campo_Valor). No cache: every call reads the table.
#include <QString>
#include <QVariant>

class TdtmPDV;

// The key as stored: first 100 characters, upper-cased.
QString Chave_Configuracao(const QString& chave);

// The setting's value, or the type's default for a missing key: "" for S and M,
// 0 for I, F and N, false for B, the zero date (30/12/1899) for D. An unknown
// type letter gives an invalid QVariant.
QVariant Busca_Valor_Referencia(TdtmPDV& pdv, const QString& chave, const QString& tipo);

// Writes only the column of the type (inserting the row when missing). Not
// committed here: the caller commits with dtmPdvCommit. Unknown letters write nothing.
void Grava_Valor_Referencia(TdtmPDV& pdv, const QString& chave, const QString& tipo, const QVariant& valor);
