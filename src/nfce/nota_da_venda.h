#pragma once
// The NFC-e of a finished sale: the note in memory (header, customer, items
// with their tax groups, totals, payments) and the lines the NFC-e panel of
// the till shows while it is built. Plain data in, plain data out: the till
// gathers what the sale holds, the emission sends what comes out.
#include "nfce/nota_nfce.h"
#include "nfce/pagamentos_nfce.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One record of the till's item table, the fields a note reads.
struct ItemVendaNfce {
    bool item_ativo = true;
    int cod_item = 0;
    qint64 cod_pro = 0;
    QString cod_bar;
    QString desc_pro;
    QString uni_med;
    double qtd_ven = 0;
    double vlr_uni = 0;
    double sub_tot = 0;
    QString ncm_pro;
    int cod_cest = 0;
    QString cBenef;
    QString cfop_pro;
    QString e_servico;  // "T": a service
    QString cst_icms;   // a service carries its service-list code here
    double aliq_icms = 0;
    double aliq_bc_icm = 100;
    double aliq_icmsSt = 0;
    double aliqFcp = 0;
    int trib_pc = 0;
    double aliq_pis = 0;     // the till's PIS and COFINS rates for taxed items
    double aliq_cofins = 0;
    double vlr_desc_i_scan = 0;
};

// A registered customer (`Pessoa`), the columns the note takes.
struct PessoaNfce {
    QString pes_tipo;  // "J": company
    QString pes_cpf, pes_cnpj, pes_nom, pes_end, pes_end_nro, pes_fon1, pes_bai, pes_cid, pes_cep, pes_uf;
};

// A fuel's data from the store's products and the ANP table.
struct CombustivelNfce {
    QString cod_anp;
    double ind_uni_trib = 0;
    QString uni_trib;
    double pGLP = 0, pGNn = 0, pGNi = 0, vPart = 0;
    QString desc_anp;  // empty when the ANP table has no row
};

struct VendaNfce {
    QString observacao;  // the coupon message (with the card authorisations)
    std::vector<PagamentoVendaNfce> pagamentos;
    qint64 numero = 0;
    qint64 serie = 0;
    bool aPrazo = false;
    std::optional<PessoaNfce> cliente;  // the customer typed on the payment screen, when found
    QString consumidorNome, consumidorDocumento, consumidorCidade;
    double subtotal = 0, total = 0, descontoPercentual = 0, descontoValor = 0, acrescimoValor = 0;
    std::vector<CartaoVendaNfce> cartoes;
    bool comDadosCartao = false;
    std::vector<ItemVendaNfce> itens;
    QString cnpjEmitente;
    QString ufEmitente;
    QDate hoje;
    int segundosDoDia = 0;
    // The fuel data of a product; unset or nullopt: none.
    std::function<std::optional<CombustivelNfce>(qint64 codPro)> combustivel;
};

struct NotaDaVenda {
    NotaNfce nota;
    QStringList painel;          // panel lines: items, payments and the hand-over
    QStringList camposFaltando;  // card data missing: nothing may be sent
};

// The note and its panel lines.
NotaDaVenda Monta_Nota_Da_Venda(const VendaNfce& venda);

// The panel's header: the company and the titles of the item list.
QStringList Cabecalho_Painel_Nfce(const ConfigNfe& empresa);
