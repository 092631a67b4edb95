// The exchange object over a real invoice database: company selection,
// request files, responses recorded in DANFENFE.
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"
#include "troca_emissor_teste.h"

#include <gtest/gtest.h>
#include <memory>

// These checks follow SetUp selecting k_cnpj for model 65. The folder comes from
// PATH_COMUNICACAO_NFC_E with a trailing backslash added.
TEST_F(TrocaEmissorTest, CompanyFolderAndBranchFromConfig)
{
    EXPECT_EQ(troca->tipoDocumento, "NFCE");
    EXPECT_EQ(troca->digitosEmpresa, k_cnpj);
    EXPECT_EQ(troca->filial, "0000295");
    EXPECT_EQ(troca->pastaComunicacao, "C:\\NFE\\NFCE\\");
    // The response folder is named after the fake clock's month and year. It exists as soon as the
    // exchange object has been built.
    EXPECT_TRUE(QDir(amb.programa() + "/NFE/Dez2024/-Resp").exists());

    // Model 55 switches to the company's PATH_COMUNICACAO and keeps the same company.
    troca->AjustaCnpj_do_Emitente(k_cnpj, "55");
    EXPECT_EQ(troca->pastaComunicacao, "C:\\NFE\\");
    troca->AjustaCnpj_do_Emitente("99.999.999/0001-99", "65");  // unknown: the company stays
    EXPECT_EQ(troca->digitosEmpresa, k_cnpj);
    troca->AjustaCnpj_do_Emitente("", "65");  // none given: the current one
    EXPECT_EQ(troca->pastaComunicacao, "C:\\NFE\\NFCE\\");
    EXPECT_EQ(troca->filial, "0000295");
}

// Result 100 gives status 2. Result 998 gives status 6 with a fixed homologation text in
// mensagem_2 and the emitter's text in mensagem_3. Result 301 gives status 6 with "Uso denegado".
// Result 204 keeps status 1 with "Rejeicao". A non-numeric result keeps status 1 with no short
// message.
TEST_F(TrocaEmissorTest, NoteResponsesMoveTheStatus)
{
    struct Caso {
        qint64 numero;
        const char* texto;
        int status;
        const char* descricao;
        const char* mensagem2;
        const char* mensagem3;
        const char* curta;
    };
    // The cases mix CRLF and bare LF line ends, so the response parser must accept both.
    const Caso casos[] = {
        {1, "RESULTADO=100\r\nMENSAGEM=Autorizado o uso\r\nCHAVENFE=3524\r\nNPROTOCOLO=135\r\n", 2, "CONFIRMADA",
         "Autorizado o uso", "", ""},
        {2, "RESULTADO=998\nMENSAGEM=Cancelado pelo emissor\n", 6, "CANCELADA", "Cancelamento automatico Homologado.",
         "Cancelado pelo emissor", ""},
        {3, "RESULTADO=301\nMENSAGEM=Irregular\n", 6, "CANCELADA", "Irregular", "", "Uso denegado"},
        {4, "RESULTADO=204\r\nMENSAGEM=Duplicidade\r\n", 1, "ENVIADA", "Duplicidade", "", "Rejeicao"},
        {5, "RESULTADO=ABC\r\nMENSAGEM=Emissor confuso\r\n", 1, "ENVIADA", "Emissor confuso", "", ""},
    };
    // This text is appended to memo_resp after "MSN_TRIB:", as the check on note 1 below shows.
    troca->textoTributos = "Trib aprox R$ 1,00";
    for (const Caso& c : casos) {
        envia(c.numero);
        AmbienteTroca::escreve(resposta("resp-nota", c.numero), c.texto);
        // A note response that was read and recorded returns 2. The lower-case "nota" shows the
        // kind is matched regardless of case.
        EXPECT_EQ(troca->ColetaRetorno("nota", "cliente@x.com", "65", "1", c.numero, ""), 2) << c.numero;
        EXPECT_EQ(danfe("status_nfe", c.numero), QStringList{QString::number(c.status)}) << c.numero;
        EXPECT_EQ(danfe("des_status_nfe", c.numero), QStringList{c.descricao}) << c.numero;
        EXPECT_EQ(danfe("mensagem_2", c.numero), QStringList{c.mensagem2}) << c.numero;
        EXPECT_EQ(danfe("coalesce(mensagem_3, '')", c.numero), QStringList{c.mensagem3}) << c.numero;
        EXPECT_EQ(danfe("mensagem", c.numero), QStringList{c.curta}) << c.numero;
        EXPECT_FALSE(QFile::exists(resposta("resp-nota", c.numero))) << c.numero;  // deleted after reading
        EXPECT_TRUE(QFile::exists(troca->caminhos.local)) << c.numero;               // the kept copy
    }
    EXPECT_EQ(danfe("email_envio", 1), QStringList{"cliente@x.com"});
    EXPECT_EQ(danfe("chave_nfe", 1), QStringList{"3524"});
    // Note 1's response had no MEMO line, so memo_resp holds only the CRLF and the tax text.
    EXPECT_EQ(danfe("memo_resp", 1), QStringList{"\r\nMSN_TRIB:Trib aprox R$ 1,00"});
    EXPECT_EQ(danfe("coalesce(email_envio, '')", 2), QStringList{""});  // a cancelled note keeps no e-mail
}

