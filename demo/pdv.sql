-- Demo till: payment forms, their device names as the simulated fiscal printer lists them (the PIX form the upgrade adds is "Outros", also in its list).
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
  VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 'Dinheiro', 'N', 1, 'T');
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
  VALUES (2, 'Cheque', 'N', 'CHEQUE', 'Cheque', 'N', 1, 'T');
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
  VALUES (3, 'Cartao', 'N', 'CARTAO', 'Cartao', 'N', 1, 'T');
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
  VALUES (4, 'A prazo', 'S', 'CREDIARIO', 'Conta', 'N', 1, 'T');
-- The shop's trade name, shown at the top of the till when there is no logo picture.
INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('EDTCABFANTASIA', 'Mercado Demonstração Merkal');
