#pragma once
// The screens this build has, for the main window: the till, the general
// configuration, the cash opening and closing, the fiscal options, and the
// data import run by the idle timer with its progress on the status bar.
// Screens of later work keep the "não disponível" answers.
#include "app/telas_principal.h"

class QMainWindow;

class TelasPrograma : public TelasPrincipal {
public:
    explicit TelasPrograma(QMainWindow* principal = nullptr) : principal_(principal) {}
    void setPrincipal(QMainWindow* principal) { principal_ = principal; }

    QWidget* CriaConfiguraGeral() override;
    QWidget* CriaCaixaAberturaFechamento() override;
    QWidget* CriaOpcoesFiscais() override;
    bool EntraNoPdv(const QString& numero) override;
    bool AtualizarPrecos() override;
    // The web update, its events in the main window's memoLog and the download progress on the status bar.
    QString ProcuraAtualizacaoWeb(const QString& versao, const QString& cnpj) override;

private:
    QMainWindow* principal_;
};
