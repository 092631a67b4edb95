/*
 * Builds the quick customer-registration dialog: a title bar, a toolbar with Sair, Salvar and
 * Cancelar, and eight line edits. Every edit's key presses and focus losses pass through
 * eventFilter. Leaving the CPF/CNPJ or the CEP box hands the form's current FichaCliente to
 * CadastroCliente and copies the answer back into the boxes. Salvar accepts the dialog only when
 * CadastroCliente saves.
 */
#include "util/tcad_cadastra_cliente.h"

#include "data/config_geral.h"
#include "util/barras_botoes.h"
#include "util/tger_uteis.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

Tcad_cadastra_cliente::Tcad_cadastra_cliente(TdtmPDV* pdv, TdtmReceber& receber, TdtmNFE* nfe, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("cad_cadastra_cliente"));
    // Without a shared Tger_uteis the dialog makes its own. uteisProprio_ is declared before
    // cadastro_, so it is destroyed after the CadastroCliente that holds a reference to it.
    if (!ger_uteis)
        uteisProprio_ = std::make_unique<Tger_uteis>(pdv, nullptr);
    Tger_uteis& uteis = ger_uteis ? *ger_uteis : *uteisProprio_;
    cadastro_ = std::make_unique<CadastroCliente>(receber, nfe, uteis);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* pnlTitulo = new QFrame(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTolBarTitulo"));
    uteis.Criar_Tol_Bar_titulo(this, pnlTitulo, QStringLiteral("Cadastro rapido de cliente"));
    raiz->addWidget(pnlTitulo);

    auto* tolBar = new QFrame(this);
    tolBar->setObjectName(QStringLiteral("tolBar"));
    tolBar->setFixedHeight(30);
    raiz->addWidget(tolBar);
    auto botao = [&](const char* nome, const QString& tipo, const QString& dica, int posicao) {
        auto* b = new QToolButton(tolBar);
        b->setObjectName(QLatin1String(nome));
        // For example, "SALVAR" is shown as "Salvar".
        b->setText(tipo.left(1) + tipo.mid(1).toLower());
        uteis.configuraBotoesSpeed(tipo, dica, tolBar, posicao, b);
        return b;
    };
    btnSair = botao("btnSair", QStringLiteral("SAIR"), QString(), 1);
    // A separator entry in the bar with no button of its own.
    uteis.configuraBotoesSpeed(QStringLiteral("PIPE"), QString(), tolBar, 1, nullptr);
    btnSave = botao("btnSave", QStringLiteral("SALVAR"), QStringLiteral("cadastro"), 2);
    btnCancela = botao("btnCancela", QStringLiteral("CANCELAR"), QStringLiteral("cadastro"), 3);

    auto* corpo = new QWidget(this);
    auto* form = new QFormLayout(corpo);
    QList<QLabel*> rotulos;
    auto campo = [&](const char* nome, const QString& rotulo) {
        auto* e = new QLineEdit(corpo);
        e->setObjectName(QLatin1String(nome));
        auto* l = new QLabel(rotulo, corpo);
        rotulos << l;
        form->addRow(l, e);
        // Each edit routes its events through eventFilter below.
        e->installEventFilter(this);
        return e;
    };
    edtCNPJCPF = campo("edtCNPJCPF", QStringLiteral("CPF / CNPJ:"));
    edtNome = campo("edtNome", QStringLiteral("Nome:"));
    edtEndereco = campo("edtEndereco", QStringLiteral("Endereço:"));
    edtCep = campo("edtCep", QStringLiteral("CEP:"));
    edtCidade = campo("edtCidade", QStringLiteral("Cidade:"));
    edtUf = campo("edtUf", QStringLiteral("Estado:"));
    edtfone = campo("edtfone", QStringLiteral("Fone:"));
    edtCelular = campo("edtCelular", QStringLiteral("Celular:"));
    raiz->addWidget(corpo, 1);
    uteis.ConfiguraFonte_TLabel(rotulos);
    uteis.ConfiguraFonte_TEdit({edtCNPJCPF, edtNome, edtEndereco, edtCep, edtCidade, edtUf, edtfone, edtCelular});

    // A new customer most likely lives where the shop does.
    if (pdv) {
        // Each of these boxes starts with the shop's own city, state and CEP, and is left empty
        // when pdv is null.
        edtCidade->setText(Busca_Valor_Referencia(*pdv, QStringLiteral("EDTCABCIDADE"), QStringLiteral("S")).toString());
        edtUf->setText(Busca_Valor_Referencia(*pdv, QStringLiteral("EDTCABUF"), QStringLiteral("S")).toString());
        edtCep->setText(Busca_Valor_Referencia(*pdv, QStringLiteral("EDTCABCEP"), QStringLiteral("S")).toString());
    }

    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnCancela, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnSave, &QAbstractButton::clicked, this, &Tcad_cadastra_cliente::btnSaveClick);
    edtCNPJCPF->setFocus(Qt::OtherFocusReason);
}

// Defined here, where Tger_uteis is a complete type, as the unique_ptr needs.
Tcad_cadastra_cliente::~Tcad_cadastra_cliente() = default;

QString Tcad_cadastra_cliente::codigoResultado() const { return cadastro_->codigoResultado(); }

void Tcad_cadastra_cliente::btnSaveClick()
{
    // When saving fails, the dialog stays open.
    if (cadastro_->salvar(ficha()))
        accept();
}

bool Tcad_cadastra_cliente::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        const int tecla = k->key();
        // Enter, Return and Tab all move to the next box and are consumed, so Enter never reaches
        // a default button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab) {
            focusNextChild();
            return true;
        }
        // F10 or Escape closes the dialog unless Ctrl is held.
        if ((tecla == Qt::Key_F10 || tecla == Qt::Key_Escape) && !(k->modifiers() & Qt::ControlModifier)) {
            reject();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // Leaving a box for another window (a message box) is not leaving it.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // A dialog that is closing or hidden runs no look-up. The event still goes to the box
        // afterwards, because the base filter is returned.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && isVisible()) {
            if (objeto == edtCNPJCPF)
                saiuDoCpfCnpj();
            else if (objeto == edtCep)
                saiuDoCep();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

FichaCliente Tcad_cadastra_cliente::ficha() const
{
    return {edtCNPJCPF->text(), edtNome->text(),   edtEndereco->text(), edtCep->text(),
            edtCidade->text(),  edtUf->text(),     edtfone->text(),     edtCelular->text()};
}

void Tcad_cadastra_cliente::mostra(const FichaCliente& f)
{
    // The CPF/CNPJ box is left as typed.
    edtNome->setText(f.nome);
    edtEndereco->setText(f.endereco);
    edtCep->setText(f.cep);
    edtCidade->setText(f.cidade);
    edtUf->setText(f.uf);
    edtfone->setText(f.fone);
    edtCelular->setText(f.celular);
}

void Tcad_cadastra_cliente::saiuDoCpfCnpj()
{
    FichaCliente f = ficha();
    // When CadastroCliente locks the name, the record as it left f is shown and the name box
    // becomes read-only. Otherwise the name box is editable again.
    cadastro_->Testa_Cpf_Cnpj(f, true);
    if (cadastro_->nomeTravado())
        mostra(f);
    edtNome->setReadOnly(cadastro_->nomeTravado());
}

void Tcad_cadastra_cliente::saiuDoCep()
{
    FichaCliente f = ficha();
    // Only the city and state are copied back, and only when the look-up succeeds.
    if (!cadastro_->Busca_Cep(f))
        return;
    edtCidade->setText(f.cidade);
    edtUf->setText(f.uf);
}
