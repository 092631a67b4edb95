/*
 * Shows the program's message boxes, prompts and wait box with Qt, implementing ServicoDialogos.
 * Each public method first reports its box to the operator trace through avisa. It then runs the
 * box modally, with the owner chosen by Janela_Dona_Das_Caixas from the open wait box (null when
 * there is none). Message boxes are built by mostraCaixa from numeric button-set and icon codes,
 * and the caller receives an upper-case button name rather than a Qt enum. The only state kept
 * between calls is the wait box, held in a QPointer that reads null once the box is deleted.
 */
#include "util/dialogos_qt.h"

#include "base/traco_operador.h"
#include "util/janela_dona.h"
#include "util/tger_selecionar_filtros.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// The buttons of a Windows button-set code, with the names the callers test.
struct BotaoCaixa {
    // Used only to create the button; its text is then replaced by `rotulo`.
    QMessageBox::StandardButton padrao;
    const char* rotulo;  // what the operator reads
    const char* nome;    // what Caixa_Mensagem returns
};

// Codes 1 to 5 select multi-button sets. Every other code, including 0 and negatives, gives a lone
// OK button. The first entry of each set becomes the default button.
std::vector<BotaoCaixa> botoesDoCodigo(int codigo)
{
    const BotaoCaixa ok{QMessageBox::Ok, "OK", "OK"};
    const BotaoCaixa cancelar{QMessageBox::Cancel, "Cancelar", "CANCELAR"};
    const BotaoCaixa anular{QMessageBox::Abort, "Anular", "ANULAR"};
    const BotaoCaixa repetir{QMessageBox::Retry, "Repetir", "REPETIR"};
    const BotaoCaixa ignorar{QMessageBox::Ignore, "Ignorar", "IGNORAR"};
    const BotaoCaixa sim{QMessageBox::Yes, "Sim", "SIM"};
    const BotaoCaixa nao{QMessageBox::No, "Não", "NAO"};
    switch (codigo) {
    case 1: return {ok, cancelar};
    case 2: return {anular, repetir, ignorar};
    case 3: return {sim, nao, cancelar};
    case 4: return {sim, nao};
    case 5: return {repetir, cancelar};
    default: return {ok};
    }
}

