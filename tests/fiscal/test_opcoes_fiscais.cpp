// The fiscal options window offscreen over an upgraded local database: the
// sale cancellation (marks, cash reversal, customer balance, the emitter's
// refusal, a sale not found), the password it asks, the Z reduction and its
// data, and the cancel and the reprint of the last coupon on the simulated
// fiscal printer.
#include "caixa_teste.h"
#include "data/senhas.h"
#include "fiscal/cancelamento_cupom.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/servicos_opcoes_fiscais.h"
#include "fiscal/tlib_fiscal.h"
#include "fiscal/tmrg_opcoes_fiscais.h"
#include "util/teclado_modal.h"

#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The upper folders' services: the sale the list answers, the emitter's
// answer, and every call in order.
struct ServicosTeste : ServicosOpcoesFiscais {
    QString venda = QStringLiteral("0");
    bool emissorCancela = true;
    QStringList chamadas;

    QString escolheVenda(TdtmPDV&, const QString& modelo, QWidget*) override
    {
        chamadas << QStringLiteral("lista ") + modelo;
        return venda;
    }
    bool cancelaNfce(qint64 numero, qint64 serie) override
    {
        chamadas << QStringLiteral("nfce %1 %2").arg(numero).arg(serie);
        return emissorCancela;
    }
    bool estornaCaixaGeral(qint64 numero, const QString& nome, double valor, const QString& aPrazo) override
    {
        chamadas << QStringLiteral("estorno %1 %2 %3 %4").arg(numero).arg(nome).arg(valor).arg(aPrazo);
        return true;
    }
    ResumoSincronizacao sincronizaVendas(TdtmPDV&, const QString& completa,
                                         const std::function<void(const QString&)>& status) override
    {
        chamadas << QStringLiteral("sincroniza ") + completa;
        if (status)
            status(QStringLiteral("Enviando cupom 1 de 1"));
        ResumoSincronizacao r;
        r.executada = r.conectou = true;
        r.cuponsEnviados = 1;
        return r;
    }
};

