/*
 * Builds the INI-style request texts the till hands to the club manager, reads the manager's
 * answer file, and applies or undoes the club prices on the sale's items. Each request starts with
 * a "[CONF]" section from Cabecalho, continues with the numbered sections from Secoes_Itens, and
 * ends every line in CR LF through Linha. Le_Resposta_Clube produces the LinhaClube rows that
 * Aplica_Descontos_Clube uses, and each row's soma_qtd_desc records what was discounted.
 * Pedido_Envio_Final reports those rows, and Desfaz_Descontos_Clube restores the registered prices
 * but leaves split items split.
 */
#include "checkout/clube_desconto.h"

#include "base/arquivo_ini.h"
#include "base/arredondamento.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "checkout/venda_pdv.h"

#include <QFile>
#include <algorithm>

namespace {

const QString FIM = QStringLiteral("\r\n");

double dec(double valor, int casas) { return Arredonda_Decimal(valor, casas); }

// A number of the answer; nullopt when it is missing or not a number.
std::optional<double> Numero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    try {
        // Any exception from the conversion, whatever its type, becomes "not a number", so a bad
        // answer field never reaches the caller.
        return Texto_Para_Valor(t);
    } catch (...) {
        return std::nullopt;
    }
}

// The same test picks the items listed in a request and the items that may take a club price, so
// both see one set; a cancelled item, or one with a zero item number or product code, is left out
// of both.
bool Item_Do_Clube(const ItemVenda& i) { return i.item_ativo && i.cod_item > 0 && i.cod_pro > 0; }

QString Linha(const QString& chave, const QString& valor) { return chave + QLatin1Char('=') + valor + FIM; }

// The "[ITEM<n>]" sections; `final` writes the registered price and the total.
QString Secoes_Itens(const std::vector<ItemVenda>& itens, bool final, int& quantos)
{
    QString texto;
    // `quantos` is reset here and counts only the sections written, so section numbers run 1, 2, 3
    // without gaps even when inactive items sit between them.
    quantos = 0;
    for (const ItemVenda& i : itens) {
        if (!Item_Do_Clube(i))
            continue;
        texto += QStringLiteral("[ITEM%1]").arg(++quantos) + FIM;
        texto += Linha(QStringLiteral("category"), QStringLiteral("Categoria"));
        texto += Linha(QStringLiteral("subcategory"), QStringLiteral("Categoria"));
        texto += Linha(QStringLiteral("product_name"), Texto_Clube(i.desc_pro));
        texto += Linha(QStringLiteral("code"), Texto_Clube(i.cod_bar));
        texto += Linha(QStringLiteral("unit_type"), Texto_Clube(i.uni_med));
        // The initial request sends the current unit price; the final report sends the registered
        // price (vlr_uni_arm_qtd), so it carries the price before any club discount beside the
        // subtotal after it.
        texto += Linha(QStringLiteral("unit_value"), Valor_Com_Ponto(final ? i.vlr_uni_arm_qtd : i.vlr_uni));
        texto += Linha(QStringLiteral("quantity"), Valor_Com_Ponto(i.qtd_ven));
        if (final)
            texto += Linha(QStringLiteral("total_Value"), Valor_Com_Ponto(i.sub_tot));
    }
    return texto;
}

QString Cabecalho(const QString& operacao, const QString& cpfCnpj)
{
    return QStringLiteral("[CONF]") + FIM + Linha(QStringLiteral("QUAL_OPERACAO"), operacao) +
           Linha(QStringLiteral("CPF_CNPJ_CADASTRO"), Apenas_Digitos(cpfCnpj));
}

}  // namespace

QString Texto_Clube(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            r += QLatin1Char(' ');
        else if (c == QLatin1Char('['))
            r += QLatin1Char('(');
        else if (c == QLatin1Char(']'))
            r += QLatin1Char(')');
        else
            r += c;
    }
    return r.trimmed();
}

