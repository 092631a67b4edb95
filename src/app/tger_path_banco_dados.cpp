/*
 * A modal dialog where the operator sets the PDV database address: local or network access, a
 * server name shown only for network access, and a database path typed or picked with a file
 * dialog. The first show fills the fields from the saved configuration or from defaults. Save
 * assembles the address with Monta_Path_BD and writes it; it closes with "OK" only when the write
 * succeeds. Test opens a throwaway connection on the assembled address, and restart calls the
 * callback injected by Cria_Dialogo_Path_Banco.
 */
#include "app/tger_path_banco_dados.h"

#include "data/gerenciador_firebird.h"

#include "app/config_pdv.h"
#include "base/dialogos.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds a text-only tool button to the bar and returns it so the constructor can connect its click.
// The object name lets the button be found by name.
QToolButton* botaoBarra(QToolBar* barra, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(barra);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addWidget(b);
    return b;
}

// KZT files are offered first and GDB files second. A cancelled dialog returns an empty string,
// which leaves the path box unchanged.
QString escolheBanco(QWidget* pai)
{
    return QFileDialog::getOpenFileName(pai, QString(), QString(),
                                        QStringLiteral("Banco de Dados KZT (*.KZT *.kzt);;Banco de Dados (*.GDB *.gdb)"));
}

}  // namespace

// The restart callback may be empty (checked before use), and the file chooser defaults to the
// dialog above.
TGer_Path_Banco_Dados::TGer_Path_Banco_Dados(QWidget* parent, Reinicio reiniciarFirebird)
    : QDialog(parent), reiniciar_(std::move(reiniciarFirebird)), escolhe_(escolheBanco)
{
    setObjectName(QStringLiteral("Ger_Path_Banco_Dados"));
    setWindowTitle(QStringLiteral("Endereço do banco de dados do PDV"));
    setModal(true);
    setMinimumWidth(460);  // room for a full database path
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    auto* btnSalvar = botaoBarra(barra, "btnSalvar", QStringLiteral("Salvar"), QStringLiteral("Salvar configuração"));
    auto* btnCancelar =
        botaoBarra(barra, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar configuração"));
    raiz->addWidget(barra);

    auto* acesso = new QGroupBox(this);
    auto* linhaAcesso = new QHBoxLayout(acesso);
    chkLocal_ = new QRadioButton(QStringLiteral("Acesso local"), acesso);
    chkLocal_->setObjectName(QStringLiteral("chkLocal"));
    chkLocal_->setChecked(true);
    chkRemoto_ = new QRadioButton(QStringLiteral("Acesso em rede"), acesso);
    chkRemoto_->setObjectName(QStringLiteral("chkRemoto"));
    linhaAcesso->addWidget(chkLocal_);
    linhaAcesso->addWidget(chkRemoto_);
    raiz->addWidget(acesso);

    lblServidor_ = new QLabel(QStringLiteral("Nome / IP do servidor:"), this);
    lblServidor_->setObjectName(QStringLiteral("lblServidor"));
    edtServidor_ = new QLineEdit(this);
    edtServidor_->setObjectName(QStringLiteral("edtServidor"));
    lblServidor_->setBuddy(edtServidor_);
    raiz->addWidget(lblServidor_);
    raiz->addWidget(edtServidor_);

    auto* lblPath = new QLabel(QStringLiteral("Endereço BD do PDV"), this);
    edtPath_ = new QLineEdit(this);
    edtPath_->setObjectName(QStringLiteral("edtPath"));
    lblPath->setBuddy(edtPath_);
    auto* btnBusca = new QPushButton(QStringLiteral("..."), this);
    btnBusca->setObjectName(QStringLiteral("btn_busca_logo"));
    btnBusca->setToolTip(QStringLiteral("Localizar banco de dados do PDV"));
    // Without this, pressing Enter in a text box could fire the browse, test or restart button as
    // the dialog's default.
    btnBusca->setAutoDefault(false);
    auto* linhaPath = new QHBoxLayout;
    linhaPath->addWidget(edtPath_, 1);
    linhaPath->addWidget(btnBusca);
    raiz->addWidget(lblPath);
    raiz->addLayout(linhaPath);

    auto* btnTesta = new QPushButton(QStringLiteral("Testar conexão do banco de  dados ..."), this);
    btnTesta->setObjectName(QStringLiteral("btnTestaconexao"));
    btnTesta->setAutoDefault(false);
    auto* btnReiniciar = new QPushButton(QStringLiteral("Reiniciar serviço Firebird"), this);
    btnReiniciar->setObjectName(QStringLiteral("btnReiniciarFB"));
    btnReiniciar->setAutoDefault(false);
    raiz->addWidget(btnTesta);
    raiz->addWidget(btnReiniciar);

    mostraServidor(false);

    // Both buttons emit toggled on a change, so only the newly checked one acts. This keeps the
    // layout from being resized twice.
    connect(chkLocal_, &QRadioButton::toggled, this, [this](bool marcado) { if (marcado) mostraServidor(false); });
    connect(chkRemoto_, &QRadioButton::toggled, this, [this](bool marcado) { if (marcado) mostraServidor(true); });
    connect(btnSalvar, &QToolButton::clicked, this, &TGer_Path_Banco_Dados::btnSalvarClick);
    connect(btnCancelar, &QToolButton::clicked, this, &TGer_Path_Banco_Dados::btnCancelarClick);
    connect(btnBusca, &QPushButton::clicked, this, &TGer_Path_Banco_Dados::btn_busca_logoClick);
    connect(btnTesta, &QPushButton::clicked, this, &TGer_Path_Banco_Dados::btnTestaconexaoClick);
    connect(btnReiniciar, &QPushButton::clicked, this, &TGer_Path_Banco_Dados::btnReiniciarFBClick);
}

void TGer_Path_Banco_Dados::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Only the first time: coming back from a message box or the file dialog
    // must not undo what the operator typed.
    if (!preenchido_)
        FormActivate();
}

