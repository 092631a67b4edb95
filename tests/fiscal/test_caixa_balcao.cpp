// Counter-cash periods over an upgraded local database: opening, supplies and
// withdrawals through the cash posting, closing, and every refusal.
#include "caixa_teste.h"
#include "fiscal/caixa_balcao.h"
#include "data/script_sql.h"
#include "util/tger_uteis.h"

#include <QRegularExpression>

namespace {

// Adds a Bematech model on COM1 in the settings, the utility object and the CaixaBalcao under
// test. It also provides helpers that open, close and post through the same calls the screen uses.
class CaixaBalcaoTest : public CaixaTeste {
protected:
    void SetUp() override
    {
        CaixaTeste::SetUp();
        // Written and committed before CaixaBalcao is built, so the cash code finds a printer
        // model and port; the recording component answers in the device's place.
        Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "ecfBematech");
        Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", "COM1");
        ASSERT_TRUE(pdv->dtmPdvCommit());
        uteis = std::make_unique<Tger_uteis>(pdv.get(), nullptr);
        caixa = std::make_unique<CaixaBalcao>(*pdv, *uteis);
    }
    void TearDown() override
    {
        // Released in reverse order of creation, before the base fixture drops the database they
        // were built on.
        caixa.reset();
        uteis.reset();
        CaixaTeste::TearDown();
    }

    // Opens a period through the edit, as the screen does.
    qint64 abre(const QString& operador, double valor)
    {
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value. On failure the test goes on with whatever id the record holds.
        EXPECT_TRUE(caixa->incluir());
        caixa->registro().operador = operador;
        caixa->registro().valorAbertura = valor;
        EXPECT_TRUE(caixa->salvar());
        // The id is filled in by salvar when the new row is written.
        return caixa->registro().id;
    }
    void fecha(qint64 id)
    {
        // fechar only starts the closing edit; nothing reaches the table until salvar.
        ASSERT_TRUE(caixa->fechar(id));
        ASSERT_TRUE(caixa->salvar());
    }

    // A supply or withdrawal whose dialog answers `valor` and `observacao`.
    bool lanca(qint64 selecionado, LancamentoCaixa tipo, double valor, const QString& observacao)
    {
        // The callback stands in for the dialog. It logs the title and the two prompts it was
        // given into pedidos and always answers valor and observacao. An empty pedidos therefore
        // shows the dialog was never reached.
        return Lanca_Suprimento_Sangria(*pdv, selecionado, tipo, [&](const QString& t, const QString& v, const QString& o) {
            pedidos << t + "|" + v + "|" + o;
            return std::optional<DadosLancamento>(DadosLancamento{valor, observacao});
        });
    }

    QString campo(qint64 id, const QString& coluna)
    {
        // Values come back as the database renders them: an amount of 10 reads "10", not "10.00".
        return coluna_(QStringLiteral("select %1 from cx_movimento where cx_id=%2").arg(coluna).arg(id));
    }
    QString coluna_(const QString& sql)
    {
        const QStringList r = coluna(sql);
        // Several rows are joined with commas, and no row gives <nenhum>, so a missing period
        // fails visibly instead of matching an empty string.
        return r.isEmpty() ? QStringLiteral("<nenhum>") : r.join(',');
    }
    // The boxes shown, as "text" (title and buttons only where they matter to a test).
    QStringList mensagens() const { return dialogos.textos(); }

    std::unique_ptr<Tger_uteis> uteis;
    std::unique_ptr<CaixaBalcao> caixa;
    // One entry per dialog lanca's callback was asked to show, as title|value label|observation
    // label.
    QStringList pedidos;
};

