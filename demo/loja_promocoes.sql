-- The demo store's promotions (added after loja.sql, on the promotion tables
-- of tests/fixtures/merkal_promocoes.sql), on two products no other demo sale
-- sells. They carry their NFC-e fields, so both tills sell them.
INSERT INTO MERCADORIAS (COD_RED) VALUES (4);
-- Black beans: 7,49, or 6,99 each from 3 units (quantity promotion).
INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_VLR_2, PRO_ICMS_PROG, PRO_ICMS_ALIQ, PRO_ICMS_CST, PRO_NCM,
                     PRO_CFOP_EST, PRO_TRIB_PC, PRO_VLR_PROM, PRO_EM_PROM, PRO_EM_PROM_TIPO, PRO_QTD_PROM)
  VALUES (3, '7891000100301', 'FEIJAO PRETO 1KG', 'FEIJAO PRETO 1KG', 'UN', 7.49, 7.89, 'T18', 18, '000', '07133319',
          '5.102', 6, 6.99, 'T', 'Q', 3);
-- Spaghetti: 4,50; take 3, pay 2 (a Scantech promotion service's promotion).
INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_VLR_2, PRO_ICMS_PROG, PRO_ICMS_ALIQ, PRO_ICMS_CST, PRO_NCM,
                     PRO_CFOP_EST, PRO_TRIB_PC)
  VALUES (4, '7891000100400', 'MACARRAO ESPAGUETE 500G', 'ESPAGUETE 500G', 'UN', 4.50, 4.80, 'T18', 18, '000', '19021900',
          '5.102', 6);
INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('CHKCLUBESCANTECH', 'SIM');
INSERT INTO SCANTECH_PROMO (ID_PROM, ATV_PROM, TIPO_PROM, TIT_PROM, LIM_POR_TICKET)
  VALUES (1, 'T', 'leva_paga', 'ESPAGUETE LEVE 3 PAGUE 2', 0);
INSERT INTO SCANTECH_ITEM (ID_PROM, COD_BAR_PROM, QTD_PROM, PRECO_PROM, DESC_PROM, PAGA_PROM, TIPO_ITEM)
  VALUES (1, '7891000100400', 3, 0, 0, 2, 'c');