void TGer_Path_Banco_Dados::FormActivate()
{
    preenchido_ = true;
    // The access mode follows the saved server name, and an empty saved path falls back to the
    // default path.
    if (Existe_Config_PDV()) {
        const PathBD p = Divide_Path_BD(Le_Path_BD());
        const bool remoto = !Eh_Servidor_Local(p.servidor);
        (remoto ? chkRemoto_ : chkLocal_)->setChecked(true);
        mostraServidor(remoto);
        edtServidor_->setText(p.servidor);
        edtPath_->setText(p.caminho.isEmpty() ? Caminho_Padrao_BD() : p.caminho);
    } else {
        edtPath_->setText(Caminho_Padrao_BD());
        edtServidor_->setText(QStringLiteral("localhost"));
        chkLocal_->setChecked(true);
        mostraServidor(false);
    }
    edtPath_->setFocus();
}

void TGer_Path_Banco_Dados::mostraServidor(bool remoto)
{
    lblServidor_->setVisible(remoto);
    edtServidor_->setVisible(remoto);
    // An open dialog shrinks back when the server box goes, instead of
    // spreading its height over the other controls (before it is shown, Qt
    // sizes it itself).
    if (isVisible()) {
        // The layout is activated first so that sizeHint already leaves out the label and box just
        // hidden.
        layout()->activate();
        resize(width(), sizeHint().height());
    }
}

// Save passes false and Test passes true, so the tested address may differ from the stored one in
// whatever Monta_Path_BD does with that flag.
QString TGer_Path_Banco_Dados::pathBD(bool paraTeste) const
{
    return Monta_Path_BD(chkLocal_->isChecked(), edtServidor_->text(), edtPath_->text(), paraTeste);
}

void TGer_Path_Banco_Dados::btnSalvarClick()
{
    if (!Grava_Path_BD(pathBD(false))) {
        // The dialog stays open so the operator can pick another folder or retry.
        Dialogos().Confirma(QStringLiteral("Não foi possível gravar o arquivo Config_PDV.ini."), QString(), 3);
        return;
    }
    // The result text records which button closed the dialog; Cancel records "CANCEL".
    resultado_ = QStringLiteral("OK");
    accept();
}

void TGer_Path_Banco_Dados::btnCancelarClick()
{
    resultado_ = QStringLiteral("CANCEL");
    reject();
}

void TGer_Path_Banco_Dados::btnTestaconexaoClick()
{
    // Drops any connection left from an earlier test before the address is changed.
    ibtTeste_.desconecta();
    ibtTeste_.setNome(pathBD(true));
    bool ok = false;
    try {
        ibtTeste_.conecta();
        // A transaction that is started and rolled back proves the database accepts work without
        // changing anything in it.
        fb::Transacao ibtTrans(ibtTeste_);
        ibtTrans.inicia();
        ibtTrans.rollback();
        ok = true;
    } catch (...) {
        ok = false;
    }
    // Detached whatever happened: a half-open test must not hold the file.
    ibtTeste_.desconecta();
    Dialogos().Mensagem(ok ? QStringLiteral("Conexão OK...") : QStringLiteral("Erro na conexão..."));
}

void TGer_Path_Banco_Dados::btnReiniciarFBClick()
{
    if (!reiniciar_) {
        Dialogos().Mensagem(QStringLiteral("Reinício do Firebird não disponível."));
        return;
    }
    reiniciar_();
}

void TGer_Path_Banco_Dados::btn_busca_logoClick()
{
    const QString arquivo = escolhe_ ? escolhe_(this) : QString();
    if (!arquivo.isEmpty())
        edtPath_->setText(arquivo);
}

std::unique_ptr<TGer_Path_Banco_Dados> Cria_Dialogo_Path_Banco(QWidget* parent)
{
    // Binds the restart button to the Firebird service restart; the dialog owner takes the
    // returned pointer.
    return std::make_unique<TGer_Path_Banco_Dados>(parent, [] { return Reiniciar_Servico_Firebird(); });
}