TEST_F(CaixaBalcaoTest, AberturaSuprimentoSangriaEFechamento)
{
    ASSERT_TRUE(caixa->incluir());
    // Date and time of opening come from the fixed clock, 2024-01-15 08:30:00.
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Abertura);
    EXPECT_TRUE(caixa->registro().ativo);
    EXPECT_EQ(caixa->registro().dataAbertura, QDate(2024, 1, 15));
    EXPECT_EQ(caixa->registro().horaAbertura, "08:30:00");
    caixa->registro().operador = "MARIA";
    caixa->registro().valorAbertura = 100;
    ASSERT_TRUE(caixa->salvar());
    const qint64 id = caixa->registro().id;
    EXPECT_GE(id, 1);
    EXPECT_EQ(Caixa_Aberto(*pdv), id);
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Nenhuma);

    // Each minute advanced shows in the history times: 08:31:00 for the supply, 08:32:00 for the
    // withdrawal.
    relogio.avanca(60 * 1000);
    ASSERT_TRUE(lanca(id, LancamentoCaixa::Suprimento, 50, "troco"));
    relogio.avanca(60 * 1000);
    ASSERT_TRUE(lanca(id, LancamentoCaixa::Sangria, 20, "banco"));
    EXPECT_EQ(pedidos, (QStringList{"Suprimento de caixa|Valor de suprimento de caixa:|Observação:",
                                    "Sangria de caixa|Valor de sangria de caixa:|Observação:"}));
    EXPECT_EQ(coluna("select his_desc || '=' || cast(his_vlr_ent as numeric(18,2)) || '/' || "
                     "cast(his_vlr_sai as numeric(18,2)) || ' ' || his_hora from cx_historico where his_cx_id=" +
                     Inteiro_Sql(id)),
              (QStringList{"Suprimento de caixa: troco=50.00/0.00 08:31:00",
                           "Sangria de caixa: banco=0.00/20.00 08:32:00"}));

    std::optional<PeriodoCaixa> p = Le_Periodo_Caixa(*pdv, id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->operador, "MARIA");
    EXPECT_EQ(Texto_Operador_Caixa(*pdv), "Operador: MARIA");
    EXPECT_DOUBLE_EQ(p->valorAbertura, 100);
    EXPECT_DOUBLE_EQ(p->entradas, 50);
    EXPECT_DOUBLE_EQ(p->saidas, 20);
    // Opening plus entries less withdrawals: 100 + 50 - 20 = 130.
    EXPECT_DOUBLE_EQ(p->fechamento, 130);

    // The fiscal printer registered both itself: no receipt of our own.
    EXPECT_TRUE(ecf->chamadas.contains("Suprimento(50.00|troco|SUPRIMENTO|DINHEIRO)")) << ecf->chamadas.join("\n").toStdString();
    EXPECT_TRUE(ecf->chamadas.contains("Sangria(20.00|banco|SANGRIA|DINHEIRO)"));
    EXPECT_FALSE(ecf->chamadas.contains("AbreRelatorioGerencial"));

    // Nine hours on top of the two minutes already advanced: 08:32 + 9h = 17:32, on the same day.
    relogio.avanca(9 * 3600 * 1000);
    ASSERT_TRUE(caixa->fechar(id));
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Fechamento);
    EXPECT_EQ(caixa->registro().dataFechamento, QDate(2024, 1, 15));
    EXPECT_EQ(caixa->registro().horaFechamento, "17:32:00");
    ASSERT_TRUE(caixa->salvar());
    p = Le_Periodo_Caixa(*pdv, id);
    EXPECT_FALSE(p->ativo);
    EXPECT_EQ(p->dataFechamento, QDate(2024, 1, 15));
    EXPECT_EQ(p->horaFechamento, "17:32:00");
    EXPECT_DOUBLE_EQ(p->fechamento, 130);
    EXPECT_EQ(Caixa_Aberto(*pdv), 0);
    EXPECT_EQ(Texto_Operador_Caixa(*pdv), "Operador:");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();
}

TEST_F(CaixaBalcaoTest, SegundoCaixaNaoAbreEnquantoHaUmAberto)
{
    const qint64 id = abre("JOAO", 0);  // an opening amount of 0 is allowed
    EXPECT_EQ(campo(id, "cx_ativo"), "T");
    // The closing amount starts at the opening amount, here 0.
    EXPECT_EQ(campo(id, "cx_vlr_fec"), "0");

    EXPECT_FALSE(caixa->incluir());
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Nenhuma);
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto, "Existe um caixa aberto, o mesmo precisa ser fechado.");
    EXPECT_EQ(dialogos.mostrados()[0].botoes, 3);
    // The refused second opening writes no row.
    EXPECT_EQ(coluna("select count(*) from cx_movimento"), QStringList{"1"});
}

