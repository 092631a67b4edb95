/*
 * The main window: a strip of five menu buttons, a home area (title, rotating wallpaper,
 * quick-access panel) over an MDI area for child windows, and five fixed-width status panels. Menu
 * buttons, popup entries and keyboard shortcuts all reach ChamaMenu, which opens screens through
 * CreateFormMerkal or the checkout. Screens come from telas(), which falls back to a static
 * TelasPrincipal when none is installed. Settings are read through leConfiguracao, which throws
 * while ger_uteis is missing. A one-second timer shows the home area only while no child window is
 * open; a second timer rotates the wallpaper, and a third runs the price import and web update.
 * All three do nothing while primeiraAtivacao_ is set.
 */
#include "app/tfrm_principal.h"

#include "app/moldura_filha.h"

#include "app/entrada_checkout.h"
#include "base/rotina_atual.h"
#include "base/textos.h"

#include "app/atalhos_principal.h"
#include "app/opcoes_menu.h"
#include "app/telas_principal.h"
#include "app/versao_programa.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/processo.h"
#include "base/relogio.h"
#include "base/rotina_atual.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/senhas.h"
#include "data/verifica_arquivos.h"
#include "util/erros_de_sistema.h"
#include "util/estilo_uteis.h"
#include "util/menu_rapido.h"
#include "util/tger_criacao_de_arquivo.h"
#include "util/tger_uteis.h"

#include <QApplication>
#include <QStyle>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>
#include <malloc.h>

namespace {

QPixmap Imagem_Do_Programa(const QString& relativo)
{
    return QPixmap(Caminho_Local(Pasta_Programa() + relativo));
}

// A menu button's picture as exactly `lado` pixels, centred: an icon without
// that size would come out smaller (or cut) and move its caption, so the five
// buttons would not line up.
QIcon Icone_Do_Botao(const QIcon& icone, const QSize& lado)
{
    QPixmap quadro(lado);
    quadro.fill(Qt::transparent);
    const QPixmap imagem =
        icone.pixmap(QSize(128, 128)).scaled(lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter pintor(&quadro);
    pintor.drawPixmap((lado.width() - imagem.width()) / 2, (lado.height() - imagem.height()) / 2, imagem);
    pintor.end();
    return QIcon(quadro);
}

}  // namespace

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    // The store-side connections of the checkout, through the program's modules.
    conectaCheckout = [] {
        // Any missing module makes the connection fail, and entraNoCheckout then returns before
        // hiding the window.
        if (!dtmPDV || !dtmMerkal || !dtmReceber)
            return false;
        dtmPDV->dtmConectBanco(true);
        return Conecta_Bancos_Do_Checkout(*dtmPDV, *dtmMerkal, dtmNFE, *dtmReceber);
    };
    desconectaCheckout = [] {
        if (dtmMerkal && dtmReceber)
            Desconecta_Bancos_Do_Checkout(*dtmMerkal, dtmNFE, *dtmReceber);
    };

    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Merkal PDV"));
    // Every settings read passes here, so while ger_uteis is missing each one throws
    // EDatabaseError, which ChamaMenu's catch hands to erros_de_sistema.
    leConfiguracao = [](const QString& chave, const QString& tipo) {
        if (!ger_uteis)
            throw EDatabaseError(QStringLiteral("Configurações indisponíveis: módulo de utilidades não criado."));
        return ger_uteis->Busca_Valor_Referencia(chave, tipo);
    };
    // Called at the end of closeEvent, after the databases are detached.
    aoFinalizar = [] { std::exit(0); };

    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    setCentralWidget(central);

    criaBarraDoMenu();
    coluna->addWidget(pnlMenu_);

    // The child windows and the home area share the space below the menu
    // bar; the home area covers the children's area while it is shown.
    auto* corpo = new QWidget(central);
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(0, 0, 0, 0);
    mdi_ = new QMdiArea(corpo);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    // The MDI area and the home area share grid cell (0,0), so the home area covers the children
    // while it is shown.
    grade->addWidget(mdi_, 0, 0);
    criaAreaInicial();
    // Made with this window as parent in criaAreaInicial, it is moved into corpo so the grid can
    // place it.
    pnlLogo_->setParent(corpo);
    grade->addWidget(pnlLogo_, 0, 0);
    coluna->addWidget(corpo, 1);

