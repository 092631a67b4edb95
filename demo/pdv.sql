-- Demo till: payment forms, their device names as the simulated fiscal printer lists them (the PIX form the upgrade adds is "Outros", also in its list).
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_TEC_DIR, FOR_PRAZO_VENC)
  VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 'Dinheiro', 'N', 1, 'T', 1, 0);
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_TEC_DIR, FOR_PRAZO_VENC)
  VALUES (2, 'Cheque', 'N', 'CHEQUE', 'Cheque', 'N', 1, 'T', 2, 0);
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_TEC_DIR, FOR_PRAZO_VENC)
  VALUES (3, 'Cartao', 'N', 'CARTAO', 'Cartao', 'L', 1, 'T', 0, 0);
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_TEC_DIR, FOR_PRAZO_VENC)
  VALUES (4, 'A prazo', 'S', 'CREDIARIO', 'Conta', 'N', 1, 'T', 3, 30);
-- The shop's trade name, shown at the top of the till when there is no logo picture.
INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('EDTCABFANTASIA', 'Mercado Demonstração Merkal');
-- The credit class of the demo's customers on account: sales released, no password.
INSERT INTO PESSOACREDITO (CRE_COD, CRE_NOM, CRE_VD_LIB, CRE_VD_AVISO, CRE_VD_BLO, CRE_VD_SNH, CRE_AVISO_SALDO)
  VALUES (1, 'CLIENTE PADRAO', 'T', 'F', 'F', 'F', 'F');
