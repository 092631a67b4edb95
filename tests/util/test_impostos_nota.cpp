// Approximate tax rates per NCM and state, the tax amount and the tax-benefit code.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/impostos_nota.h"

#include <gtest/gtest.h>

TEST(CalulaImpostoNota, FederalOrStatePartOfTheRates)
{
    // The rates are "federal^state": F takes the first part, any other type the second; the result
    // is the value times that percent, rounded to two places, with comma or dot accepted.
    const struct {
        const char* aliquotas;
        const char* tipo;
        double valor;
        double esperado;
    } casos[] = {
        {"18,10^12,20", "F", 100, 18.10},
        {"18,10^12,20", "E", 100, 12.20},
        {"18.10^12.20", "F", 33.33, 6.03},  // 6.03273
        {"18,1^12,2", "X", 10.05, 1.23},    // 1.2261
        {"^5", "F", 10, 0},
        {"5", "E", 10, 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(CalulaImpostoNota_Fed_Est(c.aliquotas, c.tipo, c.valor), c.esperado) << c.aliquotas << c.tipo;
}

TEST(CodigoIbgeUf, StatesByTheirLetters)
{
    // The letters are matched regardless of case, and unknown letters give 0.
    EXPECT_EQ(Codigo_IBGE_UF("RS"), 43);
    EXPECT_EQ(Codigo_IBGE_UF("sp"), 35);
    EXPECT_EQ(Codigo_IBGE_UF("TO"), 17);
    EXPECT_EQ(Codigo_IBGE_UF("XX"), 0);
}

namespace {

class ImpostosNotaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        instalaRelogio(&relogioFalso);
        Cria_Banco_Vazio(pasta.caminho("Danfe_PDV.kzt"));
        nfe = std::make_unique<TdtmNFE>(pasta.caminho("Danfe_PDV.kzt"));
        // NCM 22030000 has rates for state 43 and for state 35 (state rate NULL); product 5 has
        // benefit codes under CST 40 and 20; the rows with product -100 and CST 999 pair a code
        // with a date in the NFCE column.
        Executa_Script(nfe->ibtNFE, R"(
            CREATE TABLE NCMIMPOSTO (NRO_NCM INTEGER, ALIQ_NAC DECIMAL(15,2), C_UF INTEGER, ALIQ_EST NUMERIC(15,2));
            CREATE TABLE MERCADORIA_X_CBENEF (COD_MER INTEGER, COD_CST INTEGER, CBENEF_NFE VARCHAR(20),
              CBENEF_NFCE VARCHAR(20));
            INSERT INTO NCMIMPOSTO VALUES (22030000, 13.45, 43, 17);
            INSERT INTO NCMIMPOSTO VALUES (22030000, 13.45, 35, NULL);
            INSERT INTO MERCADORIA_X_CBENEF VALUES (5, 40, 'RS052010', 'RS052011');
            INSERT INTO MERCADORIA_X_CBENEF VALUES (5, 20, 'RS999', 'RS998');
            INSERT INTO MERCADORIA_X_CBENEF VALUES (-100, 999, 'RS052011', '14/01/2024');
            INSERT INTO MERCADORIA_X_CBENEF VALUES (-100, 999, 'RS999', '15/01/2024');
        )");
    }
    void TearDown() override
    {
        instalaRelogio(nullptr);
        Instala_Dialogos(nullptr);
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    RelogioFalso relogioFalso{QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0))};
    std::unique_ptr<TdtmNFE> nfe;
};

}  // namespace

TEST_F(ImpostosNotaTest, RatesOfTheNcmInTheStateOrTheDefault)
{
    const struct {
        const char* ncm;
        const char* uf;
        const char* esperado;
    } casos[] = {
        {"2203.00.00", "RS", "13,45^17,00"},
        {"22030000", "sp", "13,45^0,00"},
        {"22030000", "SC", "18,1^12,2"},
        {"99999999", "RS", "18,1^12,2"},
        {"", "RS", "18,1^12,2"},
        {"22030000", "XX", "18,1^12,2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Busca_Aliq_ImpostoNota(*nfe, c.ncm, c.uf), c.esperado) << c.ncm << c.uf;

    // Without the rate table (never imported) the default rates still answer.
    Executa_Script(nfe->ibtNFE, "drop table NcmImposto;");
    EXPECT_EQ(Busca_Aliq_ImpostoNota(*nfe, "22030000", "RS"), "18,1^12,2");
}

TEST_F(ImpostosNotaTest, BenefitCodeBySituationAndModelWithExpiredCodes)
{
    const struct {
        qint64 produto;
        const char* situacao;
        const char* modelo;
        const char* esperado;
    } casos[] = {
        {5, "040", "NFE", "RS052010"},
        {5, "140", "NFCE", "SEM CBENEF"},  // expired the day before
        {5, "20", "nfe", "RS999"},         // valid through today
        {5, "0040", "NFE", ""},
        {5, "000", "NFE", ""},
        {6, "040", "NFE", ""},
        {5, "040", "NFE' or '1'='1", ""},
    };
    for (const auto& c : casos) {
        // Starting from "anterior" shows the result is overwritten even when nothing is found.
        QString codigo = "anterior";
        Busca_cBenef_Mercadorias(*nfe, c.produto, c.situacao, codigo, c.modelo);
        EXPECT_EQ(codigo, c.esperado) << c.situacao << c.modelo;
    }

    Executa_Script(nfe->ibtNFE, "DROP TABLE MERCADORIA_X_CBENEF");
    QString codigo = "anterior";
    Busca_cBenef_Mercadorias(*nfe, 5, "040", codigo, "NFE");
    // Without the table the answer is empty rather than the previous text.
    EXPECT_EQ(codigo, "");
}
