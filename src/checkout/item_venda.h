#pragma once
// One record of the sale's item table (tblItens): the fields in their order.
// The till screen keeps a list of these as its item table; lookup, pricing,
// registration, messages and recording read and fill them.
#include <QString>

struct ItemVenda {
    int cod_item = 0;            // item number on the coupon (0: posted without one, inactive)
    qint64 cod_pro = 0;
    QString desc_pro;            // 50
    double qtd_ven = 0;
    double vlr_uni = 0;
    double sub_tot = 0;
    bool item_ativo = true;
    QString x = QStringLiteral("x");
    double aliq_desc = 0;
    QString igual = QStringLiteral("=");
    QString ape_pro;             // 30
    QString uni_med;             // 10
    double aliq_icms = 0;
    QString icm_prog;            // 3
    double vlr_impostos = 0;
    QString cod_bar;             // 14
    QString ncm_pro;             // 8
    int trib_pc = 0;
    QString cst_icms;            // 6
    QString e_servico;           // 1
    QString cfop_pro;            // 6
    double aliq_pis = 0;
    double aliq_cofins = 0;
    double vlr_imposto_fed = 0;
    double vlr_imposto_est = 0;
    int cod_cest = 0;
    int nro_tab = 0;             // 1, 2, or 4 (promotional price)
    double vlr_uni_cad = 0;
    double aliq_icmsSt = 0;
    double vlr_c_enc = 0;
    double vlr_cus = 0;
    QString cBenef;              // 10
    double vlr_uni_qtd = 0;
    double qtd_desconto = 0;
    double vlr_uni_arm_qtd = 0;
    double total_desc_qtd = 0;
    int cod_prom_gru = 0;
    int cod_prom_scan = 0;
    QString tio_item_scan;       // 1
    double qtd_paga_scan = 0;
    double desc_prom_scan = 0;
    double prec_prom_scan = 0;
    double qtd_prom_scan = 0;
    double vlr_desc_i_scan = 0;
    double aliqFcp = 0;
    double aliq_bc_icm = 100;
};