class OpcoesFiscaisTest : public CaixaTeste {
protected:
    void SetUp() override
    {
        CaixaTeste::SetUp();
        Instala_Servicos_Opcoes_Fiscais(&servicos);
        porta = QDir(pasta.caminho("")).filePath("ecf.prn");
        // An open counter-cash period for the reversals.
        insere("cx_movimento", {"cx_id", "1", "cx_operador", "ANA", "cx_ativo", "T", "cx_vlr_abe", "0", "cx_vlr_ent",
                                "0", "cx_vlr_sai", "0", "cx_vlr_tro", "0", "cx_vlr_parc", "0", "cx_vlr_fec", "0"});
        insere("pessoa", {"pes_cod", "42", "pes_nom", "CLIENTE", "PES_Saldo_total", "100"});
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    void TearDown() override
    {
        tela.reset();
        Desativar_Impressora();
        Instala_Servicos_Opcoes_Fiscais(nullptr);
        CaixaTeste::TearDown();
    }

    // Checkout 1 on `modelo` printing to the test folder's file, loaded in the window.
    void abreTela(const QString& modelo, bool coletaRdz = false)
    {
        if (modelo.startsWith("ecf"))
            libAcbrEcf().defineComponente(
                std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
        Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", modelo);
        Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", porta);
        Grava_Valor_Referencia(*pdv, "ecfColetaRDZ1", "B", coletaRdz);
        ASSERT_TRUE(pdv->dtmPdvCommit());
        tela = std::make_unique<Tmrg_opcoes_fiscais>(pdv.get());
        tela->show();
        botao("btnCarrega")->click();
        ASSERT_TRUE(tela->carregado()) << tela->status().toStdString();
    }
    QPushButton* botao(const char* nome)
    {
        auto* b = tela->findChild<QPushButton*>(nome);
        EXPECT_TRUE(b) << nome;
        return b;
    }

    // A recorded sale of 45,00 paid 30,00 cash and 20,00 on account (change 5,00).
    void gravaVenda(qint64 equipamento, qint64 ccf, qint64 coo, int sinc, const QString& modelo,
                    const QString& data = "01/15/2024")
    {
        const QString c = QString::number(coo);
        insere("ecf_cupom", {"cup_id_1", "1", "cup_id_2", c, "cup_equ_id_equip", QString::number(equipamento),
                             "cup_ccf_cvc", QString::number(ccf), "cup_coo", c, "cup_data_emi", data, "cup_hora_emi",
                             "08:30:00", "cup_ativo", "T", "cup_sinc", QString::number(sinc), "cup_vlr_sub", "45",
                             "cup_vlr_tot", "45", "cup_vlr_tro", "5", "cup_pes_cli", "42", "cup_mod_ecf", modelo});
        for (const auto& [item, valor] : {std::pair{"1", "25"}, std::pair{"2", "20"}})
            insere("ecf_item", {"ite_id_1", "1", "ite_id_2", c, "ite_coo", c, "ite_nro_item", item, "ite_pro_cod", item,
                                "ite_qtd", "1", "ite_vlr_uni", valor, "ite_vlr_tot", valor, "ite_ativo", "T"});
        insere("ecf_pagamento", {"pag_id_1", "1", "pag_id_2", c, "pag_coo", c, "pag_cod_for", "1", "pag_nom_for",
                                 "DINHEIRO", "pag_vlr", "30", "pag_parcela", "N"});
        insere("ecf_pagamento", {"pag_id_1", "1", "pag_id_2", c, "pag_coo", c, "pag_cod_for", "5", "pag_nom_for",
                                 "CREDIARIO", "pag_vlr", "20", "pag_parcela", "S"});
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    QString venda(qint64 coo, const char* coluna)
    {
        return coluna_(QStringLiteral("select %1 from ecf_cupom where cup_coo=%2").arg(coluna).arg(coo));
    }
    QString coluna_(const QString& sql)
    {
        const QStringList c = coluna(sql);
        return c.isEmpty() ? QString() : c.first().trimmed();
    }
    double caixa(const char* campo) { return coluna_(QStringLiteral("select %1 from cx_movimento").arg(campo)).toDouble(); }
    QString papel() const
    {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll()) : QString();
    }
    // A coupon of one item closed on the device: its COO.
    int vendeNoDispositivo()
    {
        EXPECT_TRUE(Abrir_Cupom());
        EXPECT_TRUE(Vender_Item("7891000100103", "ARROZ 5KG", "", "UN", false, 0, 45, 1, 18, "00"));
        FechamentoCupom f;
        f.subtotal = 45;
        f.totalPago = 50;
        f.troco = 5;
        f.pagamentos = {{"DINHEIRO", 50, "Nao", "01"}};
        return Fechar_Cupom(f);
    }

    ServicosTeste servicos;
    QString porta;
    std::unique_ptr<Tmrg_opcoes_fiscais> tela;
};

TEST_F(OpcoesFiscaisTest, VendaEscolhidaNaLista)
{
    EXPECT_FALSE(Le_Venda_Escolhida("0"));
    EXPECT_FALSE(Le_Venda_Escolhida("0^0^31/12/1899"));
    const auto v = Le_Venda_Escolhida("15^2^03/01/2024");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->numero, 15);
    EXPECT_EQ(v->serie, 2);
    EXPECT_EQ(v->data, QDate(2024, 1, 3));
}

// cup_sinc 1 (the store has it) -> 9 keeping the items; 0 -> 1 with the items
// inactive. Either way the payments leave the counter cash once, the change
// with the first only, and the payment on account lowers the customer's balance.
TEST_F(OpcoesFiscaisTest, CancelamentoLocalMarcaEstornaEBaixaSaldo)
{
    const struct { int sinc; const char* sincDepois; const char* itens; } casos[] = {{1, "9", "T"}, {0, "1", "F"}};
    int coo = 100;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sinc);
        gravaVenda(7, 3, ++coo, caso.sinc, "MAT");
        const auto v = Localiza_Venda(*pdv, 7, 3, coo, QDate(2024, 1, 15), false);
        ASSERT_TRUE(v);
        ASSERT_EQ(v->pagamentos.size(), 2u);
        EXPECT_FALSE(Localiza_Venda(*pdv, 8, 3, coo, QDate(2024, 1, 15), false));
        EXPECT_FALSE(Localiza_Venda(*pdv, 7, 3, coo, QDate(2024, 1, 16), false));
        EXPECT_FALSE(Localiza_Venda(*pdv, 7, 3, coo, QDate(2024, 1, 15), true));  // not an NFC-e

        Cancela_Venda_Local(*pdv, *v);
        ASSERT_TRUE(pdv->dtmPdvCommit());
        EXPECT_EQ(venda(coo, "cup_ativo"), "F");
        EXPECT_EQ(venda(coo, "cup_sinc"), caso.sincDepois);
        EXPECT_EQ(coluna(QStringLiteral("select ite_ativo from ecf_item where ite_coo=%1").arg(coo)),
                  (QStringList{caso.itens, caso.itens}));
    }
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_sai"), 60);    // the cash payments of both
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_parc"), -40);  // the payments on account
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_tro"), -10);   // 5 per sale, not per payment
    EXPECT_DOUBLE_EQ(coluna_("select PES_Saldo_total from pessoa where pes_cod=42").toDouble(), 60);
}

