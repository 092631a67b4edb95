// The condition of a quick-grid filter from its definition and the operator's answer.
#include "data/condicao_filtro.h"

#include <gtest/gtest.h>

namespace {

// The third caret-separated field picks case handling: with "Sem_CaseSensitive", text comparisons
// wrap the column in upper() and upper-case the value, while "CaseSensitive" leaves both as typed.
const QString SEM_CASE = QStringLiteral("Sem_Default^^Sem_CaseSensitive^^^");
const QString COM_CASE = QStringLiteral("Sem_Default^^CaseSensitive^^^");

// Builds a free-typed filter (TEM_SQL "F") where the operator codes come from the definition.
// `logico` "00" leaves the second operator unused.
DefinicaoFiltro Livre(const QString& tipo, const QString& coluna, const QString& op1, const QString& op2 = {},
                      const QString& logico = QStringLiteral("00"), const QString& scriptTmp = SEM_CASE)
{
    DefinicaoFiltro f;
    f.tem_sql = QStringLiteral("F");
    f.tipo_dado = tipo;
    f.var_filtro = coluna;
    f.operador_filtro = op1;
    f.operador_filtro_2 = op2;
    f.operador_logico = logico;
    f.script_tmp = scriptTmp;
    return f;
}

// Builds a filter whose value is picked from options or a list ("O" or "T" in the cases), with no
// operator codes, so the condition is an equality.
DefinicaoFiltro Escolha(const QString& modo, const QString& tipo, const QString& coluna)
{
    DefinicaoFiltro f;
    f.tem_sql = modo;
    f.tipo_dado = tipo;
    f.var_filtro = coluna;
    return f;
}

struct Caso {
    const char* nome;
    DefinicaoFiltro filtro;
    QString valor1, valor2;
    QString condicao;  // empty: an error and no condition
};

// Lets test output name a failing case by its description instead of dumping the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class MontaCondicao : public ::testing::TestWithParam<Caso> {};

TEST_P(MontaCondicao, BuildsTheConditionOrRefuses)
{
    const Caso& c = GetParam();
    const CondicaoFiltro r = Monta_Condicao_Filtro(c.filtro, c.valor1, c.valor2);
    EXPECT_EQ(r.condicao, c.condicao);
    // ok() must be true exactly when a condition is expected, so a refusal that still returns
    // text, or text returned with an error, both fail.
    EXPECT_EQ(r.ok(), !c.condicao.isEmpty()) << r.erro.toStdString();
}

const QString LIKE = QStringLiteral("08 Like %<parametro>%");

// Codes are passed both bare ("02") and with trailing text ("02 >= Igual") and give the same
// result. Numbers with a decimal comma become points, so "1,5" gives 1.5. Dates typed as
// day/month/year come out as month/day/year, so "01/02/2024" gives '02/01/2024'. Quotes inside
// values are doubled.
INSTANTIATE_TEST_SUITE_P(
    Casos, MontaCondicao,
    ::testing::Values(
        Caso{"texto contendo, sem caixa", Livre("A = String", "pes_nom", LIKE), "silva", "",
             "(upper(pes_nom) like '%SILVA%')"},
        Caso{"apostrofo fica num literal so", Livre("A = String", "pes_nom", LIKE), "o'brien", "",
             "(upper(pes_nom) like '%O''BRIEN%')"},
        Caso{"tentativa de fugir da aspa", Livre("A", "pes_nom", "01", {}, "00", COM_CASE), "x') or ('1'='1", "",
             "(pes_nom = 'x'') or (''1''=''1')"},
        Caso{"texto com caixa, comeca e termina, ou", Livre("A", "nome", "07", "09 like", "02 = or", COM_CASE),
             "Ab", "cd", "((nome like 'Ab%') or  (nome like '%cd'))"},
        Caso{"faixa de codigos", Livre("I = Integer", "pes_cod", "02 >= Igual", "03 <=", "01 = and"), "10", "20",
             "((pes_cod >= 10) and (pes_cod <= 20))"},
        Caso{"numero com virgula, ou", Livre("N", "valor", "04", "05", "02"), "1,5", "100",
             "((valor > 1.5) or  (valor < 100))"},
        Caso{"numero diferente", Livre("N", "valor", "06"), "-2,25", "", "(valor <> -2.25)"},
        Caso{"faixa de datas", Livre("D = Data", "cx_Data_abe", "02 >= Igual", "03 <=", "01 = and"), "01/02/2024",
             "29/02/2024", "((cx_Data_abe >= '02/01/2024') and (cx_Data_abe <= '02/29/2024'))"},
        Caso{"um valor quando a logica nao junta", Livre("I", "c", "01", "03", "00"), "7", "lixo", "(c = 7)"},
        Caso{"opcao de texto", Escolha("O", "A = String", "pes_tipo"), "F", "", "(pes_tipo = 'F')"},
        Caso{"opcao inteira sem aspas", Escolha("O", "I", "cx_id"), "2", "", "(cx_id = 2)"},
        Caso{"lista de texto", Escolha("T", "A", "uf"), "S'P", "", "(uf = 'S''P')"},
        Caso{"lista inteira como numero", Escolha("T", "I", "cod"), "15", "", "(cod = 15)"},
        // Refused: nothing typed reaches the SQL unread.
        Caso{"numero que nao e numero", Livre("I", "pes_cod", "01"), "10 or 1=1", "", ""},
        Caso{"segundo numero que nao e numero", Livre("N", "v", "02", "03", "01"), "1", "abc", ""},
        Caso{"data impossivel", Livre("D", "d", "01"), "31/02/2024", "", ""},
        Caso{"data vazia da mascara", Livre("D", "d", "01"), "//", "", ""},
        Caso{"chave inteira que nao e numero", Escolha("T", "I", "cod"), "1) or (1=1", "", ""},
        Caso{"opcao inteira que nao e numero", Escolha("O", "I", "cod"), "x", "", ""},
        Caso{"maior que para texto", Livre("A", "nome", "02"), "a", "", ""},
        Caso{"like para data", Livre("D", "d", "08"), "01/01/2024", "", ""},
        Caso{"like para numero no segundo valor", Livre("N", "v", "02", "07", "01"), "1", "2", ""},
        Caso{"codigo desconhecido", Livre("N", "v", "00"), "1", "", ""}));

TEST(MontaCondicaoFiltro, AForbiddenOperatorSaysSo)
{
    // Code 03 (<=) is allowed for numbers and dates in the cases above but refused for text.
    const CondicaoFiltro r = Monta_Condicao_Filtro(Livre("A", "nome", "03 <="), "a");
    EXPECT_EQ(r.erro, "Operador relacional não habilitado para o tipo de dado");
}

TEST(MontaCondicaoFiltro, AnUnreadableValueIsNamedInTheMessage)
{
    // Both the numeric and the date parse failures quote the rejected input back to the user.
    EXPECT_TRUE(Monta_Condicao_Filtro(Livre("I", "c", "01"), "12a").erro.contains("12a"));
    EXPECT_TRUE(Monta_Condicao_Filtro(Livre("D", "d", "01"), "30/13/2024").erro.contains("30/13/2024"));
}

TEST(OpcoesDoFiltro, CaptionBeforeTheFirstEqualsValueAfter)
{
    // Each line splits at its first '=', so "A=B=C" keeps "B=C" as the value, and the trailing
    // CRLF adds no empty fourth option.
    const QList<OpcaoFiltro> o = Opcoes_Do_Filtro("Físico=F\r\nJurídico=J\r\nA=B=C\r\n");
    ASSERT_EQ(o.size(), 3);
    EXPECT_EQ(o[0].legenda, "Físico");
    EXPECT_EQ(o[1].valor, "J");
    EXPECT_EQ(o[2].legenda, "A");
    EXPECT_EQ(o[2].valor, "B=C");
}

TEST(ScriptTmpDoFiltro, DefaultInAnyCaseCaseSensitiveExactly)
{
    // The fields are separated by '^'. The default keyword is matched in any case ("DEFAULT",
    // "Default"), and its condition is the second field.
    EXPECT_TRUE(Filtro_Padrao("DEFAULT^(cx_ativo = 'T')^Sem_CaseSensitive^T^^"));
    EXPECT_FALSE(Filtro_Padrao("Sem_Default^^CaseSensitive"));
    EXPECT_EQ(Condicao_Padrao("Default^(cx_ativo = 'T')^x"), "(cx_ativo = 'T')");
    // Case sensitivity needs the exact word "CaseSensitive"; "Sem_CaseSensitive" does not count.
    EXPECT_TRUE(Filtro_Case_Sensitive("Sem_Default^^CaseSensitive^^^"));
    EXPECT_FALSE(Filtro_Case_Sensitive("Sem_Default^^Sem_CaseSensitive^^^"));
}

}  // namespace
