#pragma once
// Text cutting, padding and filtering. Texts are
// QString; the accented letters are the Unicode code points equal to their
// Latin-1 values. "Upper-cased" means QString::toUpper.
#include <QChar>
#include <QString>
#include <QStringList>

// `largura` zeros followed by the number's decimal text, then its last
// `largura` characters: 7/3 -> "007", 12345/3 -> "345", 2024/2 -> "24".
// Taken literally for negative numbers: -5/3 -> "0-5". Width <= 0 -> "".
QString Zeros_A_Esquerda(qint64 numero, int largura);

// `quantidade` blanks (none for a count <= 0).
QString Espacos(int quantidade);

// The text repeated `vezes` times (empty for <= 0).
QString Repete(const QString& texto, int vezes);

// Left: the text padded with blanks on the right, cut to its first `largura`
// characters; otherwise padded on the left and cut to its last `largura`.
QString Alinha(const QString& texto, int largura, bool esquerda);

// Blanks followed by the text; the number of blanks is
// |trunc((ultima - primeira) / 2) + primeira - trunc(length / 2)|. A text
// longer than ultima - primeira + 1 comes back unpadded. Receipts call it
// with 1 and 58.
QString Centraliza(int primeira, int ultima, const QString& texto);

// The characters before the first occurrence of `c`; the whole text when it
// does not occur.
QString Antes_De(const QString& texto, QChar c);
// The characters after the first occurrence of `c`; empty when it does not occur.
QString Depois_De(const QString& texto, QChar c);
// `qual` compared lower-case: "inicio" -> Antes_De, "resto" -> Depois_De,
// anything else "".
QString Parte(const QString& texto, QChar c, const QString& qual);

// Every `c` replaced by `troca` (which may be empty or longer).
QString Troca_Caractere(const QString& texto, QChar c, const QString& troca);
// The upper-cased text with every occurrence of the upper-cased `procurado`
// replaced by `troca` as given, left to right without overlap. An empty
// `procurado` replaces nothing.
QString Troca_Texto(const QString& texto, const QString& procurado, const QString& troca);
// Every `c` removed.
QString Remove_Caractere(const QString& texto, QChar c);
// The characters in reverse order.
QString Inverte(const QString& texto);

// True when `texto` contains `procurado`, both upper-cased.
bool Contem(const QString& procurado, const QString& texto);
// True when an element equals the text, or an element is "ALL", upper-cased.
bool Na_Lista(const QStringList& lista, const QString& texto);

// Only the characters '0' to '9', in order.
QString Apenas_Digitos(const QString& texto);
// Only the digits and '.', in order.
QString Apenas_Digitos_Ponto(const QString& texto);

// The filter applied before text goes to fiscal documents: letters A-Z and
// a-z, digits, blank and  " ' @ % $ , . - _ ! # & * ( ) { } [ ] < > ; : ? | ~ ^ + = /
// are kept; accented Latin-1 vowels and Ç become plain upper-case letters,
// ª and º a lower-case "o"; everything else (control characters, backslash,
// grave accent, diaeresis letters, other signs, code points above 255) is
// dropped. "Ação nº 5\" -> "ACAo no 5".
QString Filtra_Texto(const QString& texto);

// The path with a separator appended when it does not end in one ('\' or
// '/'). The separator appended is '/' when the path already uses '/' and no
// '\', otherwise '\' (Caminho_Local turns it into '/'). "" -> "\".
QString Barra_Final(const QString& caminho);

// "SIM" for true, "NAO" for false.
QString Sim_Nao(bool valor);
// True when the upper-cased text is "SIM".
bool E_Sim(const QString& texto);
