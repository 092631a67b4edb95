#pragma once
// The data-entry dialog: asks for a value and a text, a value, a text, or two
// integers under the caller's caption. The caller creates it, sets `titulo`
// and `modo`, labels the controls it uses (hiding what it does not need),
// shows it modally, reads the boxes after OK and frees it.
//
// Modes (compared lower-case): "pnl_vlr_text" value and text, "pnl_valor" the
// value alone, "pnl_text" the text alone, "pnl_int_int" two integers.
// Enter moves to the next control; "Confirma" ends with OK when the number
// boxes shown hold numbers, "Cancela" with Cancel.
#include "util/estilo_uteis.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Tger_coletar_dados : public QDialog {
    Q_OBJECT
public:
    explicit Tger_coletar_dados(const EstiloUteis& estilo = {}, QWidget* parent = nullptr);

    QString titulo;
    QString modo;

    // The controls the caller labels and reads.
    QLabel* lblVlr1;
    QLineEdit* edtVlr1;     // a value, shown "#0.00" with a decimal comma
    QLabel* lblString1;
    QLineEdit* edtString1;
    QLabel* lblint1;
    QLineEdit* edtInt1;     // integers, shown "0"
    QLabel* lblint2;
    QLineEdit* edtInt2;
    QFrame* pnlVlrText;
    QFrame* pnlIntInt;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

    // The boxes' contents after OK (0 for a box that does not hold a number).
    double valor1() const;
    QString texto1() const;
    qint64 inteiro1() const;
    qint64 inteiro2() const;

    // Every showing refills the dialog for its mode.
    void setVisible(bool visivel) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ativa();
    void confirma();

    EstiloUteis estilo_;
};
