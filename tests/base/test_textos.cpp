/*
 * Table-driven checks of the text helpers: padding and alignment, cutting at a separator,
 * replacing, keeping digits, trailing separators, case-insensitive comparisons and list lookups,
 * and the filter that reduces text to plain characters for the fiscal printer. Each table pairs a
 * call with its expected string and prints the expectation on a failure.
 */
#include "base/textos.h"

#include <gtest/gtest.h>

TEST(Textos, PaddingAndAlignment)
{
    // Zeros_A_Esquerda keeps the rightmost digits (12345 at width 3 gives 345) and pads the text
    // "-5" as it is; Alinha cuts from the left when aligning right, so "abcdef" at 4 gives "cdef".
    struct Caso { QString obtido; QString esperado; };
    // Centraliza pads by |(fim - ini) / 2 + ini - length / 2| in integer division: for "TOTAL"
    // over 1..58 that is |57/2 + 1 - 5/2| = |28 + 1 - 2| = 27, and for "ab" over 5..10 it is |2 +
    // 5 - 1| = 6.
    const Caso casos[] = {
        {Zeros_A_Esquerda(7, 3), "007"},
        {Zeros_A_Esquerda(12345, 3), "345"},
        {Zeros_A_Esquerda(2024, 2), "24"},
        {Zeros_A_Esquerda(0, 4), "0000"},
        {Zeros_A_Esquerda(-5, 3), "0-5"},   // literal, as the original
        {Zeros_A_Esquerda(5, 0), ""},
        {Espacos(3), "   "},
        {Espacos(0), ""},
        {Espacos(-2), ""},
        {Repete("ab", 3), "ababab"},
        {Repete("-", 0), ""},
        {Alinha("abc", 5, true), "abc  "},
        {Alinha("abc", 5, false), "  abc"},
        {Alinha("abcdef", 4, true), "abcd"},
        {Alinha("abcdef", 4, false), "cdef"},
        {Alinha("abc", 0, true), ""},
        {Centraliza(1, 58, "TOTAL"), QString(27, ' ') + "TOTAL"},    // |28 + 1 - 2|
        {Centraliza(1, 58, "AB"), QString(28, ' ') + "AB"},
        {Centraliza(1, 58, QString(58, 'x')), QString(58, 'x')},    // |28 + 1 - 29| = 0
        {Centraliza(1, 58, QString(70, 'x')), QString(70, 'x')},    // longer: never padded
        {Centraliza(1, 10, QString(11, 'y')), QString(11, 'y')},
        {Centraliza(5, 10, "ab"), QString(6, ' ') + "ab"},          // |2 + 5 - 1|
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << qPrintable(c.esperado);
}

TEST(Textos, CuttingAndReplacing)
{
    struct Caso { QString obtido; QString esperado; };
    // Antes_De and Depois_De split at the first separator; Parte takes its selector regardless of
    // case, and any other selector gives empty; Troca_Texto upper-cases the text and replaces
    // without regard to case, while an empty search only upper-cases.
    const Caso casos[] = {
        {Antes_De("chave=valor", '='), "chave"},
        {Depois_De("chave=valor", '='), "valor"},
        {Antes_De("a=b=c", '='), "a"},
        {Depois_De("a=b=c", '='), "b=c"},
        {Antes_De("sem sinal", '='), "sem sinal"},   // whole text
        {Depois_De("sem sinal", '='), ""},           // empty
        {Parte("x|y", '|', "INICIO"), "x"},
        {Parte("x|y", '|', "Resto"), "y"},
        {Parte("x|y", '|', "meio"), ""},
        {Troca_Caractere("1.234.5", '.', ""), "12345"},
        {Troca_Caractere("a,b", ',', "<>"), "a<>b"},
        {Troca_Texto("Linha de teste", "e", "_"), "LINHA D_ T_ST_"},
        {Troca_Texto("aaaa", "AA", "b"), "bb"},          // left to right, no overlap
        {Troca_Texto("Ação", "ção", "cao"), "Acao"},    // upper-cased text, replacement as given
        {Troca_Texto("abc", "", "x"), "ABC"},
        {Remove_Caractere("(11) 9876-5432", '-'), "(11) 98765432"},
        {Inverte("abc"), "cba"},
        {Inverte(""), ""},
        {Apenas_Digitos("CPF 123.456.789-09"), "12345678909"},
        {Apenas_Digitos_Ponto("R$ 1.234,56"), "1.23456"},
        {Barra_Final("C:\\pelvacor"), "C:\\pelvacor\\"},
        {Barra_Final("C:\\pelvacor\\"), "C:\\pelvacor\\"},
        {Barra_Final(""), "\\"},
        {Barra_Final("/opt/merkal"), "/opt/merkal/"},
        {Barra_Final("/opt/merkal/"), "/opt/merkal/"},
        {Sim_Nao(true), "SIM"},
        {Sim_Nao(false), "NAO"},
    };
    // Apenas_Digitos_Ponto keeps dots but drops the comma; Barra_Final adds "/" to the slash paths
    // shown and "\" to the rest, empty included.
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << qPrintable(c.esperado);
}

TEST(Textos, Comparisons)
{
    // Contem takes the part first and ignores case, accented letters included.
    EXPECT_TRUE(Contem("abc", "xxABCxx"));
    EXPECT_TRUE(Contem("ção", "AÇÃO"));
    EXPECT_FALSE(Contem("abd", "xxabcxx"));
    EXPECT_TRUE(Na_Lista({"caixa1", "Caixa2"}, "CAIXA2"));
    EXPECT_FALSE(Na_Lista({"caixa1"}, "caixa2"));
    // An "all" entry matches any name; an empty list matches none.
    EXPECT_TRUE(Na_Lista({"caixa1", "all"}, "qualquer"));
    EXPECT_FALSE(Na_Lista({}, "x"));
    EXPECT_TRUE(E_Sim("sim"));
    EXPECT_TRUE(E_Sim("SIM"));
    // E_Sim accepts only "sim" in any case: no trimming, no abbreviation.
    EXPECT_FALSE(E_Sim(" SIM"));
    EXPECT_FALSE(E_Sim("S"));
}

TEST(Textos, FiscalTextFilter)
{
    struct Caso { QString entrada; QString saida; };
    // Accented vowels and Ç become plain upper-case letters, º and ª become o, and backslashes,
    // control characters, backticks and any other non-ASCII character are dropped, while spaces
    // stay.
    const Caso casos[] = {
        {"Ação nº 5\\", "ACAo no 5"},
        {"ÁÀÂÃáàâã ÉÊÈéêè ÍÎÌíîì ÓÒÔÕóòôõ ÚÙÛúùû Çç ª", "AAAAAAAA EEEEEE IIIIII OOOOOOOO UUUUUU CC o"},
        {"keep \"'@%$,.-_!#&*(){}[]<>;:?|~^+=/ 09azAZ", "keep \"'@%$,.-_!#&*(){}[]<>;:?|~^+=/ 09azAZ"},
        {"a\r\nb\tc`d", "abcd"},
        {"Ünïcödë ñ §°²€", "ncd  "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Filtra_Texto(c.entrada), c.saida) << qPrintable(c.entrada);
}
