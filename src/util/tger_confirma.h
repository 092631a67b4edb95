#pragma once
// The program's message box and wait box: one dialog, two uses.
//
// As a message box it shows a centred, read-only message between a header
// picture and a tool bar holding the buttons the caller asked for. As a wait
// box it hides the message and shows "Aguarde..." above a busy indicator.
// Only DialogosQt creates it.
#include <QColor>
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// Look of the operator dialogs: the utility module's font and colours.
struct EstiloDialogos {
    QString fonte = QStringLiteral("Segoe UI");
    int tamanhoFonte = 9;
    QColor corFonte = QColor(22, 22, 22);  // 1447446
    QColor corFundo;                       // invalid: the system button face
};

class Tger_Confirma : public QDialog {
    Q_OBJECT
public:
    explicit Tger_Confirma(const EstiloDialogos& estilo = {}, QWidget* parent = nullptr);

    // Message box: the message under two empty lines, the dialog grown to fit
    // it (wrapping at the screen's width), the buttons of `botoes` read digit
    // by digit (1 "Confirma", 2 "Cancela", 3 "Fechar", 4 the flat "Fechar")
    // and the caption `titulo`, or "Mensagem" when it is empty.
    void Monta_Mensagem(const QString& mensagem, const QString& titulo, int botoes);

    // Wait box: no caption, no message, "Aguarde..." (and `texto` on the next
    // line) above the running busy indicator. Esc and F10 do not close it.
    void Monta_Aguarde(const QString& texto);

    // The first showing lays the dialog out (buttons, label, final size).
    void setVisible(bool visivel) override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void primeiraAtivacao();
    void posiciona();
    QColor corFundo() const;
    QFont fonteModulo() const;
    QRect areaTela() const;

    EstiloDialogos estilo_;
    bool modoAguarde_ = false;
    bool ativado_ = false;

    QLabel* imgCabecalho_;
    QLabel* imgBarra_;
    QTextEdit* memMensagem_;
    QPushButton* btnConfirma1_;
    QPushButton* btnCancela2_;
    QPushButton* btnFechar3_;
    QPushButton* btnFecharSpeed_;
    QLabel* lblAguarde_;
    QProgressBar* aniAguarde_;
};
