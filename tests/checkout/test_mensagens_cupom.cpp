// The free texts of a closed sale: template fields, coupon message,
// additional receipt and coupon copy.
#include "checkout/mensagens_cupom.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

// Line separator for every multi-line text expected here: the messages join their lines with CR
// LF.
const QString Q = QStringLiteral("\r\n");

// A sale with no customer record, so the p. fields are read from the payment screen. As the
// expected texts show, the four estado values feed ^c.numero_coo^, ^c.data^, ^c.valor_total^ and
// ^c.valor_prazo^.
ContextoMensagens Sem_Cliente()
{
    ContextoMensagens ctx;
    ctx.tela.edtCliente = "JOAO DA SILVA SAURO PEREIRA DOS SANTOS FILHO";
    ctx.tela.edtCpfCnpj = "123.456.789-01";
    ctx.tela.edtEndereco = "RUA DAS FLORES, 10";
    ctx.tela.edtCidade = "CURITIBA";
    ctx.operador_caixa = "Operador: MARIA";
    ctx.estado = {"000123", "13/12/2026", 1234.56, 1000};
    return ctx;
}

// The same sale with customer 57 loaded, so the p. fields now come from the record instead of the
// screen.
ContextoMensagens Com_Cliente()
{
    ContextoMensagens ctx = Sem_Cliente();
    ClienteMensagem& c = ctx.cliente;
    c.pes_cod = 57;
    c.pes_nom = "MERCEARIA BOA VISTA";
    c.pes_tipo = "J";
    c.pes_cnpj = "12.345.678/0001-95";
    c.pes_cpf = "999.999.999-99";
    c.pes_cep = "80000-000";
    c.pes_lim_cre = 5000;
    c.pes_saldo_total = 300.10;
    return ctx;
}

// Expands a template together with the balances Calcula_Saldos derives from the same context.
QString Expande(const QString& texto, const ContextoMensagens& ctx)
{
    return Expande_Modelo(texto, ctx, Calcula_Saldos(ctx));
}

TEST(ModeloMensagem, SemClienteUsaATelaDePagamento)
{
    const ContextoMensagens ctx = Sem_Cliente();
    EXPECT_EQ(Expande("Cliente: ^p.nome^ / ^X.OperadorCX^.", ctx),
              "Cliente: JOAO DA SILVA SAURO PEREIRA DOS SANTOS FILHO / Operador: MARIA.");
    // Fields that have no screen counterpart (cep, code and credit limit) expand to nothing when
    // there is no customer record.
    EXPECT_EQ(Expande("[^p.cpf/cnpj^|^p.endereco^|^p.cidade^|^p.cep^|^p.codigo^|^p.limite_credito^]", ctx),
              "[123.456.789-01|RUA DAS FLORES, 10|CURITIBA|||]");
}

