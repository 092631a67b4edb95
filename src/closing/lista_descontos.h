#pragma once
// The discounts the promotions gave a sale, as the payment screen lists them
// (two columns: texts and amounts) and as the closing prints them
// ("description^quantity^value" lines).
#include "checkout/promocoes_quantidade.h"
#include "checkout/promocoes_scantech.h"

#include <QStringList>

struct ListaDescontos {
    QStringList esquerda;   // memoListadecontos1
    QStringList direita;    // memoListadecontos2
    double totalDescontos = 0;
};

// The discount of a quantity promotion that reached its threshold (0 otherwise).
double Desconto_Promocao_Quantidade(const LinhaPromocaoQuantidade& linha);

// The list of the payment screen, with its footer over `totalVenda`.
ListaDescontos Lista_Descontos_Tela(const ResumoPromocoesQuantidade& quantidade,
                                    const ResumoPromocoesScantech& scantech, double totalVenda);

// The lines printed with the coupon (a heading per kind of promotion the sale had).
QString Lista_Descontos_Cupom(const ResumoPromocoesQuantidade& quantidade, const ResumoPromocoesScantech& scantech);