    // The five panels keep their widths whatever the window's width: they sit
    // side by side on a strip of their own, which a narrow window cuts at its
    // right edge (the status bar's layout would squeeze them instead).
    auto* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar"));
    auto* faixa = new QWidget(barra);
    faixa->setObjectName(QStringLiteral("StatusPanels"));
    const int altura = faixa->fontMetrics().height() + 6;
    faixa->setFixedHeight(altura);
    // Left edges follow from the running sum: 0, 1, 501, 751 and 891; panel 0 is one pixel wide
    // and is never given text.
    const int larguras[] = {1, 500, 250, 140, 140};
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        paineis_[i] = new QLabel(faixa);
        paineis_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        paineis_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paineis_[i]->setIndent(3);
        paineis_[i]->setGeometry(x, 0, larguras[i], altura);
        x += larguras[i];
    }
    barra->addWidget(faixa, 1);

    criaTimers();
    // An application-wide filter sees keys whichever widget has focus; the destructor removes it
    // so it does not outlive the window.
    qApp->installEventFilter(this);
    // Maximising is the window manager's work: on a till whose X runs none
    // the window would open at its default size, so it is also given the
    // whole screen.
    if (const QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    // A kiosk session asks for the whole screen, without the window's frame.
    setWindowState(qEnvironmentVariableIsSet("MERKAL_PDV_TELA_CHEIA") ? Qt::WindowFullScreen : Qt::WindowMaximized);
}

TfrmPrincipal::~TfrmPrincipal()
{
    qApp->removeEventFilter(this);
}

void TfrmPrincipal::criaBarraDoMenu()
{
    pnlMenu_ = new QFrame(this);
    pnlMenu_->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu_->setFixedHeight(70);
    imagemPnlMenu_ = new QLabel(pnlMenu_);
    imagemPnlMenu_->setObjectName(QStringLiteral("imagemPnlMenu"));
    imagemPnlMenu_->setScaledContents(true);
    logoBarraMenu_ = new QLabel(pnlMenu_);
    logoBarraMenu_->setObjectName(QStringLiteral("logoBarraMenu"));
    auto* linha = new QHBoxLayout(pnlMenu_);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(imagemPnlMenu_, 1);
    linha->addWidget(logoBarraMenu_);

    // The three arrays are indexed together, five entries each, one per button.
    const char* nomes[] = {"menuManutencao", "menuMovimento", "menuRelatorios", "menuConsulta", "menuGerencia"};
    const char* dicas[] = {"Manutenção", "Movimentação", "Relatórios", "Consultas", "Gerência"};
    // The platform's own pictures, so the buttons never stand empty.
    const QStyle::StandardPixmap icones[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton,
                                             QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView,
                                             QStyle::SP_ComputerIcon};
    for (int i = 0; i < 5; ++i) {
        auto* botao = new QToolButton(pnlMenu_);
        botao->setObjectName(QString::fromLatin1(nomes[i]));
        botao->setToolTip(QString::fromUtf8(dicas[i]));
        botao->setText(QString::fromUtf8(dicas[i]));
        botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        botao->setIconSize(QSize(32, 32));
        botao->setIcon(Icone_Do_Botao(style()->standardIcon(icones[i]), botao->iconSize()));
        // Button i sits at x = 10 + 78·i (68 pixels and a 10-pixel gap), e.g. the fifth at 322;
        // the buttons are not in the layout, so raise keeps them above the background picture.
        botao->setGeometry(10 + 78 * i, 1, 68, 68);
        QFont fonte = botao->font();
        fonte.setPointSizeF(7);  // "Movimentação" fits the 68-pixel button until its picture arrives
        botao->setFont(fonte);
        botao->setCursor(Qt::PointingHandCursor);
        botao->raise();
        // Passed as i + 1 because popupDoBotao and CreateMenuPopup count menus from 1.
        connect(botao, &QToolButton::clicked, this, [this, i] { popupDoBotao(i + 1); });
        botoes_[i] = botao;
    }
}