TEST(ModeloMensagem, CamposDoClienteDoCupomEDoSaldo)
{
    const ContextoMensagens ctx = Com_Cliente();
    // Traced balances: available limit 5000 − 300,10 owed − 1234,56 of this sale = 3465,34, and
    // owed plus sale 300,10 + 1234,56 = 1534,66. Every value prints with a comma and two decimals.
    const struct {
        const char* modelo;
        const char* texto;
    } casos[] = {
        {"^p.codigo^ ^p.nome^", "57 MERCEARIA BOA VISTA"},
        {"^p.cpf/cnpj^", "12.345.678/0001-95"},
        {"^p.limite_credito^ ^p.limite_disponivel^", "5000,00 3465,34"},
        {"^r.saldo_devedor^ ^r.saldo+venda_devedor^", "300,10 1534,66"},
        {"COO ^c.numero_coo^ de ^c.data^", "COO 000123 de 13/12/2026"},
        {"^c.valor_total^ ^c.valor_prazo^", "1234,56 1000,00"},
        {"^c.extenso_prazo^", "mil reais"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Expande(c.modelo, ctx), QString::fromUtf8(c.texto)) << c.modelo;

    // With pes_tipo "J" the document field shows pes_cnpj; with "F" it shows pes_cpf.
    ContextoMensagens fisica = ctx;
    fisica.cliente.pes_tipo = "F";
    EXPECT_EQ(Expande("^p.cpf/cnpj^", fisica), "999.999.999-99");
}

TEST(ModeloMensagem, CampoDesconhecidoENaoFechado)
{
    const ContextoMensagens ctx = Com_Cliente();
    // An unknown field such as ^p.xyz^ or ^zz^ is removed together with its markers.
    EXPECT_EQ(Expande("a^p.cep^^p.xyz^b^zz^c", ctx), "a80000-000bc");
    // An unclosed marker at the very end still expands. When text follows it, the expected output
    // shows the whole rest taken as one unknown name and dropped.
    EXPECT_EQ(Expande("fim ^c.numero_coo", ctx), "fim 000123");
    EXPECT_EQ(Expande("fim ^c.numero_coo e mais", ctx), "fim ");
    EXPECT_EQ(Expande("sem campos", ctx), "sem campos");
}

TEST(MensagemCupom, PadraoAPrazoEAVista)
{
    ContextoMensagens ctx = Sem_Cliente();
    // "Padrao" builds the customer block from the payment screen. The message kind matches in
    // either case ("cf" or "CF").
    ctx.config.chkTipoMensCF = "Padrao";
    // The customer line is cut to 47 characters: "Cliente: " (9) plus the first 38 characters of
    // the name. That is the width of the 47-underscore signature line.
    const QString cliente = "Cliente: JOAO DA SILVA SAURO PEREIRA DOS SANTOS" + Q + "Cpf/Cnpj: 123.456.789-01" + Q
        + "RUA DAS FLORES, 10" + Q + "CURITIBA";
    // With true (a credit sale) the acknowledgement and signature lines come before the block;
    // with false only the customer block is printed.
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "cf", true),
              "Reconheco a divida no valor acimada citado" + Q + QString(47, '_') + Q + cliente);
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", false), cliente);

    // A 14-digit document typed without a mask is printed in CNPJ mask.
    ctx.tela.edtCpfCnpj = "12345678000195";
    EXPECT_TRUE(Trata_Mensagem_do_ECF(ctx, "CF", false).contains("Cpf/Cnpj: 12.345.678/0001-95" + Q));

    // With an empty screen the block disappears. A footer still starts with a line break, and the
    // lower-case ^x.operadorcx^ expands like ^X.OperadorCX^.
    ctx.tela = {};
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", false), "");
    ctx.config.memoRodape = "Volte sempre - ^x.operadorcx^";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", false), Q + "Volte sempre - Operador: MARIA");
}

TEST(MensagemCupom, Configurada)
{
    ContextoMensagens ctx = Com_Cliente();
    // "configurada" uses MemoCF for a credit sale and MemoCFVista for a cash sale, each followed
    // by the expanded footer on its own line.
    ctx.config.chkTipoMensCF = "configurada";
    ctx.config.MemoCF = "Devo ^c.valor_prazo^ (^c.extenso_prazo^)";
    ctx.config.MemoCFVista = "Obrigado, ^p.nome^";
    ctx.config.memoRodape = "COO ^c.numero_coo^";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", true), "Devo 1000,00 (mil reais)" + Q + "COO 000123");
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", false), "Obrigado, MERCEARIA BOA VISTA" + Q + "COO 000123");
    ctx.tela = {};
    // With the screen cleared the cash memo is left out entirely, even though the record still
    // holds a name; only the footer remains, after its line break.
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "CF", false), Q + "COO 000123");
}

