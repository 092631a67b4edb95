// The demo's NFC-e till (scripts/pasta-demo --nfce) run as the real program
// on a real X display, with the simulated emitter running beside it on the
// till's communication folder: the demo's NFC-e sale of two products paid in
// cash with change, typed with real X key events. The note must be
// authorised, its DANFE printed on the thermal printer's file with the access
// key and the emitter's QR content, and the program must run on; once it
// has been closed (its databases are embedded), the sale must be found
// recorded under the note's number and the note marked printed.
#include "programa_e2e.h"
#include "tela_x.h"


#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kBuild = QStringLiteral(MERKAL_E2E_BUILD);
const QString kPrincipal = QStringLiteral("MERKAL - KZT Informática");
const QString kFrenteDeCaixa = QStringLiteral("Frente de caixa");
// What the emitter answers for the note's QR code: a content no other part of
// the program makes, so the DANFE can only carry it from the emitter's answer.
const QString kQr = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=demo-e2e"
                                   "&nVersao=100&tpAmb=2&cIdToken=000001&cHashQRCode=E2E0NFCE");

class NfceNaTela : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString display = qEnvironmentVariable("MERKAL_TESTE_DISPLAY");
        if (display.isEmpty())
            GTEST_SKIP() << "no X display for the tests (MERKAL_TESTE_DISPLAY; scripts/test starts one)";
        tela_ = std::make_unique<TelaX>(display);
        ASSERT_TRUE(tela_->conectada()) << display.toStdString();
        tela_->reinicia();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        programa_ = std::make_unique<ProgramaE2e>(QString::fromLatin1(info->name()), *tela_);
        ASSERT_TRUE(programa_->preparaPasta({QStringLiteral("--nfce")})) << programa_->erro().toStdString();
        // C:\NFE\NFCE of the till's settings, under the folder's drives.
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(programa_->pasta() + "/drives"));
        const QString cenario = programa_->pasta() + "/cenario_emissor.txt";
        QFile f(cenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("nfce;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e;MEMO=Linha_Url_Pesquisa:" + kQr +
                 "^dhRecebimento:" + QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss") + "\n")
                    .toUtf8());
        f.close();
        emissor_.setProcessChannelMode(QProcess::MergedChannels);
        emissor_.start(kBuild + "/merkal-emissor",
                       {"--pasta", programa_->pasta() + "/drives/c/NFE/NFCE", "--cenario", cenario});
        ASSERT_TRUE(emissor_.waitForStarted()) << emissor_.errorString().toStdString();
    }

    void TearDown() override
    {
        if (emissor_.state() != QProcess::NotRunning) {
            emissor_.terminate();
            if (!emissor_.waitForFinished(5000))
                emissor_.kill();
        }
        programa_.reset();
        if (tela_)
            qputenv("MERKAL_PDV_DRIVES", drivesAntes_);
    }

    QStringList pdv(const QString& sql) const { return programa_->coluna("BD/PDV.KZT", sql); }
    QStringList notas(const QString& sql) const { return programa_->coluna("BD/Danfe_PDV.kzt", sql); }

    // The program runs on and the till holds the keyboard again.
    void continuaNaFrente(const char* passo)
    {
        ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa))
            << passo << ": the till lost the keyboard; the program said:\n" << programa_->saida().toStdString();
        ASSERT_TRUE(programa_->vivo()) << passo << ": the program ended";
    }

    QString danfe() const { return programa_->impresso("impressora/danfe.prn"); }

    std::unique_ptr<TelaX> tela_;
    std::unique_ptr<ProgramaE2e> programa_;
    QProcess emissor_;
    QByteArray drivesAntes_;
};

}  // namespace

TEST_F(NfceNaTela, TheDemoNfceCashSaleIsAuthorisedPrintedAndRecorded)
{
    ASSERT_TRUE(programa_->inicia()) << programa_->erro().toStdString();
    programa_->captura("tela-principal");
    ASSERT_TRUE(programa_->entraNaFrente()) << programa_->saida().toStdString();
    programa_->captura("frente-de-caixa");

    // The demo's sale: rice 24,90 and cola 8,99, each checked for the NFC-e
    // as it is scanned; F4 opens the payment screen once they are in.
    for (const char* codigo : {"7891000100103", "7894900011517"}) {
        tela_->digita(codigo);
        tela_->tecla("Return");
    }
    tela_->tecla("F4");
    const auto pagamento =
        programa_->esperaFoco([](const TelaX::Janela& j) { return j.geometria.size() == QSize(630, 680); });
    ASSERT_TRUE(pagamento) << programa_->saida().toStdString();
    programa_->captura("pagamento");
    // Cash: 50,00 replaces the total of 33,89 on the cash row; F9 closes and
    // the till waits for the emitter's answer, then prints the DANFE.
    tela_->digita("50");
    tela_->tecla("Return");
    programa_->captura("pagamento-50");
    tela_->tecla("F9");
    // The DANFE ends with the cut (decoded again whenever the file grew).
    QString impresso;
    qint64 tamanho = 0;
    ASSERT_TRUE(programa_->espera([&] {
        const qint64 agora = QFileInfo(programa_->pasta() + "/impressora/danfe.prn").size();
        if (agora != tamanho)
            impresso = danfe(), tamanho = agora;
        return impresso.contains("[CORTE]");
    }, 60000)) << "no DANFE printed; the program said:\n" << programa_->saida().toStdString() << impresso.toStdString();
    ASSERT_TRUE(programa_->esperaSumir(pagamento->id));
    ASSERT_NO_FATAL_FAILURE(continuaNaFrente("after the closing"));
    programa_->captura("proxima-venda");

    for (const char* trecho : {"ARROZ TIPO 1 5KG", "REFRIGERANTE COLA 2L", "Total de itens: 2", "33,89", "Troco",
                               "16,11", "CHAVE DE ACESSO"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(trecho))) << trecho << " not in\n" << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("[QR:" + kQr + "]")) << impresso.toStdString();

    // Out of the till (no sale open: no question) and out of the program: its
    // databases are then free to read.
    tela_->tecla("Escape");
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kPrincipal)) << programa_->saida().toStdString();
    tela_->tecla("F10");
    const auto pergunta = programa_->esperaJanelaComFoco("Pergunta");
    ASSERT_TRUE(pergunta) << programa_->saida().toStdString();
    ASSERT_TRUE(programa_->saida().contains("[Pergunta] Finalizar o sistema?"));
    tela_->tecla("Return");
    ASSERT_EQ(programa_->esperaFim(15000), std::optional<int>(0));

    // The sale recorded under the note's number, the note printed (5).
    EXPECT_EQ(pdv("select cup_coo || ':' || cup_mod_ecf from ecf_cupom"), QStringList{"1:NFC-E"});
    EXPECT_EQ(notas("select nro_nota || ':' || status_nfe || ':' || des_status_nfe from DANFENFE"),
              QStringList{"1:5:NFCE IMPRESSA"});
    // The key of the note's row, printed in 11 groups of four digits.
    const QString chave = notas("select chave_nfe from DANFENFE").value(0);
    ASSERT_EQ(chave.size(), 44) << chave.toStdString();
    QStringList grupos;
    for (int i = 0; i < 44; i += 4)
        grupos << chave.mid(i, 4);
    EXPECT_TRUE(impresso.contains(grupos.join('.'))) << chave.toStdString() << "\n" << impresso.toStdString();
}