TEST_F(OpcoesFiscaisTest, SenhaDoCancelamento)
{
    const struct { const char* cancela; const char* liberacao; const char* pedida; const char* resposta; } casos[] = {
        {"", "lib", "Senha de liberação para cancelar venda", "lib"},
        {"canc", "lib", "Senha para cancelar a venda", "canc"},
        {"", "", nullptr, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cancela);
        Grava_Senha_Operador(*pdv, "SENHA_CANCELA_CF", caso.cancela);
        Grava_Senha_Operador(*pdv, "SENHA_LIBERACAO", caso.liberacao);
        ASSERT_TRUE(pdv->dtmPdvCommit());
        dialogos.limpa();
        if (caso.resposta)
            dialogos.respondeTexto(QString(caso.resposta));
        EXPECT_TRUE(Pede_Senha_Cancelamento(*pdv));
        if (caso.pedida) {
            ASSERT_EQ(dialogos.mostrados().size(), 1u);
            EXPECT_EQ(dialogos.mostrados().at(0).texto, caso.pedida);
            dialogos.respondeTexto(std::nullopt);  // cancelled: no cancellation
            EXPECT_FALSE(Pede_Senha_Cancelamento(*pdv));
        } else {
            EXPECT_TRUE(dialogos.mostrados().empty());
        }
    }
}

// An NFC-e: a sale that is not found stops before the emitter is asked, and a
// note the emitter refuses leaves the sale, the cash and the balance as they were.
TEST_F(OpcoesFiscaisTest, NfceNaoEncontradaOuRecusadaNaoMudaNada)
{
    // The till issues series 3; the sale list answers the device's number, 1.
    Grava_Valor_Referencia(*pdv, "nfce_edtSerieNfce", "I", 3);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    abreTela("NFC-e-Epson");
    EXPECT_FALSE(botao("btnLeituraX")->isVisibleTo(tela.get()));
    EXPECT_TRUE(botao("cancelaCupom")->isVisibleTo(tela.get()));
    EXPECT_EQ(botao("btnReimpressao")->text(), "Reimpressão de NFC-e");
    gravaVenda(tela->equipamento(), 0, 15, 1, "NFC-E");

    servicos.venda = "15^1^16/01/2024";  // another day
    dialogos.responde(true);
    botao("cancelaCupom")->click();
    EXPECT_EQ(servicos.chamadas, QStringList{"lista NFC-E"});
    EXPECT_TRUE(dialogos.textos().contains("NFC-e número: 15 série: 3\nnão encontrada neste equipamento."))
        << dialogos.textos().join("|").toStdString();

    servicos.chamadas.clear();
    servicos.venda = "15^1^15/01/2024";
    servicos.emissorCancela = false;
    dialogos.responde(true);
    botao("cancelaCupom")->click();
    EXPECT_EQ(servicos.chamadas, (QStringList{"lista NFC-E", "nfce 15 3"}));
    EXPECT_EQ(venda(15, "cup_ativo"), "T");
    EXPECT_EQ(venda(15, "cup_sinc"), "1");
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_sai"), 0);
    EXPECT_DOUBLE_EQ(coluna_("select PES_Saldo_total from pessoa where pes_cod=42").toDouble(), 100);

    servicos.chamadas.clear();
    servicos.emissorCancela = true;
    dialogos.limpa();
    dialogos.responde(true);
    botao("cancelaCupom")->click();
    EXPECT_EQ(venda(15, "cup_ativo"), "F");
    EXPECT_EQ(venda(15, "cup_sinc"), "9");
    EXPECT_EQ(servicos.chamadas, (QStringList{"lista NFC-E", "nfce 15 3", "estorno 15 DINHEIRO 30 N",
                                              "estorno 15 CREDIARIO 20 S", "sincroniza NAO"}));
    EXPECT_EQ(dialogos.textos().last(), "Cancelamento da NFC-e número: 15 série: 3\nrealizado com sucesso junto a SEFAZ.");
}

