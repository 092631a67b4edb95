// The texts of the counter-cash documents, and the report printed on the
// simulated fiscal printer.
#include "caixa_teste.h"
#include "fiscal/caixa_balcao.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/relatorio_caixa.h"
#include "util/lancamento_caixa.h"

#include <QDir>
#include <QFile>

namespace {

// Line ending of every cash document's text.
const QString CRLF = "\r\n";

TEST(ComprovanteCaixa, LinhasDoSuprimento)
{
    // Amounts use comma decimals (50 gives "50,00") and dates dd/MM/yyyy. The text ends with the
    // last line's CRLF plus six more.
    const QString texto = Texto_Comprovante_Caixa("Suprimento", 50, "troco", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    EXPECT_EQ(texto, QStringList({"          Suprimento de caixa ",
                                  "",
                                  "  Data: 05/03/2024",
                                  "  Hora: 09:07:03",
                                  "",
                                  "  Valor Suprimento:           50,00",
                                  "",
                                  "  Observação:",
                                  "troco",
                                  "",
                                  QString(46, '-')})
                         .join(CRLF) +
                         QString(CRLF).repeated(6));
}

// Period 7 of MARIA: opened with 100, a cash sale of 35 with 5 change, a sale
// on account of 25, a cancelled card coupon of 12,50 (money out only), a
// supply of 50 and a withdrawal of 20; closed at 18:00.
class RelatorioCaixaTest : public CaixaTeste {
protected:
    void SetUp() override
    {
        CaixaTeste::SetUp();
        // Code 3 appears twice, under PDV 1 and PDV 2. Only CONVENIO, the PDV 1 name, shows in the
        // report.
        for (const QStringList& f : {QStringList{"1", "DINHEIRO", "N", "1"}, {"2", "CARTAO", "N", "1"},
                                     {"3", "CONVENIO", "S", "1"}, {"3", "CONVENIO OUTRO PDV", "S", "2"}})
            insere("formapagamento", {"for_cod", f[0], "for_nom", f[1], "for_parcela", f[2], "for_cod_pdv", f[3]});
        // Dates are stored as MM/dd/yyyy ("01/15/2024") and printed as 15/01/2024.
        insere("cx_movimento", {"cx_id", "7", "cx_operador", "MARIA", "cx_ativo", "T", "cx_data_abe", "01/15/2024",
                                "cx_hora_abe", "08:30:00", "cx_vlr_abe", "100", "cx_vlr_ent", "0", "cx_vlr_sai", "0",
                                "cx_vlr_tro", "0", "cx_vlr_parc", "0", "cx_vlr_fec", "100"});
        venda(101, 1, "35.00", "T", "");
        venda(102, 3, "25.00", "T", "JOSE DA SILVA");
        venda(103, 2, "12.50", "F", "");
        // Coupon 90 belongs to period 6 and must not appear in period 7's report.
        venda(90, 1, "99.00", "T", "", 6);  // another period's sale
        // Each posting returns the open period's id, 7. The cash sale carries 5 change.
        ASSERT_EQ(Lanca_mov_caixa(*pdv, {"1", "DINHEIRO", "35.00", "N", "0"}, 5, "E", {}), 7);
        ASSERT_EQ(Lanca_mov_caixa(*pdv, {"3", "CONVENIO", "25.00", "S", "0"}, 0, "E", {}), 7);
        ASSERT_EQ(Lanca_mov_caixa(*pdv, {"2", "CARTAO", "12.50", "N", "0"}, 0, "S", {}), 7);
        // The clock is set before each manual posting, so each one is stamped with that time in
        // the "Outros lançamentos" section.
        relogio.ajusta(QDateTime(QDate(2024, 1, 15), QTime(9, 15, 0)));
        ASSERT_EQ(Lanca_mov_caixa(*pdv, {}, 0, "E", {"Suprimento de caixa: troco", "50.00"}), 7);
        relogio.ajusta(QDateTime(QDate(2024, 1, 15), QTime(10, 40, 5)));
        ASSERT_EQ(Lanca_mov_caixa(*pdv, {}, 0, "S", {"Sangria de caixa: banco", "20.00"}), 7);
        // Closes period 7 at 18:00 so the report has closing date and time.
        pdv->UPDATEFILE("cx_movimento", "cx_ativo='F', cx_data_fec='01/15/2024', cx_hora_fec='18:00:00'", "cx_id=7");
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }

    // Inserts a coupon and its payment under the given COO and period. A client name adds a parcel
    // row, which the detailed report shows beside the COO.
    void venda(int coo, int forma, const QString& valor, const QString& ativo, const QString& cliente, int periodo = 7)
    {
        const QString n = QString::number(coo);
        insere("ecf_cupom", {"cup_id_1", "1", "cup_id_2", n, "cup_coo", n, "cup_ativo", ativo, "cup_cx_id",
                             QString::number(periodo)});
        insere("ecf_pagamento",
               {"pag_id_1", "1", "pag_id_2", n, "pag_coo", n, "pag_cod_for", QString::number(forma), "pag_vlr", valor});
        if (!cliente.isEmpty())
            insere("ecf_parcela", {"par_id_1", "1", "par_id_2", n, "par_coo", n, "par_nom_cli", cliente});
    }

    // Entradas 85 is the cash sale 35 plus the supply 50; the on-account 25 shows as Valor
    // parcelado. Saidas 32,50 is the card 12,50 plus the withdrawal 20. Fechamento = 100 + 85 −
    // 32,50 − 5 = 147,50. Payment forms come in name order.
    static QStringList resumo()
    {
        return {"",
                "          Fechamento do caixa balcão",
                "",
                "Operador: MARIA",
                "",
                "  Data abertura: 15/01/2024",
                "  Hora abertura: 08:30:00",
                "",
                "Data fechamento: 15/01/2024",
                "Hora fechamento: 18:00:00",
                "",
                "  Valor abertura (+):          100,00",
                "  Valor entradas (+):           85,00",
                "    Valor saidas (-):           32,50",
                "     Valor troco (-):            5,00",
                "                      ---------------",
                "Valor fechamento (=):          147,50",
                "",
                "     Valor parcelado:           25,00",
                "",
                "           Formas de pagamento",
                "Descriçao        Parc.     Entrada       Saida",
                "----------------------------------------------",
                "CARTAO            N                      12,50",
                "CONVENIO          S          25,00            ",
                "DINHEIRO          N          35,00            ",
                "----------------------------------------------",
                "",
                "           Outros lançamentos",
                "Descriçao ",
                " Data-hora                 Entrada       Saida",
                "----------------------------------------------",
                "Suprimento de caixa: troco",
                "  15/01/2024-09:15:00       50,00            ",
                "Sangria de caixa: banco",
                "  15/01/2024-10:40:05                   20,00",
                "                     ------------------------",
                "Total                       50,00       20,00",
                "----------------------------------------------"};
    }
    // The same closing as the receipt text: a CRLF join plus six CRLF.
    static QString texto(const QStringList& linhas) { return linhas.join(CRLF) + QString(CRLF).repeated(6); }
};

TEST_F(RelatorioCaixaTest, ResumoDoPeriodo)
{
    EXPECT_EQ(Texto_Relatorio_Caixa(*pdv, 7, false), texto(resumo()));
    // A period with no movement row yields an empty text.
    EXPECT_EQ(Texto_Relatorio_Caixa(*pdv, 8, false), "");
}

TEST_F(RelatorioCaixaTest, DetalhadoTrazAsVendasDeCadaForma)
{
    QStringList linhas = resumo();
    // Each form's coupons go right below its line, each followed by a blank line. Every pair of
    // inserts shifts the next form's line by two: CONVENIO moves from cartao+1 to cartao+3 (its
    // coupon at +4), and DINHEIRO from cartao+2 to cartao+6 (its coupon at +7).
    const int cartao = linhas.indexOf("CARTAO            N                      12,50");
    ASSERT_GT(cartao, 0);
    // The inactive card coupon 103 is marked Canc.
    linhas.insert(cartao + 1, "     103                      Canc.      12,50");
    linhas.insert(cartao + 2, "");
    linhas.insert(cartao + 4, "     102 JOSE DA SILVA                   25,00");
    linhas.insert(cartao + 5, "");
    linhas.insert(cartao + 7, "     101                                 35,00");
    linhas.insert(cartao + 8, "");
    EXPECT_EQ(Texto_Relatorio_Caixa(*pdv, 7, true), texto(linhas));
}

TEST_F(RelatorioCaixaTest, ImpressoComoRelatorioGerencialNaImpressoraFiscal)
{
    const QString porta = QDir(pasta.caminho("")).filePath("ecf.prn");
    // The simulated fiscal printer reads the same ini as the fixture and writes ESC/POS to the
    // file port.
    libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
    Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "ecfBematech");
    Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", porta);
    ASSERT_TRUE(pdv->dtmPdvCommit());

    // The report is printed as a management report. The first dialog is the wait message, and it
    // must be closed when printing ends.
    ASSERT_TRUE(Imprimir_relatorio_de_caixa(*pdv, 7, false));
    ASSERT_FALSE(dialogos.mostrados().empty());
    EXPECT_EQ(dialogos.mostrados().front().texto, "Impressão do relatório do caixa.");
    EXPECT_FALSE(dialogos.aguardeAberto());

    QFile arquivo(porta);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Decodes the ESC/POS bytes back to text so the report lines can be found in it.
    const QString impresso = Decodifica_EscPos(arquivo.readAll());
    for (const char* linha : {"Fechamento do caixa balcão", "Valor fechamento (=):          147,50",
                              "CARTAO            N                      12,50", "Total                       50,00       20,00"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(linha))) << linha << "\n" << impresso.toStdString();

    dialogos.limpa();
    // Period 0 is refused with a message and prints nothing.
    EXPECT_FALSE(Imprimir_relatorio_de_caixa(*pdv, 0, true));
    EXPECT_EQ(dialogos.textos(), QStringList{"Nenhum caixa selecionado."});
}

TEST_F(RelatorioCaixaTest, RelatorioNoSpoolerSoEImpressoQuandoODocumentoFecha)
{
    QFile arquivo(pasta.caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "ecfNaoFiscal");
    const QString bom = QDir(pasta.caminho("")).filePath("relatorio.pdf");
    // The bad path lies under the plain file created above, so its folder cannot be made.
    const QString ruim = QDir(pasta.caminho("arquivo")).filePath("relatorio.pdf");  // a folder under a file

    Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", bom);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    // On the spooler the PDF must exist by the time the call returns, and no failure message is
    // shown.
    EXPECT_TRUE(Imprimir_relatorio_de_caixa(*pdv, 7, false));
    EXPECT_TRUE(QFile::exists(bom));
    EXPECT_FALSE(dialogos.textos().contains("Relatório do caixa não foi impresso."));

    dialogos.limpa();
    Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", ruim);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    // When the document cannot be written, the call returns false and leaves no file.
    EXPECT_FALSE(Imprimir_relatorio_de_caixa(*pdv, 7, false));
    EXPECT_FALSE(QFile::exists(ruim));
    // The wait window opens, closes (its empty text), then the message.
    EXPECT_EQ(dialogos.textos(),
              (QStringList{"Impressão do relatório do caixa.", "", "Relatório do caixa não foi impresso."}));
    // The wait window is closed even after the failure.
    EXPECT_FALSE(dialogos.aguardeAberto());
}

}  // namespace
