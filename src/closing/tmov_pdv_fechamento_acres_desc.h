#pragma once
// The payment screen's surcharge and discount dialog: the cashier types a
// surcharge or a discount, as a percentage or as an amount, and sees the
// total. Leaving a field runs its rule (AcrescimoDesconto); Enter moves to
// the next field, and Enter on the total confirms when the total is above 0.
// F10 or Esc (unless Ctrl alone is held) gives up. Writes nothing anywhere.
#include "closing/acrescimo_desconto.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;

class Tmov_pdv_fechamento_acres_desc : public QDialog {
    Q_OBJECT
public:
    explicit Tmov_pdv_fechamento_acres_desc(QWidget* pai = nullptr);

    // The caller's subtotal, surcharge, discount and total, shown as given.
    void defineValores(const AcrescimoDesconto& valores);
    // The values as the fields hold them; the caller takes them after OK.
    const AcrescimoDesconto& valores() const { return valores_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

public slots:
    void done(int resultado) override;

private:
    // An edit and the value it shows: its mask away from the field, its mask
    // while typed in, and the rule run on leaving it (none for the total).
    struct Campo {
        QLineEdit* edit;
        double AcrescimoDesconto::*valor;
        const char* mascara;
        const char* mascaraEdicao;
        void (AcrescimoDesconto::*saida)();
    };
    const Campo* campoDe(const QObject* objeto) const;
    bool tecla(QKeyEvent* evento);
    void primeiraAtivacao();
    void entrou(const Campo& campo);
    void saiu(const Campo& campo);
    void mostraValores();

    AcrescimoDesconto valores_;
    bool primeiraAtivacao_ = true;
    bool fechando_ = false;

    QLineEdit* edtSubTotal = nullptr;
    QLabel* lblSubtotal = nullptr;
    QLineEdit* edtAc = nullptr;
    QLineEdit* edtVlrAc = nullptr;
    QLineEdit* edtDes = nullptr;
    QLineEdit* edtVlrDes = nullptr;
    QLineEdit* edtTotal = nullptr;
    std::vector<Campo> campos_;
};

// What the payment screen does: a dialog over `valores`, shown modally; on
// OK `valores` takes the dialog's values and the result is true, on Cancel
// `valores` stays as it was.
bool Edita_Acrescimo_Desconto(AcrescimoDesconto& valores, QWidget* pai = nullptr);
