/*
 * Asks for the card brand and the authorisation code. The brands are read from MER_BAND_CRT into a
 * combo box and into a parallel vector of Bandeira rows, so a combo index is also a vector index.
 * Each showing goes through setVisible to ativa, which styles, loads and centres once, reloads the
 * list when its query was closed, and resets the three results. Confirma checks both entries
 * through the required-fields message of Tger_uteis, and only then copies the chosen row's
 * COD_BAND, its digits-only CNPJ and the typed code into the results and accepts.
 */
#include "closing/tmov_pdv_ler_dados_cartao.h"

#include "base/textos.h"
#include "data/dtm_merkal.h"
#include "util/estilo_controles.h"
#include "util/moldura_modal.h"
#include "util/tger_uteis.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

// Point size of the combo and the authorisation edit.
constexpr int kTamanhoFonte = 12;
// Target size of the whole dialog; the data panel gets what the frame's pictures leave.
constexpr int kLargura = 395;
constexpr int kAltura = 298;

}  // namespace

// The brands query is built on the store connection's ibtMerkal and kept for the dialog's life.
TMov_pdv_ler_dados_cartao::TMov_pdv_ler_dados_cartao(TdtmMerkal& merkal, QWidget* pai)
    : QDialog(pai), merkal_(merkal), qryBandeiras_(merkal.ibtMerkal)
{
    setObjectName(QStringLiteral("TMov_pdv_ler_dados_cartao"));
    const MolduraModal moldura = Monta_Moldura_Modal(this);
    pnlDados = moldura.area;
    btnConfirma = moldura.btnConfirma;
    btnCancela = moldura.btnCancela;
    // The frame sizes itself to its parts: the data panel takes what the
    // pictures leave of the dialog's size.
    const QPixmap cabecalho = moldura.imgCabecalho->pixmap();
    pnlDados->setFixedWidth(kLargura);
    // For example, with a bar 40 high and a header picture 60 high, the panel is at least 298 - 40
    // - 60 = 198 high; a header without a picture takes nothing off.
    pnlDados->setMinimumHeight(kAltura - moldura.imgBarra->minimumHeight() - (cabecalho.isNull() ? 0 : cabecalho.height()));

    lblBandeira = new QLabel(QStringLiteral("Bandeira do Cartão"), pnlDados);
    lblBandeira->setObjectName(QStringLiteral("lblBandeira"));
    edtcombo = new QComboBox(pnlDados);
    edtcombo->setObjectName(QStringLiteral("edtcombo"));
    edtcombo->setMaxVisibleItems(8);
    lblAutorizacao = new QLabel(QStringLiteral("Autorização"), pnlDados);
    lblAutorizacao->setObjectName(QStringLiteral("lblAutorizacao"));
    edtAutorizacao = new QLineEdit(pnlDados);
    edtAutorizacao->setObjectName(QStringLiteral("edtAutorizacao"));
    auto* grade = new QGridLayout(pnlDados);
    grade->setContentsMargins(16, 16, 16, 16);
    grade->addWidget(lblBandeira, 0, 0);
    grade->addWidget(edtcombo, 1, 0);
    grade->addWidget(lblAutorizacao, 2, 0);
    grade->addWidget(edtAutorizacao, 3, 0);
    // The empty fifth row takes the spare height, so the controls stay at the top.
    grade->setRowStretch(4, 1);

    setTabOrder(edtcombo, edtAutorizacao);
    setTabOrder(edtAutorizacao, btnConfirma);
    setTabOrder(btnConfirma, btnCancela);
    // The dialog sees keys before its controls.
    for (QWidget* w : {static_cast<QWidget*>(edtcombo), static_cast<QWidget*>(edtAutorizacao),
                       static_cast<QWidget*>(btnConfirma), static_cast<QWidget*>(btnCancela)})
        w->installEventFilter(this);
    connect(btnConfirma, &QPushButton::clicked, this, &TMov_pdv_ler_dados_cartao::btnConfirmaClick);
}

// The destructor is defined here, where Tger_uteis is a complete type, because uteisProprio_ is a
// unique_ptr to a type the header only declares.
TMov_pdv_ler_dados_cartao::~TMov_pdv_ler_dados_cartao() = default;

// The global ger_uteis is used when there is one; otherwise the dialog makes its own Tger_uteis on
// first use and keeps it until it is destroyed.
Tger_uteis& TMov_pdv_ler_dados_cartao::uteis()
{
    if (ger_uteis)
        return *ger_uteis;
    if (!uteisProprio_)
        uteisProprio_ = std::make_unique<Tger_uteis>(nullptr, nullptr);
    return *uteisProprio_;
}

void TMov_pdv_ler_dados_cartao::setVisible(bool visivel)
{
    // This runs before the window appears, for show() and exec() alike; a call while the dialog is
    // already visible resets nothing.
    if (visivel && !isVisible())
        ativa();
    QDialog::setVisible(visivel);
}

