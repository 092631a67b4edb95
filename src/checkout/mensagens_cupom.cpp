/*
 * Builds the coupon message, the additional receipt and the coupon copy from one
 * ContextoMensagens. Templates are expanded by Expande_Modelo, which hands each "^name^" to
 * Valor_Campo; that function routes by the two-character prefix (p. customer, c. coupon, r.
 * balances, x. operator). Trata_Mensagem_do_ECF computes the balances once per call and passes
 * them down, so every field and the footer see the same figures. The coupon message and the
 * configured additional receipt both end with the expanded footer through Com_Rodape. The copy is
 * built only from the items and the payment screen.
 */
#include "checkout/mensagens_cupom.h"

#include "base/arredondamento.h"
#include "base/documentos.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "checkout/valor_extenso.h"

namespace {

// Every line inside the built texts is joined with CR LF.
const QString kQuebra = QStringLiteral("\r\n");

QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }
QString L(const QString& texto, int n) { return Alinha(texto, n, true); }
QString R(const QString& texto, int n) { return Alinha(texto, n, false); }

QString Campo_Cliente(const QString& nome, const ContextoMensagens& ctx, const SaldosMensagem& saldos)
{
    const ClienteMensagem& c = ctx.cliente;
    // With no customer record, only name, document, address and city come from the payment screen;
    // every other p. field expands to nothing.
    if (c.pes_cod <= 0) {
        // No customer chosen: what the payment screen took, for the four fields it has.
        if (nome == "p.nome")
            return ctx.tela.edtCliente;
        if (nome == "p.cpf/cnpj")
            return ctx.tela.edtCpfCnpj;
        if (nome == "p.endereco")
            return ctx.tela.edtEndereco;
        if (nome == "p.cidade")
            return ctx.tela.edtCidade;
        return {};
    }
    if (nome == "p.codigo")
        return QString::number(c.pes_cod);
    if (nome == "p.nome")
        return c.pes_nom;
    if (nome == "p.fantasia")
        return c.pes_fan;
    // Type "J" takes the CNPJ; any other type, empty included, takes the CPF.
    if (nome == "p.cpf/cnpj")
        return c.pes_tipo == "J" ? c.pes_cnpj : c.pes_cpf;
    if (nome == "p.ie")
        return c.pes_ie;
    if (nome == "p.endereco")
        return c.pes_end;
    if (nome == "p.bairro")
        return c.pes_bai;
    if (nome == "p.cidade")
        return c.pes_cid;
    if (nome == "p.estado")
        return c.pes_uf;
    if (nome == "p.cep")
        return c.pes_cep;
    if (nome == "p.fone")
        return c.pes_fon1;
    if (nome == "p.celular")
        return c.pes_cel1;
    if (nome == "p.limite_credito")
        return Dinheiro(c.pes_lim_cre);
    // Available limit is the credit limit less the balance plus this sale; for example, a limit of
    // 500,00 with a balance of 120,00 and a sale of 80,00 gives 300,00.
    if (nome == "p.limite_disponivel")
        return Dinheiro(c.pes_lim_cre - saldos.saldo_mais_venda);
    return {};
}

QString Campo_Cupom(const QString& nome, const ContextoMensagens& ctx)
{
    const EstadoMensagem& e = ctx.estado;
    if (nome == "c.numero_coo")
        return e.numero_coo;
    if (nome == "c.data")
        return e.data_cupom;
    if (nome == "c.valor_total")
        return Dinheiro(e.valor_total);
    if (nome == "c.valor_prazo")
        return Dinheiro(e.valor_prazo);
    if (nome == "c.extenso_total")
        return Valor_Extenso(e.valor_total);
    if (nome == "c.extenso_prazo")
        return Valor_Extenso(e.valor_prazo);
    return {};
}

QString Valor_Campo(const QString& nomeDado, const ContextoMensagens& ctx, const SaldosMensagem& saldos)
{
    // The name is lowered first, so "^P.Nome^" and "^p.nome^" give the same value.
    const QString nome = nomeDado.toLower();
    const QString grupo = nome.left(2);
    if (grupo == "p.")
        return Campo_Cliente(nome, ctx, saldos);
    if (grupo == "c.")
        return Campo_Cupom(nome, ctx);
    if (grupo == "r.") {
        if (nome == "r.saldo_devedor")
            return Dinheiro(saldos.saldo_devedor);
        if (nome == "r.saldo+venda_devedor")
            return Dinheiro(saldos.saldo_mais_venda);
        return {};
    }
    // The x. group knows only x.operadorcx.
    if (grupo == "x." && nome == "x.operadorcx")
        return ctx.operador_caixa;
    return {};
}

