#pragma once
// Fixture of the recording and synchronisation tests: the till's fixture with
// stock for two products, a receivables database, this till's equipment row,
// the simulated printer active, a recording, and a sale of two products.
#include "base/arredondamento.h"
#include "checkout/gravacao_venda.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "pdv_teste.h"

// What another process would see: a fresh attachment, committed rows only.
inline QStringList Gravado(const QString& conexao, const QString& sql)
{
    fb::Banco banco;
    banco.setNome(conexao);
    fb::Transacao t(banco);
    return Primeira_Coluna(t, sql);
}

class GravacaoVendaTest : public PdvTeste {
protected:
    void SetUp() override
    {
        PdvTeste::SetUp();
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (10, 100);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (20, 100);
        )");
        ASSERT_TRUE(receber.dtmConectBanco(true, Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"})));
        Executa_Script(pdv->ibtPDV, "INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (1, 7);");
        ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
        gravacao = std::make_unique<GravacaoVenda>(*pdv, merkal.get(), &receber, nullptr, 1);
        gravacao->defineEquipamento(1);

        // Two products sold, and a record posted without an item number.
        item(1, 10, 2, 20.90);
        item(2, 20, 1, 7.45);
        item(0, 20, 1, 7.45);
    }

    void item(int codItem, qint64 produto, double quantidade, double preco, double precoCadastro = -1)
    {
        venda.addItem();
        ItemVenda& i = *venda.pendente();
        i.cod_item = codItem;
        i.cod_pro = produto;
        i.qtd_ven = quantidade;
        i.vlr_uni = preco;
        i.vlr_uni_cad = precoCadastro < 0 ? preco : precoCadastro;
        i.sub_tot = Arredonda(quantidade * preco, 2);
        i.uni_med = "PACOTE5KG";
        i.trib_pc = 1;
        venda.postaPendente();
    }

    // Half in cash, half on account, for customer 25.
    DadosGravacao metadeAPrazo(qint64 coo) const
    {
        DadosGravacao d;
        d.coo = coo;
        d.cliente = 25;
        d.nomeCliente = "Maria";
        d.pagamentos = {{1, "Dinheiro", 24.63, false, 0}, {3, "Venda a Prazo", 24.62, true, 30}};
        d.subtotal = d.total = d.pago = 49.25;
        return d;
    }

    // The store's cash book, taking sales paid in cash and on account.
    void comCaixaGeral()
    {
        Cria_Banco_Fixture(naLoja("caixaKzt.kzt"), {"caixa.sql"});
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO CONFIG_GERAL VALUES ('CHK4CAIXAGERAL', 'SIM');
            INSERT INTO CONFIG_GERAL VALUES ('CHKLIB_LANC_CX_GERAL', 'SIM');
            INSERT INTO CONFIG_GERAL VALUES ('CHKLANCACX_V_PRAZO', 'SIM');
            INSERT INTO CONFIG_GERAL VALUES ('PC_VENDA_VISTA', '1.1.0.0.0.0');
            INSERT INTO CONFIG_GERAL VALUES ('PC_VEN_DIN', '9');
            INSERT INTO CONFIG_GERAL VALUES ('PC_VENDA_PRAZO', '1.2.0.0.0.0');
        )");
        ASSERT_TRUE(merkal->dtmConectBancoCx(true));
        Executa_Script(merkal->ibtCaixa, R"(
            INSERT INTO CONTASC VALUES (1, 'C', 'Vendas a vista', 1, 1, 0, 0, 0, 0);
            INSERT INTO CONTASC VALUES (2, 'C', 'Vendas a prazo', 1, 2, 0, 0, 0, 0);
        )");
        // The recording reaches the cash book beside the store by itself.
        ASSERT_TRUE(Commit_Retendo(merkal->ibtCaixa));
        merkal->dtmConectBancoCx(false);
    }

    QStringList local(const QString& sql) { return Gravado(pdv->dtbPDV.nome(), sql); }
    QStringList loja(const QString& sql) { return Gravado(merkal->dtbMerkal.nome(), sql); }
    QStringList titulos(const QString& sql) { return Gravado(receber.dtbReceber.nome(), sql); }

    TdtmReceber receber;
    VendaPdv venda;
    std::unique_ptr<GravacaoVenda> gravacao;
};