void TMov_pdv_ler_dados_cartao::primeiraAtivacao()
{
    const EstiloUteis& estilo = uteis().estilo();
    Aplica_Padrao_Modal(this, false);
    setWindowTitle(QStringLiteral("Selecione a Bandeira do cartão utilizado"));
    Aplica_Estilo_Controle(pnlDados, estilo);
    Aplica_Estilo_Edicao(edtcombo, estilo);
    Aplica_Estilo_Edicao(edtAutorizacao, estilo);
    Aplica_Estilo_Controle(lblBandeira, estilo);
    Aplica_Estilo_Controle(lblAutorizacao, estilo);
    for (QWidget* w : {static_cast<QWidget*>(edtcombo), static_cast<QWidget*>(edtAutorizacao)}) {
        QFont f = w->font();
        f.setPointSize(kTamanhoFonte);
        w->setFont(f);
    }
    // The first showing selects the brand whose COD_ID is 0, or no brand when no row has that id.
    carregaBandeiras();
    selecionaValor(0);
    // The dialog is sized before centring, so rect() is its final size.
    adjustSize();
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TMov_pdv_ler_dados_cartao::ativa()
{
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        primeiraAtivacao();
    } else if (!qryBandeiras_.ativa()) {
        carregaBandeiras();  // a commit that ended the store transaction closed the list
    }
    // The combo keeps its choice, but the results go back to "0", "" and "", so a cancelled
    // showing never returns the previous entry.
    bandeira_ = QStringLiteral("0");
    cnpjBandeira_.clear();
    autorizacao_.clear();
    edtAutorizacao->clear();
    edtcombo->setFocus(Qt::OtherFocusReason);
}

void TMov_pdv_ler_dados_cartao::carregaBandeiras()
{
    // The current row's COD_ID is read before clearing, so a reload keeps the same brand even if
    // the list order changed; with nothing selected, the brand with COD_ID 0 is chosen.
    const int atual = edtcombo->currentIndex();
    const qint64 escolhida = atual >= 0 ? bandeiras_[std::size_t(atual)].codId : 0;
    edtcombo->clear();
    bandeiras_.clear();
    qryBandeiras_.fecha();
    // The two SQL lines sort the rows by desc_band, and DESC_COMBO is the text the cashier sees.
    qryBandeiras_.SQL = {QStringLiteral("Select * from  MER_BAND_CRT"), QStringLiteral("order by desc_band")};
    qryBandeiras_.abre();
    // Each row is appended to the combo and to bandeiras_ in step, which keeps their indexes
    // equal.
    for (; !qryBandeiras_.eof(); qryBandeiras_.proximo()) {
        const auto campo = [this](const char* nome) { return qryBandeiras_.campo(QLatin1String(nome)); };
        bandeiras_.push_back({campo("COD_ID").asInteger(), campo("COD_BAND").asInteger(), campo("CNPJ_BAND").asString()});
        edtcombo->addItem(campo("DESC_COMBO").asString());
    }
    selecionaValor(atual >= 0 ? escolhida : 0);
}

// The row whose key is `codId`; none when no row has it.
void TMov_pdv_ler_dados_cartao::selecionaValor(qint64 codId)
{
    // When several rows share the id the last one wins; with none, the combo shows no choice and
    // Confirma then reports the brand as missing.
    int indice = -1;
    for (std::size_t i = 0; i < bandeiras_.size(); ++i)
        if (bandeiras_[i].codId == codId)
            indice = int(i);
    edtcombo->setCurrentIndex(indice);
}

void TMov_pdv_ler_dados_cartao::btnConfirmaClick()
{
    Tger_uteis& u = uteis();
    // LIMPAR empties the list of missing fields and each MONTAR adds one; TESTAR shows the list
    // under its title and answers false when anything was added.
    u.MensagemObrigatorio(QStringLiteral("LIMPAR"));
    const int indice = edtcombo->currentIndex();
    if (indice < 0)
        u.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Bandeira não selecionada"));
    if (edtAutorizacao->text().trimmed().isEmpty())
        u.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Autorização não informada"));
    if (!u.MensagemObrigatorio(QStringLiteral("TESTAR"), QStringLiteral("Campos não informados:")))
        return;
    // A passed test means a brand is selected, so indice is at least 0 here.
    const Bandeira& b = bandeiras_[std::size_t(indice)];
    bandeira_ = QString::number(b.codBand);
    // Only the digits are kept, e.g. a stored "12.345.678/0001-95" gives "12345678000195".
    cnpjBandeira_ = Apenas_Digitos(b.cnpj);
    // The code is kept as typed; only the emptiness check trims it.
    autorizacao_ = edtAutorizacao->text();
    accept();
}

bool TMov_pdv_ler_dados_cartao::tecla(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button takes Enter as its click, as the till's other dialogs do.
        if (auto* botao = qobject_cast<QPushButton*>(focusWidget()))
            botao->click();
        else
            focusNextChild();
        return true;
    case Qt::Key_F10:
    case Qt::Key_Escape:
        // Same rule as in the closing dialog: Ctrl alone with Esc or F10 leaves the key unhandled,
        // and any other combination gives up.
        if ((evento->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
            return false;
        reject();
        return true;
    default:
        return false;
    }
}

bool TMov_pdv_ler_dados_cartao::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses in widgets of this dialog's own window are taken here; any key that tecla
    // leaves unhandled goes on to the control.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this && tecla(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TMov_pdv_ler_dados_cartao::keyPressEvent(QKeyEvent* evento)
{
    // Keys that reach the dialog itself are handled the same way as keys from its controls.
    if (!tecla(evento))
        QDialog::keyPressEvent(evento);
}