TEST(CupomAdicional, TiposEBlocoDeSaldo)
{
    ContextoMensagens ctx = Com_Cliente();
    ctx.config.chkTipoMensCF = "configurada";
    ctx.config.MemoCF = "Mensagem";
    ctx.config.memoCupomADC = "Via do cliente ^p.codigo^";
    ctx.config.memoRodape = "Rodape";
    // Each balance line is 48 characters with its value right-aligned after a 15-character label,
    // e.g. 15 + 26 spaces + 7. The 47-underscore line closes the block.
    const QString bloco = "Total da Venda:" + QString(26, ' ') + "1234,56" + Q + "Saldo Deverdor:"
        + QString(27, ' ') + "300,10" + Q + "  Total Devido:" + QString(26, ' ') + "1534,66" + Q + QString(47, '_');

    // "nao_emite_adc" gives nothing unless the customer has a fidelity card, and then gives only
    // the balance block.
    ctx.config.chkTipoMensCAdc = "nao_emite_adc";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "C_ADC", true), "");
    ctx.config.tem_Cartao_Fidelidade = true;
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "C_ADC", true), bloco);

    // "padrao" puts the balance block before MemoCF and the footer.
    ctx.config.chkTipoMensCAdc = "padrao";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "c_adc", true), bloco + Q + "Mensagem" + Q + "Rodape");
    ctx.config.tem_Cartao_Fidelidade = false;
    // "configurada" with no fidelity card prints memoCupomADC and the footer, with no balance
    // block.
    ctx.config.chkTipoMensCAdc = "configurada";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "C_ADC", true), "Via do cliente 57" + Q + "Rodape");
}

TEST(CopiaCupom, Layout)
{
    ContextoMensagens ctx = Sem_Cliente();
    // The copy is empty while chkPrintCopiaCupom is off.
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "COPIA_CF", false), "");

    ctx.config.chkPrintCopiaCupom = true;
    ItemVenda arroz;
    arroz.cod_item = 1;
    arroz.cod_pro = 10;
    arroz.cod_bar = "7891234567890";
    arroz.ape_pro = "ARROZ";
    arroz.desc_pro = "ARROZ TIPO 1 PACOTE DE CINCO QUILOS";
    arroz.qtd_ven = 2;
    arroz.uni_med = "PCT";
    arroz.vlr_uni = 21.5;
    arroz.sub_tot = 43;
    arroz.aliq_icms = 18;
    ItemVenda pao = arroz;
    pao.cod_item = 2;
    pao.cod_pro = 22;
    pao.cod_bar = "";
    pao.desc_pro = "PAO FRANCES";
    pao.qtd_ven = 0.35;
    pao.uni_med = "KG";
    pao.vlr_uni = 14.9;
    pao.sub_tot = 5.22;
    pao.aliq_icms = 0;
    pao.icm_prog = "16";
    // The cancelled item and the one with item number 0 are both left out, so only items 1 and 2
    // are listed.
    ItemVenda cancelado = arroz;
    cancelado.cod_item = 3;
    cancelado.item_ativo = false;
    ItemVenda semNumero = arroz;
    semNumero.cod_item = 0;
    ctx.itens = {arroz, cancelado, pao, semNumero};
    // With ModoDescricao::Nome the line shows desc_pro cut to 28 characters, not ape_pro.
    ctx.modo_descricao = ModoDescricao::Nome;
    ctx.tela.total = 48.22;
    // The zero CARTAO payment prints no line.
    ctx.tela.pagamentos = {{"DINHEIRO", 50}, {"CARTAO", 0}};
    ctx.tela.troco = 1.78;

    // Item lines are 47 wide: item number in 4, then the barcode (or the product code when there
    // is none) padded to 13, then the description in 28. Totals right-align to 47, e.g. "Total R$"
    // 8 + 34 spaces + "48,22" 5.
    const QString esperado = Q + "             Copia de Cupom Fiscal" + Q + QString::fromUtf8("Item Código        Descrição") + Q
        + QString::fromUtf8("   Quantidade    Unitário  St       Sub total ") + Q + QString(47, '-')
        + Q + "   1 7891234567890 ARROZ TIPO 1 PACOTE DE CINCO"
        + Q + "         2 PCT      21,50  18,00%       43,00"
        + Q + "   2 22            PAO FRANCES                 "
        + Q + "      0,35 KG       14,90  FF            5,22"
        + Q + QString(22, ' ') + QString(25, '-')
        + Q + "Total R$" + QString(34, ' ') + "48,22"
        + Q + "DINHEIRO" + QString(34, ' ') + "50,00"
        + Q + "Troco R$" + QString(35, ' ') + "1,78";
    EXPECT_EQ(Trata_Mensagem_do_ECF(ctx, "copia_cf", false), esperado);
}

} // namespace