// A single field that is not blank is enough to print the customer block on a sale paid at once.
bool Tem_Dados_Cliente(const TelaPagamentoMensagem& t)
{
    return !t.edtCpfCnpj.trimmed().isEmpty() || !t.edtCliente.trimmed().isEmpty()
        || !t.edtEndereco.trimmed().isEmpty() || !t.edtCidade.trimmed().isEmpty();
}

QString Com_Rodape(QString mensagem, const ContextoMensagens& ctx, const SaldosMensagem& saldos)
{
    // The footer is itself a template. An empty footer adds no line break, so an empty message
    // stays empty.
    if (!ctx.config.memoRodape.isEmpty())
        mensagem += kQuebra + Expande_Modelo(ctx.config.memoRodape, ctx, saldos);
    return mensagem;
}

QString Mensagem_Cupom(const ContextoMensagens& ctx, const SaldosMensagem& saldos, bool aPrazo)
{
    const TelaPagamentoMensagem& t = ctx.tela;
    QString mensagem;
    // In standard mode the texts are fixed: the customer name is cut at 38 characters, the address
    // and city at 47, and the document is masked.
    if (ctx.config.chkTipoMensCF.toLower() == "padrao") {
        const QString cliente = "Cliente: " + t.edtCliente.left(38) + kQuebra + "Cpf/Cnpj: "
            + Documento_Mascarado(t.edtCpfCnpj) + kQuebra + t.edtEndereco.left(47) + kQuebra + t.edtCidade.left(47);
        // On account, the customer block always follows the acknowledgement line and a
        // 47-underscore signature line. Paid at once, the block appears only when the screen has
        // customer data; otherwise the message is empty before the footer.
        if (aPrazo)
            mensagem = "Reconheco a divida no valor acimada citado" + kQuebra + QString(47, '_') + kQuebra + cliente;
        else if (Tem_Dados_Cliente(t))
            mensagem = cliente;
    } else if (aPrazo) {
        // In configured mode the on-account template is MemoCF; MemoCFVista is used only when the
        // screen has customer data.
        mensagem = Expande_Modelo(ctx.config.MemoCF, ctx, saldos);
    } else if (Tem_Dados_Cliente(t)) {
        mensagem = Expande_Modelo(ctx.config.MemoCFVista, ctx, saldos);
    }
    return Com_Rodape(mensagem, ctx, saldos);
}

QString Cupom_Adicional(const ContextoMensagens& ctx, const SaldosMensagem& saldos, bool aPrazo)
{
    // Any type other than "padrao" or "configurada" leaves the text empty here, though the loyalty
    // block may still be added.
    const QString tipo = ctx.config.chkTipoMensCAdc.toLower();
    QString texto;
    if (tipo == "padrao")
        texto = Mensagem_Cupom(ctx, saldos, aPrazo);
    else if (tipo == "configurada")
        texto = Com_Rodape(Expande_Modelo(ctx.config.memoCupomADC, ctx, saldos), ctx, saldos);

    if (ctx.config.tem_Cartao_Fidelidade) {
        const QString bloco = "Total da Venda:" + R(Dinheiro(ctx.estado.valor_total), 33) + kQuebra
            + "Saldo Deverdor:" + R(Dinheiro(ctx.cliente.pes_saldo_total), 33) + kQuebra
            + "  Total Devido:" + R(Dinheiro(saldos.saldo_mais_venda), 33) + kQuebra + QString(47, '_');
        // The loyalty block always comes first, with the receipt text under it when there is one.
        texto = texto.isEmpty() ? bloco : bloco + kQuebra + texto;
    }
    return texto;
}

QString Codigo_Tributo(const ItemVenda& item)
{
    // A positive rate prints as a percentage. Otherwise icm_prog "16" gives FF, "18" gives NN, and
    // every other value gives II.
    if (item.aliq_icms > 0)
        return Formata_Numero(QStringLiteral("#0.00%"), item.aliq_icms);
    const QString prog = item.icm_prog.trimmed();
    if (prog == "16")
        return QStringLiteral("FF");
    if (prog == "18")
        return QStringLiteral("NN");
    return QStringLiteral("II");
}

