#pragma once
// The program's main window: the menu bar with its five pop-up menus, the
// child windows inside it, the home area with the wallpaper show, the status
// bar, and the idle duties. Every function is reached by an option name
// handed to ChamaMenu.
#include "app/controle_atualizacao_web.h"
#include "app/papel_de_parede.h"

#include <QMainWindow>
#include <QVariant>
#include <array>
#include <functional>

class PainelMenuRapido;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TelasPrincipal;

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Dispatches an option name; a text that selects no option does nothing.
    void ChamaMenu(const QString& opcao);
    // Opens a child window of class `classe` made by `cria`, or brings the open
    // one of that class to the front. Null when nothing was opened.
    QMdiSubWindow* CreateFormMerkal(const QString& classe, const std::function<QWidget*()>& cria,
                                    bool menuRapido);
    // Pops up the menu of kind 1 to 5 at the screen position; an error while
    // building it (a setting that cannot be read) opens "ger_criacao_de_arquivo".
    void CreateMenuPopup(int tipo, int x, int y);
    void menuPopupClick(int tag);
    // The layout of the first activation.
    void AjustarImagensBotao();
    // A shortcut of the home area's quick-access panel was chosen.
    void atalhoRapido(int codigo);
    // The web-update trigger of the idle duty.
    void Atualizacao_web();

    // The first-activation flag: while set, the timers do nothing.
    bool primeiraAtivacao() const { return primeiraAtivacao_; }
    // Once the first activation is over the keyboard starts on the menu bar.
    void setPrimeiraAtivacao(bool ativa);
    // The end of the first activation: loads up to 23 wallpapers without
    // showing them, then starts the show.
    void IniciaPapelDeParede();

    // The screens of later work (not owned; nullptr: the built-in defaults).
    void setTelas(TelasPrincipal* telas) { telas_ = telas; }
    // Reads a setting (key, type letter); by default the utility module's.
    std::function<QVariant(const QString& chave, const QString& tipo)> leConfiguracao;
    // Ends the process once the exit is confirmed and the databases are
    // detached (tests replace it).
    std::function<void()> aoFinalizar;
    // Connects the store, store invoice and receivables databases before the
    // checkout (false: not entered) and closes them after it (tests replace them).
    std::function<bool()> conectaCheckout;
    std::function<void()> desconectaCheckout;

    QMdiArea* areaFilhas() const { return mdi_; }
    QMenu* menuAberto() const { return menuAberto_; }
    const PapelDeParede& papelDeParede() const { return papel_; }
    ControleAtualizacaoWeb& controleWeb() { return controleWeb_; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criaBarraDoMenu();
    void criaAreaInicial();
    void criaTimers();
    bool semFilhas() const;
    bool trataAtalho(int tecla, Qt::KeyboardModifiers modificadores);
    void popupDoBotao(int tipo);
    void timePrincipalTimer();
    void TimerImagemTimer();
    void TimerAtualizaTXTTimer();
    void verificaAberturaDeArquivo();
    // "mov_pdv=N": the store-side connections, the checkout screen, then the connections closed again.
    void entraNoCheckout(const QString& numero);
    void configuraGeral();
    void opcoesFiscais();
    TelasPrincipal& telas();
    QVariant configuracao(const QString& chave, const QString& tipo);

    bool primeiraAtivacao_ = true;
    TelasPrincipal* telas_ = nullptr;
    PapelDeParede papel_;
    ControleAtualizacaoWeb controleWeb_;
    QMenu* menuAberto_ = nullptr;

    QFrame* pnlMenu_;
    QLabel* imagemPnlMenu_;
    QLabel* logoBarraMenu_;
    std::array<QToolButton*, 5> botoes_{};
    std::array<QLabel*, 5> paineis_{};
    QMdiArea* mdi_;
    QFrame* pnlLogo_;
    PainelMenuRapido* menuRapido_ = nullptr;
    QLabel* tolBarTitulo_;
    QFrame* pnlPreto_;
    QFrame* pnlPreto2_;
    std::array<QLabel*, PapelDeParede::Slots> imagens_{};
    QListWidget* listPapeldeparede_;
    QLineEdit* edtVersao_;
    QPlainTextEdit* memoLog_;
    QTimer* timePrincipal_;
    QTimer* TimerImagem_;
    QTimer* TimerAtualizaTXT_;
};
