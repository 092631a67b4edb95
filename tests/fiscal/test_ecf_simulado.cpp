/*
 * Drives the simulated fiscal printer through whole days of use and checks its counters, totals,
 * saved state and printed paper. SetUp points MERKAL_PDV_HOME at a fresh test folder and installs
 * a fake clock, so the device's ini file and its ESC/POS output file both land in that folder. A
 * test builds a device with liga, acts on it, then reads back memoria(), the ini through
 * ArquivoIni and the paper decoded from ecf.prn. Calling liga again on the same folder acts as a
 * program restart: the new object reads the state the previous one wrote.
 */
#include "fiscal/ecf_simulado.h"

#include "base/arquivo_ini.h"
#include "base/relogio.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A program folder of its own, the fake clock, and the paper in a file.
class EcfSimuladoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv gives a null array when the variable is unset; TearDown relies on that to tell
        // unset from set-empty when it restores the value.
        homeAnterior_ = qgetenv("MERKAL_PDV_HOME");
        qputenv("MERKAL_PDV_HOME", pasta_.caminho("").toUtf8());
        // One fake clock is both the time source and the waiter, so relogio_.ajusta moves the
        // device's day and no test sleeps.
        instalaRelogio(&relogio_);
        instalaEsperador(&relogio_);
    }
    void TearDown() override
    {
        // Removed before the fixture's clock member is destroyed, so nothing is left pointing at
        // it.
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
        if (homeAnterior_.isNull())
            qunsetenv("MERKAL_PDV_HOME");
        else
            qputenv("MERKAL_PDV_HOME", homeAnterior_);
    }

    // An empty porta means the file ecf.prn in the test folder; Ativar comes last so the model and
    // port are set before the device starts.
    std::unique_ptr<EcfSimulado> liga(const QString& porta = QString())
    {
        auto ecf = std::make_unique<EcfSimulado>();
        ecf->setModelo(ModeloEcf::ecfBematech);
        ecf->setPorta(porta.isEmpty() ? pasta_.caminho("ecf.prn") : porta);
        ecf->Ativar();
        return ecf;
    }
    // Returns an empty array when the file cannot be opened, so papel() on a device that printed
    // nothing decodes to empty.
    QByteArray arquivo(const QString& nome) const
    {
        QFile f(pasta_.caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString papel() const { return Decodifica_EscPos(arquivo("ecf.prn")); }
    QString ini(const QString& secao, const QString& chave) const
    {
        return ArquivoIni(pasta_.caminho("AcbrECF001.ini")).le(secao, chave);
    }
    // Writes the ini before the first liga so the device starts from a hand-made file; the
    // ASSERT_TRUE only returns from this helper and does not stop the calling test.
    void escreveIni(const QByteArray& conteudo) const
    {
        QFile f(pasta_.caminho("AcbrECF001.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // One item of quantity 1 at rate II, paid exactly with payment 01, so there is no change.
    static void vendaSimples(EcfSimulado& ecf, double valor)
    {
        ecf.AbreCupom();
        ecf.VendeItem("1", "ITEM", "II", 1, valor, 0, "UN", "$", "D", 0);
        ecf.SubtotalizaCupom(0);
        ecf.EfetuaPagamento("01", valor, "", false);
        ecf.FechaCupom("");
    }
    // Zero for a code that never appeared, so cleared totals can be checked without first checking
    // the key.
    static double total(const std::map<QString, double>& mapa, const QString& codigo)
    {
        const auto it = mapa.find(codigo);
        return it == mapa.end() ? 0 : it->second;
    }

    PastaTeste pasta_;
    // Starts on 15 January 2024 at 10:00; the Z test moves it forward day by day.
    RelogioFalso relogio_{QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0))};
    QByteArray homeAnterior_;
};

TEST_F(EcfSimuladoTeste, CupomCompletoAvancaContadoresTotaisEImprime)
{
    auto ecf = liga();
    ASSERT_EQ(ecf->Estado(), EstadoEcf::estLivre);

    ecf->AbreCupom();
    // 2 x 12,50 = 25,00 at 18 %, which the totals below file under index 03.
    ecf->VendeItem("7891000100103", "ARROZ TIPO 1 5KG", "18.00", 2, 12.50, 0, "UN", "$", "D", 0);
    // Text from data cannot cut the paper: ESC i is stripped.
    ecf->VendeItem("000002", QString("FEIJAO\x1bi PRETO"), "FF", 1, 8.99, 10, "KG", "%", "D", 0);
    // 3 x 4,50 = 13,50 at index 01; the FEIJAO line is 8,99 less its 10 % discount of 0,90, so
    // 8,09.
    ecf->VendeItem("3", "REFRIGERANTE 2L", "01", 3, 4.50, 0, "UN", "$", "D", 0);
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estVenda);
    EXPECT_EQ(ecf->NumUltItem(), 3);
    // 25,00 + 8,09 + 13,50 = 46,59.
    EXPECT_NEAR(ecf->Subtotal(), 46.59, 0.001);
    // A negative value is a discount on the subtotal: 46,59 - 1,59 leaves 45,00 to pay.
    ecf->SubtotalizaCupom(-1.59);
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estPagamento);
    // Payment 03 is flagged as linked by the last argument; 20,00 goes on card.
    ecf->EfetuaPagamento("03", 20.00, "", true);
    EXPECT_THROW(ecf->FechaCupom(""), ErroEcf);  // 25,00 still to pay
    // 30,00 against the 25,00 still owed gives 5,00 change and lets the coupon close.
    ecf->EfetuaPagamento("01", 30.00, "", false);
    ecf->FechaCupom("Obrigado pela preferencia\nVolte sempre");

    EXPECT_EQ(ecf->Estado(), EstadoEcf::estLivre);
    EXPECT_EQ(ecf->NumCupom(), "000001");
    EXPECT_EQ(ecf->NumCCF(), "000001");
    const MemoriaEcfSimulado& m = ecf->memoria();
    // The grand total adds each item before discount: 25,00 + 8,99 + 13,50 = 47,49.
    EXPECT_NEAR(m.gt, 47.49, 0.001);  // gross: discounts do not lower it
    // The 1,59 subtotal discount is shared by rate in proportion.
    EXPECT_NEAR(total(m.dia.porAliquota, "01"), 13.04, 0.001);
    // Each share is 1,59 x rate total / 46,59: 13,50 - 0,46 = 13,04, 25,00 - 0,85 = 24,15 and 8,09
    // - 0,28 = 7,81, which sum to the 45,00 paid.
    EXPECT_NEAR(total(m.dia.porAliquota, "03"), 24.15, 0.001);
    EXPECT_NEAR(total(m.dia.porAliquota, "F"), 7.81, 0.001);
    EXPECT_NEAR(total(m.dia.porPagamento, "03"), 20.00, 0.001);
    EXPECT_NEAR(total(m.dia.porPagamento, "01"), 25.00, 0.001);  // 30,00 less 5,00 change
    // 0,90 on the item plus 1,59 on the subtotal.
    EXPECT_NEAR(m.dia.descontos, 2.49, 0.001);
    // The ini keeps counters as plain integers while NumCupom pads them to six digits.
    EXPECT_EQ(ini("Variaveis", "numCupom"), "1");
    EXPECT_EQ(ini("Variaveis", "Estado"), "2");
    EXPECT_EQ(ini("Simulador", "CCF"), "1");

    const QString p = papel();
    for (const char* esperado : {"CUPOM FISCAL", "SEM VALOR FISCAL - SIMULADOR", "CCF:000001 COO:000001",
                                 "001 7891000100103 ARROZ TIPO 1 5KG", "FEIJAO", "T18,00%", "desconto item",
                                 "DESCONTO R$", "CARTAO", "DINHEIRO", "TROCO R$", "Volte sempre", "MD-5:"})
        EXPECT_TRUE(p.contains(esperado)) << esperado << "\n" << p.toStdString();
    const QStringList linhas = p.split('\n');
    // Returns the first line starting with the label, its column padding collapsed by
    // simplified(), or an empty string so that a missing line fails the comparison.
    const auto linhaCom = [&](const QString& rotulo) {
        for (const QString& l : linhas)
            if (l.startsWith(rotulo))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(linhaCom("TOTAL R$"), "TOTAL R$ 45,00");
    EXPECT_EQ(linhaCom("CARTAO"), "CARTAO 20,00");
    EXPECT_EQ(linhaCom("DINHEIRO"), "DINHEIRO 30,00");
    EXPECT_EQ(linhaCom("TROCO R$"), "TROCO R$ 5,00");
    // One coupon gives one cut, and it is the last thing on the paper.
    EXPECT_EQ(p.count("[CORTE]"), 1);
    EXPECT_TRUE(p.trimmed().endsWith("[CORTE]"));
}

TEST_F(EcfSimuladoTeste, CupomInterrompidoSobreviveAoReinicioEECancelado)
{
    // A hand-written ini with a comment line, CRLF endings and an unrelated section; the checks at
    // the end want all three kept byte for byte after the device writes its own keys.
    escreveIni("; feito a mao\r\n[Cabecalho]\r\nLIN000=MERCADO TESTE\r\nCNPJ=12.345.678/0001-90\r\n"
               "[Outra]\r\nChave=valor qualquer ; x\r\n");
    {
        // This device goes out of scope at the closing brace with its coupon still open.
        auto ecf = liga();
        ecf->AbreCupom();
        // 2 x 4,25 = 8,50; the next line is 3,00 plus a 0,50 surcharge, so the subtotal is 12,00.
        ecf->VendeItem("1", "LEITE", "07,00", 2, 4.25, 0, "UN", "$", "D", 0);
        ecf->VendeItem("2", "PAO | FRANCES", "II", 1, 3.00, 0.50, "KG", "$", "A", 0);  // surcharge
    }  // the program stops with the coupon open

    // A new device on the same folder reads back the open coupon, its items and their
    // descriptions.
    auto ecf = liga();
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estVenda);
    EXPECT_EQ(ecf->NumUltItem(), 2);
    EXPECT_NEAR(ecf->Subtotal(), 12.00, 0.001);
    // A description holding a | must come back whole from the saved state.
    EXPECT_EQ(ecf->memoria().cupom.itens[1].descricao, "PAO | FRANCES");
    ecf->CancelaCupom();
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estLivre);
    EXPECT_NEAR(ecf->memoria().dia.cancelamentos, 12.00, 0.001);
    // Cancelling does not take the sale out of the grand total; the amount goes to cancelamentos
    // instead.
    EXPECT_NEAR(ecf->memoria().gt, 12.00, 0.001);
    EXPECT_EQ(ecf->memoria().dia.cuponsCancelados, 1);
    EXPECT_THROW(ecf->CancelaCupom(), ErroEcf);  // already cancelled

    // The last closed coupon can be cancelled too: a document of its own.
    vendaSimples(*ecf, 10);
    // With no coupon open, the last closed one (COO 2, CCF 2) is cancelled; the cancellation takes
    // COO 3 but no CCF.
    ecf->CancelaCupom();
    EXPECT_EQ(ecf->NumCupom(), "000003");
    EXPECT_EQ(ecf->NumCCF(), "000002");
    // The cancelled sale's rate and payment totals go back to zero, and cancelamentos grows by 10
    // to 22.
    EXPECT_NEAR(total(ecf->memoria().dia.porAliquota, "I"), 0, 0.001);
    EXPECT_NEAR(total(ecf->memoria().dia.porPagamento, "01"), 0, 0.001);
    EXPECT_NEAR(ecf->memoria().dia.cancelamentos, 22.00, 0.001);

    const QString p = papel();
    // One cancellation print for the open coupon and one for the closed one.
    EXPECT_EQ(p.count("CUPOM CANCELADO"), 2);
    EXPECT_TRUE(p.contains("MERCADO TESTE"));
    EXPECT_TRUE(p.contains("CNPJ:12.345.678/0001-90"));
    // The hand-written parts survive the device's own writes to the same file.
    const QByteArray arquivoIni = arquivo("AcbrECF001.ini");
    EXPECT_TRUE(arquivoIni.startsWith("; feito a mao\r\n[Cabecalho]\r\nLIN000=MERCADO TESTE\r\n"));
    EXPECT_TRUE(arquivoIni.contains("[Outra]\r\nChave=valor qualquer ; x\r\n"));
}

