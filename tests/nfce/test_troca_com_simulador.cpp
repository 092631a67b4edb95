// The exchange with the simulated emitter running as its own program: a note
// request handed over, answered as the scenario says, and its DANFENFE row
// moving accordingly; the liveness probe answered by it.
#include "troca_emissor_teste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class TrocaComSimuladorTest : public TrocaEmissorTest {
protected:
    void SetUp() override
    {
        TrocaEmissorTest::SetUp();
        const QString cenario = amb.pasta().caminho("cenario.txt");
        AmbienteTroca::escreve(cenario, "nfce;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n"
                                        "nfce;RESULTADO=998;MENSAGEM=Cancelada pelo emissor;nome=alternativo\n"
                                        "nfce;RESULTADO=204;MENSAGEM=Rejeicao: Duplicidade de NF-e\n"
                                        "nfce;RESULTADO=100;MENSAGEM=Autorizado o uso da NF-e\n");
        emissor.start(MERKAL_EMISSOR, {"--pasta", amb.emissor(), "--cenario", cenario, "--intervalo", "10",
                                       "--estavel", "30"});
        ASSERT_TRUE(emissor.waitForStarted());
        // Waits of the exchange give the emitter its turn.
        amb.relogio().aoEsperar = [] { QThread::msleep(5); };
    }
    void TearDown() override
    {
        emissor.terminate();
        emissor.waitForFinished(3000);
    }

    // Hands the note's request over and reads the answer as the sale does:
    // looking again until one came (a few seconds of real time at most).
    int enviaEColeta(qint64 numero)
    {
        envia(numero);
        troca->Nome_dos_arquivos("nfce", "-fil", numero, 1);
        AmbienteTroca::escreve(troca->caminhos.local, "[ide]\r\n    nnf            = " + QByteArray::number(numero) + "\r\n");
        if (!troca->Nome_dos_arquivos("COPIAR", "-fil", numero, 1))
            return -1;
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 5000) {
            const int r = troca->ColetaRetorno("NOTA", "", "65", "1", numero, "");
            if (r != 0)
                return r;
            QThread::msleep(10);
        }
        return 0;
    }

    QProcess emissor;
};

}  // namespace

TEST_F(TrocaComSimuladorTest, NotasRespondidasPeloEmissorMovemOStatus)
{
    ASSERT_EQ(enviaEColeta(1), 2);
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe", 1), QStringList{"2:CONFIRMADA"});
    EXPECT_EQ(danfe("char_length(chave_nfe)", 1), QStringList{"44"});

    ASSERT_EQ(enviaEColeta(2), 2);  // answered under the name without the series
    EXPECT_EQ(danfe("status_nfe || ':' || mensagem_2 || ':' || mensagem_3", 2),
              QStringList{"6:Cancelamento automatico Homologado.:Cancelada pelo emissor"});

    ASSERT_EQ(enviaEColeta(3), 2);
    EXPECT_EQ(danfe("status_nfe || ':' || mensagem", 3), QStringList{"1:Rejeicao"});
    // Sent again: "REENVIADA", then authorised.
    ASSERT_EQ(enviaEColeta(3), 2);
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe", 3), QStringList{"2:CONFIRMADA"});

    // What the emitter received, in its log.
    const QByteArray log = AmbienteTroca::le(amb.emissor() + "/emissor.log");
    EXPECT_EQ(log.count("nfce001000000003#"), 2);
}

TEST_F(TrocaComSimuladorTest, OEmissorRespondeAProvaDeVida)
{
    EXPECT_TRUE(troca->StatusNfce(7, 1));
    emissor.terminate();
    ASSERT_TRUE(emissor.waitForFinished(3000));
    EXPECT_FALSE(troca->StatusNfce(8, 1));  // nobody answers: the probe gives up
}
