// Which way the drawer opens for each model and device mode.
#include "checkout/gaveta_pdv.h"

#include <gtest/gtest.h>

namespace {

struct CasoGaveta {
    const char* modelo;
    bool spooler;
    bool nfce;
    bool pelaFiscal;
    const char* familia;
};

TEST(Gaveta, CaminhoPorModeloEModo)
{
    const CasoGaveta casos[] = {
        {"ecfBematech", false, false, true, ""},           // fiscal printer opens it itself
        {"ecfNaoFiscal", true, false, false, "SPOOLER"},   // receipts on the spooler
        {"NFC-e-Bematech", false, true, false, "BEMATECH"},
        {"NFC-e-Daruma", false, true, false, "DARUMA"},
        {"NFC-e-Epson", false, true, false, "EPSON"},
        {"NFC-e-Spooler", false, true, false, "SPOOLER"},
        {"Epson Daruma", false, true, false, "EPSON"},     // the later name wins
        {"ecfNaoFiscal", false, false, true, ""},          // not on the spooler: the device's own
    };
    for (const CasoGaveta& c : casos) {
        const CaminhoGaveta r = Caminho_Da_Gaveta(c.modelo, c.spooler, c.nfce);
        EXPECT_EQ(r.pelaImpressoraFiscal, c.pelaFiscal) << c.modelo;
        EXPECT_EQ(r.familia, QString(c.familia)) << c.modelo;
    }
}

}  // namespace
