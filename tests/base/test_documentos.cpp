/*
 * Tests for CPF and CNPJ check-digit validation and for the display masks. The table test runs the
 * validator with the message flag off. When the flag is on, a scripted dialog object is installed
 * to capture what gets shown, and it is removed before its texts are read.
 */
#include "base/dialogos.h"
#include "base/documentos.h"

#include <gtest/gtest.h>

TEST(Documentos, CheckDigits)
{
    struct Caso { const char* numero; const char* tipo; bool valido; };
    // Empty text, or text with no digits, is accepted. Otherwise the digit count must be exactly
    // 11 for F or exactly 14 for J. The type is matched without regard to case, and CNPJ is taken
    // as J.
    const Caso casos[] = {
        {"", "F", true},
        {"", "J", true},
        {"...-", "F", true},                 // no digits at all
        {"529.982.247-25", "F", true},
        {"52998224725", "f", true},
        {"529.982.247-26", "F", false},
        {"529.982.247-35", "F", false},
        {"111.111.111-11", "F", true},       // repeated digit passes when the digits fit
        {"5299822472", "F", false},          // too few
        {"529982247250", "F", false},        // too many
        {"11.222.333/0001-81", "J", true},
        {"11222333000181", "CNPJ", true},
        {"11.222.333/0001-82", "J", false},
        {"11.222.333/0001-91", "J", false},
        {"1122233300018", "J", false},       // 13 digits
        {"52998224725", "J", false},         // a CPF is not a CNPJ
        {"00000000000000", "J", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Valida_Cpf_Cnpj(c.numero, c.tipo, false), c.valido) << c.numero << " " << c.tipo;
}

TEST(Documentos, InvalidNumberShowsTheMessageWhenAsked)
{
    DialogosRoteirizados d;
    Instala_Dialogos(&d);
    EXPECT_FALSE(Valida_Cpf_Cnpj("123", "F", true));
    EXPECT_FALSE(Valida_Cpf_Cnpj("123", "J", true));
    // With the flag off nothing is shown, so only two messages are recorded even though three
    // numbers fail.
    EXPECT_FALSE(Valida_Cpf_Cnpj("123", "J", false));
    EXPECT_TRUE(Valida_Cpf_Cnpj("529.982.247-25", "F", true));
    Instala_Dialogos(nullptr);
    EXPECT_EQ(d.textos(), (QStringList{"CPF Inválido", "CNPJ Inválido"}));
    ASSERT_EQ(d.mostrados().size(), 2u);
    // Each message is recorded as a plain message dialog.
    EXPECT_EQ(d.mostrados()[0].tipo, "Mensagem");
}

TEST(Documentos, Masks)
{
    struct Caso { QString obtido; const char* esperado; };
    // Mascara keeps only the digits before placing them, so punctuation in the input changes
    // nothing. Missing digits leave the separators in place, and an unknown mask name gives an
    // empty string. Mascara_Fixa places the characters as given and keeps the separators for
    // absent ones.
    const Caso casos[] = {
        {Mascara("11222333000181", "CNPJ"), "11.222.333/0001-81"},
        {Mascara("11222333000181", "cnpj"), "11.222.333/0001-81"},
        {Mascara("1122233300018", "cnpj"), "11.222.333/0001-8"},   // 13 digits: last place empty
        {Mascara("11.222.333/0001-81", "CNPJ"), "11.222.333/0001-81"},
        {Mascara("52998224725", "CPF"), "529.982.247-25"},
        {Mascara("529", "CPF"), "529..-"},
        {Mascara("", "CPF"), "..-"},
        {Mascara("01310-100", "CEP"), "01.310-100"},
        {Mascara("52998224725", "RG"), ""},
        {Mascara_Fixa("52998224725", "F"), "529.982.247-25"},
        {Mascara_Fixa("11222333000181", "J"), "11.222.333/0001-81"},
        {Mascara_Fixa("ABCDEFGHIJK", "F"), "ABC.DEF.GHI-JK"},       // not reduced to digits
        {Mascara_Fixa("112", "J"), "11.2./-"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.esperado;
}