QString Copia_Cupom(const ContextoMensagens& ctx)
{
    // Copy disabled: an empty text, and no header is built.
    if (!ctx.config.chkPrintCopiaCupom)
        return {};
    QString texto = kQuebra + "             Copia de Cupom Fiscal" + kQuebra + QString::fromUtf8("Item Código        Descrição")
        + kQuebra + QString::fromUtf8("   Quantidade    Unitário  St       Sub total ") + kQuebra + QString(47, '-');
    for (const ItemVenda& item : ctx.itens) {
        // Inactive items, items without a coupon number and items without a product code are left
        // out of the copy.
        if (!item.item_ativo || item.cod_item <= 0 || item.cod_pro <= 0)
            continue;
        // Each item takes two lines: number, code and description; then quantity, unit, unit
        // price, tax code and subtotal.
        texto += kQuebra + R(QString::number(item.cod_item), 4) + ' ' + L(Codigo_Impresso(item), 13) + ' '
            + L(Descricao_Impressa(item, ctx.modo_descricao), 28) + kQuebra + R(Valor_Com_Virgula(item.qtd_ven), 10)
            + ' ' + L(item.uni_med, 3) + R(Dinheiro(item.vlr_uni), 11) + "  " + L(Codigo_Tributo(item), 6)
            + R(Dinheiro(item.sub_tot), 12);
    }
    texto += kQuebra + R(QString(25, '-'), 47) + kQuebra + L("Total R$", 20) + R(Dinheiro(ctx.tela.total), 27);
    // Only payment rows with a positive amount are listed; the change line always follows.
    for (const PagamentoMensagem& p : ctx.tela.pagamentos)
        if (p.valor > 0)
            texto += kQuebra + L(p.nome_merkal, 20) + R(Dinheiro(p.valor), 27);
    texto += kQuebra + L("Troco R$", 20) + R(Dinheiro(ctx.tela.troco), 27);
    return texto;
}

} // namespace

SaldosMensagem Calcula_Saldos(const ContextoMensagens& ctx)
{
    SaldosMensagem s;
    s.saldo_devedor = ctx.cliente.pes_saldo_total;
    // The balance with the sale is rounded to cents; for example, 120,10 + 79,95 gives 200,05.
    s.saldo_mais_venda = Arredonda(ctx.cliente.pes_saldo_total + ctx.estado.valor_total, 2);
    return s;
}

QString Expande_Modelo(const QString& texto, const ContextoMensagens& ctx, const SaldosMensagem& saldos)
{
    QString resto = texto;
    QString resultado;
    // Each pass copies the text before an opening "^" and takes the name up to the next "^". For
    // example, "Ola ^p.nome^!" gives "Ola " + the name + "!". An unclosed "^" ends the loop with
    // the rest as the name, and "^^" adds nothing.
    for (qsizetype abre = resto.indexOf('^'); abre >= 0; abre = resto.indexOf('^')) {
        resultado += resto.left(abre);
        resto = resto.mid(abre + 1);
        const qsizetype fecha = resto.indexOf('^');
        const QString nome = fecha < 0 ? resto : resto.left(fecha);
        resultado += Valor_Campo(nome, ctx, saldos);
        resto = fecha < 0 ? QString() : resto.mid(fecha + 1);
    }
    return resultado + resto;
}

QString Trata_Mensagem_do_ECF(const ContextoMensagens& ctx, const QString& tipo, bool aPrazo)
{
    // Balances are computed once here and shared by the message, its fields and its footer.
    const SaldosMensagem saldos = Calcula_Saldos(ctx);
    const QString t = tipo.toUpper();
    if (t == "CF")
        return Mensagem_Cupom(ctx, saldos, aPrazo);
    if (t == "C_ADC")
        return Cupom_Adicional(ctx, saldos, aPrazo);
    if (t == "COPIA_CF")
        return Copia_Cupom(ctx);
    return {};
}

QString Codigo_Impresso(const ItemVenda& item)
{
    // A barcode made only of spaces counts as none, so the product code is printed in its place.
    return item.cod_bar.trimmed().isEmpty() ? QString::number(item.cod_pro) : item.cod_bar;
}

QString Descricao_Impressa(const ItemVenda& item, ModoDescricao modo)
{
    return modo == ModoDescricao::Nome ? item.desc_pro : item.ape_pro;
}

QString Documento_Mascarado(const QString& documento)
{
    const QString digitos = Apenas_Digitos(documento);
    // Fewer than 12 digits takes the CPF mask, so 11 digits is a CPF and 14 digits a CNPJ.
    return Mascara(digitos, digitos.size() < 12 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
}
