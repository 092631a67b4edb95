// Issuing a sale's NFC-e against the simulated emitter: the decision by the
// note's progress row, the re-send with the same numeric code, the answer
// left by an earlier attempt, the silent emitter, and the progress row that
// must exist before the emitter sees the request.
#include "troca_emissor_teste.h"

#include "base/dialogos.h"
#include "data/script_sql.h"
#include "nfce/emissao_nfce.h"
#include "nfce/nota_da_venda.h"

#include <QDir>
#include <QProcess>
#include <QThread>

namespace {

class EmissaoNfceTest : public TrocaEmissorTest {
protected:
    // The fixtures further down override this to script the emitter; the base fixture runs it with
    // an empty scenario.
    virtual QByteArray cenario() const { return {}; }

    void SetUp() override
    {
        TrocaEmissorTest::SetUp();
        Instala_Dialogos(&dialogos);
        const QString arquivo = amb.pasta().caminho("cenario.txt");
        AmbienteTroca::escreve(arquivo, cenario());
        // Here the emitter is started in SetUp, so it runs for every test in this file.
        emissor.start(MERKAL_EMISSOR, {"--pasta", amb.emissor(), "--cenario", arquivo, "--intervalo", "10",
                                       "--estavel", "30"});
        ASSERT_TRUE(emissor.waitForStarted());
        amb.relogio().aoEsperar = [] { QThread::msleep(5); };
        empresa.CNPJ_EMI = "12.345.678/0002-95";
        empresa.UF_EMI = "SP";
        empresa.COD_UF_EMI = 35;
    }
    void TearDown() override
    {
        emissor.terminate();
        emissor.waitForFinished(3000);
        Instala_Dialogos(nullptr);
    }

    // Builds a one-item sale worth 10 for the given number in series 1 and turns it into a note
    // through Monta_Nota_Da_Venda.
    NotaNfce nota(qint64 numero)
    {
        VendaNfce v;
        v.numero = numero;
        v.serie = 1;
        v.hoje = QDate(2024, 12, 10);
        // 36000 seconds into the day is 10:00:00.
        v.segundosDoDia = 36000;
        v.cnpjEmitente = k_cnpj;
        v.subtotal = v.total = 10;
        v.pagamentos = {{"Dinheiro", 10}};
        ItemVendaNfce i;
        i.cod_item = 1;
        i.cod_pro = 7;
        i.desc_pro = "Arroz";
        i.uni_med = "UN";
        i.qtd_ven = 1;
        i.vlr_uni = i.sub_tot = 10;
        i.cfop_pro = "5102";
        i.cst_icms = "000";
        i.aliq_icms = 18;
        i.ncm_pro = "10063021";
        i.trib_pc = 4;
        v.itens = {i};
        return Monta_Nota_Da_Venda(v).nota;
    }
    int emite(NotaNfce& n)
    {
        EmissaoNfce emissao(*troca, *dtm);
        emissao.tabelaDireta = false;
        return emissao.NotaEletronica_NFC_E(n, empresa);
    }
    // Counts the "nfce001" entries in the emitter's log. The tests read this as the number of note
    // requests the emitter received.
    int pedidosDeNota() const { return AmbienteTroca::le(amb.emissor() + "/emissor.log").count("nfce001"); }
    // Sends the note, then forces its status and a Mensagem_2 of 'Uso Denegado', so each case
    // starts from a stored progress row.
    void defineStatus(qint64 numero, int status)
    {
        envia(numero);
        dtm->UPDATEFILE("DANFENFE", "Status_NFE=" + QString::number(status) + ",Mensagem_2='Uso Denegado'",
                        Condicao_de_Teste(numero, 65, "1", troca->filial));
        ASSERT_TRUE(dtm->dtmNFECommit());
    }

    ConfigNfe empresa;
    DialogosRoteirizados dialogos;
    QProcess emissor;
};

}  // namespace

TEST_F(EmissaoNfceTest, PrimeiroEnvioGravaORegistroEEsperaAAutorizacao)
{
    NotaNfce n = nota(42);
    ASSERT_EQ(emite(n), NfceAutorizada);
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe", 42), QStringList{"2:CONFIRMADA"});
    // The numeric code the writers made is the one kept for a re-send.
    EXPECT_NE(n.Nro_Aleat_Envio, 0);
    EXPECT_EQ(danfe("nro_aleat_envio", 42), QStringList{QString::number(n.Nro_Aleat_Envio)});
    // The first send makes exactly one request.
    EXPECT_EQ(pedidosDeNota(), 1);
    // What the DANFE needs came with the answer.
    EXPECT_TRUE(troca->Numero_do_Status(k_cnpj, "memo_resp^Linha_Url_Pesquisa", "65", 42, "1").contains("tpAmb=2"));
}