// The Z reduction collects its data only when it was printed; collecting
// again replaces the row of that day.
TEST_F(OpcoesFiscaisTest, ReducaoZColetadaUmaVezPorDia)
{
    abreTela("ecfBematech", true);
    ASSERT_GT(vendeNoDispositivo(), 0);
    auto linhasRdz = [this] { return coluna_("select count(*) from ecf_rdz").toInt(); };

    dialogos.responde(true);                    // Emitir Redução Z?
    dialogos.respondeTexto(QString("NAO"));     // the current time
    dialogos.respondeTexto(QString("NAO"));     // it may block the printer until midnight
    botao("btnReducaoZ")->click();
    EXPECT_EQ(linhasRdz(), 0);

    dialogos.responde(true);
    dialogos.respondeTexto(QString("NAO"));
    dialogos.respondeTexto(QString("SIM"));
    botao("btnReducaoZ")->click();
    ASSERT_EQ(linhasRdz(), 1) << dialogos.textos().join("|").toStdString();
    EXPECT_TRUE(dialogos.textos().contains("Dados da Redução Z coletados com sucesso"));

    dialogos.responde(true);  // Coletar dados da última Redução Z?
    botao("btnColetaRdz")->click();
    ASSERT_EQ(linhasRdz(), 1);
    EXPECT_EQ(coluna_("select rdz_sinc from ecf_rdz"), "0");
    EXPECT_EQ(coluna_("select rdz_equ_id_equip from ecf_rdz").toLongLong(), tela->equipamento());
    EXPECT_EQ(coluna_("select count(*) from ecf_rdz where rdz_data_mov='01/15/2024'"), "1");
    EXPECT_DOUBLE_EQ(coluna_("select rdz_ven_bru from ecf_rdz").toDouble(), 45);
    const QString memo = coluna_("select Rdz_memo from ecf_rdz");
    EXPECT_TRUE(memo.contains("********  Retorno sem tratamento INICIO  ********"));
    EXPECT_TRUE(memo.contains("{ MEIOS DE PAGAMENTO }"));

    // Four ICMS rates and six payment forms on the simulated printer, no ISSQN rate.
    EXPECT_EQ(coluna("select tot_rotulo || ':' || count(*) from ecf_rdz_totalizador group by tot_rotulo"),
              (QStringList{"ICMS:8", "ISSQN:4", "NAO-FISCAL:3", "PAGAMENTO:7"}));
    EXPECT_DOUBLE_EQ(
        coluna_("select tot_valor_1 from ecf_rdz_totalizador where tot_rotulo='ICMS' and tot_valor_2=18").toDouble(), 45);
    EXPECT_DOUBLE_EQ(
        coluna_("select tot_valor_1 from ecf_rdz_totalizador where tot_rotulo='PAGAMENTO' and tot_nome='DINHEIRO'")
            .toDouble(),
        45);
}

// The last coupon cancelled on the simulated fiscal printer through the
// window, after an X reading: both on the paper, the sale marked, the cash
// reversed, the store synchronised.
TEST_F(OpcoesFiscaisTest, CancelaUltimoCupomNaImpressoraSimulada)
{
    abreTela("ecfBematech");
    EXPECT_TRUE(botao("btnLeituraX")->isVisibleTo(tela.get()));
    EXPECT_EQ(botao("btnReimpressao")->text(), "Reimpressão de Venda");
    const int coo = vendeNoDispositivo();
    ASSERT_GT(coo, 0);
    gravaVenda(tela->equipamento(), Info_Impressora("nroccf").toLongLong(), coo, 0, "MFD");

    dialogos.responde(true);  // Emitir Leitura X?
    botao("btnLeituraX")->click();
    servicos.venda = QStringLiteral("%1^1^15/01/2024").arg(coo);
    dialogos.responde(true);  // Cancelar último cupom emitido?
    botao("cancelaCupom")->click();

    const QString texto = papel();
    EXPECT_TRUE(texto.contains("LEITURA X")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("CUPOM CANCELADO")) << texto.toStdString();
    EXPECT_EQ(venda(coo, "cup_ativo"), "F");
    EXPECT_EQ(venda(coo, "cup_sinc"), "1");
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_sai"), 30);
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_tro"), -5);
    EXPECT_EQ(servicos.chamadas.first(), "lista MFD");
    EXPECT_EQ(servicos.chamadas.last(), "sincroniza NAO");
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Cancelamento do cupom fiscal %1\nrealizado com sucesso").arg(coo));

    // Cancelled already: said, and the device is not asked again.
    const QString antes = papel();
    dialogos.responde(true);
    botao("cancelaCupom")->click();
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Esta venda número: %1\njá foi cancelada anteriormente").arg(coo));
    EXPECT_EQ(papel(), antes);
}