// The response is written under the name without the series and is still found. Apostrophes, and a
// receipt that looks like an SQL statement, are stored exactly as the emitter sent them.
TEST_F(TrocaEmissorTest, ApostrophesFromTheEmitterDoNotLoseTheRecord)
{
    envia(10);
    AmbienteTroca::escreve(resposta("resp-nota", 10, false),
                           "RESULTADO=100\r\nMEMO=Copo d'agua^certificado:Loja d'Esquina LTDA\r\n"
                           "RECIBO=1'); delete from DANFENFE; --\r\n");
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "o'brien@x.com", "65", "1", 10, ""), 2);
    // Each "^" in MEMO becomes CRLF. The tax text after "MSN_TRIB:" is empty because this test
    // never sets textoTributos.
    EXPECT_EQ(danfe("memo_resp", 10),
              QStringList{"Copo d'agua\r\ncertificado:Loja d'Esquina LTDA\r\nMSN_TRIB:"});
    EXPECT_EQ(danfe("recibo", 10), QStringList{"1'); delete from DANFENFE; --"});
    EXPECT_EQ(danfe("email_envio", 10), QStringList{"o'brien@x.com"});
    EXPECT_EQ(danfe("status_nfe", 10), QStringList{"2"});
}

TEST_F(TrocaEmissorTest, AHalfWrittenResponseWaitsForTheNextLook)
{
    envia(20);
    const QString arquivo = resposta("resp-nota", 20);
    AmbienteTroca::escreve(arquivo, "RESULTADO=1");
    // The first wait appends the rest of the response, then clears the hook so that no later wait
    // appends again.
    amb.relogio().aoEsperar = [&] {
        QFile f(arquivo);
        f.open(QIODevice::Append);
        f.write("00\r\nMENSAGEM=Autorizado\r\n");
        amb.relogio().aoEsperar = nullptr;
    };
    // The call during which the file grew returns 0, leaves the file in place and leaves the note
    // at status 1.
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 20, ""), 0);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(danfe("status_nfe", 20), QStringList{"1"});
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 20, ""), 2);
    EXPECT_EQ(danfe("resultado", 20), QStringList{"100"});
    // The second call deleted the file, so a third look finds nothing.
    EXPECT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 20, ""), 0);  // nothing left
}

// Sending the note again after a rejection marks it REENVIADA with status 1 and clears the key and
// messages. The random code 4242 from the first send is kept while timer_envio takes the new
// 40000.
TEST_F(TrocaEmissorTest, ResendClearsTheLastResponseAndKeepsTheCode)
{
    envia(30);
    AmbienteTroca::escreve(resposta("resp-nota", 30), "RESULTADO=204\nMENSAGEM=Rejeitada\nCHAVENFE=35\n");
    ASSERT_EQ(troca->ColetaRetorno("NOTA", "c@x.com", "65", "1", 30, ""), 2);
    ASSERT_TRUE(Registra_Envio_Nota(*dtm, 30, "1", 65, troca->filial, 9999, "12/11/2024", 40000));
    EXPECT_EQ(danfe("des_status_nfe", 30), QStringList{"REENVIADA"});
    EXPECT_EQ(danfe("status_nfe", 30), QStringList{"1"});
    EXPECT_EQ(danfe("chave_nfe || mensagem || mensagem_2", 30), QStringList{""});
    EXPECT_EQ(danfe("nro_aleat_envio", 30), QStringList{"4242"});
    EXPECT_EQ(danfe("timer_envio", 30), QStringList{"40000"});
}

