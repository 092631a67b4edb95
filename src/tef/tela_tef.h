#pragma once
// "Funções administrativas TEF - discado": the window over TfrmTEF. Showing
// it first recovers a pending transaction; its button runs the manager's
// administrative functions.
#include <QDialog>

class QLabel;
class QPushButton;
class TfrmTEF;

class TelaTEF : public QDialog {
    Q_OBJECT
public:
    explicit TelaTEF(TfrmTEF& tef, QWidget* parent = nullptr);
    ~TelaTEF() override;

    void btnADMClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostraMemo();

    TfrmTEF& tef_;
    QPushButton* btnADM_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
    QLabel* memoTef_ = nullptr;
};
