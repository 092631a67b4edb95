#pragma once
// What the simulated fiscal printer put on paper, read back from its port
// file: the paper is the one record of every document it issued (its memory
// file keeps only the last coupon).
#include <QString>
#include <QStringList>
#include <vector>

struct DocumentoEcf {
    enum class Tipo { Cupom, Suprimento, Sangria, CancelamentoCupom, Outro };
    Tipo tipo = Tipo::Outro;
    int coo = 0;
    int cooCancelado = 0;    // CancelamentoCupom: the coupon it cancelled
    bool terminado = false;  // the paper was cut after it
    bool cancelado = false;  // a coupon cancelled while open, or by a later document
    struct Item {
        int numero = 0;
        QString codigo;
        bool cancelado = false;
    };
    std::vector<Item> itens;

    bool cupomFechado() const { return tipo == Tipo::Cupom && terminado && !cancelado; }
    bool cupomAberto() const { return tipo == Tipo::Cupom && !terminado && !cancelado; }
    // Codes of the items still sold on it.
    QStringList codigosVivos() const;
};

// The documents of the port file `arquivo`, in print order.
std::vector<DocumentoEcf> Le_Papel_Ecf(const QString& arquivo);