void TfrmPrincipal::criaAreaInicial()
{
    pnlLogo_ = new QFrame(this);
    pnlLogo_->setObjectName(QStringLiteral("pnlLogo"));
    auto* coluna = new QVBoxLayout(pnlLogo_);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    tolBarTitulo_ = new QLabel(pnlLogo_);
    tolBarTitulo_->setObjectName(QStringLiteral("tolBarTitulo"));
    tolBarTitulo_->setAlignment(Qt::AlignCenter);
    pnlPreto_ = new QFrame(pnlLogo_);
    pnlPreto_->setObjectName(QStringLiteral("pnlPreto"));
    pnlPreto2_ = new QFrame(pnlLogo_);
    pnlPreto2_->setObjectName(QStringLiteral("pnlPreto2"));
    for (QFrame* preto : {pnlPreto_, pnlPreto2_}) {
        preto->setFixedHeight(3);
        preto->setAutoFillBackground(true);
        preto->setStyleSheet(QStringLiteral("background: black;"));
    }
    auto* quadro = new QWidget(pnlLogo_);
    auto* grade = new QGridLayout(quadro);
    grade->setContentsMargins(0, 0, 0, 0);
    // All wallpaper labels share one grid cell; exibir shows at most one of them.
    for (int i = 0; i < PapelDeParede::Slots; ++i) {
        imagens_[i] = new QLabel(quadro);
        imagens_[i]->setObjectName(QStringLiteral("Image%1").arg(i));
        imagens_[i]->setAlignment(Qt::AlignCenter);
        imagens_[i]->hide();
        grade->addWidget(imagens_[i], 0, 0);
    }
    // The list, version field and log are never put in the layout: they hold the wallpaper names,
    // the version text (read for the status panel and the web update) and the log lines.
    listPapeldeparede_ = new QListWidget(pnlLogo_);
    listPapeldeparede_->setObjectName(QStringLiteral("listPapeldeparede"));
    listPapeldeparede_->hide();
    edtVersao_ = new QLineEdit(QString::fromLatin1(VERSAO_PROGRAMA), pnlLogo_);
    edtVersao_->setObjectName(QStringLiteral("edtVersao"));
    edtVersao_->hide();
    memoLog_ = new QPlainTextEdit(pnlLogo_);
    memoLog_->setObjectName(QStringLiteral("memoLog"));
    memoLog_->hide();
    coluna->addWidget(tolBarTitulo_);
    coluna->addWidget(pnlPreto_);
    coluna->addWidget(quadro, 1);
    coluna->addWidget(pnlPreto2_);

    papel_.listar = [this] {
        const QStringList nomes = GetFileList(Caminho_Local(Pasta_Programa() + QStringLiteral("imagens\\Papel de parede")),
                                              QStringLiteral("*.bmp"), false);
        listPapeldeparede_->clear();
        listPapeldeparede_->addItems(nomes);
        return nomes;
    };
    papel_.carregar = [this](int slot, const QString& nome) {
        const QPixmap imagem = Imagem_Do_Programa(QStringLiteral("Imagens\\Papel de parede\\") + nome);
        // A missing file leaves the slot's previous picture and reports false.
        if (imagem.isNull())
            return false;
        imagens_[slot]->setPixmap(imagem);
        return true;
    };
    papel_.exibir = [this](int slot) {
        // exibir(-1) hides every picture.
        for (QLabel* imagem : imagens_)
            imagem->hide();
        if (slot >= 0)
            imagens_[slot]->show();
        pnlLogo_->update();
    };
}

void TfrmPrincipal::criaTimers()
{
    timePrincipal_ = new QTimer(this);
    timePrincipal_->setObjectName(QStringLiteral("timePrincipal"));
    // Intervals are 1 s, 4 s and 20 s; TimerImagem_ is not started here but by
    // IniciaPapelDeParede.
    timePrincipal_->setInterval(1000);
    connect(timePrincipal_, &QTimer::timeout, this, &TfrmPrincipal::timePrincipalTimer);
    timePrincipal_->start();

    TimerImagem_ = new QTimer(this);
    TimerImagem_->setObjectName(QStringLiteral("TimerImagem"));
    TimerImagem_->setInterval(4000);
    connect(TimerImagem_, &QTimer::timeout, this, &TfrmPrincipal::TimerImagemTimer);

    TimerAtualizaTXT_ = new QTimer(this);
    TimerAtualizaTXT_->setObjectName(QStringLiteral("TimerAtualizaTXT"));
    TimerAtualizaTXT_->setInterval(20000);
    connect(TimerAtualizaTXT_, &QTimer::timeout, this, &TfrmPrincipal::TimerAtualizaTXTTimer);
    TimerAtualizaTXT_->start();
}

