#pragma once
#include <memory>
// "Endereço do banco de dados do PDV": asks for the local database's
// connection string while Config_PDV.ini is missing, tests it and saves it.
#include "data/firebird.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

class TGer_Path_Banco_Dados : public QDialog {
    Q_OBJECT
public:
    // Restarts the Firebird server; 0 when done, 1 when it failed.
    using Reinicio = std::function<int()>;
    // Asks for a database file; empty when the operator gave up.
    using EscolheArquivo = std::function<QString(QWidget* pai)>;

    // Without a restart action the button says the restart is not available.
    explicit TGer_Path_Banco_Dados(QWidget* parent = nullptr, Reinicio reiniciarFirebird = {});

    void Define_Reinicio_Firebird(Reinicio acao) { reiniciar_ = std::move(acao); }
    // Tests replace the file dialog.
    void Define_Escolha_Arquivo(EscolheArquivo escolha) { escolhe_ = std::move(escolha); }

    // "OK" after saving, "CANCEL" after cancelling, empty when closed otherwise.
    const QString& resultado() const { return resultado_; }
    // The test connection (disconnected outside btnTestaconexaoClick).
    const fb::Banco& ibtTeste() const { return ibtTeste_; }

    // Fills the controls from Config_PDV.ini, or with the defaults without it.
    void FormActivate();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnTestaconexaoClick();
    void btnReiniciarFBClick();
    void btn_busca_logoClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostraServidor(bool remoto);
    QString pathBD(bool paraTeste) const;

    QRadioButton* chkLocal_;
    QRadioButton* chkRemoto_;
    QLabel* lblServidor_;
    QLineEdit* edtServidor_;
    QLineEdit* edtPath_;
    fb::Banco ibtTeste_;
    Reinicio reiniciar_;
    EscolheArquivo escolhe_;
    QString resultado_;
    bool preenchido_ = false;
};

// The dialog as the start-up shows it: its restart button restarts the
// machine's Firebird server (stop, then start, 30 seconds each).
std::unique_ptr<TGer_Path_Banco_Dados> Cria_Dialogo_Path_Banco(QWidget* parent = nullptr);