TEST_F(CaixaBalcaoTest, FechamentoComDataAnteriorAAberturaERecusado)
{
    const qint64 id = abre("MARIA", 10);
    ASSERT_TRUE(caixa->fechar(id));
    caixa->registro().dataFechamento = QDate(2024, 1, 14);
    // A closing date before the opening date, 14th against 15th, is refused and the period stays
    // open.
    EXPECT_FALSE(caixa->salvar());
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto,
              "Campos obrigatórios devem ser informados:\r\n\r\nData de fechamento menor que a data de abertura\r\n");
    EXPECT_EQ(dialogos.mostrados()[0].botoes, 3);
    EXPECT_EQ(campo(id, "cx_ativo"), "T");
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Fechamento);  // still editing: the operator corrects the date

    caixa->registro().dataFechamento = QDate(2024, 1, 15);
    EXPECT_TRUE(caixa->salvar());
    EXPECT_EQ(campo(id, "cx_ativo"), "F");
}

TEST_F(CaixaBalcaoTest, CamposObrigatoriosDaAberturaSaoMostradosJuntos)
{
    ASSERT_TRUE(caixa->incluir());
    caixa->registro().operador = "  ";
    // A name of spaces only and a negative amount are both reported in one box, one line each.
    caixa->registro().valorAbertura = -0.01;
    EXPECT_FALSE(caixa->salvar());
    EXPECT_EQ(mensagens(), QStringList{"Campos obrigatórios devem ser informados:\r\n\r\nNome do operador\r\n"
                                       "Valor de abertura invalido\r\n"});
    EXPECT_EQ(coluna("select count(*) from cx_movimento"), QStringList{"0"});

    caixa->cancelar();
    EXPECT_EQ(caixa->edicao(), EdicaoCaixa::Nenhuma);
    // After cancelar there is no edit in progress, so salvar writes nothing and returns false.
    EXPECT_FALSE(caixa->salvar());
    EXPECT_EQ(coluna("select count(*) from cx_movimento"), QStringList{"0"});
}

TEST_F(CaixaBalcaoTest, FechamentoSoDoCaixaAberto)
{
    // No period exists yet, which gives the first message below.
    EXPECT_FALSE(caixa->fechar(1));
    const qint64 primeiro = abre("MARIA", 10);
    fecha(primeiro);
    const qint64 segundo = abre("JOAO", 10);
    // The first period is already closed, which gives the second message; the open second period
    // is untouched.
    EXPECT_FALSE(caixa->fechar(primeiro));
    EXPECT_EQ(mensagens(), (QStringList{"Não existe nenhum caixa aberto para ser fechado.", "Este caixa já está fechado."}));
    EXPECT_EQ(campo(segundo, "cx_ativo"), "T");
    // The clock never moves in this test, so the first period closed at its opening time.
    EXPECT_EQ(campo(primeiro, "cx_hora_fec"), "08:30:00");
}

TEST_F(CaixaBalcaoTest, LancamentoEmCaixaQueNaoEstaAbertoERecusado)
{
    const qint64 fechado = abre("MARIA", 10);
    fecha(fechado);
    // Three refusals: a closed period with none open, a closed period while another is open, and
    // no selection at all (id 0).
    EXPECT_FALSE(lanca(fechado, LancamentoCaixa::Sangria, 5, "sem caixa"));
    const qint64 aberto = abre("JOAO", 10);
    EXPECT_FALSE(lanca(fechado, LancamentoCaixa::Sangria, 5, "outro caixa"));
    EXPECT_FALSE(lanca(0, LancamentoCaixa::Suprimento, 5, "nenhum selecionado"));

    EXPECT_TRUE(pedidos.isEmpty());  // refused before the amount is asked
    EXPECT_EQ(mensagens(), QStringList(3, "O caixa selecionado nao esta ativo para este lançamento."));
    EXPECT_EQ(coluna("select count(*) from cx_historico"), QStringList{"0"});
    // None of the refused withdrawals reached the open period.
    EXPECT_EQ(campo(aberto, "cx_vlr_sai"), "0");
    EXPECT_TRUE(ecf->chamadas.filter("Sangria").isEmpty());
}

