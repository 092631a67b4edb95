/*
 * Turns the sale's items into the four-text groups that the extra-document "PRINT" command takes,
 * and sends them only when the fiscal library is in spooler mode and not in NFC-e. Each item gives
 * a three-digit number at position 5, its code and description at 50, and its subtotal at 570. A
 * quantity other than 1 also places the quantity and unit at 340 and the unit price at 455. A
 * quantity of 1 puts everything on the description's line and picks the tail's form by the line's
 * length. A scan discount adds one more group under the item.
 */
#include "checkout/itens_spooler.h"

#include "base/numeros.h"
#include "base/textos.h"
#include "fiscal/recibo_nao_fiscal.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_fiscal.h"

namespace {

QString L(const QString& texto, int n) { return Alinha(texto, n, true); }
QString R(const QString& texto, int n) { return Alinha(texto, n, false); }

// Three decimals only when the third one is there: 3,456 but 3,45.
QString Preco_Unitario(double valor)
{
    const QString tres = Formata_Numero(QStringLiteral("#0.000"), valor);
    // "#0.000" of 3.45 gives a text ending in '0', so it is formatted again with two decimals;
    // 3.456 keeps all three.
    return tres.endsWith('0') ? Formata_Numero(QStringLiteral("#0.00"), valor) : tres;
}

} // namespace

QStringList Grupos_Itens_NF_Spooler(const std::vector<ItemVenda>& itens, ModoDescricao modo)
{
    QStringList grupos;
    for (const ItemVenda& item : itens) {
        const QString numero = Zeros_A_Esquerda(item.cod_item, 3);
        const QString linha = Codigo_Impresso(item) + ' ' + Descricao_Impressa(item, modo);
        const QString valor = Formata_Numero(QStringLiteral("#0.00"), item.sub_tot);
        // Only a quantity other than 1 prints the quantity and the unit price; the code and
        // description are padded to 71 columns.
        if (item.qtd_ven != 1) {
            grupos << Grupo(5, numero, "=", "E") << Grupo(50, L(linha, 71), "+", "E")
                   << Grupo(340, Valor_Com_Virgula(item.qtd_ven) + ' ' + L(item.uni_med, 4), "=", "D")
                   << Grupo(455, Preco_Unitario(item.vlr_uni), "=", "D") << Grupo(570, valor, "+", "D");
        } else {
            // The unit text is " 1 ", the unit padded to 3, then a space; the padded tail
            // right-aligns the subtotal in 8 columns.
            const QString unidade = " 1 " + L(item.uni_med, 3) + ' ';
            const QString cauda = unidade + R(valor, 8);
            const QString caudaSimples = unidade + valor;
            // The line and its tail share one printed line while they fit.
            if (linha.size() <= 41)
                grupos << Grupo(5, numero, "=", "E") << Grupo(50, linha, "=", "E") << Grupo(570, cauda, "+", "D");
            else if (linha.size() <= 56 - caudaSimples.size())
                grupos << Grupo(5, numero, "=", "E") << Grupo(50, linha, "=", "E")
                       << Grupo(570, caudaSimples, "+", "D");
            else
                grupos << Grupo(5, numero, "=", "E") << Grupo(50, L(linha, 94), "+", "E")
                       << Grupo(570, cauda, "+", "D");
        }
        // The scan discount prints as its own group at position 40, after the item's value.
        if (item.vlr_desc_i_scan > 0)
            grupos << Grupo(40, "Valor descontado: - " + Formata_Numero(QStringLiteral("#0.00"), item.vlr_desc_i_scan),
                            "+", "E");
    }
    return grupos;
}

bool Imprime_itens_NF_Spooler(const std::vector<ItemVenda>& itens, ModoDescricao modo)
{
    const TLibFiscal& lib = libFiscal();
    // Nothing is built or sent outside spooler mode or in NFC-e, and the caller gets false.
    if (!lib.spooler || lib.nfce)
        return false;
    return frmPrintNFC_E().Imprimir_Documento_Extra("PRINT", lib.porta, Grupos_Itens_NF_Spooler(itens, modo));
}
