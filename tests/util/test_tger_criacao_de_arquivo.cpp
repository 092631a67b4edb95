// The upgrade window on the offscreen platform, over a real new database.
#include "aplicacao_qt.h"
#include "base/dialogos.h"
#include "data/banco_nfe_inicial.h"
#include "data/criacao_banco.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "support/banco_teste.h"
#include "util/tger_criacao_de_arquivo.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

// The home folder points to the empty test folder, so the invoice imports find no data files. On
// new databases the window starts at update 0. One click runs steps 1, 2, 3 and on up to 59 and
// fills the progress bar. The report is among the recorded messages, no wait dialog is left open,
// and every dialog had its answer.
TEST(Tger_criacao_de_arquivo, ButtonUpgradesAndReportsTheStepsRun)
{
    garanteAplicacao();
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    PastaTeste pasta;
    qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());  // no data files: the invoice imports only say so
    Cria_Bancos_Novos(pasta.caminho("pdv.kzt"));
    TdtmPDV pdv(pasta.caminho("pdv.kzt"));
    TdtmNFE nfe(Caminho_Banco_NFE(pasta.caminho("pdv.kzt")));

    auto* janela = new Tger_criacao_de_arquivo(&pdv, &nfe);
    janela->show();
    auto* ultima = janela->findChild<QLabel*>("lblultima");
    ASSERT_TRUE(ultima);
    EXPECT_EQ(ultima->text(), "Última atualização: 0");

    janela->findChild<QPushButton*>("btnAtualiza")->click();
    EXPECT_TRUE(janela->ultimoRelatorio().startsWith("Atualizacoes executadas =  1, 2, 3,"));
    EXPECT_EQ(ultima->text(), "Última atualização: 59");
    EXPECT_EQ(janela->findChild<QProgressBar*>("pbar")->value(), janela->findChild<QProgressBar*>("pbar")->maximum());
    const QStringList textos = dialogos.textos();
    EXPECT_TRUE(textos.contains(janela->ultimoRelatorio()));
    EXPECT_FALSE(dialogos.aguardeAberto());
    EXPECT_EQ(dialogos.semResposta(), 0);

    // Leaves a picture of the finished window in /tmp.
    janela->grab().save("/tmp/tger_criacao_de_arquivo.png");
    janela->close();
    Instala_Dialogos(nullptr);
    // Puts back the dialog service and the environment this test changed.
    qunsetenv("MERKAL_PDV_HOME");
}
