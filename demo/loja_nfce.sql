-- The demo store's products with what an item needs to go into an NFC-e
-- (added to loja.sql for the NFC-e till): CFOP, PIS/COFINS tax situation.
UPDATE PRODUTO SET PRO_CFOP_EST = '5.102', PRO_TRIB_PC = 6 WHERE PRO_COD IN (1, 1234);
UPDATE PRODUTO SET PRO_CFOP_EST = '5.102', PRO_TRIB_PC = 4 WHERE PRO_COD = 2;
