/*
 * Gives look-up tests a Qt application, a scripted dialog hook and four open, seeded databases
 * under a test folder. SetUp must run in its order: the application first, then the copy of the
 * upgraded local database, then the dialogs, then each database is connected and filled by script.
 * bancos() hands all four to the code under test, and cliente() and clientes() read the
 * receivables data back for checks. TearDown removes the dialog hook before the members are
 * destroyed.
 */
#pragma once
// Fixture of the look-up tests: a local database made by the upgrade (the
// quick-grid metadata), the receivables database with two customers, the
// store with two products and an invoice database with two postal codes.
#include "aplicacao_qt.h"
#include "base/dialogos.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/tcon_pessoa_produto.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class ConsultaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        // The hook points at a member, so TearDown must clear it before the fixture goes.
        Instala_Dialogos(&dialogos);
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        receber = std::make_unique<TdtmReceber>();
        ASSERT_TRUE(receber->dtmConectBanco(true, Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"})));
        Executa_Script(receber->ibtReceber, R"(
            INSERT INTO CLIENTES (CODIGO, NOME, FANTASIA, TIPOCLI, CPF, CNPJ, ENDERECO, CIDADE, UF, CEP, FONE1, CELULAR, ATIVO)
              VALUES (1, 'MARIA DA SILVA', 'MARIA', 'F', '529.982.247-25', '', 'RUA A 10', 'PELOTAS', 'RS',
                      '96.010-000', '5332220000', '53999990000', 'A');
            INSERT INTO CLIENTES (CODIGO, NOME, TIPOCLI, CPF, CNPJ, ENDERECO, CIDADE, UF, ATIVO)
              VALUES (2, 'JOSE SOUZA', 'F', '111.444.777-35', '', 'RUA B 20', 'RIO GRANDE', 'RS', 'A');
            SET GENERATOR GERA_CODIGO_CLIENTE TO 10;
        )");
        merkal = std::make_unique<TdtmMerkal>();
        ASSERT_TRUE(merkal->dtmConectBanco(
            true, Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql", "merkal_produtos.sql", "merkal_vendas.sql", "merkal_consulta.sql"})));
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO MERCADORIAS (COD_RED, COD_BAR, NOM_MER, VLR_VEN) VALUES (10, '7891000100103', 'ARROZ', 20.9);
            INSERT INTO MERCADORIAS (COD_RED, COD_BAR, NOM_MER, VLR_VEN) VALUES (20, '20', 'FEIJAO', 7.45);
            INSERT INTO MERCADORIAS (COD_RED, COD_BAR, NOM_MER, PRO_ATIVO) VALUES (30, '30', 'FORA DE LINHA', 'F');
        )");
        nfe = std::make_unique<TdtmNFE>(Cria_Banco_Fixture(pasta.caminho("Danfe_PDV.kzt"), {"nfe_cep.sql"}));
        Executa_Script(nfe->ibtNFE, R"(
            INSERT INTO CEP VALUES ('96.010-000', '96.010', 'PELOTAS', 'RS');
            INSERT INTO CEP VALUES ('95.000-000', '95.000', 'CAXIAS DO SUL', 'RS');
        )");
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    // The databases are passed in the order BancosConsulta takes them.
    BancosConsulta bancos() { return {pdv.get(), merkal.get(), receber.get(), nfe.get()}; }

    // A customer's columns, '|'-separated.
    QString cliente(qint64 codigo, const QString& colunas)
    {
        // value(0) gives an empty string when no customer has that code.
        const QStringList r = Primeira_Coluna(receber->ibtReceber, "select " + colunas + " from clientes where codigo=" +
                                                                       QString::number(codigo));
        return r.value(0);
    }
    int clientes() { return Primeira_Coluna(receber->ibtReceber, "select count(*) from clientes").value(0).toInt(); }

    // pasta is declared first, so it is destroyed last, after every database has closed.
    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
    std::unique_ptr<TdtmReceber> receber;
    std::unique_ptr<TdtmMerkal> merkal;
    std::unique_ptr<TdtmNFE> nfe;
};
