// The till's payment forms: loading for a till number and matching them to the
// device's payment table.
#include "base/dialogos.h"
#include "checkout/formas_pagamento.h"
#include "checkout/indices_formas_ecf.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "fiscal/ecf_simulado.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the whole file as UTF-8; a file that cannot be opened gives an empty string.
QString Texto_Arquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Keeps the vector's order, so comparing with a list also checks the order Load_formas_pgto
// returns.
QStringList Nomes(const std::vector<FormaPagamentoVenda>& formas)
{
    QStringList r;
    for (const auto& f : formas)
        r << f.nome_merkal;
    return r;
}

// Returns the first form with that code, or null. The pointer points into formas and stays valid
// only while that vector is unchanged.
const FormaPagamentoVenda* Por_Codigo(const std::vector<FormaPagamentoVenda>& formas, int codigo)
{
    for (const auto& f : formas)
        if (f.Codigo == codigo)
            return &f;
    return nullptr;
}

class FormasPagamentoTest : public ::testing::Test {
protected:
    // Each test works on its own copy of the updated local database in a temporary folder, and
    // dialogs go to the scripted handler.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        Instala_Dialogos(&dialogos);
    }
    void TearDown() override
    {
        // The database is closed before the dialog handler is removed.
        pdv.reset();
        Instala_Dialogos(nullptr);
    }

    void sql(const QString& script) { Executa_Script(pdv->ibtPDV, script); }
    // Writes the card service number and the linked-receipt flag for the till and commits them so
    // that Load_formas_pgto sees them; a failed commit is recorded as a fatal failure.
    void configura(int tefCb, bool vinculado)
    {
        Grava_Valor_Referencia(*pdv, "ecfTefCb1", "I", tefCb);
        Grava_Valor_Referencia(*pdv, "ecfPrintVinculado1", "B", vinculado);
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    // Till 1's forms; code 1 twice (the row whose device name sorts last
    // wins), one inactive form, and one form of till 2.
    void insereFormas()
    {
        const QString insere = "insert into formaPagamento (for_cod, for_nom, for_nom_ecf, for_parcela, "
                               "for_tec_dir, for_prazo_venc, for_cf_vinc, for_tem_tef, for_cod_pdv, for_atv) values ";
        // The table is emptied first so the lists below depend only on these nine rows.
        sql("delete from formaPagamento;" +
            insere + "(1, 'Dinheiro', 'DINHEIRO', 'N', 1, 0, 'N', 'N', 1, 'T');" +
            insere + "(1, 'Vale', 'VALE', 'N', 0, 0, 'N', 'N', 1, 'T');" +
            insere + "(2, 'cheque', 'CHEQUE', 'N', 2, 0, 'N', 'N', 1, 'T');" +
            insere + "(3, 'Cartão Débito', 'CARTAO', 'N', 0, 0, 'S', 'C', 1, 'T');" +
            insere + "(4, 'A prazo', 'CREDIARIO', 'S', 3, 30, 'S', 'N', 1, 'T');" +
            insere + "(5, 'Sitef', 'SITEF', 'N', 0, 0, 'N', 'S', 1, 'T');" +
            insere + "(6, 'Cartão POS', 'POS', 'N', 0, 0, 'N', 'P', 1, 'T');" +
            insere + "(7, 'Inativa', 'TICKET', 'N', 0, 0, 'N', 'N', 1, 'F');" +
            insere + "(8, 'Outra caixa', 'DINHEIRO', 'N', 0, 0, 'N', 'N', 2, 'T');");
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

TEST_F(FormasPagamentoTest, CarregaAsFormasAtivasDoPdvEmOrdemDeNome)
{
    insereFormas();
    configura(0, false);
    // Service 0 is not one of the enabled values, so forms 3 and 5 are dropped. The inactive form
    // and till 2's form are left out too, and of the two code-1 rows only Vale remains.
    const auto formas = Load_formas_pgto(*pdv, 1);
    // Without the SITEF manager the "C" and "S" card forms are left out.
    EXPECT_EQ(Nomes(formas), QStringList({"A prazo", "Cartão POS", "cheque", "Vale"}));

    const FormaPagamentoVenda* prazo = Por_Codigo(formas, 4);
    ASSERT_NE(prazo, nullptr);
    EXPECT_EQ(prazo->nome_ecf, "CREDIARIO");
    EXPECT_EQ(prazo->Tecla_direta, 3);
    EXPECT_EQ(prazo->tem_parcelas, "S");
    EXPECT_EQ(prazo->nro_dias, 30);
    EXPECT_EQ(prazo->forma_vinc, "Nao");  // linked receipts not allowed at this till
    EXPECT_EQ(prazo->Tem_Tef, "N");
    // The device index stays empty until Preenche_Indices_Formas_Ecf fills it.
    EXPECT_EQ(prazo->Ind_forma_no_ecf, "");
    EXPECT_EQ(prazo->Vlr_pago, 0);

    // Till 2 sees only its own row, even though its device name matches till 1's cash form.
    EXPECT_EQ(Nomes(Load_formas_pgto(*pdv, 2)), QStringList({"Outra caixa"}));
}

TEST_F(FormasPagamentoTest, ServicoDeCartaoELinkadoPorPdv)
{
    insereFormas();
    struct Caso {
        int tefCb;
        bool arquivo;  // the "C" form of the file-exchange manager
        bool sitef;    // the "S" form
    };
    // Services 1 and 2 keep both card forms, 3 keeps only the file-exchange form, and 5 keeps
    // neither, although 5 counts as enabled in Tef_Habilitado_No_Pdv.
    for (const Caso c : {Caso{1, true, true}, Caso{2, true, true}, Caso{3, true, false}, Caso{5, false, false}}) {
        configura(c.tefCb, true);
        const auto formas = Load_formas_pgto(*pdv, 1);
        EXPECT_EQ(Por_Codigo(formas, 3) != nullptr, c.arquivo) << c.tefCb;
        EXPECT_EQ(Por_Codigo(formas, 5) != nullptr, c.sitef) << c.tefCb;
        // With linked receipts allowed, form 4, marked 'S', reads "Sim" and form 6, marked 'N',
        // reads "Nao".
        EXPECT_EQ(Por_Codigo(formas, 4)->forma_vinc, "Sim");
        EXPECT_EQ(Por_Codigo(formas, 6)->forma_vinc, "Nao");
    }
    configura(1, true);
    // With both card forms present, "cheque" still sorts among the capitalised names before
    // "Sitef" and "Vale", so the order is not by raw character codes.
    EXPECT_EQ(Nomes(Load_formas_pgto(*pdv, 1)),
              QStringList({"A prazo", "Cartão Débito", "Cartão POS", "cheque", "Sitef", "Vale"}));
}

// The demo's forms, and the PIX form the upgrade adds, are all known to the
// simulated fiscal printer's own table.
TEST_F(FormasPagamentoTest, FormasDaDemonstracaoExistemNoEcfSimulado)
{
    // The demo data is loaded through a path relative to the fixtures folder.
    sql(Texto_Arquivo(QStringLiteral(MERKAL_FIXTURES_DIR "/../../demo/pdv.sql")));
    configura(1, false);
    auto formas = Load_formas_pgto(*pdv, 1);
    ASSERT_GE(formas.size(), 4u);

    // The simulated printer keeps its table in an ini file in the test's folder.
    EcfSimulado ecf(pasta.caminho("AcbrECF001.ini"));
    QString lista;
    // The printer's table becomes the "index=description^" text that Preenche_Indices_Formas_Ecf
    // parses, the same shape as the literal lists in the tests below.
    for (const FormaPagamentoEcf& f : ecf.FormasPagamento(true))
        lista += f.indice + "=" + f.descricao + "^";
    // The third argument is the coupon-printer switch, off here so that forms are matched by name;
    // the fourth says card services are enabled.
    const IndicesFormasEcf r = Preenche_Indices_Formas_Ecf(formas, lista, false, true);
    // On failure, the messages for unmatched forms are printed.
    EXPECT_TRUE(r.liberaEntrada()) << r.semIndice.join("|").toStdString();
    for (const auto& f : formas)  // the demo's four in their order; the upgrade's PIX as "Outros"
        EXPECT_EQ(f.Ind_forma_no_ecf, f.Codigo <= 4 ? QString("0%1").arg(f.Codigo) : QString("06"))
            << f.nome_ecf.toStdString();
}

// Only the two names and the card type are set; Tem_Tef defaults to "N".
FormaPagamentoVenda Forma(const QString& nome, const QString& nomeEcf, const QString& tef = "N")
{
    FormaPagamentoVenda f;
    f.nome_merkal = nome;
    f.nome_ecf = nomeEcf;
    f.Tem_Tef = tef;
    return f;
}

TEST(IndicesFormasEcf, IndiceDoNomeSemDiferencaDeCaixa)
{
    std::vector<FormaPagamentoVenda> formas = {Forma("Dinheiro", "DINHEIRO"), Forma("Cheque", "Cheque"),
                                               Forma("Cartao", "cartao")};
    // Names match regardless of case on either side: DINHEIRO to Dinheiro, Cheque to CHEQUE,
    // cartao to CARTAO.
    const auto r = Preenche_Indices_Formas_Ecf(formas, "01=Dinheiro^02=CHEQUE^03=CARTAO^", false, false);
    EXPECT_TRUE(r.liberaEntrada());
    EXPECT_EQ(formas[0].Ind_forma_no_ecf, "01");
    EXPECT_EQ(formas[1].Ind_forma_no_ecf, "02");
    EXPECT_EQ(formas[2].Ind_forma_no_ecf, "03");
}

TEST(IndicesFormasEcf, FormaSemNomeNoDispositivoTravaAEntrada)
{
    std::vector<FormaPagamentoVenda> formas = {Forma("Dinheiro", "DINHEIRO"), Forma("Vale", "TICKET"),
                                               Forma("Sem nome", "")};
    // TICKET is not in the table, and a form with an empty device name does not take the entry
    // whose description is empty. Each unmatched form gets one message, in form order, and entry
    // is blocked.
    const auto r = Preenche_Indices_Formas_Ecf(formas, "01=DINHEIRO^05=^", false, false);
    EXPECT_FALSE(r.liberaEntrada());
    EXPECT_EQ(formas[1].Ind_forma_no_ecf, "");
    EXPECT_EQ(formas[2].Ind_forma_no_ecf, "");
    EXPECT_EQ(r.semIndice,
              QStringList({"A forma de pagamento: Vale\r\nestá sem configuração nas formas de pagamento do ECF.",
                           "A forma de pagamento: Sem nome\r\nestá sem configuração nas formas de pagamento do ECF."}));
}

TEST(IndicesFormasEcf, ImpressoraDeCupomDaIndice01ATodas)
{
    std::vector<FormaPagamentoVenda> formas = {Forma("Dinheiro", "DINHEIRO"), Forma("Vale", "TICKET"),
                                               Forma("Sem nome", "")};
    // With the coupon-printer switch on, every form gets "01" whatever the table holds, even a
    // form with no device name.
    const auto r = Preenche_Indices_Formas_Ecf(formas, "00^", true, false);
    EXPECT_TRUE(r.liberaEntrada());
    for (const auto& f : formas)
        EXPECT_EQ(f.Ind_forma_no_ecf, "01");
}

TEST(IndicesFormasEcf, ServicosDeCartaoPelasFormas)
{
    struct Caso {
        QStringList tipos;
        bool tefHabilitado, discado, sitef, recebeConta;
    };
    // "C" turns on the dialled service and "S" turns on Sitef. Those two, "P" and "M" allow
    // receiving bills by card, while "N", "L" and "B" do not. With card services disabled, nothing
    // is turned on, even for "C" and "S".
    const Caso casos[] = {
        {{"N", "L", "B"}, true, false, false, false},
        {{"C"}, true, true, false, true},
        {{"S"}, true, false, true, true},
        {{"P"}, true, false, false, true},
        {{"N", "M"}, true, false, false, true},
        {{"C", "S"}, false, false, false, false},
    };
    for (const Caso& c : casos) {
        std::vector<FormaPagamentoVenda> formas;
        for (const QString& t : c.tipos)
            formas.push_back(Forma(t, "DINHEIRO", t));
        const auto r = Preenche_Indices_Formas_Ecf(formas, "01=DINHEIRO^", false, c.tefHabilitado);
        const std::string nome = c.tipos.join(",").toStdString();
        EXPECT_EQ(r.tefDiscado, c.discado) << nome;
        EXPECT_EQ(r.tefSitef, c.sitef) << nome;
        EXPECT_EQ(r.recebeContaTef, c.recebeConta) << nome;
    }
}

TEST(IndicesFormasEcf, TefHabilitadoPeloServicoDoPdv)
{
    QList<int> habilitados;
    // Scans a range wider than the listed values to show that -1, 0, 4, 9 and 10 are off.
    for (int v = -1; v <= 10; ++v)
        if (Tef_Habilitado_No_Pdv(v))
            habilitados << v;
    // 3, the file-exchange manager, turns on its "C" forms.
    EXPECT_EQ(habilitados, QList<int>({1, 2, 3, 5, 6, 7, 8}));
}

}  // namespace
