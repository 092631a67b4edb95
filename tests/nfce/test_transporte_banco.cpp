// The exchange through the emitter's database: request rows, response rows
// with their read count, the liveness probe, and the fall-back to files.
#include "base/dialogos.h"
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "data/sql_texto.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"
#include "nfce/transporte_banco.h"
#include "troca_apoio.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The same CNPJ goes into CONFIGNFE, the response rows and the expected file names.
constexpr const char* k_cnpj = "12345678000295";

// Installs itself as the dialog handler for the fixture's lifetime and removes itself on
// destruction, so no later test is left with a destroyed handler.
class DialogosDoTeste : public DialogosRoteirizados {
public:
    DialogosDoTeste() { Instala_Dialogos(this); }
    ~DialogosDoTeste() override { Instala_Dialogos(nullptr); }
};

class TransporteBancoTest : public ::testing::Test {
protected:
    // Builds the emitter and till databases, records the file paths and the emitter database path
    // in CONFIGNFE, and commits before the exchange object is created and the CNPJ is set for
    // model 65.
    void SetUp() override
    {
        emissor = Cria_Banco_Fixture(amb.pasta().caminho("emissor.kzt"), {"nfe_emissor.sql"});
        dtm = std::make_unique<TdtmNFE>(Cria_Banco_Fixture(amb.pasta().caminho("danfe.kzt"), {"nfe_merkal.sql"}));
        dtm->dtmConectBanco(true);
        Executa_Script(dtm->ibtNFE, "CREATE TABLE CONFIGNFE (CNPJ_EMI VARCHAR(18), NOM_EMI VARCHAR(60), "
                                    "PATH_COMUNICACAO VARCHAR(80), PATH_COMUNICACAO_NFC_E VARCHAR(80), "
                                    "PATH_BD_EMISSOR_NFE VARCHAR(150));");
        dtm->INSERTFILE("CONFIGNFE", {"CNPJ_EMI", k_cnpj, "PATH_COMUNICACAO", "C:\\NFE", "PATH_COMUNICACAO_NFC_E",
                                      "C:\\NFE\\NFCE", "PATH_BD_EMISSOR_NFE", emissor});
        ASSERT_TRUE(dtm->dtmNFECommit());
        troca = std::make_unique<TfrmNFE_2G>(*dtm);
        troca->AjustaCnpj_do_Emitente(k_cnpj, "65");
    }
    // Closes the emitter connection the tests may have opened.
    void TearDown() override { dtm->dtmConectBancoEmissor(false); }

    // Names the files for the note number, writes the request text to the local path and returns
    // that path for sending.
    QString pedidoLocal(qint64 numero, const QByteArray& texto)
    {
        troca->Nome_dos_arquivos("nfce", "-fil", numero, 1);
        AmbienteTroca::escreve(troca->caminhos.local, texto);
        return troca->caminhos.local;
    }
    // First column of every row the query returns on the emitter connection.
    QStringList emissorSql(const QString& sql) { return Primeira_Coluna(dtm->ibtNfeEmissor, sql); }
    // STATUS of a response row acts as its read count; the row is committed so the exchange sees
    // it.
    void resposta(const QString& cnpj, qint64 numero, qint64 modelo, int status, const QString& texto)
    {
        dtm->INSERTFILE_emissor("NOTAS_TXT_RET", {"CNPJ", cnpj, "NNOTA", QString::number(numero), "NSERIE", "1",
                                                  "NMODELO", QString::number(modelo), "STATUS",
                                                  QString::number(status), "TXT_NOTA", texto});
        ASSERT_TRUE(dtm->dtmNFECommit_emissor());
    }

    // Declared before the databases, so the folder, clock and dialogs exist for all of SetUp.
    AmbienteTroca amb;
    DialogosDoTeste dialogos;
    QString emissor;
    std::unique_ptr<TdtmNFE> dtm;
    std::unique_ptr<TfrmNFE_2G> troca;
};

}  // namespace

// The second send for the same note must leave a single request row holding the newer text.
TEST_F(TransporteBancoTest, RequestRowReplacesTheEarlierOne)
{
    ASSERT_TRUE(troca->Enviar_por_BD(pedidoLocal(123, "[ide]\r\n    nNF = 1\r\n"), "65"));
    // The file bytes are Latin-1; the row holds the decoded "São" with the single quotes kept.
    ASSERT_TRUE(troca->Enviar_por_BD(pedidoLocal(123, "[ide]\r\n    nNF = S\xe3o '2'\r\n"), "65"));
    EXPECT_EQ(emissorSql("select txt_nota from NOTAS_TXT"), QStringList{"[ide]\r\n    nNF = São '2'\r\n"});
    // The stored row carries status 0 and nro_flag 0.
    EXPECT_EQ(emissorSql("select cnpj || '/' || nNota || '/' || nSerie || '/' || nModelo || '/' || status || '/' || "
                         "nro_flag from NOTAS_TXT"),
              QStringList{QString(k_cnpj) + "/123/1/65/0/0"});
    EXPECT_FALSE(QFile::exists(amb.emissor() + "/-fil/nfce001000000123#" + k_cnpj + ".txt"));  // no file as well
}

