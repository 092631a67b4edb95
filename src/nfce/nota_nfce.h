#pragma once
// The note in memory, as the request writers read it: one row of
// `tblNotas`, its `tblItens` and `tblFatura` rows, and the issuing company's
// `CONFIGNFE` row. Plain data: the note from the sale fills it, the request
// writers only read it (the numeric code excepted).
#include <QDate>
#include <QString>
#include <vector>

// `tblNotas`: the note's header, customer, carrier and totals.
struct RegistroNotas {
    int nota = 0;
    QString serie_not;
    QString nro_not;
    int nro_serie_not = 0;
    QString cfop_not;
    QString nat_not;
    QString Dat_emi_not;  // "DD/MM/AAAA"
    QString dat_sai_not;
    QString hora_sai_not;
    int finalidade_nfe = 0;
    int Modelo = 0;
    // Customer.
    QString nom_not;
    QString cnpj_not;
    QString IE_not;
    QString end_not;
    QString bai_not;
    QString cep_not;
    QString mun_not;
    QString fon_not;
    QString uf_not;
    int cod_pais = 0;
    QString nome_pais;
    QString email_NFE;
    QString email_nfe_2;
    QString cnpj_ent;
    // Carrier and volumes.
    QString t_fre_ct_not;
    QString t_cnpj_not;
    QString t_ie_not;
    QString t_nom_not;
    QString t_end_not;
    QString t_mun_not;
    QString t_uf_mun_not;
    QString t_pla_vei_not;
    QString t_qtd_not;
    QString t_esp_not;
    QString t_marca_not;
    QString t_num_not;
    QString t_pes_bru_not;
    QString t_pes_liq_not;
    // Totals.
    double base_icm_not = 0;
    double vlr_icm_not = 0;
    double base_icm_s_not = 0;
    double vlr_imc_s_not = 0;
    double vlr_tot_pro_not = 0;
    double vlr_fre_not = 0;
    double vlr_seg_not = 0;
    double vlr_out_not = 0;
    double vlr_ipi_not = 0;
    double vlr_total_not = 0;
    double vlr_desc_not = 0;
    QString obs_Geral;
    QString cnpj_emitente;
};

// `tblItens`: one sold item with its taxes.
struct RegistroItens {
    int nota = 0;
    int nro_item = 0;
    QString cod_pro;
    int cod_mer = 0;
    QString cod_bar;
    QString nom_pro;
    QString un_pro;
    double qtd_pro = 0;
    double vlr_uni_pro = 0;
    double sub_tot_pro = 0;
    QString cod_ncm;
    int cod_CEST = 0;
    QString cBenef;
    QString cfop_item;
    QString st_pro;  // origin digit followed by the ICMS tax situation: "060", "0102"
    double icm_pro = 0;
    double bc_icms = 0;
    double perc_red_icms = 0;
    double icm_pro_st = 0;
    double bc_icms_s = 0;
    double perc_adc_icms_subts = 0;
    double Aliq_Cred_Icms = 0;
    double vbcStRet = 0;
    double pSt = 0;
    double vIcmStRet = 0;
    double pIcmsDif = 0;
    double pFcp = 0;
    double pFcpSt = 0;
    double pFcpRet = 0;
    double bc_fcp = 0;
    double bc_fcp_st = 0;
    double vlr_fcp = 0;
    double vlr_fcp_st = 0;
    double iss_vbc = 0;
    double iss_aliq = 0;
    QString iss_clisTserv;
    QString tipo_pis;
    int pis_cst = 0;
    double pis_vbc = 0;
    double pis_ppis = 0;
    double pis_qtdvnd = 0;
    double pis_aliq_real = 0;
    QString tipo_cofins;
    int cofins_cst = 0;
    double cofins_vbc = 0;
    double cofins_aliq = 0;
    double cofins_qtdvnd = 0;
    double cofins_aliq_real = 0;
    double vlr_frete = 0;
    double vlr_seguro = 0;
    double vlr_outras = 0;
    double vlr_desconto = 0;
    bool printAdc = false;
    QString adc1, adc2, adc3, adc4, adc5, adc6, adc7, adc8, adc9, adc10;
    QString desc_anp;
    QString un_prod_trib;
    double qtd_pro_trib = 0;
    int item_pedido = 0;
};

// `tblFatura`: one payment (or the change row "TROCO").
struct RegistroFatura {
    int nota = 0;
    QDate data;
    QString nro_fat;
    double valor_fat = 0;
    QString crt_vinc;  // "T" when the card data below is present
    QString crt_cnpj;
    QString crt_tBand;
    QString crt_cAut;
};

struct NotaNfce {
    RegistroNotas tblNotas;
    std::vector<RegistroItens> tblItens;
    std::vector<RegistroFatura> tblFatura;
    // The numeric code (cNF) of the access key: 0 asks the writers for a new
    // one, which they store here; a re-send passes the stored one.
    qint64 Nro_Aleat_Envio = 0;
};

// The issuing company's `CONFIGNFE` row, the columns the request reads.
struct ConfigNfe {
    QString CNPJ_EMI;
    QString NOM_EMI;
    QString FAN_EMI;
    QString IE_EMI;
    QString IE_SUBST_EMI;
    QString IM_EMI;
    QString CNAE_EMI;
    QString END_EMI;
    QString NRO_END_EMI;
    QString COMPL_EMI;
    QString BAI_EMI;
    int COD_MUN_EMI = 0;
    QString MUN_EMI;
    int COD_UF_EMI = 0;
    QString UF_EMI;
    QString CEP_EMI;
    int COD_PAIS_EMI = 0;
    QString PAIS_EMI;
    QString FONE_EMI;
    QString COD_REG_TRIB;  // "3" = normal regime, otherwise Simples Nacional
    QString TIPO_IMP_DANF;
    int NRO_COPIAS2 = 0;  // 100 = test environment of the tax authority
};
