#pragma once
// Passwords: the password of the day and the operators' passwords.
//
// Password of the day: ten decimal digits built from the date alone, in this
// order (each piece two digits, zero-padded):
//     C1  AA  DD  C2  MM
// where DD, MM, AA are the day, month and two-digit year of "DD/MM/AA",
// C1 = (DD + MM) mod 100 and C2 = (DD + MM + AA) mod 100.
// Example: 13/12/2024 -> C1 25, AA 24, DD 13, C2 49, MM 12 -> "2524134912".
//
// Operator passwords ("SENHA_LIBERACAO", "SENHA_CANCELA_CF",
// "SENHA_CANCELA_ITEM_CF") are stored as a salted argon2id hash
// (libsodium's crypto_pwhash_str with the interactive limits), a text of
// under 100 characters such as "$argon2id$v=19$m=65536,t=2,p=1$...". Values
// written by older versions in the clear are still accepted.
#include <QDate>
#include <QString>

class TdtmPDV;

// The password of the day for `data` (empty for an invalid date).
QString Calcula_senha_do_dia(const QDate& data);

// A new salted hash of `senha` (a different text on every call).
QString Hash_Senha(const QString& senha);

// True when `gravada` holds a password hash.
bool E_Hash_Senha(const QString& gravada);

// True when `digitada` is the stored password: a hash is verified, any other
// stored text is an old plain password compared exactly. An empty stored value
// means no password is set, and anything is accepted.
bool Confere_Senha(const QString& digitada, const QString& gravada);

// Asks the operator password stored under `chave` with `rotulo` beside the
// box. True when none is set, or when the operator typed it; false on cancel.
bool Pede_Senha_Operador(TdtmPDV& pdv, const QString& chave, const QString& rotulo);

// Writes the operator password `senha` under `chave` (type "S") as its hash;
// an empty password is stored empty (no password). Not committed here.
void Grava_Senha_Operador(TdtmPDV& pdv, const QString& chave, const QString& senha);
