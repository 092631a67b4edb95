// NFC-e numbers and the equipment register: taken in a short transaction of
// their own, never committing the caller's pending work.
#include "base/erros.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/equipamento.h"
#include "data/numeracao_nfce.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

class NumeracaoNfceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The numbering script adds NFCE_NUMEROS_DOC to the local tables.
        pdv = std::make_unique<TdtmPDV>(
            Cria_Banco_Fixture(pasta.caminho("num.kzt"), {"local.sql", "local_numeracao.sql"}));
        pdv->dtmConectBanco(true);
    }
    QStringList linhas(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }
    // The series is written as an integer reference and committed, so it is not pending work when
    // numbers are taken.
    void defineSerie(const char* chave, int serie)
    {
        Grava_Valor_Referencia(*pdv, chave, "I", serie);
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    // Work of the caller left pending in the module's long transaction.
    void trabalhoPendente() { pdv->INSERTFILE("CONFIG_GERAL", {"Campo_Ref", "PENDENTE"}); }
    // The pending work is rolled back: it must be gone, what was taken must stay.
    void desfazPendente()
    {
        // Rollback undoes only the caller's pending row. The numbers taken in their own
        // transaction must survive it.
        pdv->dtmRollback();
        EXPECT_TRUE(linhas("select Campo_Ref from CONFIG_GERAL where Campo_Ref = 'PENDENTE'").isEmpty());
    }

    PastaTeste pasta;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(NumeracaoNfceTest, NumbersAreCommittedAloneAndCountPerSeries)
{
    defineSerie("nfce_edtSerieNfce", 3);
    // The kind of number is matched without regard to case, as the later spellings show. A kind
    // that is not known gives 0.
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "SERIE_NFCE"), 3);
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "outra coisa"), 0);

    trabalhoPendente();
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "numero_nfce"), 1);
    desfazPendente();
    // The current number is kept per series in a NRO_ATUAL row, and mirrored in the
    // nfce_edtUltimoNroNfce reference.
    EXPECT_EQ(linhas("select nfce_numero from NFCE_NUMEROS_DOC where nfce_tipo = 'NRO_ATUAL' and nfce_serie = 3"),
              QStringList{"1"});
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "nfce_edtUltimoNroNfce", "I").toLongLong(), 1);

    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "Numero_NFCe"), 2);
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "nfce_edtUltimoNroNfce", "I").toLongLong(), 2);

    defineSerie("nfce_edtSerieNfce", 4);
    // A new series starts at 1, while series 3 keeps its own count of 2.
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "numero_nfce"), 1);
    EXPECT_EQ(linhas("select nfce_serie || '=' || nfce_numero from NFCE_NUMEROS_DOC order by nfce_serie"),
              (QStringList{"3=2", "4=1"}));
}

TEST_F(NumeracaoNfceTest, SecondAttachmentContinuesTheSequence)
{
    defineSerie("nfce_edtSerieNfce", 1);
    // A second module on the same file is a separate attachment, and the numbers it takes
    // interleave with the first module's.
    TdtmPDV outro(pdv->dtbPDV.nome());
    outro.dtmConectBanco(true);
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "numero_nfce"), 1);
    EXPECT_EQ(Busca_Nros_Nfce(outro, "numero_nfce"), 2);
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "numero_nfce"), 3);
}

TEST_F(NumeracaoNfceTest, HandingBackTwiceLeavesOneRow)
{
    trabalhoPendente();
    // Handing the same number back twice returns 0 both times and stores one REPOR row.
    EXPECT_EQ(Repor_Nros_Nfce(*pdv, 1, 17), 0);
    EXPECT_EQ(Repor_Nros_Nfce(*pdv, 1, 17), 0);
    desfazPendente();
    EXPECT_EQ(linhas("select count(*) from NFCE_NUMEROS_DOC where nfce_tipo = 'REPOR' and nfce_serie = 1 "
                     "and nfce_numero = 17"),
              QStringList{"1"});
}

TEST_F(NumeracaoNfceTest, EquipmentRegisterFindsOrAddsByModel)
{
    defineSerie("nfce_edtSerieNfce", 2);
    defineSerie("ecf_edtSerieCNF", 5);
    trabalhoPendente();
    // Models match regardless of case. For nfce, the ECF number is the NFC-e series and the serial
    // becomes "nfce-serie-002", ignoring the one passed. For ecfnaofiscal, the CNF series 5 gives
    // "cnf-serie-005". Other models keep the given ECF number and serial. Ids follow the order of
    // addition.
    EXPECT_EQ(BuscaNroEquipamento(*pdv, "7", "", "1.0", "nfce", "ignorado"), 1);
    EXPECT_EQ(BuscaNroEquipamento(*pdv, "7", "", "1.0", "NFCE", "ignorado"), 1);
    EXPECT_EQ(BuscaNroEquipamento(*pdv, "7", "", "1.0", "ecfnaofiscal", ""), 2);
    EXPECT_EQ(BuscaNroEquipamento(*pdv, "7", "9", "2.0", "MP-4200", "SN-1234"), 3);
    desfazPendente();
    EXPECT_EQ(linhas("select equ_id_equip || ' ' || equ_nro_loj || ' ' || equ_nro_ecf || ' ' || equ_fab || ' ' || "
                     "equ_modelo from ECF_EQUIPAMENTO order by equ_id_equip"),
              (QStringList{"1 7 2 nfce-serie-002 nfce", "2 7 5 cnf-serie-005 ecfnaofiscal", "3 7 9 SN-1234 MP-4200"}));
    // A store number that is not numeric throws EConvertError.
    EXPECT_THROW(BuscaNroEquipamento(*pdv, "loja", "", "", "outro", "X"), EConvertError);
}

TEST_F(NumeracaoNfceTest, SavedReuseListKeepsPositiveNumbersAndSetsTheLastNumber)
{
    pdv->INSERTFILE("NFCE_NUMEROS_DOC", {"nfce_tipo", "NRO_ATUAL", "nfce_serie", "1", "nfce_numero", "100"});
    pdv->INSERTFILE("NFCE_NUMEROS_DOC", {"nfce_tipo", "REPOR", "nfce_serie", "1", "nfce_numero", "50"});
    pdv->INSERTFILE("NFCE_NUMEROS_DOC", {"nfce_tipo", "REPOR", "nfce_serie", "2", "nfce_numero", "7"});
    // The reuse list of series 1 is replaced: 50 goes, "0" and "abc" are dropped, and the repeated
    // 118 is stored once. The current number becomes 120, and series 2 is untouched.
    Grava_Numeros_Nfce(*pdv, 1, 120, {"118", "119", "0", "abc", "118"});
    // A series with no current-number row gets one holding the typed number.
    Grava_Numeros_Nfce(*pdv, 3, 40, {});
    // Unlike taking a number, these writes stay in the module's transaction until this commit.
    ASSERT_TRUE(pdv->dtmPdvCommit());

    EXPECT_EQ(Numeros_Repor_Nfce(*pdv, 1), (QList<qint64>{118, 119}));
    EXPECT_EQ(Numeros_Repor_Nfce(*pdv, 2), QList<qint64>{7});
    EXPECT_EQ(linhas("select nfce_serie || '=' || nfce_numero from NFCE_NUMEROS_DOC where nfce_tipo = 'NRO_ATUAL' "
                     "order by nfce_serie"),
              (QStringList{"1=120", "3=40"}));
    defineSerie("nfce_edtSerieNfce", 3);
    // The next number of a series continues from its stored current number: 40 gives 41.
    EXPECT_EQ(Busca_Nros_Nfce(*pdv, "numero_nfce"), 41);
}