std::optional<RespostaClube> Le_Resposta_Clube(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    f.close();
    // A manager still writing the file has not ended its last line yet.
    if (bytes.isEmpty() || !bytes.endsWith('\n'))
        return std::nullopt;
    const ArquivoIni ini(caminho);
    const QString secao = QStringLiteral("RETORNO");
    // The RETORNO key in the RETORNO section must be present; without it the answer counts as not
    // yet written.
    if (!ini.existeChave(secao, secao))
        return std::nullopt;
    RespostaClube r;
    r.retorno = ini.le(secao, secao);
    r.message = ini.le(secao, QStringLiteral("MESSAGE"));
    auto opcional = [&](const char* chave) -> std::optional<QString> {
        const QString nome = QString::fromLatin1(chave);
        return ini.existeChave(secao, nome) ? std::optional<QString>(ini.le(secao, nome)) : std::nullopt;
    };
    r.user = opcional("USER");
    r.point = opcional("POINT");
    r.balance = opcional("BALANCE");
    // A "0" is put in front so an empty or absent ValeDesconto reads as "0" and gives 0; a value
    // that still does not parse also gives 0.
    r.vale = Numero(QStringLiteral("0") + ini.le(secao, QStringLiteral("ValeDesconto")).trimmed()).value_or(0);
    r.totalItens = ini.leInteiro(secao, QStringLiteral("totalItens"), 0);
    // A failed answer keeps its code and message but no rows; its item sections are neither read
    // nor checked.
    if (!r.sucesso())
        return r;
    static const char* const CHAVES[] = {"code", "unit_value", "quantity", "discount_value", "discount_item"};
    // Sections are read from the last to the first, so ITEM3 comes before ITEM1 in linhas; a
    // section missing any of the five keys makes the whole answer incomplete (nullopt), to be read
    // again later.
    for (int n = r.totalItens; n >= 1; --n) {
        const QString item = QStringLiteral("ITEM%1").arg(n);
        for (const char* chave : CHAVES)
            if (!ini.existeChave(item, QString::fromLatin1(chave)))
                return std::nullopt;
        LinhaClube l;
        l.code = ini.le(item, QStringLiteral("code")).trimmed().left(15);
        const std::optional<double> preco = Numero(ini.le(item, QStringLiteral("unit_value")));
        const std::optional<double> quantidade = Numero(ini.le(item, QStringLiteral("quantity")));
        // A row without a price or quantity would make the goods free.
        if (!preco || !quantidade || *preco <= 0 || *quantidade <= 0 || l.code.isEmpty())
            continue;
        l.unit_value = *preco;
        l.quantity = *quantidade;
        l.discount_value = Numero(ini.le(item, QStringLiteral("discount_value"))).value_or(0);
        l.discount_item = Numero(ini.le(item, QStringLiteral("discount_item"))).value_or(0);
        r.linhas.push_back(l);
    }
    return r;
}

QString Pedido_Consulta_Cadastro(const QString& cpfCnpj)
{
    return Cabecalho(QStringLiteral("CONSULTA_CADASTRO"), cpfCnpj);
}

QString Pedido_Cancela_Compra(const QString& cupom)
{
    return QStringLiteral("[CONF]") + FIM + Linha(QStringLiteral("QUAL_OPERACAO"), QStringLiteral("CANCELA_COMRA")) +
           Linha(QStringLiteral("COUPON"), Texto_Clube(cupom));
}

QString Pedido_Envio_Inicial(const QString& cpfCnpj, const std::vector<ItemVenda>& itens)
{
    int quantos = 0;
    const QString secoes = Secoes_Itens(itens, false, quantos);
    if (quantos == 0)
        return QString();
    return Cabecalho(QStringLiteral("ENVIO_INICIAL"), cpfCnpj) + Linha(QStringLiteral("TOTALITENS"), QString::number(quantos)) +
           secoes;
}