TEST_F(EcfSimuladoTeste, ReducaoZFechaODiaEDiaSemZExigeReducao)
{
    auto ecf = liga();
    vendaSimples(*ecf, 10);
    // The Z takes a COO of its own, so the next COO is 2.
    ecf->ReducaoZ(std::nullopt);
    EXPECT_EQ(ecf->memoria().crz, 1);
    EXPECT_EQ(ecf->NumCupom(), "000002");
    // After the Z the device stays blocked for the rest of the day, refusing new coupons and a
    // second Z.
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estBloqueada);
    EXPECT_THROW(ecf->AbreCupom(), ErroEcf);
    EXPECT_THROW(ecf->ReducaoZ(std::nullopt), ErroEcf);
    EXPECT_NEAR(ecf->memoria().ultimaZGt, 10, 0.001);
    // The day totals are emptied while the grand total carries on.
    EXPECT_TRUE(ecf->memoria().dia.porAliquota.empty());

    // Moving the clock to the next day frees the device with no call at all: the state follows the
    // date.
    relogio_.ajusta(QDateTime(QDate(2024, 1, 16), QTime(8, 0, 0)));
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estLivre);
    vendaSimples(*ecf, 5);
    // 10 + 5: the Z does not reset the grand total.
    EXPECT_NEAR(ecf->memoria().gt, 15, 0.001);

    // The next day without a Z: nothing but the reduction goes.
    relogio_.ajusta(QDateTime(QDate(2024, 1, 17), QTime(8, 0, 0)));
    ecf = liga();  // and it is remembered across a restart
    // On 17 January the 16th still lacks its Z, so coupons and reports are refused until ReducaoZ
    // runs.
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estRequerZ);
    EXPECT_EQ(ini("Variaveis", "Estado"), "7");
    EXPECT_THROW(ecf->AbreCupom(), ErroEcf);
    EXPECT_THROW(ecf->AbreRelatorioGerencial(), ErroEcf);
    ecf->ReducaoZ(std::nullopt);
    EXPECT_EQ(ecf->memoria().crz, 2);
    EXPECT_EQ(ecf->memoria().ultimaZData, QDate(2024, 1, 16));
    // A late Z closes the day it belongs to, not today.
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estLivre);

    const QString p = papel();
    // Two Z reports on the paper, one per reduction.
    EXPECT_EQ(p.count("REDUÇÃO Z"), 2);
    EXPECT_TRUE(p.contains("GRANDE TOTAL FINAL"));
}

