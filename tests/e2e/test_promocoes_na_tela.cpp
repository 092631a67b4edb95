// The demo's promotions sale (demo/roteiro_promocoes.txt) on the NFC-e till
// run as the real program on a real X display, with the simulated emitter
// beside it: three black beans (6,99 each from 3 units instead of 7,49) and
// three spaghetti (take 3, pay 2 at 4,50, a Scantech promotion), scanned one
// by one with real X key events, the payment screen's discount list opened
// with the mouse, paid in cash. The DANFE must carry the discounted total and
// the discount list, and once the program has been closed (its databases are
// embedded) the sale must be found recorded with the promotions' prices and
// the Scantech discount on the spaghetti.
#include "programa_e2e.h"
#include "tela_x.h"


#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kBuild = QStringLiteral(MERKAL_E2E_BUILD);
const QString kPrincipal = QStringLiteral("MERKAL - KZT Informática");
const QString kFrenteDeCaixa = QStringLiteral("Frente de caixa");
const char* const kFeijao = "7891000100301";
const char* const kEspaguete = "7891000100400";
const QString kQr = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=promocoes-e2e"
                                   "&nVersao=100&tpAmb=2&cIdToken=000001&cHashQRCode=E2E0PROM");

class PromocoesNaTela : public ::testing::Test {
protected:
    void SetUp() override
    {
        display_ = qEnvironmentVariable("MERKAL_TESTE_DISPLAY");
        if (display_.isEmpty())
            GTEST_SKIP() << "no X display for the tests (MERKAL_TESTE_DISPLAY; scripts/test starts one)";
        tela_ = std::make_unique<TelaX>(display_);
        ASSERT_TRUE(tela_->conectada()) << display_.toStdString();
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

    QString danfe() const { return programa_->impresso("impressora/danfe.prn"); }

    QString display_;
    std::unique_ptr<TelaX> tela_;
    std::unique_ptr<ProgramaE2e> programa_;
    QProcess emissor_;
    QByteArray drivesAntes_;
};

}  // namespace

TEST_F(PromocoesNaTela, TheDemoPromotionsSaleIsDiscountedPrintedAndRecorded)
{
    ASSERT_TRUE(programa_->inicia()) << programa_->erro().toStdString();
    ASSERT_TRUE(programa_->entraNaFrente()) << programa_->saida().toStdString();

    // Each unit scanned on its own, at the registered prices.
    for (const char* codigo : {kFeijao, kFeijao, kFeijao, kEspaguete, kEspaguete, kEspaguete}) {
        tela_->digita(codigo);
        tela_->tecla("Return");
    }
    programa_->captura("seis-itens");
    tela_->tecla("F4");
    const auto pagamento =
        programa_->esperaFoco([](const TelaX::Janela& j) { return j.geometria.size() == QSize(630, 680); });
    ASSERT_TRUE(pagamento) << programa_->saida().toStdString();
    programa_->captura("pagamento");
    // "Descontos" (bottom row, third button) shows the discount list over
    // the payment grid; a second click hides it again.
    const QPoint descontos = pagamento->geometria.topLeft() + QPoint(214 + 49, 630 + 20);
    tela_->clica(descontos);
    programa_->captura("lista-de-descontos");
    tela_->clica(descontos);
    ASSERT_TRUE(programa_->vivo());

    // Cash: 50,00 for the 29,97 the promotions leave; F9 closes and the till
    // waits for the emitter's answer, then prints the DANFE.
    tela_->digita("50");
    tela_->tecla("Return");
    programa_->captura("pagamento-50");
    tela_->tecla("F9");
    QString impresso;
    qint64 tamanho = 0;
    ASSERT_TRUE(programa_->espera([&] {
        const qint64 agora = QFileInfo(programa_->pasta() + "/impressora/danfe.prn").size();
        if (agora != tamanho)
            impresso = danfe(), tamanho = agora;
        return impresso.contains("[CORTE]");
    }, 60000)) << "no DANFE printed; the program said:\n" << programa_->saida().toStdString() << impresso.toStdString();
    ASSERT_TRUE(programa_->esperaSumir(pagamento->id));
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa)) << programa_->saida().toStdString();
    programa_->captura("proxima-venda");

    for (const char* trecho : {"FEIJAO PRETO 1KG", "MACARRAO ESPAGUETE 500G", "Total de itens: 6", "29,97", "Troco",
                               "20,03", "Produtos com descontos", "ESPAGUETE LEVE 3 PAGUE 2"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(trecho))) << trecho << " not in\n" << impresso.toStdString();

    // Out of the till and out of the program: its databases are then free.
    tela_->tecla("Escape");
    ASSERT_TRUE(programa_->esperaJanelaComFoco(kPrincipal)) << programa_->saida().toStdString();
    tela_->tecla("F10");
    ASSERT_TRUE(programa_->esperaJanelaComFoco("Pergunta")) << programa_->saida().toStdString();
    tela_->tecla("Return");
    ASSERT_EQ(programa_->esperaFim(15000), std::optional<int>(0));

    // 3 x 6,99 + 3 x 4,50 less one spaghetti, spread over the first two.
    EXPECT_EQ(pdv("select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"), QStringList{"29.97"});
    EXPECT_EQ(pdv("select ite_pro_cod || ' ' || cast(ite_vlr_tot as numeric(9,2)) || ' ' || "
                  "cast(ite_des_acr as numeric(9,2)) from ecf_item order by ite_nro_item"),
              (QStringList{"3 6.99 0.00", "3 6.99 0.00", "3 6.99 0.00", "4 2.25 2.25", "4 2.25 2.25",
                           "4 4.50 0.00"}));
}