QString Pedido_Envio_Final(const DadosFinalClube& dados, const std::vector<ItemVenda>& itens,
                           const std::vector<LinhaClube>& linhas)
{
    int quantos = 0;
    const QString secoesItens = Secoes_Itens(itens, true, quantos);
    QString descontos;
    int nDescontos = 0;
    for (const LinhaClube& l : linhas) {
        // Only rows that discounted something are reported, each with the quantity
        // Aplica_Descontos_Clube counted, not the quantity the club offered.
        if (!(l.soma_qtd_desc > 0))
            continue;
        descontos += QStringLiteral("[DESC%1]").arg(++nDescontos) + FIM + Linha(QStringLiteral("code"), Texto_Clube(l.code)) +
                     Linha(QStringLiteral("quantity"), Valor_Com_Ponto(l.soma_qtd_desc));
    }
    // A used voucher becomes one more discount section with code 0 and quantity 1, and it counts
    // in TOTALDESC.
    if (dados.valeUsado)
        descontos += QStringLiteral("[DESC%1]").arg(++nDescontos) + FIM + Linha(QStringLiteral("code"), QStringLiteral("0")) +
                     Linha(QStringLiteral("quantity"), QStringLiteral("1"));
    QString pagamentos = dados.textoPagamentos;
    // Payment text that does not end in a line break gets CR LF, so the section that follows
    // starts on its own line.
    if (!pagamentos.isEmpty() && !pagamentos.endsWith(QLatin1Char('\n')))
        pagamentos += FIM;
    const QString pdv = Texto_Clube(dados.numeroPdv);
    return Cabecalho(QStringLiteral("ENVIO_FINAL"), dados.cpfCnpj) +
           Linha(QStringLiteral("TOTALITENS"), QString::number(quantos)) +
           Linha(QStringLiteral("TOTALPGTOS"), QString::number(pagamentos.count(QStringLiteral("[PGTO")))) +
           Linha(QStringLiteral("TOTALDESC"), QString::number(nDescontos)) + Linha(QStringLiteral("PDV"), pdv) +
           Linha(QStringLiteral("OPERADOR"), QStringLiteral("Caixa ") + pdv) +
           Linha(QStringLiteral("COUPON"), QString::number(dados.coupon)) +
           Linha(QStringLiteral("DATE"), dados.quando.date().toString(QStringLiteral("yyyy-MM-dd"))) +
           Linha(QStringLiteral("hora"), dados.quando.time().toString(QStringLiteral("hh:mm:ss"))) +
           Linha(QStringLiteral("TOTAL"), Valor_Com_Ponto(dados.total)) + pagamentos + descontos + secoesItens;
}

