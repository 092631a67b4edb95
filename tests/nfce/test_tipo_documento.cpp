/*
 * Model 65 gives NFCE, 99 gives NFSE, and 55 or empty gives NFE.
 */
#include "nfce/tipo_documento.h"

#include <gtest/gtest.h>

TEST(TipoDocumento, PeloModelo)
{
    EXPECT_EQ(Tipo_Documento("65"), "NFCE");
    EXPECT_EQ(Tipo_Documento("99"), "NFSE");
    EXPECT_EQ(Tipo_Documento("55"), "NFE");
    EXPECT_EQ(Tipo_Documento(""), "NFE");
}
