#pragma once
// Fixture of the till tests: a store database with a few products (on the
// loopback server when the tests have one), a local database made by the
// upgrade, scripted dialogs and the simulated fiscal printer writing to a file.
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

class PdvTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = qgetenv("MERKAL_PDV_HOME");
        qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        // After the model: its upgrade installs and removes dialogs of its own.
        Instala_Dialogos(&dialogos);
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        merkal = std::make_unique<TdtmMerkal>();
        // The store is another machine's database: on the loopback server when the tests have one.
        ASSERT_TRUE(merkal->dtmConectBanco(
            true, Cria_Banco_Fixture(naLoja("merkal.kzt"), {"merkal.sql", "merkal_produtos.sql", "merkal_vendas.sql"})));
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_ICMS_PROG, PRO_ICMS_ALIQ)
              VALUES (10, '7891000100103', 'ARROZ TIPO 1 5KG', 'ARROZ', 'PACOTE5KG', 20.90, 'T18', 18);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1)
              VALUES (20, '20', 'FEIJAO PRETO', 'FEIJAO', 'UN', 7.45);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_VLR_1) VALUES (30, '30', 'SEM APELIDO', 5);
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_VLR_1) VALUES (40, '40', 'AVULSO', 'AVULSO', 0);
        )");
        libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
        porta = QDir(pasta.caminho("")).filePath("ecf.prn");
    }
    void TearDown() override
    {
        Instala_Dialogos(nullptr);
        qputenv("MERKAL_PDV_HOME", anterior_);
    }

    // A database beside the store's, reached the way the store is.
    QString naLoja(const QString& nome) const
    {
        return Servidor_Teste().isEmpty() ? pasta.caminho(nome) : Servidor_Teste() + ":" + pasta.caminho(nome);
    }

    // Rows of the recovery table as "item:product:unit".
    QStringList recuperacao()
    {
        return Primeira_Coluna(pdv->ibtPDV, "select pre_nro_item || ':' || pre_pro_cod || ':' || pre_uni_med "
                                            "from tmp_prevenda_item order by pre_nro_item");
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
    std::unique_ptr<TdtmMerkal> merkal;
    QString porta;

private:
    QByteArray anterior_;
};
