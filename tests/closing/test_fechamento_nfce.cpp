// Closing sales in NFC-e mode from the till, against the simulated emitter:
// the note authorised, its DANFE printed on the thermal printer and the sale
// recorded under the note's number and authorisation date; a refused note
// keeps the sale and its number, a note the emitter cancelled gives way to a
// fresh number.
#include "../checkout/tela_pdv_teste.h"
#include "closing/fluxo_fechamento.h"
#include "data/dtm_nfe.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"
#include "nfce/reimpressao_danfe.h"

#include <QPlainTextEdit>
#include <QProcess>

namespace {

// Subclasses override cenario to script the emitter's answers. The file is written and the emitter
// started in SetUp, before the screen exists.
class FechamentoNfceTest : public TelaPdvTest {
protected:
    // Empty by default. Each line of a scenario is one answer from the simulated emitter, taken in
    // order as notes are sent.
    virtual QByteArray cenario() const { return {}; }

    void SetUp() override
    {
        // The previous value is kept so TearDown can restore it. Pointing the drives at the test
        // folder maps the configured C:\NFE\NFCE path onto emissorPasta().
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta.caminho("drives")));
        // The emitter's working subfolders must exist before it starts watching the folder.
        QDir().mkpath(emissorPasta() + "/-fil");
        QDir().mkpath(emissorPasta() + "/-resp");
        const QString arquivo = pasta.caminho("cenario.txt");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cenario());
        f.close();
        emissor.start(MERKAL_EMISSOR,
                      {"--pasta", emissorPasta(), "--cenario", arquivo, "--intervalo", "10", "--estavel", "30"});
        ASSERT_TRUE(emissor.waitForStarted());
        // Installed before the base SetUp, so the screen it builds finds the closing service in
        // place.
        Instala_Servico_Fechamento(&fechamento);
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        // This runs after the base TearDown, while nfe is still alive. nfe is released only after
        // it.
        Recria_Troca_Nfce();  // the run's exchange object goes with this database
        nfe.reset();
        Instala_Servico_Fechamento(nullptr);
        // The emitter stops only after the screen is gone. The drives variable is restored last,
        // so nothing after it resolves paths into the test folder.
        emissor.terminate();
        emissor.waitForFinished(3000);
        qputenv("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    // The fixture owns the module through nfe, which notas() and the reprint tests use directly.
    TdtmNFE* bancoNfe() override
    {
        nfe = std::make_unique<TdtmNFE>(pasta.caminho("Danfe_PDV.kzt"));
        return nfe.get();
    }
    void configura() override
    {
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
              VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');
        )");
        // The printer port is the file danfe.prn, so the printed DANFE can be read back and
        // decoded by danfeImpresso().
        Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "NFC-e-Epson");
        Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", danfePrn());
        for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"nfce_edtCnpj", "12.345.678/0002-95"}, {"nfce_edtRazao", "MERCADO DA ESQUINA LTDA"},
                 {"nfce_edtUf", "SP"}, {"nfce_edtCidade", "SAO PAULO"}, {"nfce_edtPathNFCE", "C:\\NFE\\NFCE"},
                 {"nfce_edtRegime", "1 - Simples Nacional"}})
            Grava_Valor_Referencia(*pdv, chave, "S", valor);
        Grava_Valor_Referencia(*pdv, "nfce_edtUf_cod", "I", 35);
        // Series 2: the store's copy of a note must find it by its own series.
        Grava_Valor_Referencia(*pdv, "nfce_edtSerieNfce", "I", 2);
        // Homologation on: the tests expect the DANFE's homologation notice.
        Grava_Valor_Referencia(*pdv, "nfce_edtHomolagacao", "B", true);
        // The store's invoice database, where each note's progress row is copied.
        danfeLoja = Cria_Banco_Fixture(naLoja("danfe_loja.kzt"), {"nfe_merkal.sql"});
        Grava_Valor_Referencia(*pdv, "edt_path_BD_Danfe", "S", danfeLoja);
        // What an item needs to go into an NFC-e.
        Executa_Script(merkal->ibtMerkal,
                       "UPDATE PRODUTO SET PRO_NCM='10063021', PRO_CFOP_EST='5.102', PRO_ICMS_CST='000', "
                       "PRO_TRIB_PC=4, PRO_UNI='UN', PRO_ICMS_PROG='T18', PRO_ICMS_ALIQ=18 WHERE PRO_COD IN (10, 20);");
        // Committed so the fiscal fields are seen when the items are scanned.
        ASSERT_TRUE(merkal->dtmCommit());
    }

    QString emissorPasta() const { return pasta.caminho("drives") + "/c/NFE/NFCE"; }
    QString danfePrn() const { return QDir(pasta.caminho("")).filePath("danfe.prn"); }
    QString danfeImpresso() const
    {
        // Returns empty when the file is missing. The reprint tests remove it first, so what they
        // read is only the new print.
        QFile f(danfePrn());
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll()) : QString();
    }
    QStringList notas(const QString& campos)
    {
        // Reconnects before each query so rows written by the closing are visible.
        nfe->dtmConectBanco(true);
        return Primeira_Coluna(nfe->ibtNFE, "select " + campos + " from DANFENFE order by nro_nota");
    }
    // F4 and the payment confirmed with the cash row holding the total.
    void fecha(QString* painel = nullptr)
    {
        // F9 is sent straight to the payment dialog. The helper is static, so this lambda needs no
        // capture.
        quandoModal([](QWidget* d) { QTest_F9(d); });
        tecla(barras, Qt::Key_F4);
        // Read after F4 returns, while the panel still shows the closing's text.
        if (painel)
            *painel = tela->textoPainelNfce();
    }
    static void QTest_F9(QWidget* d)
    {
        QKeyEvent aperta(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &aperta);
    }

    FechamentoVenda fechamento;
    std::unique_ptr<TdtmNFE> nfe;
    QProcess emissor;
    QString danfeLoja;
    QByteArray drivesAntes_;
};

}  // namespace

