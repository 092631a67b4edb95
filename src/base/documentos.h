#pragma once
// Brazilian taxpayer numbers (CPF, CNPJ) and postal codes (CEP): check
// digits and masks.
#include <QString>

// Checks the modulus-11 check digits of the text's digits. `tipo` "F"
// (upper-cased) is a CPF, which must have exactly 11 digits; any other kind a
// CNPJ, exactly 14 digits. A text without digits is valid. When invalid and
// `mostraMensagem` is set, Dialogos().Mensagem shows "CPF Inválido" or
// "CNPJ Inválido".
bool Valida_Cpf_Cnpj(const QString& numero, const QString& tipo, bool mostraMensagem);

// The text's digits in the pattern of `tipo` (upper-cased): "CEP"
// 99.999-999, "CNPJ" 99.999.999/9999-99, "CPF" 999.999.999-99. Missing digits
// leave their places empty (the separators stay); extra digits are ignored.
// Any other kind gives "".
QString Mascara(const QString& texto, const QString& tipo);

// The text as given (not reduced to digits) in the CPF pattern for `tipo`
// "F" (upper-cased), otherwise the CNPJ pattern; missing characters leave
// their places empty.
QString Mascara_Fixa(const QString& texto, const QString& tipo);