TelasPrincipal& TfrmPrincipal::telas()
{
    // A function-local static, so the returned reference stays valid for the program's life.
    static TelasPrincipal padrao;
    return telas_ ? *telas_ : padrao;
}

QVariant TfrmPrincipal::configuracao(const QString& chave, const QString& tipo)
{
    return leConfiguracao(chave, tipo);
}

bool TfrmPrincipal::semFilhas() const
{
    return mdi_->subWindowList().isEmpty();
}

// ---- options ----

void TfrmPrincipal::ChamaMenu(const QString& opcao)
{
    // Any exception from an option, including a settings read, goes to erros_de_sistema and the
    // window stays open.
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.ChamaMenu"));
    const OpcaoEscolhida escolhida = Identifica_Opcao(opcao);
    try {
        switch (escolhida.opcao) {
        case OpcaoMenu::Nenhuma:
            break;
        case OpcaoMenu::VerificaAberturaDeArquivo:
            verificaAberturaDeArquivo();
            break;
        case OpcaoMenu::ConfiguraGeral:
            configuraGeral();
            break;
        case OpcaoMenu::CriacaoDeArquivo:
            // This screen is built directly, not through telas(), and needs no store connection.
            CreateFormMerkal(QStringLiteral("Tger_criacao_de_arquivo"),
                             [] { return new Tger_criacao_de_arquivo(dtmPDV, dtmNFE); }, true);
            break;
        case OpcaoMenu::CaixaAberturaFechamento:
            CreateFormMerkal(QStringLiteral("Tcad_caixa_abertura_fechamento"),
                             [this] { return telas().CriaCaixaAberturaFechamento(); }, false);
            break;
        case OpcaoMenu::OpcoesFiscais:
            opcoesFiscais();
            break;
        case OpcaoMenu::Pdv:
            entraNoCheckout(escolhida.pdv);
            break;
        }
    } catch (...) {
        erros_de_sistema(this, std::current_exception());
    }
}

void TfrmPrincipal::entraNoCheckout(const QString& numero)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.ChamaMenu"));
    // However the checkout ends, even by an error, the main window comes back
    // and the store side is let go.
    struct Volta {
        TfrmPrincipal& janela;
        ~Volta()
        {
            janela.show();
            janela.activateWindow();  // the keyboard comes back here, with or without a window manager
            try {
                janela.desconectaCheckout();
            } catch (...) {
            }
        }
    } volta{*this};
    // Connected first: a store that does not answer is told over the main window.
    if (!conectaCheckout())
        return;
    // EntraNoPdv blocks while the till runs, so the main window stays hidden until it closes.
    hide();
    // The number goes through Numero_Do_Checkout with a leading "=" and is padded to two
    // characters by Zeros_A_Esquerda, as in "01"; only a normal close schedules the web check for
    // the next idle tick.
    if (telas().EntraNoPdv(Zeros_A_Esquerda(Numero_Do_Checkout(QStringLiteral("=") + numero), 2)))
        controleWeb_.verificarNoProximoTick();
}

void TfrmPrincipal::verificaAberturaDeArquivo()
{
    if (!dtmPDV)
        throw EDatabaseError(QStringLiteral("Banco de dados local não criado."));
    const QStringList todas{QStringLiteral("All")};
    dtmPDV->dtmConectBanco(true);
    dtmPDV->dtmPdvOpen(todas);
    Dialogos().Mensagem(QStringLiteral("Abertura de arquivos concluída."));
    dtmPDV->dtmPdvClose(todas);
    const QString winrar = QStringLiteral("Será necessário a instalação do winrar dentro do PDV");
    // The installer message appears only when the list of missing update parts holds that exact
    // sentence.
    if (Pecas_De_Atualizacao_Ausentes().contains(winrar))
        Dialogos().Mensagem(winrar);
}

