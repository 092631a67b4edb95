#pragma once
// What the pre-sale list (Tmov_pdv_load_pre_venda) shows and answers, without
// the widgets. Mode "prevenda" lists the saved pre-sales (action "imprime" or
// "elimina"); mode "cupomvenda" lists the recorded coupons of one document
// model (the action) for the fiscal options. The result is "0" when nothing
// was chosen, a pre-sale's number, or a coupon as COO^device number^date
// (dd/mm/yyyy).
#include <QString>
#include <QStringList>
#include <vector>

class TdtmPDV;

class SelecaoPreVenda {
public:
    explicit SelecaoPreVenda(TdtmPDV& pdv);

    QString modo = QStringLiteral("prevenda");
    QString acao;
    QString resultado = QStringLiteral("0");

    bool cupons() const { return modo.compare(QLatin1String("cupomvenda"), Qt::CaseInsensitive) == 0; }

    // The statement of the mode's list.
    QStringList sql() const;
    // Column titles of the mode's list.
    QStringList titulos() const;
    // Runs the statement again.
    void carrega();

    struct Linha {
        qint64 numero = 0;     // PRE_ID or CUP_COO
        QStringList celulas;   // as shown, one per title
        QString escolha;       // the result when this row is chosen
    };
    const std::vector<Linha>& linhas() const { return linhas_; }

    // The row whose number is `numero`, or -1.
    int localiza(qint64 numero) const;
    // The result of choosing row `linha` ("0" when there is none).
    QString escolha(int linha) const;

private:
    TdtmPDV& pdv_;
    std::vector<Linha> linhas_;
};