// After three failed connections the database path is given up, and later sends go by file only.
TEST_F(TransporteBancoTest, ThreeFailedConnectionsLeaveOnlyFiles)
{
    // Points CONFIGNFE at a database file that does not exist.
    dtm->UPDATEFILE("CONFIGNFE", "PATH_BD_EMISSOR_NFE=" + Aspas(amb.pasta().caminho("nada.kzt")), "1=1");
    ASSERT_TRUE(dtm->dtmNFECommit());
    // The CNPJ adjustment is repeated so the exchange runs with the changed path.
    troca->AjustaCnpj_do_Emitente(k_cnpj, "65");
    const QString local = pedidoLocal(5, "x\r\n");
    for (int tentativa = 0; tentativa < 3; ++tentativa)
        EXPECT_FALSE(troca->Enviar_por_BD(local, "65"));

    dtm->UPDATEFILE("CONFIGNFE", "PATH_BD_EMISSOR_NFE=" + Aspas(emissor), "1=1");  // back, too late
    ASSERT_TRUE(dtm->dtmNFECommit());
    troca->AjustaCnpj_do_Emitente(k_cnpj, "65");
    EXPECT_FALSE(troca->Enviar_por_BD(local, "65"));
    // The emitter connection stays closed even with a valid path.
    EXPECT_FALSE(dtm->dtbNfeEmissor.conectado());
}

// A note's response is collected once; collecting also bumps the read counts of this company's
// other rows and deletes those read 20 times.
TEST_F(TransporteBancoTest, NoteResponseRowIsReadOnceCountedAndPurged)
{
    ASSERT_TRUE(troca->Enviar_por_BD(pedidoLocal(7, "x\r\n"), "65"));  // connects
    // Records note 7 as sent, so the collected result can update its DANFENFE row.
    ASSERT_TRUE(Registra_Envio_Nota(*dtm, 7, "1", 65, troca->filial, 1, "12/10/2024", 36000));
    resposta(k_cnpj, 6, 65, 20, "velha");                // read 20 times: goes with the next read
    resposta(k_cnpj, 5, 65, 3, "recente");               // stays, counted once more
    resposta("11111111000191", 6, 65, 20, "outra loja"); // another company: untouched
    resposta(k_cnpj, 7, 65, 0, "RESULTADO=100\r\nMEMO=Copo d'agua\r\n");

    // The return 2 matches the status_nfe stored for note 7.
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 7, ""), 2);
    EXPECT_EQ(Primeira_Coluna(dtm->ibtNFE, "select status_nfe from DANFENFE where nro_nota=7"), QStringList{"2"});
    // The collected response text is written to the local file.
    EXPECT_EQ(AmbienteTroca::le(troca->caminhos.local), "RESULTADO=100\r\nMEMO=Copo d'agua\r\n");
    // The row read 20 times is gone, 3 became 4, the other company's row kept 20, and note 7's row
    // ends with count 2.
    EXPECT_EQ(emissorSql("select txt_nota || ':' || status from NOTAS_TXT_RET order by nNota"),
              (QStringList{"recente:4", "outra loja:20", "RESULTADO=100\r\nMEMO=Copo d'agua\r\n:2"}));
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 7, ""), 0);  // read once only
}

// The probe is a request row with model 965, answered here on the third wait of the scripted
// clock.
TEST_F(TransporteBancoTest, LivenessProbeThroughTheDatabase)
{
    int esperas = 0;
    // Runs at every clock wait; the third inserts the reply for probe number 8.
    amb.relogio().aoEsperar = [&] {
        if (++esperas == 3)
            resposta(k_cnpj, 8, 965, 0, "ok");
    };
    EXPECT_TRUE(troca->StatusNfce(8, 1));
    EXPECT_EQ(emissorSql("select nModelo || ':' || txt_nota from NOTAS_TXT"),
              QStringList{"965:Solicitar status do emissor\r\n"});
    // The probe went through the database, so no status file was written.
    EXPECT_FALSE(QFile::exists(amb.emissor() + "/-fil/status001000000008#" + k_cnpj + ".txt"));

    amb.relogio().aoEsperar = nullptr;
    const qint64 antes = amb.relogio().monotonicoMs();
    EXPECT_FALSE(troca->StatusNfce(9, 1));  // 150 looks in the database, 50 for a file
    // With no reply every look costs one wait: (150 + 50) × 100 = 20000 ms of clock time, so each
    // wait is 100 ms.
    EXPECT_EQ(amb.relogio().monotonicoMs() - antes, (150 + 50) * 100);
}

