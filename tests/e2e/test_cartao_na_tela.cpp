// The demo's card sale (demo/roteiro_cartao.txt) on the fiscal-printer till
// run as the real program on a real X display, with the simulated card
// manager running on the till's work folder (drives/c/TEF_DIAL): two
// products, Ctrl+F2 (the card form's direct key) and F9, typed with real X
// key events. The manager must have approved the transaction and received
// its confirmation, the fiscal printer's paper must hold the coupon closed
// with the card payment and the manager's receipt lines, and the program
// must run on; once it has been closed (its databases are embedded), the
// sale must be found recorded with the card form's payment.
#include "programa_e2e.h"
#include "tela_x.h"


#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kBuild = QStringLiteral(MERKAL_E2E_BUILD);
const QString kPrincipal = QStringLiteral("MERKAL - KZT Informática");
const QString kFrenteDeCaixa = QStringLiteral("Frente de caixa");

// The requests of the manager's log, each as its lines ("000-000 = CRT"...).
QList<QStringList> Pedidos(const QString& log)
{
    QList<QStringList> pedidos;
    for (const QString& linha : log.split(QLatin1Char('\n'))) {
        if (linha.contains(QStringLiteral(" pedido REQ/")))
            pedidos.append(QStringList());
        else if (!pedidos.isEmpty())
            pedidos.last() << linha.trimmed();
    }
    return pedidos;
}

// The value of a field of a request ("" when absent).
QString Campo(const QStringList& pedido, const QString& codigo)
{
    for (const QString& linha : pedido)
        if (linha.startsWith(codigo + QStringLiteral(" = ")))
            return linha.mid(codigo.size() + 3);
    return {};
}

class CartaoNaTela : public ::testing::Test {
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
        ASSERT_TRUE(programa_->preparaPasta()) << programa_->erro().toStdString();
        // C:\TEF_DIAL of the card service, under the folder's drives.
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(programa_->pasta() + "/drives"));
        gerenciador_.setProcessChannelMode(QProcess::MergedChannels);
        gerenciador_.start(kBuild + "/merkal-gerenciador-tef", {"--pasta", trabalhoTef()});
        ASSERT_TRUE(gerenciador_.waitForStarted()) << gerenciador_.errorString().toStdString();
    }

    void TearDown() override
    {
        if (gerenciador_.state() != QProcess::NotRunning) {
            gerenciador_.terminate();
            if (!gerenciador_.waitForFinished(5000))
                gerenciador_.kill();
        }
        programa_.reset();
        if (tela_)
            qputenv("MERKAL_PDV_DRIVES", drivesAntes_);
    }

    QString trabalhoTef() const { return programa_->pasta() + "/drives/c/TEF_DIAL"; }
    QString logGerenciador() const { return programa_->arquivo("drives/c/TEF_DIAL/gerenciador.log"); }
    QStringList pdv(const QString& sql) const { return programa_->coluna("BD/PDV.KZT", sql); }

    // The simulated fiscal printer's memory, where the open coupon's items are kept.
    QString memoriaEcf() const { return programa_->arquivo("AcbrECF001.ini"); }

    // The program runs on and the till holds the keyboard again.
    void continuaNaFrente(const char* passo)
    {
        ASSERT_TRUE(programa_->esperaJanelaComFoco(kFrenteDeCaixa))
            << passo << ": the till lost the keyboard; the program said:\n" << programa_->saida().toStdString();
        ASSERT_TRUE(programa_->vivo()) << passo << ": the program ended";
    }

    QString papel() const { return programa_->impresso("impressora/ecf.prn"); }

    std::unique_ptr<TelaX> tela_;
    std::unique_ptr<ProgramaE2e> programa_;
    QProcess gerenciador_;
    QByteArray drivesAntes_;
};

}  // namespace

