// Statement shapes, quoting and identifier checks: pure text, no database.
#include "data/dtm_merkal.h"
#include "data/script_sql.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// One statement shape: the row's name for the failure message, the lines the builder returned and
// the lines expected, compared as whole lists.
struct Forma {
    const char* nome;
    QStringList obtido;
    QStringList esperado;
};

}  // namespace

// Each row builds its statement once, when the array is built, and compares the whole list of
// lines, so a moved line break or a lost blank fails as surely as a wrong word.
TEST(SqlComandos, StatementShapesAreExactBlanksIncluded)
{
    // Field and value alternate: f1=v1, f2=o'k; the apostrophe in the second value must come out
    // doubled in the literal.
    const QStringList pares{"f1", "v1", "f2", "o'k"};
    const Forma formas[] = {
        {"SelectFile", Texto_SelectFile("ECF_CUPOM", "cup_id_1=1"), {"Select * From ECF_CUPOM Where ( cup_id_1=1 )"}},
        {"OrdemCampo sem ordem", Texto_SelectFileOrdemCampo("T", "a=1", "", ""), {"Select * From T Where ( a=1 )"}},
        {"OrdemCampo", Texto_SelectFileOrdemCampo("T", "a=1", "b desc", "a,b"),
         {"Select a,b From T Where ( a=1 )", "Order By b desc"}},
        {"SelectFileQry vazio", Texto_SelectFileQry("T", "a=1", "", ""), {"Select * ", " From T", " Where a=1"}},
        {"SelectFileQry", Texto_SelectFileQry("T", "a=1", "a", "a"), {"Select a", " From T", " Where a=1", "Order by a"}},
        {"UPDATEFILE", Texto_UPDATEFILE("T", "a='1'", "b=2"), {"UPDATE T SET", "a='1'", "WHERE", "( b=2 )"}},
        {"INSERTFILE", Texto_INSERTFILE("T", pares, PoliticaPares::Todos),
         {"Insert into T", "( f1,f2 )  ", " Values ( 'v1','o''k' )  "}},
        {"INSERTFILE receber", Texto_INSERTFILE("T", {"f", "1,5 d'x\""}, PoliticaPares::Receber),
         {"Insert into T", "( f )  ", " Values ( '1.5 d x\"' )  "}},
        {"DeleteRegistro", Texto_DeleteRegistro("T", "a=1"), {"DELETE FROM T", "WHERE", "( a=1 )"}},
    };
    // The row's name goes with each failure, so a broken shape is named without counting rows.
    for (const Forma& f : formas)
        EXPECT_EQ(f.obtido, f.esperado) << f.nome;

    // Values are trimmed (" 1 " gives '1'), and a pair whose value is blank after trimming is left
    // out: b is dropped and only a and c are inserted.
    EXPECT_EQ(Texto_Insert_Bloco("T", {"a", " 1 ", "b", "  ", "c", "x'y"}),
              "Insert into T ( a,c )  Values ( '1','x''y' ) ; ");
    EXPECT_EQ(Texto_Update_Bloco("T", "id=3", {"a", "1", "b", ""}), "UPDATE T SET a='1' WHERE ( id=3 ) ; ");
    // When every value is blank there is nothing to insert, and the block is the empty string
    // rather than a statement with no columns.
    EXPECT_EQ(Texto_Insert_Bloco("T", {"a", " ", "b", ""}), "");
}

TEST(SqlComandos, PairPoliciesOfTheThreeModules)
{
    // Four pairs: a with an empty value, b with a decimal comma, an empty field name with x, and c
    // with both kinds of quote in its value.
    const QStringList pares{"a", "", "b", "1,5", "", "x", "c", "d'e\"f"};
    EXPECT_EQ(Atribuicoes_Matriz({"a", "", "b", ""}, PoliticaPares::Todos), "a='',b=''");
    // SemValorVazio drops every pair with an empty value, so two empty pairs give an empty list.
    EXPECT_EQ(Atribuicoes_Matriz({"a", "", "b", ""}, PoliticaPares::SemValorVazio), "");
    // Receber still writes a='' but drops the pair with no field name, turns the decimal comma
    // into a period (1,5 gives 1.5) and turns each quote character into a space.
    EXPECT_EQ(Atribuicoes_Matriz(pares, PoliticaPares::Receber), "a='',b='1.5',c='d e f'");
    EXPECT_THROW(Atribuicoes_Matriz(pares, PoliticaPares::Todos), EDatabaseError);  // empty field name
}

TEST(SqlTexto, QuotingKeepsAnyValueOneLiteral)
{
    // Every apostrophe is doubled, so text shaped like a condition stays inside one literal: '
    // becomes '' and the outer pair is added.
    EXPECT_EQ(Aspas("x') or ('1'='1"), "'x'') or (''1''=''1'");
    EXPECT_EQ(Aspas(""), "''");
    // Two apostrophes become four inside the outer pair, six in all.
    EXPECT_EQ(Aspas("''"), "''''''");
}

