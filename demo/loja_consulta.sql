-- The store's own product register (MERCADORIAS), which the product look-up
-- lists, carries the names, codes and prices of the demo's products.
UPDATE MERCADORIAS m SET
  NOM_MER = (SELECT p.PRO_NOM FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED),
  APE_CUP = (SELECT p.PRO_APE FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED),
  COD_BAR = (SELECT p.PRO_COD_BAR FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED),
  VLR_VEN = (SELECT p.PRO_VLR_1 FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED),
  VLR_VEN_2 = (SELECT p.PRO_VLR_2 FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED),
  COD_NCM = (SELECT p.PRO_NCM FROM PRODUTO p WHERE p.PRO_COD = m.COD_RED);