void Aplica_Descontos_Clube(VendaPdv& venda, std::vector<LinhaClube>& linhas, const ExtensaoClube& extensao)
{
    for (LinhaClube& linha : linhas) {
        // The items of the row's barcode in item-number order, items appended
        // by a split included.
        int ultimo = 0;
        // Each pass picks the lowest item number above the last one visited, so an item appended
        // by a split is visited too. Example: a row of 3 at 4,00 meets an item of 5 at 5,00. The
        // item keeps 3 at 4,00 (12,00, discount 15,00 - 12,00 = 3,00), and a new item carries 2 at
        // 5,00. That new item is visited next and skipped, because the row is used up.
        for (;;) {
            ItemVenda* item = nullptr;
            for (ItemVenda& i : venda.tblItens())
                if (Item_Do_Clube(i) && i.cod_bar == linha.code && i.cod_item > ultimo &&
                    (!item || i.cod_item < item->cod_item))
                    item = &i;
            if (!item)
                break;
            ultimo = item->cod_item;
            if (linha.soma_qtd_desc >= linha.quantity)
                continue;
            // The quantity the row can still discount, rounded to 3 places like typed quantities.
            const double resto = dec(linha.quantity - linha.soma_qtd_desc, 3);
            const double q = item->qtd_ven;
            const double precoAntigo = item->vlr_uni;
            // The whole item fits within the rest, so only its price and subtotal change: 2 at
            // 5,00 with a rest of 3 becomes 2 at 4,00, subtotal 8,00, discount 2,00, leaving a
            // rest of 1 for the next item.
            if (q <= resto) {
                const double totalAntigo = item->sub_tot;
                item->vlr_uni = linha.unit_value;
                item->sub_tot = dec(q * item->vlr_uni, 2);
                item->vlr_desc_i_scan = dec(totalAntigo - item->sub_tot, 2);
                linha.soma_qtd_desc += q;
            } else if (resto > 0) {
                // The item keeps the rest at the club price; what it cost
                // before is the kept quantity's old total.
                ItemVenda novo;
                novo.cod_pro = item->cod_pro;
                novo.vlr_uni = precoAntigo;
                novo.vlr_uni_cad = item->vlr_uni_cad;
                novo.vlr_uni_arm_qtd = item->vlr_uni_arm_qtd;
                novo.vlr_c_enc = item->vlr_c_enc;
                novo.vlr_cus = item->vlr_cus;
                novo.nro_tab = item->nro_tab;
                novo.aliqFcp = item->aliqFcp;
                novo.aliq_bc_icm = item->aliq_bc_icm;
                novo.aliq_icms = item->aliq_icms;
                novo.aliq_icmsSt = item->aliq_icmsSt;
                novo.aliq_pis = item->aliq_pis;
                novo.aliq_cofins = item->aliq_cofins;
                novo.cBenef = item->cBenef;
                // Until the product is read again, the split item's own texts.
                novo.cod_bar = item->cod_bar;
                novo.desc_pro = item->desc_pro;
                novo.ape_pro = item->ape_pro;
                novo.uni_med = item->uni_med;
                novo.icm_prog = item->icm_prog;
                novo.ncm_pro = item->ncm_pro;
                novo.cfop_pro = item->cfop_pro;
                novo.cst_icms = item->cst_icms;
                novo.trib_pc = item->trib_pc;
                novo.e_servico = item->e_servico;
                novo.cod_cest = item->cod_cest;
                novo.qtd_ven = dec(q - resto, 3);
                novo.sub_tot = dec(novo.qtd_ven * novo.vlr_uni, 2);

                // The old total is recomputed for the kept quantity only, because the item's
                // sub_tot covered the whole original quantity.
                const double totalAntigo = dec(resto * precoAntigo, 2);
                item->qtd_ven = resto;
                item->vlr_uni = linha.unit_value;
                item->sub_tot = dec(resto * item->vlr_uni, 2);
                item->vlr_desc_i_scan = dec(totalAntigo - item->sub_tot, 2);
                linha.soma_qtd_desc += resto;

                // The fiscal layer's next number, never one the sale already has.
                int maior = 0;
                for (const ItemVenda& i : venda.tblItens())
                    maior = std::max(maior, i.cod_item);
                // Example: if the sale's highest item number is 7 and the fiscal layer returns 5,
                // the new item gets 8; without a fiscal counter it always gets highest + 1.
                novo.cod_item = extensao.proximoItem ? extensao.proximoItem() : 0;
                if (novo.cod_item <= maior)
                    novo.cod_item = maior + 1;
                if (extensao.completaDoProduto)
                    extensao.completaDoProduto(novo);
                venda.acrescentaItem(novo);  // `item` is not used past this point
            }
        }
    }
}

void Desfaz_Descontos_Clube(std::vector<ItemVenda>& itens)
{
    for (ItemVenda& item : itens) {
        // Skipped: items without a scan discount, without a registered price, or already at
        // quantity times registered price. Example: 3 at a registered 5,00, discounted to 12,00,
        // goes back to 5,00 and 15,00.
        if (item.vlr_desc_i_scan == 0 || item.vlr_uni_arm_qtd <= 0 ||
            item.sub_tot == dec(item.qtd_ven * item.vlr_uni_arm_qtd, 2))
            continue;
        item.vlr_uni = item.vlr_uni_arm_qtd;
        item.sub_tot = dec(item.qtd_ven * item.vlr_uni, 2);
        item.vlr_desc_i_scan = 0;
    }
}