// Codes 1 to 4 select an icon; any other value shows none.
QMessageBox::Icon iconeDoCodigo(int codigo)
{
    switch (codigo) {
    case 1: return QMessageBox::Critical;
    case 2: return QMessageBox::Question;
    case 3: return QMessageBox::Warning;
    case 4: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Shows a box with the given buttons (the first one is the default) and
// returns the name of the one pressed; `semBotao` when it closed without one.
QString mostraCaixa(const QString& titulo, const QString& texto, QMessageBox::Icon icone,
                    const std::vector<BotaoCaixa>& botoes, const QString& semBotao, QWidget* dona)
{
    QMessageBox caixa(icone, titulo, texto, QMessageBox::NoButton, dona);
    // Boxes with more than one button are tagged "pergunta", single-button ones "informa".
    caixa.setProperty("caixaDialogo", botoes.size() > 1 ? QStringLiteral("pergunta") : QStringLiteral("informa"));
    // Each added button is kept beside its name, because after exec the pressed button can only be
    // recognised by comparing with clickedButton.
    std::vector<std::pair<QAbstractButton*, QString>> nomes;
    for (const BotaoCaixa& b : botoes) {
        QPushButton* p = caixa.addButton(b.padrao);
        p->setText(QString::fromUtf8(b.rotulo));
        nomes.emplace_back(p, QString::fromLatin1(b.nome));
    }
    // Every caller passes a list from botoesDoCodigo, which always holds at least one button, so
    // front() exists.
    caixa.setDefaultButton(qobject_cast<QPushButton*>(nomes.front().first));
    caixa.exec();
    for (const auto& [botao, nome] : nomes)
        if (caixa.clickedButton() == botao)
            return nome;
    // When no added button matches clickedButton, the caller's fallback name is returned.
    return semBotao;
}

}  // namespace

DialogosQt::~DialogosQt()
{
    if (QCoreApplication::instance())  // widgets cannot outlive the application
        fechaAguarde();
}

void DialogosQt::avisa(const QString& titulo, const QString& texto) const
{
    Traco_Operador(titulo, texto);
}

bool DialogosQt::Confirma(const QString& mensagem, const QString& titulo, int botoes)
{
    // The current wait box, null when none is open, is passed to choose the owner window.
    Tger_Confirma dialogo(estilo_, Janela_Dona_Das_Caixas(aguarde_.data()));
    dialogo.Monta_Mensagem(mensagem, titulo, botoes);
    // Tagged "pergunta" only when Botoes_Tem_Confirma says the button code includes a
    // confirmation.
    dialogo.setProperty("caixaDialogo", Botoes_Tem_Confirma(botoes) ? QStringLiteral("pergunta") : QStringLiteral("informa"));
    // The trace receives the title set by Monta_Mensagem, not the raw `titulo` argument.
    avisa(dialogo.windowTitle(), mensagem);
    return dialogo.exec() == QDialog::Accepted;
}

void DialogosQt::Aguarde(const QString& modo, const QString& texto)
{
    // A second "CRIAR" replaces the box shown, so none is left on screen.
    fechaAguarde();
    // Any mode other than "CRIAR", in any case, only closes the box shown.
    if (modo.toUpper() != QLatin1String("CRIAR"))
        return;
    // No wait box is passed here, since any earlier one was just deleted by fechaAguarde.
    aguarde_ = new Tger_Confirma(estilo_, Janela_Dona_Das_Caixas());
    aguarde_->Monta_Aguarde(texto);
    aguarde_->setProperty("caixaDialogo", QStringLiteral("aguarde"));
    avisa(QStringLiteral("Aguarde"), texto);
    // Shown non-modally so Aguarde returns at once and the caller keeps working.
    aguarde_->show();
    // Painted now: the caller goes on working without returning to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DialogosQt::fechaAguarde()
{
    // Returns when no wait box is open or it was already destroyed, since the QPointer then reads
    // null.
    if (aguarde_.isNull())
        return;
    aguarde_->hide();
    // Deleting the box also makes aguarde_ read null, which is what aguardeAberto tests.
    delete aguarde_.data();
}

void DialogosQt::Mensagem(const QString& texto)
{
    avisa(QGuiApplication::applicationDisplayName(), texto);
    // Code 0 gives a lone OK button under the application display name, and the answer is ignored.
    mostraCaixa(QGuiApplication::applicationDisplayName(), texto, QMessageBox::NoIcon, botoesDoCodigo(0),
                QStringLiteral("OK"), Janela_Dona_Das_Caixas(aguarde_.data()));
}

bool DialogosQt::Pergunta(const QString& texto)
{
    avisa(QStringLiteral("Confirmação"), texto);
    // Code 4 gives Sim/Não, and closing without a choice counts as "NAO", so only a Sim press
    // returns true.
    return mostraCaixa(QStringLiteral("Confirmação"), texto, QMessageBox::Question, botoesDoCodigo(4),
                       QStringLiteral("NAO"), Janela_Dona_Das_Caixas(aguarde_.data())) == QLatin1String("SIM");
}

QString DialogosQt::Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes)
{
    // Name returned when the box closes without a button. Codes 1 and 5 give "CANCELAR", 3 and 4
    // give "NAO", 2 gives "ANULAR", and any other code gives "OK", matching its lone button.
    const QString semBotao = (botoes == 1 || botoes == 5) ? QStringLiteral("CANCELAR")
                             : (botoes == 3 || botoes == 4) ? QStringLiteral("NAO")
                             : (botoes == 2)                ? QStringLiteral("ANULAR")
                                                            : QStringLiteral("OK");
    avisa(titulo, texto);
    return mostraCaixa(titulo, texto, iconeDoCodigo(icone), botoesDoCodigo(botoes), semBotao,
                       Janela_Dona_Das_Caixas(aguarde_.data()));
}

std::optional<QString> DialogosQt::Pede_Texto(const PedidoTexto& pedido)
{
    QDialog dialogo(Janela_Dona_Das_Caixas(aguarde_.data()));
    // Each widget of this prompt gets an object name, so it can be found by name while the dialog
    // runs.
    dialogo.setObjectName(QStringLiteral("dlgPedeTexto"));
    dialogo.setProperty("caixaDialogo", pedido.mascarado ? QStringLiteral("senha") : QStringLiteral("texto"));
    dialogo.setWindowTitle(pedido.titulo);

    auto* rotulo = new QLabel(pedido.rotulo, &dialogo);
    rotulo->setObjectName(QStringLiteral("lblRotulo"));
    auto* edit = new QLineEdit(pedido.inicial, &dialogo);
    edit->setObjectName(QStringLiteral("edtTexto"));
    if (pedido.mascarado) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
    }
    // The initial text starts selected, so typing replaces it.
    edit->selectAll();
    rotulo->setBuddy(edit);

    auto* confirma = new QPushButton(QStringLiteral("Confirma"), &dialogo);
    confirma->setObjectName(QStringLiteral("btnConfirma"));
    confirma->setDefault(true);  // Enter in the edit confirms
    auto* cancela = new QPushButton(QStringLiteral("Cancela"), &dialogo);
    cancela->setObjectName(QStringLiteral("btnCancela"));
    // An auto-default Cancela would become the default when focused, and Enter would then cancel.
    // Turning it off keeps Enter on Confirma.
    cancela->setAutoDefault(false);
    QObject::connect(confirma, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirma);
    botoes->addWidget(cancela);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(rotulo);
    layout->addWidget(edit);
    layout->addLayout(botoes);
    dialogo.setMinimumWidth(300);

    QFont f(estilo_.fonte);
    // A non-positive size in the style falls back to 9 points.
    f.setPointSize(estilo_.tamanhoFonte > 0 ? estilo_.tamanhoFonte : 9);
    dialogo.setFont(f);

    edit->setFocus();
    avisa(pedido.titulo, pedido.rotulo);
    // Cancel, Escape or closing the window gives nullopt. An accepted empty edit gives an empty
    // string instead.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

bool DialogosQt::Pede_Senha(const QString& rotulo, const ConfereSenha& confere)
{
    avisa(QStringLiteral("Senha"), rotulo);
    // Checking the password is left to Pede_Senha_Na_Tela with the caller's `confere`; only the
    // trace entry is written here.
    return Pede_Senha_Na_Tela(rotulo, confere);
}
