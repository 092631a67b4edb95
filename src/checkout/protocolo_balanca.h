#pragma once
// What a checkout scale answers on its serial line, and how its weight is
// read from it. Plain functions over bytes, so each reply kind can be shown
// with a few frames.
//
// Direct mode reads three reply kinds named by a letter:
//   "T": ENQ is sent; the weight is the first five digits of the reply;
//   "F": nothing is sent (the scale keeps sending); the weight is the digits
//        of the last complete frame only;
//   "U": ENQ is sent; the weight is the digits after the first ":" up to the
//        unit ("kg"), with a decimal comma or point.
// The other mode speaks the protocol family of the scale model:
//   Toledo-like: ENQ, then STX + digits (grams) + ETX; a frame with the
//     letters I, N or S (unstable, negative, overload) gives no weight;
//   Urano-like: ENQ, then a text line "...: 1,250 kg";
//   continuous: nothing is sent; the last complete STX ... ETX frame counts.
// A frame is complete once its end (ETX, CR or LF) has arrived.
#include <QByteArray>
#include <QString>

inline constexpr char ENQ_BALANCA = 0x05;
inline constexpr char STX_BALANCA = 0x02;
inline constexpr char ETX_BALANCA = 0x03;

enum class FamiliaBalanca { Nenhuma, Toledo, Urano, Continua };
// The protocol family of a model position of the settings' list
// (Modelos_Balanca, util/configuracao_geral.h); Nenhuma for 0 and unknown positions.
FamiliaBalanca Familia_Da_Balanca(int modelo);

// Direct mode's reply kind of a model position: 1 "F"; 2, 3, 4 "T"; 5, 6 "U";
// empty for any other model, which then reads no weight.
QString Tipo_Resposta_Balanca(int modelo);

// True when `recebido` holds a complete frame of the reply kind or family.
bool Resposta_Completa_Balanca(const QByteArray& recebido);

// The weight in kilograms of a direct-mode reply (0 when there is none).
double Peso_Resposta_Direta(const QString& tipo, const QByteArray& recebido);

// The weight of a reply of a protocol family; negative when the scale said
// the weight is not valid (unstable, negative, overload) or nothing was read.
double Peso_Resposta_Familia(FamiliaBalanca familia, const QByteArray& recebido);

// Whether the reply kind or family asks the scale with ENQ.
bool Pede_Com_Enq(const QString& tipoDireto);
bool Pede_Com_Enq(FamiliaBalanca familia);