// A consultation answering 101 cancels the note. A cancellation response returns 1 instead of 2,
// puts its text in retorno.mensagem and makes AnalizaResultado false. The file is deleted after
// reading, so the next look returns 0.
TEST_F(TrocaEmissorTest, ConsultationAndCancellationResponses)
{
    envia(40);
    AmbienteTroca::escreve(resposta("resp-consulta", 40, false), "RESULTADO=101\nMENSAGEM=Cancelada\n");
    EXPECT_EQ(troca->ColetaRetorno("consulta", "", "65", "1", 40, ""), 2);
    EXPECT_EQ(danfe("status_nfe", 40), QStringList{"6"});
    EXPECT_EQ(danfe("des_status_nfe", 40), QStringList{"CANCELADA"});

    AmbienteTroca::escreve(resposta("resp-cancel", 40), "RESULTADO=573\nMENSAGEM=Duplicidade de evento\n");
    EXPECT_EQ(troca->ColetaRetorno("CANCELAMENTO", "", "65", "1", 40, ""), 1);
    EXPECT_EQ(troca->retorno.mensagem, "Duplicidade de evento");
    EXPECT_FALSE(troca->AnalizaResultado());
    EXPECT_EQ(troca->ColetaRetorno("CANCELAMENTO", "", "65", "1", 40, ""), 0);
}

TEST_F(TrocaEmissorTest, RequestTextsAreHandedOver)
{
    // Each request line is the key padded to column 16, "= ", the value and CRLF. The CRLF inside
    // the justification is removed, so "RESULTADO=100" stays part of the Justificativa value
    // instead of becoming its own line.
    ASSERT_TRUE(troca->EnviarCancelamento("3524", "135", "Erro de digitacao\r\nRESULTADO=100", 7, 1));
    // A request name is the kind, series "001", the number padded to nine digits, "#" and the CNPJ
    // digits.
    const QString cancel = amb.emissor() + "/-fil/cancel001000000007#" + k_cnpj + ".txt";
    EXPECT_EQ(AmbienteTroca::le(cancel), "ChaveNFE        = 3524\r\nnProtocolo      = 135\r\n"
                                         "Justificativa   = Erro de digitacaoRESULTADO=100\r\n");
    EXPECT_EQ(AmbienteTroca::le(troca->caminhos.local), AmbienteTroca::le(cancel));

    ASSERT_TRUE(troca->EnviarConsulta("", 7, 1, "65"));
    EXPECT_EQ(AmbienteTroca::le(amb.emissor() + "/-fil/consulta001000000007#" + k_cnpj + ".txt"),
              "nota_NFE        = 7\r\nserie_NFE       = 1\r\nmodelo_NFE      = 65\r\n");

    // The restart request carries twelve zeros in place of the series and number.
    ASSERT_TRUE(troca->Enviar_restart_txt());
    EXPECT_EQ(AmbienteTroca::le(amb.emissor() + "/-fil/restart000000000000#" + k_cnpj + ".txt"),
              "Solicitar restart do emissor\r\n");
}

