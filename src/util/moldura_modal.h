#pragma once
// The frame the small modal dialogs share: the header picture
// ("Imagens\sobre.bmp", left out when missing), a work area of a fixed width
// for the caller's panels, and the button bar ("Imagens\degradesobre.bmp")
// with "Confirma" and "Cancela". Enter presses neither button by default:
// each dialog decides what Enter does.
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

struct MolduraModal {
    QLabel* imgCabecalho;
    QWidget* area;  // "pnlArea"
    QLabel* imgBarra;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;  // already rejects the dialog
};

MolduraModal Monta_Moldura_Modal(QDialog* dialogo);
