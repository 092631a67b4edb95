#pragma once
// Promotions of the Scantech promotions service, settled when the sale is
// closed: each promotion is totalled over its items (tblItensPro_scan), the
// number of applications decided by its kind and limit, and its discount
// distributed over its items in the order of the item table.
#include "checkout/item_venda.h"

#include <QString>
#include <functional>
#include <vector>

// A promotion's row in the store ("SCANTECH_PROMO"); `existe` false when the
// code has none (the promotion then has no kind and gives nothing).
struct PromocaoScantech {
    bool existe = false;
    QString tipo_prom;
    QString tit_prom;
    int lim_por_ticket = 0;   // applications per coupon; 0: no limit
};

struct LinhaPromocaoScantech {
    int cod_prom = 0;
    QString tipo_prom;
    QString nome_prom;            // 40
    double qtd_prom = 0;          // quantity per application
    double qtd_pag = 0;           // quantity paid
    double preco_prom = 0;        // fixed price
    double desc_prom = 0;         // amount, or percentage for the variable and extra kinds
    QString tipo_item;
    double vlr_uni_venda = 0;     // regular unit price
    double soma_qtd_venda = 0;    // condition items sold
    double soma_vlr_descontado = 0;
    double leva_paga_maior_qtd = 0;
    int limite_por_tichek = 0;
    double soma_qtd_beneficio = 0;
    double total_desconto = 0;    // still to distribute
    double qtd_disponivel = 0;    // applications or units still available
    double vlr_unit_Beneficio = 0;
};

struct ResumoPromocoesScantech {
    bool temPromocoes = false;
    std::vector<LinhaPromocaoScantech> linhas;
};

// Whole applications in a quantity: 1,2 / 0,4 is 3 (doubles read 2,999...).
double Parte_Inteira(double valor);

// Totals, applications and distribution. `promocao` reads a promotion's row.
ResumoPromocoesScantech Aplica_Promocoes_Scantech(std::vector<ItemVenda>& itens,
                                                  const std::function<PromocaoScantech(int codigo)>& promocao);

// A closing given up: items whose Scantech discount changed their total go
// back to the price they were registered at, without discount.
void Desfaz_Promocoes_Scantech(std::vector<ItemVenda>& itens);
