#pragma once
// The check an e-mail address passes before it becomes a request line for the emitter.
#include <QString>

// One "@", a local part and a domain with a dot, no blanks, control
// characters or separators (";", ",", "<", ">", quotes; an apostrophe only before the "@").
bool Email_Valido(const QString& email);