void TfrmPrincipal::configuraGeral()
{
    const QDate hoje = relogio().hoje();
    // The prompt shows today's date as dd/MM/yy, and the expected value is
    // Calcula_senha_do_dia(hoje); a wrong or cancelled password opens nothing.
    if (!pede_senha(QStringLiteral("Senha do dia: ") + hoje.toString(QStringLiteral("dd/MM/yy")),
                    Calcula_senha_do_dia(hoje)))
        return;
    if (dtmPDV)
        dtmPDV->dtmConectBanco(true);
    CreateFormMerkal(QStringLiteral("Tger_configura_geral"), [this] { return telas().CriaConfiguraGeral(); }, true);
}

void TfrmPrincipal::opcoesFiscais()
{
    // The window is not modal: the connections only serve its creation and
    // first showing, so they are closed again whatever happened.
    struct Fecha {
        ~Fecha()
        {
            if (dtmMerkal)
                dtmMerkal->dtmConectBanco(false);
            if (dtmNFE)
                dtmNFE->dtmConectBanco_Merkal(false);
            if (dtmReceber)
                dtmReceber->dtmConectBanco(false);
        }
    } fecha;
    // The three bases connect in order Merkal, Danfe, Receber; the first failure stops the rest,
    // and Fecha still disconnects all three.
    if (!dtmMerkal || !dtmMerkal->dtmConectBanco(true, configuracao(QStringLiteral("edt_path_BD_Merkal"), QStringLiteral("S")).toString())) {
        Dialogos().Mensagem(QStringLiteral("Não foi possivel conexao com Banco de dados Merkal."));
        return;
    }
    if (!dtmNFE || !dtmNFE->dtmConectBanco_Merkal(true, configuracao(QStringLiteral("edt_path_BD_Danfe"), QStringLiteral("S")).toString())) {
        Dialogos().Mensagem(QStringLiteral("Não foi possivel conexao com Banco de dados Danfe."));
        return;
    }
    if (!dtmReceber || !dtmReceber->dtmConectBanco(true, configuracao(QStringLiteral("edt_path_BD_Receber"), QStringLiteral("S")).toString())) {
        Dialogos().Mensagem(QStringLiteral("Não foi possivel conexao com Banco de dados Receber."));
        return;
    }
    CreateFormMerkal(QStringLiteral("Tmrg_opcoes_fiscais"), [this] { return telas().CriaOpcoesFiscais(); }, true);
}

// ---- child windows and menus ----

QMdiSubWindow* TfrmPrincipal::CreateFormMerkal(const QString& classe, const std::function<QWidget*()>& cria,
                                               bool menuRapido)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.CreateFormMerkal"));
    // One window per class key: an open one is brought forward with the home area hidden and the
    // menu disabled, as for a new one.
    for (QMdiSubWindow* aberta : mdi_->subWindowList()) {
        if (aberta->property("classe").toString() != classe)
            continue;
        pnlLogo_->hide();
        pnlMenu_->setEnabled(false);
        mdi_->setActiveSubWindow(aberta);
        aberta->showMinimized();
        aberta->showMaximized();
        return aberta;
    }
    QWidget* janela = cria();
    // When the screen could not be made, the home area and menu stay as they are.
    if (!janela)
        return nullptr;  // the home area stays as it is
    pnlLogo_->hide();
    pnlMenu_->setEnabled(false);
    int largura = 0, altura = 0;
    if (menuRapido) {
        // Non-positive settings fall back to 180×350, e.g. width 0 and height 400 give 180×400.
        largura = configuracao(QStringLiteral("PDR_PNL_ACESSO_LAR"), QStringLiteral("I")).toInt();
        altura = configuracao(QStringLiteral("PDR_PNL_ACESSO_ALT"), QStringLiteral("I")).toInt();
        largura = largura > 0 ? largura : 180;
        altura = altura > 0 ? altura : 350;
    }
    QMdiSubWindow* sub = mdi_->addSubWindow(new MolduraFilha(janela, largura, altura));
    sub->setProperty("classe", classe);
    // Closing deletes the sub-window, so the list can empty and the one-second timer brings the
    // home area back.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QStringLiteral(".."));
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                        | Qt::WindowCloseButtonHint);
    if (ger_uteis)
        janela->setFont(QFont(ger_uteis->estilo().fonte, ger_uteis->estilo().tamanhoFonte));
    sub->showMaximized();
    return sub;
}