TEST_F(FechamentoNfceTest, NotaAutorizadaImprimeODanfeEGravaAVendaComONumeroDaNota)
{
    digita("7891000100103");
    digita("20");
    // 28,35 = 20,90 for the rice plus 7,45 for product 20.
    ASSERT_EQ(total->text(), "28,35") << dialogos.textos().join("|").toStdString();
    QString painel;
    fecha(&painel);
    EXPECT_EQ(total->text(), "0,00") << dialogos.textos().join("|").toStdString();
    // The panel showed the wait for the emitter's answer with the store's name.
    EXPECT_TRUE(painel.contains("Aguarde retorno NFC-e...")) << painel.toStdString();
    EXPECT_TRUE(painel.contains("MERCADO DA ESQUINA LTDA"));

    // A single note, number 1, with status 5 and its description.
    EXPECT_EQ(notas("nro_nota || ':' || status_nfe || ':' || des_status_nfe"), QStringList{"1:5:NFCE IMPRESSA"});
    // The coupon takes the note's number as its COO, the NFC-E model, the sent mark and today's
    // date.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_coo || ':' || cup_mod_ecf || ':' || cup_sinc || ':' || "
                                           "cup_data_emi from ecf_cupom"),
              QStringList{"1:NFC-E:1:" + QDate::currentDate().toString("yyyy-MM-dd")});
    const QString danfe = danfeImpresso();
    EXPECT_TRUE(danfe.contains("CHAVE DE ACESSO")) << danfe.toStdString();
    EXPECT_TRUE(danfe.contains("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL"));
    EXPECT_TRUE(danfe.contains("ARROZ TIPO 1 5KG"));
    // The note's progress row went to the store with the coupon.
    EXPECT_EQ(Primeira_Coluna(nfe->ibtNFE_merkal, "select nro_nota || ':' || status_nfe from DanfeNfe"),
              QStringList{"1:5"});

    // The next sale takes the next number.
    digita("20");
    fecha();
    // Two notes, 1 and 2, both authorised and printed.
    EXPECT_EQ(notas("nro_nota || ':' || status_nfe"), (QStringList{"1:5", "2:5"}));
}

