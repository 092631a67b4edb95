/*
 * Resolves a scanned or typed code to a product row of the store database and turns that row into
 * a priced, taxed sale item. pesquisa_o_produto runs the look-ups, and its "fracionada" mode
 * retries each leading-zero variant through "direta". e_mercadoria_de_balanca builds scale labels
 * and code/value entries on top of it. busca_preco_de_venda picks the promotional or table price
 * and then passes the item to the promotions hook. Completa_Item copies the product's fields, tax
 * rates and approximate taxes into the item, and config_ supplies the price table, zero-price
 * rule, label size, state and PIS/COFINS rates.
 */
#include "checkout/busca_produto.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/textos.h"
#include "checkout/codigo_lido.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "util/impostos_nota.h"

#include <limits>

namespace {

// The three warnings of e_mercadoria_de_balanca, each shown through aviso after the warning sound.
const char* const SEM_VALOR_DE_VENDA = "Produto sem valor de venda para a tabela em uso.";
const char* const QUANTIDADE_INVALIDA = "Cálculo de quantidade inválida para emissão do item.";
const char* const QUANTIDADE_NAO_SUPORTADA_VENDA = "Quantidade não suportada para a venda.";
// What the approximate-tax look-up answers for an unknown NCM.
const char* const ALIQUOTAS_PADRAO = "18,1^12,2";

// Copies the current row of an open query into a Produto. pro_qtd_prom is the only column checked
// before reading, so a store without it still loads and the field stays 0.
Produto Le_Produto(const fb::Consulta& q)
{
    Produto p;
    const auto texto = [&q](const char* nome) { return q.campo(QLatin1String(nome)).asString(); };
    const auto valor = [&q](const char* nome) { return q.campo(QLatin1String(nome)).asFloat(); };
    p.pro_cod = q.campo(QStringLiteral("pro_cod")).asInteger();
    p.pro_cod_bar = texto("pro_cod_bar");
    p.pro_nom = texto("pro_nom");
    p.pro_ape = texto("pro_ape");
    p.pro_uni = texto("pro_uni");
    p.pro_vlr_1 = valor("pro_vlr_1");
    p.pro_vlr_2 = valor("pro_vlr_2");
    p.pro_vlr_prom = valor("pro_vlr_prom");
    p.pro_em_prom = texto("pro_em_prom");
    p.pro_em_prom_tipo = texto("pro_em_prom_tipo");
    if (q.temCampo(QStringLiteral("pro_qtd_prom")))
        p.pro_qtd_prom = valor("pro_qtd_prom");
    p.pro_vlr_c_enc = valor("pro_vlr_c_enc");
    p.pro_vlr_cus = valor("pro_vlr_cus");
    p.pro_icms_prog = texto("pro_icms_prog");
    p.pro_icms_aliq = valor("pro_icms_aliq");
    p.pro_icms_cst = texto("pro_icms_cst");
    p.pro_ncm = texto("pro_ncm");
    p.pro_cest = texto("pro_cest");
    p.pro_cfop_est = texto("pro_cfop_est");
    p.pro_trib_pc = static_cast<int>(q.campo(QStringLiteral("pro_trib_pc")).asInteger());
    p.pro_e_servico = texto("pro_e_servico");
    p.pro_imp_nota = valor("pro_imp_nota");
    return p;
}

// The digits of a code as an integer, "0"-prefixed: none (or too many) give 0.
int Inteiro_Dos_Digitos(const QString& texto)
{
    bool ok = false;
    // The leading '0' makes text without digits parse as 0 with ok set. Too many digits for qint64
    // fail ok, and a value above the int range is rejected by the test below; both return 0.
    const qint64 n = (QLatin1Char('0') + Apenas_Digitos(texto)).toLongLong(&ok);
    return ok && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// Tax already paid by substitution: situation x60 or x500.
bool Icms_Por_Substituicao(const QString& situacao)
{
    // The first character is skipped. For example, "060" gives "60" and "0500" gives "500", so
    // both match, while "020" matches neither.
    return situacao.mid(1, 2) == QLatin1String("60") || situacao.mid(1, 3) == QLatin1String("500");
}

}  // namespace

bool Produto::precoPromocional() const
{
    // For example, a price of 4.99 with "T" and an empty kind is promotional, but the same product
    // with kind "Q" is not and keeps its table price.
    return pro_vlr_prom > 0 && pro_em_prom == QLatin1String("T") && pro_em_prom_tipo != QLatin1String("Q");
}

QString Coluna_Preco(int tabela)
{
    // Any table number other than 2, including 0, falls back to pro_vlr_1, the same choice
    // Produto::precoTabela makes.
    return tabela == 2 ? QStringLiteral("pro_vlr_2") : QStringLiteral("pro_vlr_1");
}

ConfiguracaoBusca Le_Configuracao_Busca(TdtmPDV& pdv)
{
    ConfiguracaoBusca c;
    // tabela is not read here; it stays 1 until it is changed through configuracao().
    c.precoZero = Busca_Valor_Referencia(pdv, QStringLiteral("edtPreco_zero"), QStringLiteral("b")).toBool();
    c.tamanhoEtiqueta = Tamanho_Codigo_Etiqueta(
        Busca_Valor_Referencia(pdv, QStringLiteral("edtTamanho_codigo_Eti_Bal"), QStringLiteral("i")).toInt());
    c.uf = Busca_Valor_Referencia(pdv, QStringLiteral("edtCabUf"), QStringLiteral("s")).toString();
    c.aliquotaPis = Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtAliquotaPIS"), QStringLiteral("n")).toDouble();
    c.aliquotaCofins =
        Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtAliquotaCofins"), QStringLiteral("n")).toDouble();
    return c;
}

BuscaProduto::BuscaProduto(TdtmMerkal& merkal, TdtmNFE* nfe, ConfiguracaoBusca configuracao)
    : merkal_(merkal), nfe_(nfe), config_(std::move(configuracao))
{
}

BuscaProduto::~BuscaProduto() = default;

std::optional<Produto> BuscaProduto::abreProduto(const QString& condicao)
{
    // Only the first row is read, and only when SelectFileQry reports one. The query is closed on
    // both paths.
    fb::Consulta q(merkal_.ibtMerkal);
    std::optional<Produto> achado;
    if (merkal_.SelectFileQry(q, QStringLiteral("Produto"), condicao))
        achado = Le_Produto(q);
    q.fecha();
    return achado;
}

std::optional<Produto> BuscaProduto::Produto_Por_Codigo(qint64 codigo)
{
    return abreProduto(QStringLiteral("pro_cod=") + Inteiro_Sql(codigo));
}

std::optional<Produto> BuscaProduto::pesquisa_o_produto(const QString& codigo, const QString& modo)
{
    // The match is case-insensitive because only the lowered copy is compared. An unknown mode
    // falls through to "not found".
    const QString m = modo.toLower();
    if (m == QLatin1String("cod_reduzido")) {
        // Only an integer reaches the condition: anything else is simply not found.
        bool ok = false;
        const qint64 numero = codigo.trimmed().toLongLong(&ok);
        return ok ? Produto_Por_Codigo(numero) : std::nullopt;
    }
    if (m == QLatin1String("direta")) {
        QString condicao = QStringLiteral("pro_cod_bar=") + Aspas(codigo);
        // With precoZero off, a row whose current table price is 0 or less does not match. With
        // table 2, for example, the condition gains pro_vlr_2>0.
        if (!config_.precoZero)
            condicao += QStringLiteral("and ") + Coluna_Preco(config_.tabela) + QStringLiteral(">0");
        return abreProduto(condicao);
    }
    if (m == QLatin1String("fracionada")) {
        // The variants are tried in the order Variantes_Zeros gives them, and the first barcode
        // hit wins. The "direta" price filter applies to each variant. When none matches, the
        // result is nullopt.
        for (const QString& variante : Variantes_Zeros(codigo))
            if (auto achado = pesquisa_o_produto(variante, QStringLiteral("direta")))
                return achado;
    }
    return std::nullopt;
}

double BuscaProduto::busca_preco_de_venda(const Produto& produto, ItemVenda& item)
{
    // nro_tab 4 marks the promotional price; otherwise it is 1 or 2 by table. The price is passed
    // through Arredonda_Decimal to two places before the hook sees it.
    const bool promocional = produto.precoPromocional();
    double preco = 0;
    if (promocional) {
        item.nro_tab = 4;
        preco = Arredonda_Decimal(produto.pro_vlr_prom, 2);
    } else {
        item.nro_tab = config_.tabela == 2 ? 2 : 1;
        preco = Arredonda_Decimal(produto.precoTabela(config_.tabela), 2);
    }
    // The hook receives the price by value, so it may change the item but never the price returned
    // here.
    if (promocoes_)
        promocoes_(produto, item, preco, promocional);
    return preco;
}

void BuscaProduto::aviso(const QString& mensagem)
{
    if (somAviso_)
        somAviso_();
    Dialogos().Confirma(mensagem, QString(), 3);
}

CodigoResolvido BuscaProduto::e_mercadoria_de_balanca(const QString& codigo, ItemVenda& item, bool consulta)
{
    CodigoResolvido r;
    // An unreadable code returns the empty result silently, with the item untouched.
    const CodigoLido lido = Interpreta_Codigo(codigo, config_.tamanhoEtiqueta);
    if (!lido.valido)
        return r;
    std::optional<Produto> produto = pesquisa_o_produto(lido.codigoProduto, QStringLiteral("fracionada"));
    if (!produto)
        return r;

    // A plain product code found this way is not priced here: precificado stays false, and
    // consultation gets the table price as its value.
    if (lido.forma == CodigoLido::Forma::Codigo) {
        if (consulta)
            r.valorEtiqueta = produto->precoTabela(config_.tabela);
        r.localizado = true;
        r.produto = std::move(produto);
        r.codigoCampo = codigo;
        return r;
    }

    r.valorEtiqueta = lido.valor;
    if (consulta) {
        r.localizado = true;
        r.produto = std::move(produto);
        r.codigoCampo = codigo;
        return r;
    }
    // This check applies even with precoZero on, so a label cannot sell a product whose table
    // price is 0 or less.
    if (produto->precoTabela(config_.tabela) <= 0) {
        aviso(QString::fromUtf8(SEM_VALOR_DE_VENDA));
        return r;
    }
    // Worked on a copy: the pending item changes only on success.
    ItemVenda novo = item;
    novo.vlr_uni = busca_preco_de_venda(*produto, novo);
    novo.vlr_uni_cad = novo.vlr_uni;
    novo.vlr_c_enc = produto->pro_vlr_c_enc;
    novo.vlr_cus = produto->pro_vlr_cus;
    // The label value divided by the unit price, kept to three places. For example, 7.50 / 2.99 =
    // 2.50836, which becomes 2.508.
    novo.qtd_ven = Arredonda_Decimal(Divide(lido.valor, novo.vlr_uni), 3);
    if (novo.qtd_ven <= 0) {
        aviso(QString::fromUtf8(QUANTIDADE_INVALIDA));
        return r;
    }
    // Only code/value entries are capped by QUANTIDADE_MAXIMA_VENDA; a label with a large quantity
    // passes. This is the one failure that changes the real item.
    if (lido.forma == CodigoLido::Forma::CodigoValor && novo.qtd_ven > QUANTIDADE_MAXIMA_VENDA) {
        aviso(QString::fromUtf8(QUANTIDADE_NAO_SUPORTADA_VENDA));
        item.qtd_ven = 1;
        return r;
    }
    item = novo;
    r.localizado = true;
    r.precificado = true;
    r.produto = std::move(produto);
    // The field shows the product code taken from the label, not the scanned text.
    r.codigoCampo = lido.codigoProduto;
    return r;
}

// Joins the product to its NFC-e tax group and reads the named column. semLinha is returned when
// Abre_Select fails or the value is null. The column name enters the SQL as text, so only this
// class's fixed names reach it.
double BuscaProduto::taxaDoGrupo(qint64 produto, const char* coluna, double semLinha)
{
    fb::Consulta q(merkal_.ibtMerkal);
    double taxa = semLinha;
    const QStringList sql{
        QStringLiteral("select m.cod_red, t.%1 from mercadorias m, tributos_icm t").arg(QLatin1String(coluna)),
        QStringLiteral("where m.cod_tri_nfce = t.cod_trib and m.cod_red = ") + Inteiro_Sql(produto)};
    if (Abre_Select(q, sql) && !q.campo(1).isNull())
        taxa = q.campo(1).asFloat();
    q.fecha();
    return taxa;
}

double BuscaProduto::retorno_aliq_fcp(qint64 produto)
{
    // A store-wide check comes first, on slot "3", which is closed afterwards. The product's own
    // group is queried only when some group has a positive FCP rate.
    const bool haFcp =
        merkal_.SelectFile(QStringLiteral("3"), QStringLiteral("TRIBUTOS_ICM"), QStringLiteral("aliq_Fcp>0"));
    if (fb::Consulta* slot3 = merkal_.slot(QStringLiteral("3")))
        slot3->fecha();
    return haFcp ? taxaDoGrupo(produto, "aliq_fcp", 0) : 0;
}

// For example, situation "020" reads its base from the group, or 100 without a group, while "000"
// gives 100 without any query.
double BuscaProduto::retorno_aliq_reducao(qint64 produto, const QString& situacao)
{
    // A product of a reduced-base situation with no tax group keeps the full base.
    return situacao.mid(1, 2) == QLatin1String("20") ? taxaDoGrupo(produto, "base_icms", 100) : 100;
}

void BuscaProduto::Completa_Item(const Produto& produto, ItemVenda& item, bool recalculaPreco, bool recebimentoCartao)
{
    item.cod_pro = produto.pro_cod;
    item.cod_bar = produto.pro_cod_bar;
    item.desc_pro = produto.pro_nom;
    item.ape_pro = produto.pro_ape;
    item.uni_med = produto.pro_uni;
    item.icm_prog = produto.pro_icms_prog;
    item.aliq_icms = produto.pro_icms_aliq;
    item.aliqFcp = retorno_aliq_fcp(produto.pro_cod);
    item.ncm_pro = produto.pro_ncm;
    item.cod_cest = Inteiro_Dos_Digitos(produto.pro_cest);
    item.cfop_pro = Apenas_Digitos(produto.pro_cfop_est);
    item.cst_icms = produto.pro_icms_cst;
    item.trib_pc = produto.pro_trib_pc;
    item.e_servico = produto.pro_e_servico;
    item.aliq_bc_icm = retorno_aliq_reducao(produto.pro_cod, produto.pro_icms_cst);
    // Cleared first, so a previous product's benefit code never stays on the item when nfe_ is
    // null.
    item.cBenef.clear();
    if (nfe_)
        Busca_cBenef_Mercadorias(*nfe_, produto.pro_cod, produto.pro_icms_cst, item.cBenef, QStringLiteral("NFCE"));

    // Runs after the plain copy above: a substitution situation moves the product's rate into
    // aliq_icmsSt and zeroes aliq_icms.
    if (Icms_Por_Substituicao(item.cst_icms)) {
        item.aliq_icms = 0;
        item.aliq_icmsSt = produto.pro_icms_aliq;
    }
    // Only PIS/COFINS kinds 1 and 2 take the configured rates; every other kind gets 0.
    const bool temPisCofins = item.trib_pc == 1 || item.trib_pc == 2;
    item.aliq_pis = temPisCofins ? config_.aliquotaPis : 0;
    item.aliq_cofins = temPisCofins ? config_.aliquotaCofins : 0;

    // Without recalculation, a price already on the item, such as a typed one, is kept, and only
    // the subtotal is rebuilt. For example, 2.508 × 2.99 = 7.49892, which becomes 7.50.
    if (recalculaPreco) {
        item.vlr_uni = busca_preco_de_venda(produto, item);
        item.vlr_uni_cad = item.vlr_uni;
    }
    item.sub_tot = Arredonda_Decimal(item.qtd_ven * item.vlr_uni, 2);

    // The approximate federal and state taxes are both taken from the subtotal just computed, so
    // they follow any price change above.
    const QString aliquotas =
        nfe_ ? Busca_Aliq_ImpostoNota(*nfe_, item.ncm_pro, config_.uf) : QString::fromLatin1(ALIQUOTAS_PADRAO);
    item.vlr_imposto_fed = CalulaImpostoNota_Fed_Est(aliquotas, QStringLiteral("F"), item.sub_tot);
    item.vlr_imposto_est = CalulaImpostoNota_Fed_Est(aliquotas, QStringLiteral("E"), item.sub_tot);
    item.vlr_impostos = Arredonda_Decimal(item.vlr_imposto_fed + item.vlr_imposto_est, 2);

    // Applied last, so a card receipt's CFOP overrides the product's.
    if (recebimentoCartao)
        item.cfop_pro = QStringLiteral("5949");
}

ConsultaPreco BuscaProduto::Consulta_Preco(const QString& codigo, double quantidadePreset)
{
    ConsultaPreco c;
    ItemVenda rascunho;
    // A barcode hit shows the table or promotional price, and the hook runs on a scratch item. The
    // pending scale weight replaces quantity 1 only when it is positive.
    if (std::optional<Produto> produto = pesquisa_o_produto(codigo, QStringLiteral("direta"))) {
        c.localizado = true;
        c.nome = produto->pro_nom;
        c.apelido = produto->pro_ape;
        c.preco = busca_preco_de_venda(*produto, rascunho);
        c.custoComEncargos = produto->pro_vlr_c_enc;
        c.custo = produto->pro_vlr_cus;
        if (quantidadePreset > 0)
            c.quantidade = quantidadePreset;
        c.total = Arredonda_Decimal(c.quantidade * c.preco, 2);
        return c;
    }
    // Consultation mode never changes an item and skips the price warnings.
    const CodigoResolvido r = e_mercadoria_de_balanca(codigo, rascunho, true);
    if (!r.localizado)
        return c;
    c.localizado = true;
    c.nome = r.produto->pro_nom;
    c.apelido = r.produto->pro_ape;
    c.preco = busca_preco_de_venda(*r.produto, rascunho);
    c.total = r.valorEtiqueta;
    // The quantity is derived from the label value. For example, 10.00 / 2.50 gives 4.000. With no
    // price, the label value is shown as the price with quantity 1, so nothing is divided by zero.
    if (c.preco > 0) {
        c.quantidade = Arredonda_Decimal(c.total / c.preco, 3);
    } else {
        c.preco = r.valorEtiqueta;
        c.quantidade = 1;
    }
    return c;
}