void TfrmPrincipal::setPrimeiraAtivacao(bool ativa)
{
    primeiraAtivacao_ = ativa;
    // Tab walks the five menu buttons from the first one; Space opens a menu.
    if (!ativa && botoes_[0])
        botoes_[0]->setFocus();
}

void TfrmPrincipal::popupDoBotao(int tipo)
{
    // tipo runs from 1 to 5 and picks botoes_[tipo - 1]; the popup is placed below that button,
    // offset by the window's position.
    QToolButton* botao = botoes_[tipo - 1];
    CreateMenuPopup(tipo, botao->x() + x(), botao->y() + y() + botao->height() + 34);
}

void TfrmPrincipal::CreateMenuPopup(int tipo, int x, int y)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.CreateMenuPopup"));
    QList<EntradaMenu> entradas;
    try {
        bool ativo2 = false;
        QString nome1, nome2;
        // Only the movement menu (2) needs the tills' names, and the second name is read only when
        // the second till is active.
        if (tipo == 2) {
            nome1 = configuracao(QStringLiteral("ecfNomePdv1"), QStringLiteral("S")).toString();
            ativo2 = configuracao(QStringLiteral("ecfAtivo2"), QStringLiteral("B")).toBool();
            if (ativo2)
                nome2 = configuracao(QStringLiteral("ecfNomePdv2"), QStringLiteral("S")).toString();
        }
        entradas = Entradas_Do_Menu(tipo, ativo2, nome1, nome2);
    } catch (const std::exception&) {
        ChamaMenu(QStringLiteral("ger_criacao_de_arquivo"));
        return;
    }
    // The previous popup is deleted later, so only one menu object is kept between popups.
    if (menuAberto_)
        menuAberto_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuPopup%1").arg(tipo));
    for (const EntradaMenu& entrada : entradas) {
        QAction* acao = menu->addAction(entrada.legenda);
        acao->setData(entrada.tag);
        const int tag = entrada.tag;
        // Queued: the menu closes before the option opens its screen.
        connect(acao, &QAction::triggered, this, [this, tag] { menuPopupClick(tag); }, Qt::QueuedConnection);
    }
    menuAberto_ = menu;
    menu->popup(QPoint(x, y));
}

void TfrmPrincipal::menuPopupClick(int tag)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.menuPopupClick"));
    ChamaMenu(Opcao_Da_Tag(tag));
}

// ---- layout ----