TEST_F(CaixaBalcaoTest, ValorDeLancamentoAteZeroERecusado)
{
    const qint64 id = abre("MARIA", 10);
    const struct {
        LancamentoCaixa tipo;
        double valor;
        const char* mensagem;
    } casos[] = {
        {LancamentoCaixa::Suprimento, 0, "O valor de suprimento deve ser maior que zero."},
        {LancamentoCaixa::Suprimento, 0.004, "O valor de suprimento deve ser maior que zero."},
        {LancamentoCaixa::Sangria, -5, "O valor de sangria deve ser maior que zero."},
    };
    // The boxes are cleared before each case so each message is checked alone; 0.004 gets the same
    // refusal as 0.
    for (const auto& c : casos) {
        dialogos.limpa();
        EXPECT_FALSE(lanca(id, c.tipo, c.valor, "x")) << c.valor;
        EXPECT_EQ(mensagens(), QStringList{c.mensagem}) << c.valor;
    }
    EXPECT_EQ(coluna("select count(*) from cx_historico"), QStringList{"0"});
    // The closing amount stays at the opening 10.
    EXPECT_EQ(campo(id, "cx_vlr_fec"), "10");
    EXPECT_TRUE(ecf->chamadas.filter(QRegularExpression("^(Suprimento|Sangria)")).isEmpty());
}

TEST_F(CaixaBalcaoTest, LancamentoQueOCaixaNaoRegistraDizPorque)
{
    // The counter cash off in the settings, right after a period was opened:
    // told before the amount is asked.
    const qint64 id = abre("MARIA", 10);
    // Turning the counter cash off after the period is open makes the post refuse before any
    // amount is asked.
    Grava_Valor_Referencia(*pdv, "edtCaixaBalcao", "B", false);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    EXPECT_FALSE(lanca(id, LancamentoCaixa::Suprimento, 50, "troco"));
    EXPECT_EQ(mensagens(),
              QStringList{"Lançamento não registrado: o controle de caixa balcão está desligado nas configurações."});
    EXPECT_TRUE(pedidos.isEmpty());

    // The period closed at another till while the amount was typed.
    Grava_Valor_Referencia(*pdv, "edtCaixaBalcao", "B", true);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    dialogos.limpa();
    // The callback closes every period in the database while standing in for the dialog. The check
    // made after the amount is typed then finds none open.
    EXPECT_FALSE(Lanca_Suprimento_Sangria(*pdv, id, LancamentoCaixa::Sangria, [&](auto&&...) {
        Executa_Script(pdv->ibtPDV, "UPDATE cx_movimento SET cx_ativo='F';");
        return std::optional<DadosLancamento>(DadosLancamento{5, "x"});
    }));
    EXPECT_EQ(mensagens(), QStringList{"Lançamento não registrado: não há caixa aberto."});

    EXPECT_EQ(coluna("select count(*) from cx_historico"), QStringList{"0"});
    EXPECT_TRUE(ecf->chamadas.filter(QRegularExpression("^(Suprimento|Sangria)")).isEmpty());  // nothing printed
}

TEST_F(CaixaBalcaoTest, ImpressoraQueNaoRegistraDaLugarAoComprovanteEQueNaoAtivaNadaImprime)
{
    const qint64 id = abre("MARIA", 10);
    // Refusing the device's own supply makes it print the receipt as a management report, with the
    // whole text in a single line call, and then switch the device off.
    ecf->recusa << "Suprimento";
    ASSERT_TRUE(lanca(id, LancamentoCaixa::Suprimento, 50, "troco"));
    const QStringList linhas = ecf->chamadas.filter("LinhaRelatorioGerencial");
    ASSERT_EQ(linhas.size(), 1) << ecf->chamadas.join("\n").toStdString();
    EXPECT_TRUE(linhas[0].contains("  Valor Suprimento:           50,00\r\n")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains("  Observação:\r\ntroco\r\n"));
    EXPECT_EQ(ecf->chamadas.last(), "Desativar");

    // A device that does not answer prints nothing and says so; the movement is posted all the same.
    ecf->chamadas.clear();
    // The device stops answering, so no receipt at all is attempted.
    ecf->emLinha = false;
    dialogos.limpa();
    ASSERT_TRUE(lanca(id, LancamentoCaixa::Sangria, 5, "vale"));
    EXPECT_TRUE(ecf->chamadas.filter(QRegularExpression("^(Sangria|AbreRelatorioGerencial)")).isEmpty());
    // 10 opening + 50 supply - 5 withdrawal = 55, posted despite the missing receipt.
    EXPECT_EQ(campo(id, "cx_vlr_fec"), "55");
    EXPECT_EQ(mensagens(), QStringList{"Comprovante de sangria não foi impresso."});
}

}  // namespace