namespace {

// The first send is refused with a duplicity rejection, and the second is authorised.
class NotaRecusadaTest : public FechamentoNfceTest {
protected:
    QByteArray cenario() const override
    {
        return "nfce;RESULTADO=204;MENSAGEM=Rejeicao: Duplicidade de NF-e\n"
               "nfce;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n";
    }
};

// The first note is cancelled by the emitter, and the next one is authorised.
class NotaCanceladaPeloEmissorTest : public FechamentoNfceTest {
protected:
    QByteArray cenario() const override
    {
        return "nfce;RESULTADO=998;MENSAGEM=Cancelada pelo emissor\n"
               "nfce;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n";
    }
};

}  // namespace

TEST_F(NotaRecusadaTest, VendaFicaNaTelaEONovoFechamentoReenviaAMesmaNota)
{
    digita("20");
    fecha();
    // The refused sale stays on screen with its total.
    EXPECT_EQ(total->text(), "7,45");
    EXPECT_TRUE(dialogos.textos().contains("NFC-e não autorizada.\r\nrealize novamente o fechamento da venda."))
        << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom"), QStringList{"0"});
    // The item is back in the recovery list, as the sale in progress.
    EXPECT_EQ(recuperacao().size(), 1);  // the item is the sale in progress again

    // The new closing sends the same note again: number 1, and the coupon gets COO 1.
    fecha();
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(notas("nro_nota || ':' || status_nfe || ':' || des_status_nfe"), QStringList{"1:5:NFCE IMPRESSA"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_coo from ecf_cupom"), QStringList{"1"});
}

TEST_F(NotaCanceladaPeloEmissorTest, ONovoFechamentoTomaOutroNumero)
{
    digita("20");
    fecha();
    EXPECT_EQ(total->text(), "7,45");
    // The cancelled note keeps number 1 with status 6, and the sale stays open.
    EXPECT_EQ(notas("nro_nota || ':' || status_nfe"), QStringList{"1:6"});

    // The second closing takes note 2, and the coupon follows it with COO 2.
    fecha();
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(notas("nro_nota || ':' || status_nfe"), (QStringList{"1:6", "2:5"}));
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_coo from ecf_cupom"), QStringList{"2"});
}

TEST_F(FechamentoNfceTest, ItemSemODadoFiscalNaoEntraNaVenda)
{
    // The feijão without its ICMS rate: refused before it takes a number.
    Executa_Script(merkal->ibtMerkal, "UPDATE PRODUTO SET PRO_ICMS_ALIQ=0 WHERE PRO_COD=20;");
    // Committed so the scan reads the zero rate.
    ASSERT_TRUE(merkal->dtmCommit());
    digita("20");
    // The item was refused at the scan: nothing was added and no recovery row was written.
    EXPECT_EQ(total->text(), "0,00");
    const QString mostrado = dialogos.textos().join("|");
    EXPECT_TRUE(mostrado.contains("Campos para NFC-e não informados:") && mostrado.contains("Aliquota de ICMS não informada."))
        << mostrado.toStdString();
    EXPECT_TRUE(recuperacao().isEmpty());
}

// The DANFE printed again from the recorded sale: the same note (its key, its
// items, the payments), nothing sent to the emitter, no new number.
TEST_F(FechamentoNfceTest, ReimpressaoDoDanfeRefazANotaDaVendaGravada)
{
    digita("7891000100103");
    digita("20");
    fecha();
    ASSERT_EQ(total->text(), "0,00") << dialogos.textos().join("|").toStdString();
    const QString original = danfeImpresso();
    const QStringList equipamento = Primeira_Coluna(pdv->ibtPDV, "select equ_nro_ecf from ecf_equipamento");
    ASSERT_EQ(equipamento.size(), 1);
    // Removing the file means the next read sees only the reprint.
    ASSERT_TRUE(QFile::remove(danfePrn()));

    // Reprints sale 1 of this equipment for today. Compared with the call below, the last argument
    // decides whether the establishment's copy is printed too.
    ASSERT_TRUE(Reimprime_Danfe_Nfce(*pdv, *nfe, merkal.get(), 1, equipamento[0].toLongLong(), QDate::currentDate(), true, false))
        << dialogos.textos().join("|").toStdString();
    const QString copia = danfeImpresso();
    for (const char* parte : {"CHAVE DE ACESSO", "ARROZ TIPO 1 5KG", "28,35", "Via consumidor", "Valor Aprox.Impostos R$ "})
        EXPECT_TRUE(copia.contains(parte)) << parte << "\n" << copia.toStdString();
    EXPECT_FALSE(copia.contains("Via estabelecimento"));
    // The key printed is the note's own (series 2 of this till).
    const QString chave = notas("chave_nfe").value(0);
    ASSERT_FALSE(chave.isEmpty());
    // Only the key's first 20 characters are compared, and both the original and the reprint must
    // carry them.
    EXPECT_TRUE(original.contains(chave.left(20)) && copia.contains(chave.left(20))) << copia.toStdString();
    // Still one note, number 1 of series 2: the reprint took no new number.
    EXPECT_EQ(notas("nro_nota || ':' || serie_nota || ':' || status_nfe"), QStringList{"1:2:5"});

    // Both copies: the establishment's follows the consumer's.
    ASSERT_TRUE(QFile::remove(danfePrn()));
    ASSERT_TRUE(Reimprime_Danfe_Nfce(*pdv, *nfe, merkal.get(), 1, equipamento[0].toLongLong(), QDate::currentDate(), true, true));
    const QString duas = danfeImpresso();
    // Printed with both copies, the consumer's text comes before the establishment's.
    EXPECT_LT(duas.indexOf("Via consumidor"), duas.indexOf("Via estabelecimento")) << duas.toStdString();
}

TEST_F(FechamentoNfceTest, ReimpressaoDeVendaOuNotaQueNaoExisteAvisaENaoImprime)
{
    digita("20");
    fecha();
    ASSERT_TRUE(QFile::remove(danfePrn()));
    const qint64 equipamento = Primeira_Coluna(pdv->ibtPDV, "select equ_nro_ecf from ecf_equipamento").value(0).toLongLong();

    dialogos.limpa();
    // Sale 7 doesn't exist on this equipment, so a warning is shown and nothing is printed.
    EXPECT_FALSE(Reimprime_Danfe_Nfce(*pdv, *nfe, merkal.get(), 7, equipamento, QDate::currentDate(), true, false));
    EXPECT_TRUE(dialogos.textos().join("|").contains("Venda número: 7\nnão encontrada neste equipamento."))
        << dialogos.textos().join("|").toStdString();

    // A note the emitter never authorised has no key to print.
    nfe->dtmConectBanco(true);
    // An empty key stands for a note never authorised, and the reprint refuses it.
    Executa_Script(nfe->ibtNFE, "UPDATE DANFENFE SET CHAVE_NFE='';");
    ASSERT_TRUE(nfe->dtmNFECommit());
    dialogos.limpa();
    EXPECT_FALSE(Reimprime_Danfe_Nfce(*pdv, *nfe, merkal.get(), 1, equipamento, QDate::currentDate(), true, false));
    EXPECT_TRUE(dialogos.textos().join("|").contains("não foi autorizada pelo emissor; DANFE não impresso."))
        << dialogos.textos().join("|").toStdString();
    // Neither failed reprint wrote to the printer file.
    EXPECT_FALSE(QFile::exists(danfePrn()));
}
