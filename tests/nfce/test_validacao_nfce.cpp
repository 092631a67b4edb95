// The checks of an NFC-e: the note's CFOP, PIS/COFINS kinds and NCM, and the
// fields an item needs before it takes a number.
#include "nfce/validacao_nfce.h"

#include <gtest/gtest.h>

#include <functional>

// Messages come in order: CFOP, PIS kind, NCM. CFOP 6102 is refused for model 65. Kind "PIS"
// counts as not informed, while "PISALIQ" and "COFINSALIQ" pass. A two-digit NCM is inconsistent,
// and an eight-digit one passes.
TEST(ValidacaoNfce, NotaComCfopTiposENcm)
{
    NotaNfce nota;
    nota.tblNotas.Modelo = 65;
    nota.tblNotas.cfop_not = "6102";
    RegistroItens arroz;
    arroz.nom_pro = "ARROZ";
    arroz.tipo_pis = "PIS";
    arroz.tipo_cofins = "COFINSALIQ";
    arroz.cod_ncm = "10";
    nota.tblItens = {arroz};
    EXPECT_EQ(ValidarNotas(nota), (QStringList{"CFOP 6102 Invalido p/ NFC-E ",
                                               "Tipo de Pis do produto: ARROZ nao Informado  / ",
                                               "NCM : 10 = ARROZ Inconsistente  / "}));
    nota.tblNotas.cfop_not = "5102";
    nota.tblItens[0].tipo_pis = "PISALIQ";
    nota.tblItens[0].cod_ncm = "10063021";
    EXPECT_TRUE(ValidarNotas(nota).isEmpty());
}

// Starting from an item with no messages, each case changes a few fields. The messages each begin
// with CRLF and are concatenated in check order.
TEST(ValidacaoNfce, CamposDoItem)
{
    ItemParaNfce bom;
    bom.cstIcms = "000";
    bom.aliquotaIcms = 18;
    bom.cfop = "5102";
    bom.ncm = "10063021";
    bom.unidade = "UN";
    bom.cstPisCofins = "01";
    bom.aliquotaPis = 1.65;
    bom.aliquotaCofins = 7.6;
    EXPECT_EQ(Testar_campo_dos_itens(bom), "");

    struct Caso {
        const char* nome;
        std::function<void(ItemParaNfce&)> muda;
        const char* mensagens;
    };
    // CST 060 passes with CFOP 5405 but not with 5102 or 5101. Simples CST 0102 fails with 5405.
    // PIS/COFINS 01 with both rates zero gives two lines. A service item refuses CFOP 5102. With
    // CFOP 5933, a service item still needs the service list code and the ISS-QN rate.
    const Caso casos[] = {
        {"CST fora da lista", [](ItemParaNfce& i) { i.cstIcms = "010"; }, "\r\nCST de ICMS 010 não permitido para NFC-e"},
        {"sem alíquota", [](ItemParaNfce& i) { i.aliquotaIcms = 0; }, "\r\nAliquota de ICMS não informada."},
        {"CST 060 com CFOP de tributado", [](ItemParaNfce& i) { i.cstIcms = "060"; },
         "\r\nCST de ICMS 060 com CFOP 5102 não permitido."},
        {"CST 060 com CFOP de substituição", [](ItemParaNfce& i) { i.cstIcms = "060"; i.cfop = "5405"; }, ""},
        {"Simples 102 com CFOP 5405", [](ItemParaNfce& i) { i.cstIcms = "0102"; i.cfop = "5405"; },
         "\r\nCST de ICMS 0102 com CFOP 5405 não permitido."},
        {"só o capítulo do NCM", [](ItemParaNfce& i) { i.ncm = "10"; }, "\r\nCodigo NCM não permitido somente o gênero."},
        {"NCM de 6 dígitos", [](ItemParaNfce& i) { i.ncm = "100630"; },
         "\r\nCodigo NCM = 100630, com formato inválido"},
        {"CFOP desconhecido", [](ItemParaNfce& i) { i.cfop = "5101"; i.cstIcms = "060"; },
         "\r\nCST de ICMS 060 com CFOP 5101 não permitido."},
        {"sem unidade", [](ItemParaNfce& i) { i.unidade = " "; }, "\r\nUnidade de venda não informada"},
        {"PIS/COFINS 03", [](ItemParaNfce& i) { i.cstPisCofins = "03"; }, "\r\nCST de PIS/COFINS = 03 Inválido."},
        {"PIS tributado sem alíquotas", [](ItemParaNfce& i) { i.aliquotaPis = 0; i.aliquotaCofins = 0; },
         "\r\nCST de PIS tributado sem aliquota informada.\r\nCST de COFINS tributado sem aliquota informada."},
        {"serviço com CFOP de mercadoria", [](ItemParaNfce& i) { i.servico = true; i.cstIcms = "0107"; },
         "\r\nCFOP 5102 Inválido para serviço."},
        {"serviço sem código e sem alíquota",
         [](ItemParaNfce& i) { i.servico = true; i.cstIcms = ""; i.aliquotaIcms = 0; i.cfop = "5933"; },
         "\r\nCodigo lista de serviço não informada.\r\nAliquota de ISS-QN não informada."},
    };
    for (const Caso& c : casos) {
        ItemParaNfce i = bom;
        c.muda(i);
        EXPECT_EQ(Testar_campo_dos_itens(i), QString::fromUtf8(c.mensagens)) << c.nome;
    }
    // Punctuation is removed and zeros are added on the left up to eight digits, so "2106901"
    // becomes "02106901".
    EXPECT_EQ(Ncm_Oito_Digitos("1006.30-21"), "10063021");
    EXPECT_EQ(Ncm_Oito_Digitos("2106901"), "02106901");
}