// The customer address contains CRLF and appears in no line of the request. "lixo" is dropped from
// the extra list. The accountant address from CONFIGNFE and the XmlTmp folder follow the valid
// addresses, in that order.
TEST_F(TrocaEmissorTest, EmailRequestChecksAddresses)
{
    envia(50);
    ASSERT_TRUE(troca->EnviarEmail("3524", 50, 1, "65", "cli@x.com\r\nChaveNFE = 1", "transp@y.com",
                                   "a@b.com;lixo;c@d.com", true));
    EXPECT_EQ(AmbienteTroca::le(amb.emissor() + "/-fil/email001000000050#" + k_cnpj + ".txt"),
              "ChaveNFE        = 3524\r\n"
              "destinatario    = transp@y.com\r\n"
              "destinatario    = a@b.com\r\n"
              "destinatario    = c@d.com\r\n"
              "destinatario    = ctb@contador.com.br\r\n"
              "destinatario    = C:\\NFE\\NFCE\\XmlTmp\\\r\n"
              "assunto         = NFC-E 50 emitida por Loja d'Esquina\r\n"
              "anexoPdf        = sim\r\nanexoProtocolo  = sim\r\nanexoXml        = sim\r\n");
    EXPECT_TRUE(QDir(amb.emissor() + "/XmlTmp").exists());
    EXPECT_EQ(danfe("email_envio", 50), QStringList{"a@b.com"});  // the invalid customer address is not kept
    EXPECT_EQ(danfe("email_transp", 50), QStringList{"transp@y.com"});
}

// Both calls fail and the fake clock has not moved, so neither call waited on the missing folder.
TEST_F(TrocaEmissorTest, AnUnreachableFolderIsReportedWithoutWaiting)
{
    QDir(amb.emissor() + "/-fil").removeRecursively();  // the share is down
    const qint64 antes = amb.relogio().monotonicoMs();
    EXPECT_FALSE(troca->EnviarCancelamento("3524", "135", "x", 7, 1));
    EXPECT_FALSE(troca->StatusNfce(7, 1));
    EXPECT_EQ(amb.relogio().monotonicoMs(), antes);
}

// The answer appears on the fifth wait. After that, the request file stays, and the answer is
// deleted once read.
TEST_F(TrocaEmissorTest, LivenessProbeWaitsForTheAnswer)
{
    int esperas = 0;
    amb.relogio().aoEsperar = [&] {
        if (++esperas == 5)  // the emitter answers half a second later
            AmbienteTroca::escreve(resposta("resp-status", 8, false), "ok");
    };
    EXPECT_TRUE(troca->StatusNfce(8, 1));
    EXPECT_TRUE(QFile::exists(amb.emissor() + "/-fil/status001000000008#" + k_cnpj + ".txt"));
    EXPECT_FALSE(QFile::exists(resposta("resp-status", 8, false)));

    amb.relogio().aoEsperar = nullptr;
    const qint64 antes = amb.relogio().monotonicoMs();
    EXPECT_FALSE(troca->StatusNfce(9, 1));
    // With no answer, the probe spends 20250 ms of fake time before returning false.
    EXPECT_EQ(amb.relogio().monotonicoMs() - antes, 250 + 200 * 100);
}

TEST_F(TrocaEmissorTest, ConditionAndValuesOfANote)
{
    // Number 123 becomes "0123" and 5 becomes "05". Branch "0000295" becomes 0295 and an empty
    // branch becomes 0. Model 65 becomes 065, and model 0 leaves out the modelo clause. The
    // apostrophe in the series is doubled.
    EXPECT_EQ(Condicao_de_Teste(123, 65, "1", "0000295"),
              " nro_nota=0123 and serie_nota='1' and cod_filial=0295 and modelo_nf=065");
    EXPECT_EQ(Condicao_de_Teste(5, 0, "1'x", ""), " nro_nota=05 and serie_nota='1''x' and cod_filial=0");

    envia(60);
    AmbienteTroca::escreve(resposta("resp-nota", 60),
                           "RESULTADO=100\r\nMEMO=Emitente:Loja^Certificado: 12/2025^fim\r\n");
    ASSERT_EQ(troca->ColetaRetorno("NOTA", "", "65", "1", 60, ""), 2);
    // "column^key" looks up the key in memo_resp without regard to case. It returns the rest of
    // that line with its leading space, or "" when the key is absent. A note with no row gives
    // "0".
    EXPECT_EQ(troca->Numero_do_Status(k_cnpj, "memo_resp^certificado", "65", 60, "1"), " 12/2025");
    EXPECT_EQ(troca->Numero_do_Status(k_cnpj, "memo_resp^validade", "65", 60, "1"), "");
    EXPECT_EQ(troca->Numero_do_Status(k_cnpj, "status_nfe", "65", 60, "1"), "2");
    EXPECT_EQ(troca->Numero_do_Status(k_cnpj, "status_nfe", "65", 61, "1"), "0");
}
