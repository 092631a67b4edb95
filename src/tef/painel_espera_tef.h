#pragma once
// The waiting panel the SiTef-family transactions show while the service
// works ("Aguardando processamento do TEF..."): 400 x 250, centred over its
// parent, shown without waiting and painted at once, since the transaction
// keeps the event loop busy until it hides it.
#include <QDialog>

class QLabel;

class PainelEsperaTef : public QDialog {
    Q_OBJECT
public:
    explicit PainelEsperaTef(QWidget* parent = nullptr);

    void mostra(const QString& texto);
    void esconde();
    QString texto() const;

private:
    QLabel* pnlAguarde_ = nullptr;
};