TEST_F(EcfSimuladoTeste, ChamadasForaDeOrdemSaoRecusadasSemMudarNada)
{
    auto ecf = liga();
    using Chamada = std::function<void(EcfSimulado&)>;
    // A valid item, used both in the free state and after the subtotal.
    const auto item = [](EcfSimulado& e) { e.VendeItem("1", "X", "II", 1, 1, 0, "UN", "$", "D", 0); };
    const std::vector<std::pair<const char*, Chamada>> livre = {
        {"VendeItem", item},
        {"SubtotalizaCupom", [](EcfSimulado& e) { e.SubtotalizaCupom(0); }},
        {"EfetuaPagamento", [](EcfSimulado& e) { e.EfetuaPagamento("01", 1, "", false); }},
        {"FechaCupom", [](EcfSimulado& e) { e.FechaCupom(""); }},
        {"CancelaCupom", [](EcfSimulado& e) { e.CancelaCupom(); }},
        {"LinhaRelatorioGerencial", [](EcfSimulado& e) { e.LinhaRelatorioGerencial("x"); }},
        {"FechaRelatorio", [](EcfSimulado& e) { e.FechaRelatorio(); }},
        {"AbreCupomVinculado", [](EcfSimulado& e) { e.AbreCupomVinculado("", "01", 1); }},
    };
    // Each call must throw ErroEcf while the device is free; one that returns is a failure, and
    // only the VendeItem message is compared.
    for (const auto& [nome, chamada] : livre) {
        try {
            chamada(*ecf);
            ADD_FAILURE() << nome << " accepted while free";
        } catch (const ErroEcf& e) {
            if (std::string(nome) == "VendeItem") {
                EXPECT_EQ(e.mensagem(), "Cupom fiscal não está aberto");
            }
        }
    }
    // Refused with an item on sale: a second coupon, payment before the subtotal, a report, a cash
    // move, an unknown rate and an item number past the last.
    const std::vector<std::pair<const char*, Chamada>> emVenda = {
        {"AbreCupom", [](EcfSimulado& e) { e.AbreCupom(); }},
        {"EfetuaPagamento", [](EcfSimulado& e) { e.EfetuaPagamento("01", 1, "", false); }},
        {"LeituraX", [](EcfSimulado& e) { e.LeituraX(); }},
        {"Sangria", [](EcfSimulado& e) { e.Sangria(1, "", "", ""); }},
        {"aliquota desconhecida", [](EcfSimulado& e) { e.VendeItem("1", "X", "33", 1, 1, 0, "", "$", "D", 0); }},
        {"item inexistente", [](EcfSimulado& e) { e.CancelaItemVendido(2); }},
    };
    ecf->AbreCupom();
    item(*ecf);
    for (const auto& [nome, chamada] : emVenda)
        EXPECT_THROW(chamada(*ecf), ErroEcf) << nome;
    // After the subtotal, items are refused and only programmed payment codes are taken.
    ecf->SubtotalizaCupom(0);
    EXPECT_THROW(item(*ecf), ErroEcf);
    EXPECT_THROW(ecf->EfetuaPagamento("09", 1, "", false), ErroEcf);  // not programmed
    // None of the refused calls moved the COO, the item count or the state.
    EXPECT_EQ(ecf->NumCupom(), "000001");
    EXPECT_EQ(ecf->NumUltItem(), 1);
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estPagamento);

    // Desativar drops to the uninitialised state, where CancelaCupom is refused as well.
    ecf->Desativar();
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estNaoInicializada);
    EXPECT_THROW(ecf->CancelaCupom(), ErroEcf);
}