TEST(SqlTexto, IdentifiersFromOutsideMustBePlain)
{
    // Letters, digits, underscore and $ are accepted; the last name has 63 characters and passes,
    // while its 64-character twin below fails.
    for (const char* bom : {"CONFIG_GERAL", "cod_n1", "_x", "RDB$X", "A23456789012345678901234567890123456789012345678901234567890123"})
        EXPECT_TRUE(Identificador_Valido(bom)) << bom;
    for (const char* ruim : {"", "1abc", "T; drop table x", "a b", "a,b", "a'", "\"T\"", "t--",
                             "A234567890123456789012345678901234567890123456789012345678901234"})
        EXPECT_FALSE(Identificador_Valido(ruim)) << ruim;
    // The checks also run inside the builders: a field name carrying SQL throws before any text is
    // built.
    EXPECT_THROW(Texto_INSERTFILE("T", {"a) values (1); --", "x"}, PoliticaPares::Todos), EDatabaseError);
    // A table name with a space throws as well.
    EXPECT_THROW(Texto_UPDATEFILE("T x", "a='1'", "1=1"), EDatabaseError);
}

TEST(SqlTexto, OddFieldValueListIsAnError)
{
    // Three entries leave the last field without a value, so the list is rejected rather than
    // silently shortened.
    EXPECT_THROW(Texto_INSERTFILE("T", {"a", "1", "b"}, PoliticaPares::Todos), EDatabaseError);
    EXPECT_THROW(Atribuicoes_Matriz({"a"}, PoliticaPares::SemValorVazio), EDatabaseError);
    // An empty list is zero pairs, not an error.
    EXPECT_EQ(Numero_De_Pares({}), 0);
}

TEST(SqlTexto, ZeroPrefixedIntegerText)
{
    // Traced: "" gives "0"; "25" gives "025"; "-5" stays "-5" with no zero before the sign; " 7 "
    // is trimmed and gives "07"; "0" gives "00".
    const std::pair<const char*, const char*> casos[] = {
        {"", "0"}, {"25", "025"}, {"-5", "-5"}, {" 7 ", "07"}, {"0", "00"}};
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(Inteiro_Zero(entrada), esperado) << entrada;
    // Text that is not a whole integer throws instead of reaching the statement.
    EXPECT_THROW(Inteiro_Zero("1 or 1=1"), EConvertError);
    EXPECT_THROW(Inteiro_Zero("1.5"), EConvertError);
}

TEST(DtmMerkal, CashBookPathBesideTheStoreDatabase)
{
    // The file name after the last separator, / or \, is replaced by caixaKzt.kzt and the host
    // prefix is kept; with no folder, the name after the colon is replaced.
    const std::pair<const char*, const char*> casos[] = {
        {"srv:D:\\Data\\store.kzt", "srv:D:\\Data\\caixaKzt.kzt"},
        {"srv:/dados/loja/merkal.kzt", "srv:/dados/loja/caixaKzt.kzt"},
        {"127.0.0.1:/var/x\\y/m.kzt", "127.0.0.1:/var/x\\y/caixaKzt.kzt"},
        {"srv:MERKAL.KZT", "srv:caixaKzt.kzt"},
    };
    for (const auto& [loja, caixa] : casos)
        EXPECT_EQ(Caminho_Caixa_Geral(loja), caixa) << loja;
}

TEST(DtmMerkal, AccountLevels)
{
    // Six levels separated by dots; the plan is valid when any level is not zero.
    EXPECT_TRUE(PlanoContasValido("1.2.0.0.0.0"));
    EXPECT_TRUE(PlanoContasValido("0.0.0.0.0.3"));
    EXPECT_FALSE(PlanoContasValido("0.0.0.0.0.0"));
    EXPECT_FALSE(PlanoContasValido(""));
    // A non-numeric level counts as 0 instead of failing during a sale.
    EXPECT_FALSE(PlanoContasValido("a.b"));
    // Missing levels are 0 and "x" reads as 0: "1.x.3" gives 1, 0, 3 and three zeros.
    EXPECT_EQ(Niveis_Plano_Contas("1.x.3"), (std::array<qint64, 6>{1, 0, 3, 0, 0, 0}));
}

TEST(ScriptSql, SplitsOnTerminatorsOutsideQuotesAndComments)
{
    // The script hides terminators in a line comment, in a quoted value and in a block comment,
    // and switches the terminator to ^ around a trigger whose body holds its own semicolon.
    const QString script = "create table a (x varchar(5)); -- c;omment\n"
                           "insert into a values ('x;y');/* no ; here */\n"
                           "SET TERM ^ ;\ncreate trigger t for a before insert as begin new.x = 'a'; end^\nSET TERM ; ^\n"
                           "commit;";
    // Statements come back without their terminators, trimmed, comments dropped, and the SET TERM
    // lines themselves are not statements.
    EXPECT_EQ(Divide_Script(script),
              (QStringList{"create table a (x varchar(5))", "insert into a values ('x;y')",
                           "create trigger t for a before insert as begin new.x = 'a'; end", "commit"}));
}

TEST(ScriptSql, CommitInAScriptKeepsTheTransactionGoing)
{
    // The fixture database lives in a temporary folder of this test.
    PastaTeste pasta;
    const QString banco = Cria_Banco_Fixture(pasta.caminho("script.kzt"), {});
    fb::Banco b;
    b.setNome(banco);
    fb::Transacao t(b);
    // The script's COMMIT statements must not end the transaction t: the query below runs through
    // the same t and must still see the inserted row.
    Executa_Script(t, "create table a (x integer); commit; insert into a values (1); COMMIT WORK;");
    EXPECT_EQ(Primeira_Coluna(t, "select x from a"), QStringList{"1"});
    // A failing statement after a COMMIT is reported, not a crash.
    EXPECT_THROW(Executa_Script(t, "commit; insert into nao_existe values (1);"), fb::ErroFirebird);
}