// An older coupon is not the device's last one: nothing is cancelled.
TEST_F(OpcoesFiscaisTest, CupomQueNaoEOUltimoNaoECancelado)
{
    abreTela("ecfBematech");
    const int primeiro = vendeNoDispositivo();
    gravaVenda(tela->equipamento(), Info_Impressora("nroccf").toLongLong(), primeiro, 0, "MFD");
    ASSERT_GT(vendeNoDispositivo(), primeiro);
    servicos.venda = QStringLiteral("%1^1^15/01/2024").arg(primeiro);
    dialogos.responde(true);
    botao("cancelaCupom")->click();
    EXPECT_FALSE(papel().contains("CUPOM CANCELADO"));
    EXPECT_EQ(venda(primeiro, "cup_ativo"), "T");
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_sai"), 0);
}

// A reprint on the simulated fiscal printer is a copy in a management
// report: no new coupon, the coupon counter unchanged.
TEST_F(OpcoesFiscaisTest, ReimpressaoECopiaNaoNovoCupom)
{
    abreTela("ecfBematech");
    const int coo = vendeNoDispositivo();
    gravaVenda(tela->equipamento(), Info_Impressora("nroccf").toLongLong(), coo, 1, "MFD");
    insere("ecf_parcela", {"par_id_1", "1", "par_id_2", QString::number(coo), "par_coo", QString::number(coo),
                           "par_nom_cli", "CLIENTE", "par_nro", "1", "par_vlr", "20", "par_data_ven", "02/15/2024"});
    ASSERT_TRUE(pdv->dtmPdvCommit());
    const QString ccf = Info_Impressora("nroccf");
    const qint64 tamanho = QFileInfo(porta).size();

    // With instalments: first copy no, second yes -> the instalments, no items.
    servicos.venda = QStringLiteral("%1^%2^15/01/2024").arg(coo).arg(Info_Impressora("nroecf").toInt());
    dialogos.responde(true);   // Reimprimir cupom de venda 15/01/2024
    dialogos.responde(false);  // Imprimir 1ª via?
    dialogos.responde(true);   // Imprimir 2ª via?
    botao("btnReimpressao")->click();
    EXPECT_TRUE(dialogos.textos().contains("Reimprimir cupom de venda 15/01/2024")) << dialogos.textos().join("|").toStdString();
    EXPECT_TRUE(dialogos.textos().contains("Imprimir 2ª via?"));

    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(tamanho);
    const QString copia = Decodifica_EscPos(f.readAll());
    EXPECT_TRUE(copia.contains("COPIA DE VENDA")) << copia.toStdString();
    EXPECT_TRUE(copia.contains("Parcela 1")) << copia.toStdString();
    EXPECT_FALSE(copia.contains("ARROZ")) << copia.toStdString();
    EXPECT_FALSE(copia.contains("CUPOM FISCAL")) << copia.toStdString();
    EXPECT_EQ(Info_Impressora("nroccf"), ccf);
}

// Every pending sale is sent with its progress on the status line and in the memo.
TEST_F(OpcoesFiscaisTest, SincronizacaoCompletaMostraProgresso)
{
    abreTela("ecfBematech");
    dialogos.responde(true);  // Sincronizar vendas pendentes?
    botao("btnSincroniza")->click();
    EXPECT_EQ(servicos.chamadas, QStringList{"sincroniza SIM"});
    const QString memo = tela->findChild<QPlainTextEdit*>("memoRdz")->toPlainText();
    EXPECT_TRUE(memo.startsWith("Enviando cupom 1 de 1\n")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("1 venda(s)")) << memo.toStdString();
    EXPECT_TRUE(tela->status().startsWith("Pronto: Sincronização concluída")) << tela->status().toStdString();
}

// A withdrawal from the window: the fiscal printer registers it with its own
// document (no receipt of the window's own, no message) and the counter cash
// gets the entry.
TEST_F(OpcoesFiscaisTest, SangriaRegistradaPelaImpressoraFiscal)
{
    abreTela("ecfBematech");
    quandoModal([](QWidget* d) {
        d->findChild<QLineEdit*>("edtVlr1")->setText("20");
        d->findChild<QLineEdit*>("edtString1")->setText("banco");
        d->findChild<QPushButton*>("btnConfirma")->click();
    });
    botao("btnSangria")->click();
    EXPECT_TRUE(papel().contains("SANGRIA")) << papel().toStdString();
    EXPECT_FALSE(papel().contains("Sangria de caixa"));  // the window's own receipt text
    EXPECT_DOUBLE_EQ(caixa("cx_vlr_sai"), 20);
    EXPECT_EQ(coluna_("select his_desc from cx_historico"), "Sangria de caixa: banco");
    EXPECT_FALSE(dialogos.textos().contains("Comprovante de sangria não foi impresso."));
}

}  // namespace
