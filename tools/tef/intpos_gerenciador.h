#pragma once
// The simulated card-payment manager's own reader and writer of INTPOS files:
// text in CP1252, one field a line as "ccc-iii = value" (three-digit code,
// three-digit index), every line ended by CR LF, the last one "999-999 = 0".
//
// The reader is strict on purpose: a request the till wrote with a bad line,
// a missing CR or something after the closing line is refused with the line
// named, so that a fault in the till's writer shows up in its tests.
#include <QByteArray>
#include <QList>
#include <QString>

namespace gerenciador_tef {

struct CampoIntpos {
    int codigo = 0;
    int indice = 0;
    QString valor;
};

class ArquivoIntpos {
public:
    QList<CampoIntpos> campos;  // in file order, without the closing "999-999 = 0"

    // The value of the first field with that code and index; empty when absent.
    QString valor(int codigo, int indice = 0) const;
    bool tem(int codigo, int indice = 0) const;
    // Replaces the value of that field, or appends the field.
    void define(int codigo, int indice, const QString& valor);
    // Removes every field with that code, whatever its index.
    void remove(int codigo);
};

// True when the text's last line is "999-999 = 0": a file still being written
// is not yet complete.
bool Intpos_Completo(const QByteArray& bytes);

// Reads a whole file. Throws std::runtime_error naming the line ("linha N: ...")
// when a line is not "ccc-iii = value" ended by CR LF, when the closing line
// is missing or when anything follows it.
ArquivoIntpos Le_Intpos(const QByteArray& bytes);

// The file's text: every field, then "999-999 = 0", each line ended by CR LF.
QByteArray Texto_Intpos(const ArquivoIntpos& arquivo);

}  // namespace gerenciador_tef