// A note whose row is already decided is never sent again: statuses 2 and 5 come back as
// authorised, and 6 and 7 as not authorised.
TEST_F(EmissaoNfceTest, DecisaoPeloStatusDaNota)
{
    const struct {
        int status;
        int resultado;
        const char* mensagem;
    } casos[] = {
        {2, NfceAutorizada, nullptr},
        {5, NfceAutorizada, nullptr},
        {6, NfceNaoAutorizada, "Uso Denegado"},  // denied or cancelled: never taken as authorised
        {7, NfceNaoAutorizada, "Esta NFC-E foi inutilizada\r\nno dia 10/12/2024"},
    };
    // Numbering starts at 101, so each case gets a row of its own.
    qint64 numero = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        defineStatus(++numero, c.status);
        dialogos.limpa();
        NotaNfce n = nota(numero);
        EXPECT_EQ(emite(n), c.resultado);
        if (c.mensagem)
            EXPECT_TRUE(dialogos.textos().join('|').contains(c.mensagem)) << dialogos.textos().join('|').toStdString();
    }
    EXPECT_EQ(pedidosDeNota(), 0);  // none of them was sent again
}

TEST_F(EmissaoNfceTest, NotaRecusadaEReenviadaComOMesmoCodigo)
{
    envia(43);  // status 1, numeric code 4242
    NotaNfce n = nota(43);
    // A note left at status 1 is sent again, and n takes the numeric code already stored in its
    // row.
    ASSERT_EQ(emite(n), NfceAutorizada);
    EXPECT_EQ(n.Nro_Aleat_Envio, 4242);
    EXPECT_EQ(danfe("status_nfe || ':' || nro_aleat_envio", 43), QStringList{"2:4242"});
    EXPECT_EQ(pedidosDeNota(), 1);
}

TEST_F(EmissaoNfceTest, RespostaDaTentativaAnteriorELidaAntesDeReenviar)
{
    envia(44);
    // An answer file already waiting for note 44 is read as the outcome, so no new request is
    // made.
    AmbienteTroca::escreve(resposta("resp-nota", 44), "RESULTADO=100\r\nMENSAGEM=Autorizado o uso da NF-e\r\n"
                                                      "CHAVENFE=35241212345678000295650010000000441000042420\r\n");
    NotaNfce n = nota(44);
    ASSERT_EQ(emite(n), NfceAutorizada);
    EXPECT_EQ(danfe("status_nfe", 44), QStringList{"2"});
    EXPECT_EQ(pedidosDeNota(), 0);
}

TEST_F(EmissaoNfceTest, RegistroQueNaoGravaNaoEntregaOPedido)
{
    // This trigger raises on every DANFENFE insert, so the note's progress row cannot be saved.
    Executa_Script(dtm->ibtNFE, "CREATE EXCEPTION E_SEM_DISCO 'disco cheio';\n"
                                "SET TERM ^ ;\n"
                                "CREATE TRIGGER DANFENFE_FALHA FOR DANFENFE BEFORE INSERT AS BEGIN "
                                "EXCEPTION E_SEM_DISCO; END^\n"
                                "SET TERM ; ^");
    ASSERT_TRUE(dtm->dtmNFECommit());
    NotaNfce n = nota(45);
    EXPECT_EQ(emite(n), NfceNaoAutorizada);
    EXPECT_TRUE(dialogos.textos().join('|').contains("Nota NFC-e 45 nao Gerada")) << dialogos.textos().join('|').toStdString();
    // Gives the emitter time to pick up any request before the check that none arrived.
    QThread::msleep(200);
    EXPECT_EQ(pedidosDeNota(), 0);
    // No nfce request file reached the share either.
    EXPECT_TRUE(QDir(amb.emissor() + "/-fil").entryList({"nfce*"}, QDir::Files).isEmpty());
}

namespace {

class EmissorCalado : public EmissaoNfceTest {
protected:
    // The emitter never answers note requests.
    QByteArray cenario() const override { return "nfce;resposta=nenhuma\n"; }
};

class EmissorSemStatus : public EmissaoNfceTest {
protected:
    // The emitter never answers the status probe.
    QByteArray cenario() const override { return "status;resposta=nenhuma\n"; }
};

}  // namespace

TEST_F(EmissorCalado, EsperaEsgotadaPedeRestart)
{
    NotaNfce n = nota(46);
    // After the wait the note stays at 1 ENVIADA.
    EXPECT_EQ(emite(n), NfceSemResposta);
    EXPECT_TRUE(dialogos.textos().contains("Tempo de espera da NFCE esgotado."));
    EXPECT_EQ(danfe("status_nfe || ':' || des_status_nfe", 46), QStringList{"1:ENVIADA"});
    // The restart request reaches the emitter's log a moment later.
    bool pedido = false;
    // Polls up to 100 times, 50 ms apart, which is about 5 seconds, for the restart request to
    // reach the log.
    for (int vez = 0; vez < 100 && !pedido; ++vez) {
        pedido = AmbienteTroca::le(amb.emissor() + "/emissor.log").contains("Solicitar restart do emissor");
        if (!pedido)
            QThread::msleep(50);
    }
    EXPECT_TRUE(pedido);
}

TEST_F(EmissorSemStatus, EmissorQueNaoRespondeAProvaNaoRecebeANota)
{
    NotaNfce n = nota(47);
    EXPECT_EQ(emite(n), NfceSemResposta);
    EXPECT_TRUE(dialogos.textos().contains(
        "Emissor da NFC-e não esta respondendo.\r\nO mesmo será reiniciado automaticamente."));
    // No row exists, so the note was never recorded after the probe failed.
    EXPECT_TRUE(danfe("status_nfe", 47).isEmpty());
    EXPECT_EQ(pedidosDeNota(), 0);
}