TEST_F(EcfSimuladoTeste, DocumentosNaoFiscaisETabelas)
{
    auto ecf = liga();
    // Added as payment 07 and stored in upper case, as the checks after the restart show.
    ecf->ProgramaFormaPagamento("Vale Alimentacao", true, "");
    ecf->AbreCupom();
    // The checkout programs a missing rate while it sells.
    ecf->ProgramaAliquota(4.5, "T");
    for (double a : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0})
        ecf->ProgramaAliquota(a, "T");
    EXPECT_EQ(ecf->AchaICMSAliquota(4.5), "05");
    EXPECT_EQ(ecf->AchaICMSAliquota(18), "03");
    EXPECT_EQ(ecf->AchaICMSAliquota(99), "");
    // T4,50 finds the 4,5 % rate at index 05.
    ecf->VendeItem("1", "X", "T4,50", 1, 50, 0, "UN", "$", "D", 0);
    ecf->VendeItem("2", "Y", "12", 1, 10, 0, "UN", "$", "D", 0);  // 12 %, though there is an index 12 now
    ecf->SubtotalizaCupom(0);
    // Payment 07 is flagged as linked, which AbreCupomVinculado needs below.
    ecf->EfetuaPagamento("07", 60, "", true);
    ecf->FechaCupom("");
    EXPECT_THROW(ecf->AbreCupomVinculado("", "01", 50), ErroEcf);  // not a linked payment
    // Opens the credit or debit receipt on payment 07; while it is open no coupon can start.
    ecf->AbreCupomVinculado("1", "07", 50);
    ecf->LinhaCupomVinculado("COMPROVANTE TEF\nVIA CLIENTE");
    EXPECT_THROW(ecf->AbreCupom(), ErroEcf);
    ecf->FechaRelatorio();
    EXPECT_THROW(ecf->AbreCupomVinculado("", "07", 50), ErroEcf);  // one per payment
    ecf->AbreRelatorioGerencial();
    ecf->LinhaRelatorioGerencial("LINHA DO GERENCIAL");
    ecf->FechaRelatorio();
    ecf->Sangria(30, "retirada", "", "DINHEIRO");
    ecf->Suprimento(15, "", "", "");
    ecf->AbreGaveta();

    // COO 1 is the coupon, 2 the linked receipt, 3 the management report, 4 the withdrawal and 5
    // the supply; only the coupon takes a CCF.
    EXPECT_EQ(ecf->NumCupom(), "000005");
    EXPECT_EQ(ecf->NumCCF(), "000001");
    const MemoriaEcfSimulado& m = ecf->memoria();
    EXPECT_EQ(m.cdc, 1);
    EXPECT_EQ(m.grg, 1);
    // gnf counts the withdrawal and the supply.
    EXPECT_EQ(m.gnf, 2);
    EXPECT_NEAR(total(m.dia.porAliquota, "05"), 50, 0.001);
    // The 12 % item landed on index 02.
    EXPECT_NEAR(total(m.dia.porAliquota, "02"), 10, 0.001);
    EXPECT_NEAR(m.dia.sangrias, 30, 0.001);

    const QString p = papel();
    for (const char* esperado : {"COMPROVANTE CRÉDITO OU DÉBITO", "VIA CLIENTE", "RELATÓRIO GERENCIAL",
                                 "LINHA DO GERENCIAL", "SANGRIA", "SUPRIMENTO", "VALE ALIMENTACAO", "[GAVETA]"})
        EXPECT_TRUE(p.contains(esperado)) << esperado;
    // One cut for each of the five documents.
    EXPECT_EQ(p.count("[CORTE]"), 5);
    EXPECT_EQ(p.count("SEM VALOR FISCAL"), 10);  // under the title and in the trailer

    // The tables are the device's: a restart keeps them.
    ecf = liga();
    // Seven payment forms after the restart, the added one included.
    EXPECT_EQ(ecf->FormasPagamento(true).size(), 7u);
    EXPECT_EQ(ecf->AchaICMSAliquota(8), "12");
    EXPECT_EQ(ini("Simulador", "Pagamento07"), "VALE ALIMENTACAO");
}