TEST_F(CartaoNaTela, TheDemoCardSaleIsApprovedPrintedConfirmedAndRecorded)
{
    ASSERT_TRUE(programa_->inicia()) << programa_->erro().toStdString();
    programa_->captura("tela-principal");
    ASSERT_TRUE(programa_->entraNaFrente()) << programa_->saida().toStdString();
    programa_->captura("frente-de-caixa");

    // The demo's sale: rice 24,90 and cola 8,99.
    for (const char* codigo : {"7891000100103", "7894900011517"}) {
        tela_->digita(codigo);
        tela_->tecla("Return");
    }
    ASSERT_TRUE(programa_->espera([&] { return memoriaEcf().contains("Item002="); }, 15000))
        << memoriaEcf().toStdString();
    programa_->captura("dois-itens");
    // Ctrl+F2: the payment screen with the total on the card row; F9 closes:
    // the manager checked, the card approved, the coupon closed, the card
    // receipt printed and the confirmation handed over.
    tela_->tecla("F2", {"Control_L"});
    const auto pagamento =
        programa_->esperaFoco([](const TelaX::Janela& j) { return j.geometria.size() == QSize(630, 680); });
    ASSERT_TRUE(pagamento) << programa_->saida().toStdString();
    ASSERT_TRUE(programa_->vivo());
    programa_->captura("pagamento-cartao");
    const qsizetype antesDoF9 = programa_->saida().size();
    tela_->tecla("F9");
    ASSERT_TRUE(programa_->esperaSumir(pagamento->id, 60000)) << programa_->saida().toStdString();
    ASSERT_TRUE(programa_->vivo()) << "the program ended when the payment screen closed";
    // The linked receipt is printed after the coupon: its last line once the
    // file stops growing (decoded again whenever it grew).
    QString impresso;
    qint64 tamanho = -1;
    ASSERT_TRUE(programa_->espera([&] {
        const qint64 agora = QFileInfo(programa_->pasta() + "/impressora/ecf.prn").size();
        if (agora != tamanho)
            impresso = papel(), tamanho = agora;
        return impresso.contains("TRANSACAO APROVADA");
    }, 60000)) << "no card receipt printed; the program said:\n" << programa_->saida().toStdString()
               << impresso.toStdString();
    ASSERT_NO_FATAL_FAILURE(continuaNaFrente("after the closing"));
    programa_->captura("proxima-venda");
    // An approved card with its receipt printed asks the cashier nothing:
    // only status lines were reported.
    const QStringList relatado = programa_->saida().mid(antesDoF9).split('\n', Qt::SkipEmptyParts);
    for (const QString& linha : relatado)
        EXPECT_TRUE(linha.startsWith("[Status] ")) << "a box during the card sale: " << linha.toStdString();

    // The confirmation is handed over without waiting: it reaches the
    // manager's log a moment after the till is back.
    QString log;
    ASSERT_TRUE(programa_->espera([&] {
        log = logGerenciador();
        return log.contains("000-000 = CNF");
    }, 30000)) << log.toStdString() << programa_->saida().toStdString();
    QStringList crt, cnf;
    for (const QStringList& pedido : Pedidos(log)) {
        const QString tipo = Campo(pedido, "000-000");
        if (tipo == "CRT" && crt.isEmpty())
            crt = pedido;
        else if (tipo == "CNF" && !crt.isEmpty() && cnf.isEmpty())
            cnf = pedido;
        EXPECT_NE(tipo, "NCN") << log.toStdString();
    }
    ASSERT_FALSE(crt.isEmpty()) << log.toStdString();
    ASSERT_FALSE(cnf.isEmpty()) << "no CNF after the CRT:\n" << log.toStdString();
    EXPECT_EQ(Campo(crt, "003-000"), "3389") << log.toStdString();
    // The CNF confirms that transaction: its finalisation data carry the
    // CRT's identifier, its NSU the one the manager gave it.
    const QString id = Campo(crt, "001-000");
    ASSERT_FALSE(id.isEmpty()) << log.toStdString();
    EXPECT_TRUE(Campo(cnf, "027-000").startsWith("FIN" + id + ".")) << log.toStdString();
    EXPECT_EQ(Campo(cnf, "012-000"), "000001") << log.toStdString();
    EXPECT_EQ(Campo(cnf, "002-000"), Campo(crt, "002-000")) << log.toStdString();
    EXPECT_FALSE(QFile::exists(trabalhoTef() + "/RESP/INTPOS.001"));

    // The coupon closed with the card payment, then the credit receipt
    // linked to it carrying the manager's receipt lines.
    const QRegularExpression pagoNoCartao(QStringLiteral("\\nCARTAO +33,89\\n"));
    const qsizetype cupom = impresso.indexOf(QStringLiteral("CUPOM FISCAL"));
    const qsizetype vinculado = impresso.indexOf(QStringLiteral("COMPROVANTE CRÉDITO OU DÉBITO"));
    ASSERT_GE(cupom, 0) << impresso.toStdString();
    ASSERT_GT(vinculado, cupom) << impresso.toStdString();
    const QString textoCupom = impresso.mid(cupom, vinculado - cupom);
    const QString textoVinculado = impresso.mid(vinculado);
    for (const char* trecho : {"ARROZ 5KG", "REFRI COLA 2L", "TOTAL R$"})
        EXPECT_TRUE(textoCupom.contains(QString::fromUtf8(trecho))) << trecho << " not in\n" << impresso.toStdString();
    EXPECT_TRUE(textoCupom.contains(pagoNoCartao)) << impresso.toStdString();
    EXPECT_TRUE(textoVinculado.contains(pagoNoCartao)) << impresso.toStdString();
    qsizetype depois = 0;
    for (const QString& linha : {QStringLiteral("REDE TESTE"), QStringLiteral("CREDITO A VISTA"),
                                 "DOC: " + Campo(crt, "002-000"), QStringLiteral("NSU: 000001  AUT: 100001"),
                                 QStringLiteral("VALOR: R$ 33,89"), QStringLiteral("TRANSACAO APROVADA")}) {
        const qsizetype achada = textoVinculado.indexOf(linha + '\n', depois);
        EXPECT_GE(achada, depois) << linha.toStdString() << " not in the card receipt, in order\n"
                                  << impresso.toStdString();
        depois = std::max(depois, achada);
    }

    // Out of the till (no sale open: no question) and out of the program: its
    // databases are then free to read. A key that reaches the till while it
    // still copies the sale to the store's server is dropped when it gives
    // the keyboard back (as a till drops it): the cashier presses it again.
    bool fora = false;
    for (int vez = 0; vez < 5 && !fora; ++vez) {
        tela_->tecla("Escape");
        fora = programa_->esperaJanelaComFoco(kPrincipal, 4000).has_value();
    }
    ASSERT_TRUE(fora) << programa_->saida().toStdString();
    tela_->tecla("F10");
    ASSERT_TRUE(programa_->esperaJanelaComFoco("Pergunta")) << programa_->saida().toStdString();
    tela_->tecla("Return");
    ASSERT_EQ(programa_->esperaFim(15000), std::optional<int>(0));

    // The sale and its one payment, on the card form (code 5).
    EXPECT_EQ(pdv("select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"), QStringList{"33.89"});
    EXPECT_EQ(pdv("select p.pag_cod_for || ':' || cast(p.pag_vlr as numeric(9,2)) from ecf_pagamento p "
                  "join ecf_cupom c on c.cup_id_1 = p.pag_id_1 and c.cup_id_2 = p.pag_id_2"),
              QStringList{"5:33.89"});
}
