// The card-service rows of a payment: amounts in order, transaction types,
// the payment the receipt links to, and what is refused before any charge.
#include "closing/cartoes_servico.h"

#include <gtest/gtest.h>

namespace {

FormaPagamentoVenda Forma(const char* nome, const char* tef, double valor, const char* indice = "03")
{
    FormaPagamentoVenda f;
    f.nome_merkal = QString::fromUtf8(nome);
    f.nome_ecf = QString::fromUtf8(nome).toUpper();
    f.Tem_Tef = tef;
    f.Vlr_pago = valor;
    f.Ind_forma_no_ecf = indice;
    return f;
}

}  // namespace

TEST(CartoesServico, TresCartoesPreenchemOsValoresEmOrdem)
{
    const CartoesServico c = Cartoes_Servico({Forma("Dinheiro", "N", 10), Forma("Credito", "S", 30, "04"),
                                              Forma("Debito", "S", 20, "05"), Forma("PIX", "S", 5, "06")},
                                             true, false);
    EXPECT_TRUE(c.recusa.isEmpty());
    EXPECT_EQ(c.tipos, "CRT;CRT;CARTDIGI;");
    EXPECT_DOUBLE_EQ(c.valores[0], 30);
    EXPECT_DOUBLE_EQ(c.valores[1], 20);
    EXPECT_DOUBLE_EQ(c.valores[2], 5);
    EXPECT_DOUBLE_EQ(c.total, 55);
    EXPECT_EQ(c.servico(), "SITEF");
    EXPECT_EQ(c.identificadorPagamento, "06");  // the device index of the last card row
    EXPECT_EQ(Cartoes_Servico({Forma("Credito", "C", 30)}, true, true).identificadorPagamento, "CREDITO");
}

TEST(CartoesServico, RecusadosAntesDeCobrar)
{
    const struct {
        const char* caso;
        std::vector<FormaPagamentoVenda> formas;
        bool recusa;
    } casos[] = {
        {"quatro cartões",
         {Forma("A", "C", 1), Forma("B", "C", 1), Forma("C", "C", 1), Forma("D", "C", 1)},
         true},
        {"dois serviços", {Forma("A", "C", 1), Forma("B", "S", 1)}, true},
        {"cartão digitado não é do serviço", {Forma("A", "C", 1), Forma("B", "L", 1)}, false},
        {"linha sem valor não conta", {Forma("A", "C", 1), Forma("B", "S", 0)}, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(!Cartoes_Servico(c.formas, true, false).recusa.isEmpty(), c.recusa) << c.caso;
    // Without card-service forms at the till nothing goes through a service.
    EXPECT_TRUE(Cartoes_Servico({Forma("A", "C", 1)}, false, false).tipoCartao.isEmpty());
}
