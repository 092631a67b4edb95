#pragma once
// A keystroke script: a small line-based text (UTF-8) that drives the real
// screens. Blank lines and lines starting with "#" are ignored; every other
// line is one step:
//
//   tecla Ctrl+F3            one key with its modifiers (Qt's portable key names)
//   texto abc                the characters typed one by one
//   codigo 7891234567895     a scanned code: the characters, then Enter
//   responde sim|nao         next question of a dialog answered yes/no
//   responde-texto <texto>   next prompt answered with a text
//   responde-cancela         next prompt cancelled
//   espera <ms>              a pause
//   captura <arquivo.png>    a picture of the active window (or the main one)
//   fim                      the program ends
//   operador                 the script stops and the program stays with the
//                            person at the keyboard
//
// A script is played in one of two ways (app/reprodutor_roteiro.h): with
// scripted answers, where no box is shown and "responde" lines answer the
// questions, or on the real boxes, where every box is shown and answered
// with key presses: the next "responde" answer, or Enter for a box that
// only informs.
#include <QKeyCombination>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

struct PassoRoteiro {
    enum class Tipo { Tecla, Texto, Codigo, Responde, RespondeTexto, RespondeCancela, Espera, Captura, Fim, Operador };
    Tipo tipo = Tipo::Fim;
    int linha = 0;                 // line of the script, for messages
    QKeyCombination tecla;         // Tecla
    QString texto;                 // Texto, Codigo, RespondeTexto, Captura (the file)
    bool sim = false;              // Responde
    int ms = 0;                    // Espera
};

// A line the parser does not understand; what() names its number.
class ErroRoteiro : public std::runtime_error {
public:
    ErroRoteiro(int linha, const QString& motivo);
    int linha() const { return linha_; }

private:
    int linha_;
};

// The steps of a script text. Throws ErroRoteiro at the first bad line.
std::vector<PassoRoteiro> Le_Roteiro(const QString& texto);
// The steps of a script file; a file that cannot be read throws ErroRoteiro (line 0).
std::vector<PassoRoteiro> Le_Arquivo_Roteiro(const QString& caminho);

// The text a key press carries (Enter "\r", a letter without Ctrl/Alt itself...).
QString Texto_Da_Tecla(QKeyCombination tecla);
