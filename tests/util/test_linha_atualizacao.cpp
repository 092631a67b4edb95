// Reading and checking one line of a data-update file.
#include "base/erros.h"
#include "util/linha_atualizacao.h"

#include <gtest/gtest.h>

TEST(LinhaAtualizacao, ConditionIsAcceptedOnlyAsOneReadingSearchCondition)
{
    const std::pair<const char*, bool> casos[] = {
        {"pro_cod=5", true},
        {"", true},
        {"pro_nom='A;B -- /* C'", true},          // inside a literal
        {"pro_nom='D''Avila'", true},             // doubled quote
        {"\"Pro Cod\"=1", true},                  // quoted identifier
        {"(for_cod=17) and (for_cod_pdv in (1,2))", true},
        {"pro_cod in (select pro_cod from produto where pro_atv='T')", true},
        {"pro_cod=5; drop table x", false},
        {"pro_cod=5 -- resto", false},
        {"pro_cod=5 /* resto */", false},
        {"pro_nom='aberta", false},
        {"pro_nom=\"aberta", false},
        {"pro_nom='a''", false},
        {"(pro_cod=5", false},
        {"pro_cod=5) or (1=1", false},           // leaves the brackets the statement puts around it
        {"pro_cod=5)", false},
        {"exists (select 1 from rdb$relations)", false},
        {"exists (select 1 from \"RDB$RELATIONS\")", false},  // a quoted name is still a system table
        {"pro_nom='US$ 5'", true},                             // a value may carry "$"
        {"pro_cod=gen_id(produto_gerador, 1)", false},
        {"pro_cod=next value for produto_gerador", false},
        {"pro_nom=q'{x'}'", false},
        {"pro_cod=5\n", false},
    };
    // Streaming the text into the expectation names the failing case in the output.
    for (const auto& [condicao, aceita] : casos)
        EXPECT_EQ(Problema_Da_Condicao(condicao).isEmpty(), aceita) << condicao;
}

// A name must start with a letter or underscore and hold only letters, digits and underscores. Any
// "$" is refused, for example "x$y", and so is the empty name.
TEST(LinhaAtualizacao, NamesArePlainIdentifiersOutsideTheSystemTables)
{
    const std::pair<const char*, bool> casos[] = {
        {"produto", true}, {"CONFIG_GERAL", true}, {"_x1", true},
        {"RDB$RELATIONS", false}, {"MON$ATTACHMENTS", false}, {"SEC$USERS", false}, {"x$y", false},
        {"produto;", false}, {"pro cod", false}, {"1produto", false}, {"", false},
    };
    for (const auto& [nome, aceito] : casos)
        EXPECT_EQ(Nome_Aceito_Atualizacao(nome), aceito) << nome;
}

TEST(LinhaAtualizacao, LineGivesTableConditionAndPairs)
{
    // After the key and "=", fields split on "^": the table, then the condition, then name=value
    // pairs. Each pair splits at its first "=", so "pro_nom=A=B" keeps "A=B". "#13#10" becomes CR
    // LF. The empty field from "^^" adds no pair, and "pro_vlr_1=" gives an empty value.
    LinhaAtualizacao l = Le_Linha_Atualizacao("1=produto^pro_cod=5^pro_cod=5^pro_nom=A=B#13#10C^^pro_vlr_1=");
    EXPECT_EQ(l.tipo, TipoLinhaAtualizacao::Produto);
    EXPECT_EQ(l.tabela, "produto");
    EXPECT_EQ(l.condicao, "pro_cod=5");
    EXPECT_EQ(l.pares, QStringList({"pro_cod", "5", "pro_nom", "A=B\r\nC", "pro_vlr_1", ""}));

    // A "DELETE-" prefix in any case gives Exclusao with the table after the dash.
    // "produto_so_precos" maps to the table "produto". A table with no known type gives Outra. The
    // table keeps the case it was written in.
    const std::tuple<const char*, TipoLinhaAtualizacao, const char*> tipos[] = {
        {"x=DELETE-produto^pro_cod=5", TipoLinhaAtualizacao::Exclusao, "produto"},
        {"x=delete-Pessoa^pes_cod=1", TipoLinhaAtualizacao::Exclusao, "Pessoa"},
        {"x=PESSOA^pes_cod=1^pes_cod=1", TipoLinhaAtualizacao::Pessoa, "PESSOA"},
        {"x=produto_so_precos^pro_cod=1^pro_vlr_1=2", TipoLinhaAtualizacao::ProdutoSoPrecos, "produto"},
        {"x=formaPagamento^for_cod=3^for_cod=3", TipoLinhaAtualizacao::FormaPagamento, "formaPagamento"},
        {"x=CONFIG_GERAL^CAMPO_REF='A'^CAMPO_REF=A", TipoLinhaAtualizacao::Outra, "CONFIG_GERAL"},
    };
    for (const auto& [texto, tipo, tabela] : tipos) {
        l = Le_Linha_Atualizacao(texto);
        EXPECT_EQ(l.tipo, tipo) << texto;
        EXPECT_EQ(l.tabela, tabela) << texto;
    }

    // Each of these throws EDatabaseError: a system table, with or without DELETE; a ";" in the
    // condition; a "$" in a pair name; a pair with no "="; a ";" in the table name.
    const char* recusadas[] = {
        "x=RDB$RELATIONS^1=1^RDB$RELATION_NAME=X",
        "x=DELETE-RDB$RELATIONS^1=1",
        "x=DELETE-produto^pro_cod=5; drop table x",
        "x=produto^^pro$cod=1",
        "x=produto^^pro_cod",
        "x=produto;drop^^pro_cod=1",
    };
    for (const char* texto : recusadas)
        EXPECT_THROW(Le_Linha_Atualizacao(texto), EDatabaseError) << texto;
}

// The name is matched without regard to case. So "at_reg" replaces the value of "AT_REG" and keeps
// the stored spelling, while an absent name is appended as given.
TEST(LinhaAtualizacao, DefinePairReplacesOrAppends)
{
    QStringList pares{"pro_cod", "1", "AT_REG", "7"};
    Define_Par(pares, "at_reg", "36000");
    EXPECT_EQ(pares, QStringList({"pro_cod", "1", "AT_REG", "36000"}));
    pares = {"pro_cod", "1"};
    Define_Par(pares, "at_reg", "36000");
    EXPECT_EQ(pares, QStringList({"pro_cod", "1", "at_reg", "36000"}));
}
