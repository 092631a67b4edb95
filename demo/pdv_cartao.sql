-- The fiscal-printer till's card form (added to pdv.sql): credit card through
-- the file-exchange card manager (kind 'C'), on Ctrl+F2 (direct key 11), its
-- device name the simulated fiscal printer's "CARTAO". Card service 3 is the
-- file-exchange manager, whose work folder C:\TEF_DIAL the program maps to
-- drives/c/TEF_DIAL of its folder; scripts/demo runs the simulated manager there.
INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_LINK_MERKAL, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_TEC_DIR, FOR_PRAZO_VENC, FOR_CF_VINC)
  VALUES (5, 'Cartão de crédito', 'N', 'CARTAO', 'Cartao', 'C', 1, 'T', 11, 0, 'S');
INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_INTEGER) VALUES ('ECFTEFCB1', 3);