void TfrmPrincipal::AjustarImagensBotao()
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.AjustarImagensBotao"));
    for (QFrame* painel : {pnlLogo_, pnlPreto_, pnlPreto2_, pnlMenu_})
        painel->setFrameShape(QFrame::NoFrame);
    setWindowTitle(QStringLiteral("MERKAL - KZT Informática"));
    // A missing picture leaves its place empty.
    tolBarTitulo_->setPixmap(Imagem_Do_Programa(QStringLiteral("Imagens\\titlebar-main-3.bmp")));
    logoBarraMenu_->setFixedSize(120, 70);
    logoBarraMenu_->setScaledContents(true);
    logoBarraMenu_->setPixmap(Imagem_Do_Programa(QStringLiteral("Imagens\\logo-merkal.bmp")));
    imagemPnlMenu_->setPixmap(Imagem_Do_Programa(QStringLiteral("Imagens\\menu-bg-2.bmp")));

    // The quick-access panel of the home area: it shows and hides with it.
    if (!menuRapido_) {
        menuRapido_ = new PainelMenuRapido(QStringLiteral("frmPrincipal"), {}, 180, 350, pnlLogo_);
        menuRapido_->setObjectName(QStringLiteral("menuRapidoPrincipal"));
        menuRapido_->move(8, tolBarTitulo_->sizeHint().height() + 12);
        menuRapido_->aoEscolherAtalho = [this](int codigo) { atalhoRapido(codigo); };
        menuRapido_->resize(180, 350);
        // The home area has no grid: no filters to offer.
        if (auto* filtros = menuRapido_->findChild<QWidget*>(QStringLiteral("pnlFiltros")))
            filtros->hide();
        menuRapido_->show();  // made after the home area was shown
        menuRapido_->raise();
    }

    // Panels 1 to 4 are filled here; each settings read may throw to the caller.
    paineis_[1]->setText(QStringLiteral("Empresa: ") + configuracao(QStringLiteral("edtCabRazao"), QStringLiteral("S")).toString());
    paineis_[2]->setText(QStringLiteral("CNPJ: ") + configuracao(QStringLiteral("edtCabCnpj"), QStringLiteral("S")).toString());
    paineis_[3]->setText(QStringLiteral("Versão: ") + edtVersao_->text());
    paineis_[4]->setText(relogio().hoje().toString(QStringLiteral("dd/MM/yyyy")));

    const QColor padrao(0xD9, 0xD8, 0xD9);
    const QString corDica = configuracao(QStringLiteral("ger_cor_do_hint"), QStringLiteral("S")).toString();
    QPalette paleta = QToolTip::palette();
    // Cor_Delphi is given padrao as the colour to use when corDica yields none.
    paleta.setColor(QPalette::ToolTipBase, Cor_Delphi(corDica, padrao));
    QToolTip::setPalette(paleta);
}

void TfrmPrincipal::IniciaPapelDeParede()
{
    papel_.rodando = false;
    // avanca runs once per slot with rodando cleared, to fill the slots before rotation starts and
    // the 4 s timer begins.
    for (int i = 0; i < PapelDeParede::Slots; ++i)
        papel_.avanca();
    papel_.rodando = true;
    TimerImagem_->start();
}

void TfrmPrincipal::atalhoRapido(int codigo)
{
    // A matching shortcut only shows a not-available message; an unknown code does nothing.
    for (const AtalhoRapido& a : Atalhos_Da_Opcao(QStringLiteral("frmPrincipal")))
        if (a.codigo == codigo) {
            // The support tools are not part of this build.
            Dialogos().Mensagem(a.legenda + QStringLiteral(" não disponível nesta versão."));
            return;
        }
}

// ---- timers ----

void TfrmPrincipal::timePrincipalTimer()
{
    if (primeiraAtivacao_)
        return;
    if (semFilhas() && isVisible()) {
        // The home area and menu change only when their state differs, so nothing is redrawn each
        // second.
        if (pnlLogo_->isHidden()) {
            pnlLogo_->show();
            pnlLogo_->raise();
            pnlMenu_->show();
            pnlMenu_->setEnabled(true);
        }
    } else if (!pnlLogo_->isHidden()) {
        pnlLogo_->hide();
        pnlMenu_->setEnabled(false);
    }
}

void TfrmPrincipal::TimerImagemTimer()
{
    // The wallpaper advances only while the home area can be seen: no child window open and the
    // window visible.
    if (primeiraAtivacao_ || !semFilhas() || !isVisible())
        return;
    papel_.avanca();
}

void TfrmPrincipal::TimerAtualizaTXTTimer()
{
    if (primeiraAtivacao_)
        return;
    // When the window is busy or out of sight, the work waits for the next tick, now 30 s away.
    if (!semFilhas() || !(isVisible() || isActiveWindow() || hasFocus())) {
        TimerAtualizaTXT_->setInterval(30000);
    } else {
        // Stopped during the work because the import's progress callback processes events, which
        // could otherwise fire this timer again inside itself.
        TimerAtualizaTXT_->stop();
        try {
            telas().AtualizarPrecos();
            Atualizacao_web();
        } catch (const std::exception& erro) {
            // Unattended: the failure goes to the log instead of a box every 30 s.
            memoLog_->appendPlainText(QString::fromUtf8(erro.what()));
        }
        TimerAtualizaTXT_->setInterval(30000);
        TimerAtualizaTXT_->start();
    }
    // glibc's malloc_trim(0) hands freed heap memory back to the system after each tick.
    malloc_trim(0);
    QCoreApplication::processEvents();
}

