// The payment arithmetic, the confirmation checks and the credit decision.
#include "closing/clientes_venda.h"
#include "closing/leitura_subtotal.h"
#include "checkout/pagamento_venda.h"

#include <gtest/gtest.h>

namespace {

// Builds one payment form row; parcela "S" marks a form with instalments and tef goes to Tem_Tef,
// both "N" unless given.
FormaPagamentoVenda Forma(int codigo, const char* nome, int tecla, const char* parcela = "N", const char* tef = "N")
{
    FormaPagamentoVenda f;
    f.Codigo = codigo;
    f.nome_merkal = QString::fromUtf8(nome);
    f.Tecla_direta = tecla;
    f.tem_parcelas = parcela;
    f.Tem_Tef = tef;
    return f;
}

// In name order, as the screen walks them.
PagamentoVenda Pagamento(double total)
{
    // By index: 0 is "A prazo" (code 4, key 3, instalments), 1 the card (code 3, Tem_Tef "L"), 2
    // cheque, 3 cash; Prepara_Total with "Dinheiro" and key 1 puts the whole total on the cash
    // row, which tests later overwrite through formas[3].
    PagamentoVenda p;
    p.formas = {Forma(4, "A prazo", 3, "S"), Forma(3, "Cartao Credito", 0, "N", "L"), Forma(2, "CHEQUE", 2),
                Forma(1, "DINHEIRO", 1)};
    p.Prepara_Total(total, "Dinheiro", 1);
    return p;
}

// Returns -1 for a code with no row, so a missing row can never pass a check for 0 or for an
// amount.
double Valor(const PagamentoVenda& p, int codigo)
{
    for (const auto& f : p.formas)
        if (f.Codigo == codigo)
            return f.Vlr_pago;
    return -1;
}

TEST(PagamentoVenda, TeclaPreencheALinhaDaForma)
{
    struct Caso { const char* modo; int codigo; int forma; };
    // Each case gives the mode, the key and the code of the row expected to hold the amount;
    // "Venda_a_Prazo" with key 3 lands on code 4 because that row's Tecla_direta is 3.
    for (const Caso& c : {Caso{"Dinheiro", 1, 1}, Caso{"Cheque", 2, 2}, Caso{"Venda_a_Prazo", 3, 4}, Caso{"Cartao", 0, 3}}) {
        PagamentoVenda p = Pagamento(50);
        // The payment was already prepared for 50 in cash; pago 80 shows that the old cash amount
        // does not stay beside the new row.
        p.Prepara_Total(80, c.modo, c.codigo);
        EXPECT_DOUBLE_EQ(Valor(p, c.forma), 80) << c.modo;
        EXPECT_DOUBLE_EQ(p.pago, 80) << c.modo;
        EXPECT_DOUBLE_EQ(p.troco, 0) << c.modo;
    }
    // "Cartao" fills the first credit row only.
    PagamentoVenda p = Pagamento(10);
    p.formas.push_back(Forma(5, "Crédito loja", 0));
    p.Prepara_Total(30, "Cartao", 0);
    EXPECT_DOUBLE_EQ(Valor(p, 3), 30);
    EXPECT_DOUBLE_EQ(Valor(p, 5), 0);
}

TEST(PagamentoVenda, DescontoEAcrescimoEntramNosValoresPagos)
{
    PagamentoVenda desconto = Pagamento(100);
    desconto.descontoValor = 10;
    desconto.Calcula_totais_desc_acres();
    EXPECT_DOUBLE_EQ(Valor(desconto, 1), 90);
    EXPECT_DOUBLE_EQ(desconto.troco, 0);

    PagamentoVenda acrescimo = Pagamento(100);
    acrescimo.acrescimoValor = 5;
    acrescimo.Calcula_totais_desc_acres();
    EXPECT_DOUBLE_EQ(Valor(acrescimo, 1), 105);

    // Nothing paid yet: the shortfall stays.
    PagamentoVenda nada = Pagamento(100);
    // Cash emptied so nothing is paid; the 10 off makes 90 due, troco = 0 − 90 = −90, and no row
    // is filled in its place.
    nada.formas[3].Vlr_pago = 0;
    nada.descontoValor = 10;
    nada.Calcula_totais_desc_acres();
    EXPECT_DOUBLE_EQ(nada.troco, -90);
    EXPECT_DOUBLE_EQ(Valor(nada, 1), 0);
}

TEST(PagamentoVenda, SomasEmCentavos)
{
    PagamentoVenda p = Pagamento(100);
    p.formas[0].Vlr_pago = 0;
    // 33,33 + 33,33 + 33,34 = 100,00 in cents, though the double sum need not be exactly 100;
    // troco rounded to cents is 0, and an empty string means no check failed.
    p.formas[1].Vlr_pago = 33.33;
    p.formas[2].Vlr_pago = 33.33;
    p.formas[3].Vlr_pago = 33.34;
    p.Calcula_totais();
    EXPECT_EQ(Centavos(p.troco), 0);
    EXPECT_EQ(p.Verifica_Confirmacao([](qint64) { return true; }), "");

    p.formas[3].Vlr_pago = -5;  // a negative amount goes back to 0
    p.Calcula_totais();
    EXPECT_DOUBLE_EQ(p.formas[3].Vlr_pago, 0);
}

TEST(PagamentoVenda, ChecagensDaConfirmacao)
{
    const auto aceita = [](qint64) { return true; };
    PagamentoVenda curto = Pagamento(100);
    curto.formas[3].Vlr_pago = 60;
    EXPECT_EQ(curto.Verifica_Confirmacao(aceita), "Valor pago menor que o total");

    // Rows in name order: CHEQUE already covers the total, DINHEIRO may not add change.
    PagamentoVenda demais = Pagamento(100);
    demais.formas[2].Vlr_pago = 100;
    demais.formas[3].Vlr_pago = 10;
    EXPECT_EQ(demais.Verifica_Confirmacao(aceita), "Forma de pagamento DINHEIRO, superou os valores pagos");

    // Any card kind above the total is refused.
    PagamentoVenda cartao = Pagamento(100);
    cartao.formas[3].Vlr_pago = 0;
    cartao.formas[1].Vlr_pago = 120;
    // With the card row at 120 the sum exceeds 100, and the refusal is the TEF message.
    EXPECT_EQ(cartao.Verifica_Confirmacao(aceita),
              "O valor de pagamento em TEF não pode ser maior que o valor total da venda.");

    PagamentoVenda prazo = Pagamento(100);
    prazo.Prepara_Total(100, "Venda_a_Prazo", 3);
    // Prepara_Total moves the 100 to the instalment row; with no client that check fails first,
    // and with client 7 a callback returning false gives the refusal.
    EXPECT_EQ(prazo.Verifica_Confirmacao(aceita), "Cliente deve ser informado para forma de pagamento parcelada.");
    prazo.cliente.codigo = 7;
    EXPECT_EQ(prazo.Verifica_Confirmacao([](qint64) { return false; }), "Cliente com análise não liberada.");
}

TEST(PagamentoVenda, CreditoValeParaOValorAPrazo)
{
    PagamentoVenda p = Pagamento(100);
    int verificacoes = 0;
    const auto credito = [&](qint64, double valor) {
        ++verificacoes;
        return valor <= 60;
    };
    // Chosen before anything is on account: approved without a check.
    EXPECT_TRUE(p.Aprova_Cliente(7, credito));
    EXPECT_EQ(p.clienteAprovado, 7);
    EXPECT_EQ(verificacoes, 0);

    p.formas[3].Vlr_pago = 50;
    p.formas[0].Vlr_pago = 50;
    p.cliente.codigo = 7;
    // The total stays 100 throughout; only 50 is on account and 50 ≤ 60 passes, so the limit
    // applies to the on-account value, not the total.
    EXPECT_EQ(p.Verifica_Confirmacao([&](qint64 c) { return p.Aprova_Cliente(c, credito); }), "");
    EXPECT_EQ(verificacoes, 1);

    // Raised after the approval: checked again, and refused above the limit.
    p.formas[3].Vlr_pago = 30;
    p.formas[0].Vlr_pago = 70;
    // Raising the on-account part to 70 after client 7 was approved makes Aprova_Cliente call the
    // checker again, and 70 > 60 refuses.
    EXPECT_EQ(p.Verifica_Confirmacao([&](qint64 c) { return p.Aprova_Cliente(c, credito); }),
              "Cliente com análise não liberada.");
    EXPECT_EQ(verificacoes, 2);
}

TEST(Credito, DecisaoDaClasse)
{
    struct Caso { const char* lib; const char* blo; bool senhaOuLimite; DecisaoCredito r; };
    // In these rows lib "F" is refused, lib "T" asks for a password when senhaOuLimite is true and
    // is refused otherwise, and empty flags are accepted.
    const Caso casos[] = {
        {"F", "F", false, DecisaoCredito::Recusado}, {"F", "T", true, DecisaoCredito::Recusado},
        {"T", "T", true, DecisaoCredito::PedeSenha}, {"T", "T", false, DecisaoCredito::Recusado},
        {"T", "F", true, DecisaoCredito::PedeSenha}, {"", "", false, DecisaoCredito::Aceito},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Decide_Credito(c.lib, c.blo, c.senhaOuLimite), c.r) << c.lib << c.blo << c.senhaOuLimite;
}

TEST(Credito, FiltroDoDocumento)
{
    EXPECT_EQ(Filtro_Documento("529.982.247-25"), "pes_cpf='529.982.247-25'");
    EXPECT_EQ(Filtro_Documento("52998224725"), "pes_cpf='529.982.247-25'");
    EXPECT_EQ(Filtro_Documento("11222333000181"), "pes_cnpj='11.222.333/0001-81'");
    // Eleven digits give a CPF filter and fourteen a CNPJ filter, both written with their masks;
    // an all-equal-digit CPF or a short value gives "1=2", a condition no row meets.
    EXPECT_EQ(Filtro_Documento("111.111.111-11"), "1=2");
    EXPECT_EQ(Filtro_Documento("1234"), "1=2");
}

TEST(Subtotal, TextoDoDispositivo)
{
    EXPECT_DOUBLE_EQ(Le_Subtotal_Dispositivo("45,85"), 45.85);
    EXPECT_DOUBLE_EQ(Le_Subtotal_Dispositivo("1.234,56"), 1234.56);
    // The comma is the decimal mark and a dot is a thousands mark before one ("1.234,56") but the
    // decimal mark without one ("45.85"); empty text reads as 0.
    EXPECT_DOUBLE_EQ(Le_Subtotal_Dispositivo("45.85"), 45.85);
    EXPECT_DOUBLE_EQ(Le_Subtotal_Dispositivo(""), 0);
}

}  // namespace
