#pragma once
// The administrative window of a card service: "Funções administrativas TEF
// - discado" over TfrmTEF, "Funções administrativas TEF - SITEF" over
// TfrmTEFSitef. Showing it first settles a pending transaction; its button
// runs the service's administrative functions.
#include "tef/memo_tef.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TfrmTEF;
class TfrmTEFSitef;

class TelaTEF : public QDialog {
    Q_OBJECT
public:
    explicit TelaTEF(TfrmTEF& tef, QWidget* parent = nullptr);
    explicit TelaTEF(TfrmTEFSitef& sitef, QWidget* parent = nullptr);
    ~TelaTEF() override;

    void btnADMClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // What differs between the services.
    struct Servico {
        std::function<void()> funcoesAdministrativas;
        std::function<void()> recuperaPendente;
        MemoTef& memo;
    };
    TelaTEF(Servico servico, const QString& titulo, const QPoint& posicaoMemo, QWidget* parent);
    void mostraMemo();

    Servico servico_;
    QPushButton* btnADM_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
    QLabel* memoTef_ = nullptr;
};