void TfrmPrincipal::Atualizacao_web()
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.Atualizacao_web"));
    // controleWeb_ decides when a check is due; it is asked for one after a normal checkout close.
    if (!controleWeb_.deveVerificar())
        return;
    const QString cnpj = configuracao(QStringLiteral("edtCabCnpj"), QStringLiteral("S")).toString();
    // Runs only when the local config_geral table has PODE_ATUALIZAR_WEB_AUTO set to SIM.
    if (!dtmPDV
        || !dtmPDV->SelectFile(QStringLiteral("1"), QStringLiteral("config_geral"),
                               QStringLiteral("      CAMPO_REF='PODE_ATUALIZAR_WEB_AUTO' and  CAMPO_VALOR='SIM'")))
        return;
    QString digitos;
    // Only the digits are kept, so "12.345.678/0001-90" becomes "12345678000190".
    for (const QChar c : cnpj)
        if (c.isDigit())
            digitos += c;
    const QString linha = telas().ProcuraAtualizacaoWeb(edtVersao_->text(), digitos);
    if (!linha.isEmpty())
        memoLog_->appendPlainText(linha);
}

// ---- keys and closing ----

bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        // Only keys aimed at this window's own widgets count, and only while it is visible with no
        // child window; keys in dialogs and child windows pass through.
        if (alvo && alvo->window() == this && isVisible() && semFilhas()) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (trataAtalho(tecla->key(), tecla->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

bool TfrmPrincipal::trataAtalho(int tecla, Qt::KeyboardModifiers modificadores)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.FormShortCut"));
    bool ativo2 = false, ctrlF2 = false;
    try {
        // The two settings are read only for F2 and F3, the keys whose meaning depends on them.
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            ativo2 = configuracao(QStringLiteral("ecfAtivo2"), QStringLiteral("B")).toBool();
            ctrlF2 = configuracao(QStringLiteral("edtCtrlF2"), QStringLiteral("B")).toBool();
        }
    } catch (...) {
        erros_de_sistema(this, std::current_exception());
        // A settings error consumes the key after the error is shown.
        return true;
    }
    switch (Acao_Do_Atalho(tecla, modificadores, ativo2, ctrlF2)) {
    case AcaoAtalho::Nenhuma:
        return false;
    case AcaoAtalho::OpcoesFiscais:
        ChamaMenu(QStringLiteral("mrg_opcoes_fiscais"));
        break;
    case AcaoAtalho::Pdv1:
        ChamaMenu(QStringLiteral("mov_pdv=1"));
        break;
    case AcaoAtalho::Pdv2:
        ChamaMenu(QStringLiteral("mov_pdv=2"));
        break;
    case AcaoAtalho::MenuMovimentacao:
        popupDoBotao(2);
        break;
    case AcaoAtalho::Fechar:
        close();
        break;
    }
    // Any recognised shortcut consumes the key, so no widget also receives it.
    return true;
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    Define_Rotina_Atual(QStringLiteral("TfrmPrincipal.FormClose"));
    // A "no" keeps the window open and skips the detaching below.
    if (!Dialogos().Confirma(QStringLiteral("Finalizar o sistema?"), QStringLiteral("Pergunta"), 12)) {
        evento->ignore();
        return;
    }
    // The open transactions end and the databases detach before the process does.
    if (dtmPDV)
        dtmPDV->dtbPDV.desconecta();
    if (dtmMerkal) {
        dtmMerkal->dtbMerkal.desconecta();
        dtmMerkal->dtbCaixa.desconecta();
    }
    if (dtmReceber)
        dtmReceber->dtbReceber.desconecta();
    if (dtmNFE) {
        dtmNFE->dtbNFE.desconecta();
        dtmNFE->dtbNfeEmissor.desconecta();
        dtmNFE->dtbNFE_merkal.desconecta();
    }
    evento->accept();
    // aoFinalizar ends the process with exit(0), so nothing after accept runs its normal shutdown.
    if (aoFinalizar)
        aoFinalizar();
}