TEST_F(EcfSimuladoTeste, PortaQueFalhaNaoAvancaContadores)
{
    // A port path that does not exist: the device cannot go online or activate, and refuses
    // coupons.
    auto ecf = std::make_unique<EcfSimulado>();
    ecf->setModelo(ModeloEcf::ecfEpson);
    ecf->setPorta("/dev/nao_existe_ecf_simulado");
    EXPECT_FALSE(ecf->EmLinha(100));
    EXPECT_THROW(ecf->Ativar(), ErroEcf);
    EXPECT_FALSE(ecf->Ativo());
    EXPECT_THROW(ecf->AbreCupom(), ErroEcf);

    // A device that opens but takes nothing.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full missing";
    // A sale on the default file leaves COO and CCF at 1 in the shared ini.
    vendaSimples(*liga(), 10);
    // /dev/full opens, so Ativar succeeds, but every write to it fails.
    ecf = liga("/dev/full");
    try {
        ecf->AbreCupom();
        ADD_FAILURE() << "a coupon opened on a printer that takes no bytes";
    } catch (const ErroEcf& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Impressora não responde")) << e.mensagem().toStdString();
    }
    // The failed AbreCupom left the counters, the state and the ini as the earlier sale set them.
    EXPECT_EQ(ecf->NumCupom(), "000001");
    EXPECT_EQ(ecf->NumCCF(), "000001");
    EXPECT_EQ(ecf->Estado(), EstadoEcf::estLivre);
    EXPECT_EQ(ini("Variaveis", "numCupom"), "1");
}

} // namespace
