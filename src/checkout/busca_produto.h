#pragma once
// Finding the product of a code in the store database ("Produto" of
// TdtmMerkal), its sale price under the price table in use, the other forms
// of a code (scale label, code/value, leading zeros) and the fields a sold
// item takes from its product, taxes included.
#include "checkout/item_venda.h"

#include <QString>
#include <functional>
#include <optional>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;

// The product row as read.
struct Produto {
    qint64 pro_cod = 0;
    QString pro_cod_bar;
    QString pro_nom;
    QString pro_ape;
    QString pro_uni;
    double pro_vlr_1 = 0;
    double pro_vlr_2 = 0;
    double pro_vlr_prom = 0;
    QString pro_em_prom;       // "T" on promotion
    QString pro_em_prom_tipo;  // "Q" quantity promotion
    double pro_qtd_prom = 0;   // quantity from which it applies (0 when the store has no such column)
    double pro_vlr_c_enc = 0;
    double pro_vlr_cus = 0;
    QString pro_icms_prog;
    double pro_icms_aliq = 0;
    QString pro_icms_cst;
    QString pro_ncm;
    QString pro_cest;
    QString pro_cfop_est;
    int pro_trib_pc = 0;
    QString pro_e_servico;
    double pro_imp_nota = 0;

    // The price column of table 1 or 2 (any other number reads table 1).
    double precoTabela(int tabela) const { return tabela == 2 ? pro_vlr_2 : pro_vlr_1; }
    // Sold at its promotional price (a quantity promotion is not).
    bool precoPromocional() const;
};

// "pro_vlr_1" or "pro_vlr_2".
QString Coluna_Preco(int tabela);

// What the look-up depends on, read from the settings once per till session.
struct ConfiguracaoBusca {
    int tabela = 1;               // current price table, 1 or 2 (the screen switches it)
    bool precoZero = false;       // "edtPreco_zero": products without a price may be sold
    int tamanhoEtiqueta = 4;      // "edtTamanho_codigo_Eti_Bal", 0 read as 4
    QString uf;                   // "edtCabUf": the shop's state
    double aliquotaPis = 0;       // "nfce_edtAliquotaPIS"
    double aliquotaCofins = 0;    // "nfce_edtAliquotaCofins"
};
ConfiguracaoBusca Le_Configuracao_Busca(TdtmPDV& pdv);

// Where promotions attach their data to an item, once its price is decided
// (`nro_tab` and the price given). With the promotional price only the
// Scantech promotions apply; otherwise the quantity promotion and then Scantech.
using GanchoPromocoes = std::function<void(const Produto& produto, ItemVenda& item, double preco,
                                           bool precoPromocional)>;

// A code resolved as a scale label, code/value entry or leading-zero variant.
struct CodigoResolvido {
    bool localizado = false;
    std::optional<Produto> produto;
    // Label or typed value; in price consultation of a plain code, the product's table price.
    double valorEtiqueta = 0;
    QString codigoCampo;  // what the code field shows afterwards
    // A label or code/value entry sold outside consultation: the pending item
    // already has the price its quantity was computed from. A plain code
    // found through its leading-zero variants is priced when registered.
    bool precificado = false;
};

// What the price consultation (F7) shows for a code.
struct ConsultaPreco {
    bool localizado = false;
    QString nome;
    QString apelido;
    double preco = 0;
    double quantidade = 1;
    double total = 0;
    double custoComEncargos = 0;
    double custo = 0;
};

class BuscaProduto {
public:
    // `nfe` may be null: the approximate taxes then use the default rates and
    // no benefit code is looked up.
    BuscaProduto(TdtmMerkal& merkal, TdtmNFE* nfe, ConfiguracaoBusca configuracao);
    ~BuscaProduto();
    BuscaProduto(const BuscaProduto&) = delete;
    BuscaProduto& operator=(const BuscaProduto&) = delete;

    ConfiguracaoBusca& configuracao() { return config_; }
    void definePromocoes(GanchoPromocoes gancho) { promocoes_ = std::move(gancho); }
    // The warning sound played before each message of this look-up.
    void defineSomAviso(std::function<void()> som) { somAviso_ = std::move(som); }

    // Modes (any case): "cod_reduzido" (the code as an integer product code;
    // a code that is not an integer is not found), "direta" (the barcode; a
    // product without a price in the current table is not found unless
    // "edtPreco_zero" is on), "fracionada" (the leading-zero variants).
    std::optional<Produto> pesquisa_o_produto(const QString& codigo, const QString& modo);
    std::optional<Produto> Produto_Por_Codigo(qint64 codigo);

    // The sale price, setting `nro_tab` (4 for the promotional price) and
    // running the promotions hook.
    double busca_preco_de_venda(const Produto& produto, ItemVenda& item);

    // The other forms of a code the barcode look-up did not find. On success
    // a label or code/value entry gives the pending item price, costs and
    // quantity (not in consultation; `precificado` tells it);
    // on failure it is left as it was, except that a code/value entry above
    // the largest quantity puts its quantity back to 1. Failures after the
    // product was found show their message.
    CodigoResolvido e_mercadoria_de_balanca(const QString& codigo, ItemVenda& item, bool consulta);

    // FCP rate of the product's tax group (0 when the store has none above 0).
    double retorno_aliq_fcp(qint64 produto);
    // The ICMS base percentage: from the tax group for a reduced-base
    // situation ("x20"), otherwise (or without a group) 100.
    double retorno_aliq_reducao(qint64 produto, const QString& situacao);

    // The fields a sold item takes from its product; with `recalculaPreco`
    // the price is decided again (not after a typed price).
    void Completa_Item(const Produto& produto, ItemVenda& item, bool recalculaPreco,
                       bool recebimentoCartao = false);

    // Price consultation of a code: barcode first, then the other forms.
    // `quantidadePreset` is the scale weight waiting to be used (0: none).
    ConsultaPreco Consulta_Preco(const QString& codigo, double quantidadePreset);

private:
    std::optional<Produto> abreProduto(const QString& condicao);
    void aviso(const QString& mensagem);
    double taxaDoGrupo(qint64 produto, const char* coluna, double semLinha);

    TdtmMerkal& merkal_;
    TdtmNFE* nfe_;
    ConfiguracaoBusca config_;
    GanchoPromocoes promocoes_;
    std::function<void()> somAviso_;
};
