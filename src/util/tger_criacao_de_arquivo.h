#pragma once
// "Alteração do banco de dados": shows the last upgrade step applied and runs
// the upgrade of the local and electronic-invoice databases on request.
#include "data/atualizacao.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class TdtmPDV;
class TdtmNFE;

class Tger_criacao_de_arquivo : public QWidget, public ProgressoAtualizacao {
    Q_OBJECT
public:
    // The modules default to the program's own (dtmPDV, dtmNFE).
    explicit Tger_criacao_de_arquivo(TdtmPDV* pdv = nullptr, TdtmNFE* nfe = nullptr, QWidget* parent = nullptr);

    // Re-reads the version into lblultima (errors of that read are ignored).
    void FormActivate();
    void btnAtualizaClick();

    // The text of the last run's report ("Atualizacoes executadas = ...").
    const QString& ultimoRelatorio() const { return ultimoRelatorio_; }

    void etapa(const QString& texto) override;
    void avanco(int atual, int total) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TdtmPDV* pdv_;
    TdtmNFE* nfe_;
    QLabel* lblultima_;
    QLabel* lblProcesso_;
    QPushButton* btnAtualiza_;
    QProgressBar* pbar_;
    QString ultimoRelatorio_;
};