TEST_F(TransporteBancoTest, DirectTableModeWritesTheNoteIntoTheEmittersTables)
{
    // The id is drawn on the open emitter connection, before the note is written.
    dtm->dtbNfeEmissor.setNome(emissor);
    ASSERT_TRUE(dtm->dtmConectBancoEmissor(true));
    // Each line is section, key, value, in the order the sender meets them.
    NotaDiretaEmissor nota;
    nota.idNota = Novo_Id_Nota_Emissor(*dtm);
    // Expected placement: ide and emit become header rows, transporta a header of type F named
    // TRANSPORTA, and transp and transporta keys fill NOTAS_TRANSP; each Prod cprod starts an item
    // that takes the following item and tax sections; ICMStot goes to totals and dup to NOTAS_FAT.
    nota.linhas = {{"ide", "nnf", "123"},          {"emit", "xnome", "Loja d'Esquina"},
                   {"transp", "modfrete", "9"},    {"transporta", "cpf", ""},
                   {"infadic", "infcpl", "Vlr.aprox.trib.|" + QString(250, 'x') + "|"},
                   {"ICMStot", "vnf", "2,00"},     {"dup", "ndup", "pgt-nfce-DINHEIRO"},
                   {"Prod", "cprod", "10"},        {"Prod", "xprod", "ARROZ"},
                   {"IMPOSTO", "vTotTrib", "0,30"}, {"ICMS00", "cst", "00"},
                   {"Prod", "cprod", "20"},        {"pisaliq", "cst", "01"}};
    // Setting notaDireta switches this send to the direct table mode.
    troca->notaDireta = nota;
    ASSERT_TRUE(troca->Enviar_por_BD(pedidoLocal(123, "[ide]\r\n"), "65"));
    // NOTAS_TXT then holds only the marker text, not the request file.
    EXPECT_EQ(emissorSql("select txt_nota from NOTAS_TXT"), QStringList{"PROCESSAR BANCO DE DADOS DIRETAMENTE"});
    const QString id = QString::number(nota.idNota);
    EXPECT_EQ(emissorSql("select id_nota || ':' || cnpj || ':' || nNota || ':' || nModelo from NOTAS"),
              QStringList{id + ":" + k_cnpj + ":123:65"});
    EXPECT_EQ(emissorSql("select rotulo_cab || ':' || tipo || ':' || coalesce(valor, '') from NOTAS_CAB order by ordem nulls last"),
              (QStringList{"ide:C:123", "emit:C:Loja d'Esquina", "TRANSPORTA:F:"}));
    EXPECT_EQ(emissorSql("select coalesce(modfrete, '') || ':' || coalesce(nome, '') from NOTAS_TRANSP order by ordem nulls last"),
              (QStringList{":modfrete", ":cpf", "9:"}));
    // The lengths fit a split at each '|', with 15 characters before the first, the 250 x's cut
    // into 200 and 50, and no row for the empty tail.
    EXPECT_EQ(emissorSql("select ct_lin || ':' || char_length(texto) from NOTAS_OBS order by ct_lin"),
              (QStringList{"1:15", "2:200", "3:50"}));
    EXPECT_EQ(emissorSql("select n_item || ':' || nome || '=' || valor from NOTAS_ITEM order by ordem"),
              (QStringList{"1:cprod=10", "1:xprod=ARROZ", "1:vTotTrib=0,30", "2:cprod=20"}));
    EXPECT_EQ(emissorSql("select n_item || ':' || secao from NOTAS_ITEM_IMP order by ordem"),
              (QStringList{"1:ICMS00", "2:pisaliq"}));
    EXPECT_EQ(emissorSql("select secao from NOTAS_TOTAIS"), QStringList{"ICMStot"});
    EXPECT_EQ(emissorSql("select valor from NOTAS_FAT"), QStringList{"pgt-nfce-DINHEIRO"});

    // Sent again: the same note id, its rows replaced, its unread answer gone.
    resposta(k_cnpj, 123, 65, 0, "RESULTADO=204");
    // A fresh id is drawn and assigned, yet the rows below keep the first id.
    troca->notaDireta->idNota = Novo_Id_Nota_Emissor(*dtm);
    ASSERT_TRUE(troca->Enviar_por_BD(pedidoLocal(123, "[ide]\r\n"), "65"));
    EXPECT_EQ(emissorSql("select distinct id_nota from NOTAS_ITEM"), QStringList{id});
    // Four item rows, as after the first send, so the old rows were replaced, not added to.
    EXPECT_EQ(emissorSql("select count(*) from NOTAS_ITEM"), QStringList{"4"});
    EXPECT_EQ(emissorSql("select count(*) from NOTAS"), QStringList{"1"});
    EXPECT_EQ(emissorSql("select count(*) from NOTAS_TXT_RET"), QStringList{"0"});
}
