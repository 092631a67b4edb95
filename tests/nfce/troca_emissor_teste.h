/*
 * Sets up each exchange test on a Firebird database made from nfe_merkal.sql inside
 * AmbienteTroca's temporary folder, adds a CONFIGNFE table with two companies, and builds the
 * exchange object with the second company selected for model 65. The members are declared as amb,
 * dtm, troca, so the environment variables and fake clock are in place before the database and
 * exchange object exist, and the exchange object is destroyed first, before amb restores them.
 * resposta builds the file names the emitter answers under, danfe reads DANFENFE columns of one
 * note, and envia registers a note as sent.
 */
#pragma once
// Fixture of the exchange tests over a real invoice database: two issuing
// companies (the second one selected, NFC-e folder "C:\\NFE\\NFCE"), the
// exchange object, and helpers for response files and DANFENFE columns.
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"
#include "troca_apoio.h"

#include <gtest/gtest.h>
#include <memory>

// The digits of the second company's CNPJ in CONFIGNFE; file names and AjustaCnpj_do_Emitente use
// this form.
inline constexpr const char* k_cnpj = "12345678000295";

class TrocaEmissorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString banco = Cria_Banco_Fixture(amb.pasta().caminho("danfe.kzt"), {"nfe_merkal.sql"});
        dtm = std::make_unique<TdtmNFE>(banco);
        dtm->dtmConectBanco(true);
        // CONFIGNFE is filled and committed before TfrmNFE_2G is built, so the exchange object's
        // company selection can read both rows.
        Executa_Script(dtm->ibtNFE,
                       "CREATE TABLE CONFIGNFE (CNPJ_EMI VARCHAR(18), NOM_EMI VARCHAR(60), "
                       "PATH_COMUNICACAO VARCHAR(80), PATH_COMUNICACAO_NFC_E VARCHAR(80), "
                       "PATH_COMUNICACAO_NFS_E VARCHAR(80), PATH_BD_EMISSOR_NFE VARCHAR(150), "
                       "EMAIL_CTB VARCHAR(150), CONTINGENCIA INTEGER);");
        dtm->INSERTFILE("CONFIGNFE", {"CNPJ_EMI", "11.111.111/0001-91", "NOM_EMI", "A Outra", "PATH_COMUNICACAO",
                                      "C:\\OUTRA"});
        // This company has an NFC-e path and an accountant address; the address appears as a
        // destinatario line in e-mail requests.
        dtm->INSERTFILE("CONFIGNFE", {"CNPJ_EMI", "12.345.678/0002-95", "NOM_EMI", "Loja d'Esquina",
                                      "PATH_COMUNICACAO", "C:\\NFE", "PATH_COMUNICACAO_NFC_E", "C:\\NFE\\NFCE",
                                      "EMAIL_CTB", "ctb@contador.com.br"});
        ASSERT_TRUE(dtm->dtmNFECommit());
        troca = std::make_unique<TfrmNFE_2G>(*dtm);
        troca->AjustaCnpj_do_Emitente(k_cnpj, "65");
    }

    // With numero 7, this gives "<emissor>/-resp/resp-nota001000000007#12345678000295.txt". With
    // comSerie false the "001" is dropped, so the name reads "resp-nota000000007#...".
    QString resposta(const QString& nome, qint64 numero, bool comSerie = true) const
    {
        return amb.emissor() + "/-resp/" + nome + (comSerie ? "001" : "") +
               QString::number(numero).rightJustified(9, '0') + "#" + k_cnpj + ".txt";
    }
    // Selects the given expression for note numero, series "1", model 65 and the branch the
    // exchange object selected. The result is one string per matching row, or an empty list when
    // no row matches.
    QStringList danfe(const QString& campo, qint64 numero)
    {
        return Primeira_Coluna(dtm->ibtNFE, "select " + campo + " from DANFENFE where " +
                                                Condicao_de_Teste(numero, 65, "1", troca->filial));
    }
    void envia(qint64 numero)
    {
        // The values 4242 and 36000 are the ones ResendClearsTheLastResponseAndKeepsTheCode later
        // compares against.
        ASSERT_TRUE(Registra_Envio_Nota(*dtm, numero, "1", 65, troca->filial, 4242, "12/10/2024", 36000));
    }

    AmbienteTroca amb;
    std::unique_ptr<TdtmNFE> dtm;
    std::unique_ptr<TfrmNFE_2G> troca;
};

