/*
 * Builds the window that edits the general settings kept in the local database, spread over five
 * tabs. Each control is tied to a stored key and type through a Ligacoes list; carrega reads those
 * settings into the controls and grava writes them back. LoadValores loads every group through the
 * cfg_ routines and switches between read-only and editing. Saving posts each group, writes the
 * receipt-header ini file and then commits; Cancel rolls the work back and reloads.
 */
#include "util/tger_configura_geral.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/modulos.h"
#include "util/barras_botoes.h"
#include "util/estilo_controles.h"
#include "util/tger_uteis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool E_Modo(const QString& modo, const char* nome) { return modo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; }

}  // namespace

Tger_configura_geral::Tger_configura_geral(TdtmPDV* pdv, ServicosConfiguraGeral servicos, QWidget* parent)
    : QWidget(parent), pdv_(pdv ? *pdv : *dtmPDV), servicos_(std::move(servicos))
{
    setObjectName(QStringLiteral("ger_configura_geral"));
    setWindowTitle(QStringLiteral("Configurações gerais do sistema"));
    if (!ger_uteis)
        uteisProprio_ = std::make_unique<Tger_uteis>(&pdv_, nullptr);
    // Either the shared helper or one owned by this window, so uteis_ is never null here.
    uteis_ = ger_uteis ? ger_uteis : uteisProprio_.get();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* pnlTitulo = new QFrame(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTolBarTitulo"));
    auto* pnlRodape = new QFrame(this);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    Cria_Barra_Titulo(this, pnlTitulo, windowTitle(), pnlRodape, uteis_->estilo());
    // The white caption stays readable where the folder has no title-bar picture.
    QPalette fundo = pnlTitulo->palette();
    fundo.setColor(QPalette::Window, QColor(45, 62, 88));
    pnlTitulo->setPalette(fundo);
    pnlTitulo->setAutoFillBackground(true);
    raiz->addWidget(pnlTitulo);

    tolBar_ = new QFrame(this);
    tolBar_->setObjectName(QStringLiteral("tolBar"));
    tolBar_->setFixedHeight(30);
    criaBarraFerramentas(tolBar_);
    raiz->addWidget(tolBar_);

    pgcConfig_ = new QTabWidget(this);
    pgcConfig_->setObjectName(QStringLiteral("pgcConfig"));
    pgcConfig_->addTab(criaAbaDiversas(), QStringLiteral("Configurações diversas"));
    pgcConfig_->addTab(criaAbaNfce(), QStringLiteral("Cadastro para emissão de NFC-E"));
    pgcConfig_->addTab(criaAbaBalanca(), QStringLiteral("Configurações de Etiquetas / Balança de checkout"));
    pgcConfig_->addTab(criaAbaMensagens(), QStringLiteral("Configuração de mensagens / cupom adicional"));
    pgcConfig_->addTab(criaAbaPdv(), QStringLiteral("Configuração do PDV"));
    raiz->addWidget(pgcConfig_, 1);
    raiz->addWidget(pnlRodape);

    estiliza();
    // With this attribute, close() in btnSairClick also destroys the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Opens read-only. Editing starts only from the Edit button.
    LoadValores(false);
    // Index 4 is the fifth tab, "Configuração do PDV".
    pgcConfig_->setCurrentIndex(4);
    mostraSeletorPdv(true);
    resize(1000, 700);
}

Tger_configura_geral::~Tger_configura_geral() = default;

void Tger_configura_geral::criaBarraFerramentas(QFrame* barra)
{
    int posicao = 0;
    auto botao = [&](const char* nome, const QString& tipo, const QString& dica) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QLatin1String(nome));
        // posicao is incremented first, so Sair takes slot 1 with the separator beside it, then
        // Editar 2, Salvar 3 and Cancelar 4.
        Configura_Botao_Barra(tipo, dica, barra, ++posicao, b);
        if (b->icon().isNull())  // no picture in the program folder: the kind's name
            b->setText(tipo.left(1) + tipo.mid(1).toLower());
        return b;
    };
    btnSair_ = botao("btnSair", QStringLiteral("SAIR"), QString());
    Configura_Botao_Barra(QStringLiteral("PIPE"), QString(), barra, posicao, nullptr);
    btnEditar_ = botao("btnEditar", QStringLiteral("EDITAR"), QStringLiteral("configuração"));
    btnSalvar_ = botao("btnSalvar", QStringLiteral("SALVAR"), QStringLiteral("configuração"));
    btnCancelar_ = botao("btnCancelar", QStringLiteral("CANCELAR"), QStringLiteral("configuração"));
    connect(btnSair_, &QAbstractButton::clicked, this, &Tger_configura_geral::btnSairClick);
    connect(btnEditar_, &QAbstractButton::clicked, this, &Tger_configura_geral::btnEditarClick);
    connect(btnSalvar_, &QAbstractButton::clicked, this, &Tger_configura_geral::btnSalvarClick);
    connect(btnCancelar_, &QAbstractButton::clicked, this, &Tger_configura_geral::btnCancelarClick);
}

void Tger_configura_geral::estiliza()
{
    const EstiloUteis& estilo = uteis_->estilo();
    for (QLabel* l : pgcConfig_->findChildren<QLabel*>())
        Aplica_Estilo_Controle(l, estilo);
    for (QCheckBox* c : pgcConfig_->findChildren<QCheckBox*>())
        Aplica_Estilo_Controle(c, estilo);
    for (QPlainTextEdit* m : pgcConfig_->findChildren<QPlainTextEdit*>())
        Aplica_Estilo_Controle(m, estilo);
    // Line edits inside combo boxes are skipped, because the combo box is styled as a whole in the
    // next loop.
    for (QLineEdit* e : pgcConfig_->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()))
            Aplica_Estilo_Edicao(e, estilo);
    for (QComboBox* c : pgcConfig_->findChildren<QComboBox*>())
        Aplica_Estilo_Edicao(c, estilo);
}

// Control builders: a captioned row of `form`, the control bound to its setting when `lista` is given.

QLineEdit* Tger_configura_geral::edit(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                                      Ligacoes* lista, const QString& chave, const QString& tipo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // "S" is capped at 100 characters and "I" takes only integers. Other types, such as "N", get
    // no limit.
    if (tipo == QLatin1String("S"))
        e->setMaxLength(100);  // the store keeps 100 characters: nothing is cut silently
    else if (tipo == QLatin1String("I"))
        e->setValidator(new QIntValidator(e));
    form->addRow(rotulo, e);
    // A control is tied to a setting only when a list is given. Otherwise carrega and grava never
    // touch it.
    if (lista)
        lista->push_back({chave, tipo, e});
    return e;
}

QCheckBox* Tger_configura_geral::caixa(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                                       Ligacoes* lista, const QString& chave)
{
    auto* c = new QCheckBox(pai);
    c->setObjectName(QLatin1String(nome));
    form->addRow(rotulo, c);
    if (lista)
        lista->push_back({chave, QStringLiteral("B"), c});
    return c;
}

QComboBox* Tger_configura_geral::combo(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                                       const QStringList& itens, Ligacoes* lista, const QString& chave)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    form->addRow(rotulo, c);
    // Combo boxes are tagged "IS": grava stores both the index and the text under the same key.
    if (lista)
        lista->push_back({chave, QStringLiteral("IS"), c});
    return c;
}

QPlainTextEdit* Tger_configura_geral::memo(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                                           Ligacoes* lista, const QString& chave)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    m->setMinimumHeight(70);
    form->addRow(rotulo, m);
    if (lista)
        lista->push_back({chave, QStringLiteral("M"), m});
    return m;
}

// Settings into controls and back.

qint64 Tger_configura_geral::inteiro(const QString& chave)
{
    return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("I")).toLongLong();
}

qint64 Tger_configura_geral::inteiroDe(const QLineEdit* e) const { return e->text().trimmed().toLongLong(); }

void Tger_configura_geral::carrega(const Ligacoes& lista)
{
    for (const Ligacao& l : lista) {
        if (auto* e = qobject_cast<QLineEdit*>(l.controle)) {
            const QVariant v = Busca_Valor_Referencia(pdv_, l.chave, l.tipo);
            // "I" settings show as whole numbers and "N" through Valor_Com_Virgula. Every other
            // type is shown as plain text.
            if (l.tipo == QLatin1String("I"))
                e->setText(QString::number(v.toLongLong()));
            else if (l.tipo == QLatin1String("N"))
                e->setText(Valor_Com_Virgula(v.toDouble()));
            else
                e->setText(v.toString());
        } else if (auto* c = qobject_cast<QCheckBox*>(l.controle)) {
            c->setChecked(Busca_Valor_Referencia(pdv_, l.chave, QStringLiteral("B")).toBool());
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(l.controle)) {
            m->setPlainText(Busca_Valor_Referencia(pdv_, l.chave, QStringLiteral("M")).toString());
        } else if (auto* cb = qobject_cast<QComboBox*>(l.controle)) {
            const qint64 posicao = inteiro(l.chave);
            // A stored index outside the list, e.g. 7 for a three-item box or -1, selects the
            // first item.
            cb->setCurrentIndex(posicao >= 0 && posicao < cb->count() ? static_cast<int>(posicao) : 0);
        }
    }
}

void Tger_configura_geral::grava(const Ligacoes& lista)
{
    for (const Ligacao& l : lista) {
        if (auto* e = qobject_cast<QLineEdit*>(l.controle)) {
            if (l.tipo == QLatin1String("I"))
                Grava_Valor_Referencia(pdv_, l.chave, l.tipo, inteiroDe(e));
            else if (l.tipo == QLatin1String("N"))
                Grava_Valor_Referencia(pdv_, l.chave, l.tipo, e->text().trimmed().isEmpty() ? 0.0 : Texto_Para_Valor(e->text()));
            else
                Grava_Valor_Referencia(pdv_, l.chave, l.tipo, e->text());
        } else if (auto* c = qobject_cast<QCheckBox*>(l.controle)) {
            Grava_Valor_Referencia(pdv_, l.chave, QStringLiteral("B"), c->isChecked());
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(l.controle)) {
            Grava_Valor_Referencia(pdv_, l.chave, QStringLiteral("M"), m->toPlainText());
        } else if (auto* cb = qobject_cast<QComboBox*>(l.controle)) {
            // The index is what carrega reads back. The text is stored alongside it under the same
            // key.
            Grava_Valor_Referencia(pdv_, l.chave, QStringLiteral("I"), cb->currentIndex());
            Grava_Valor_Referencia(pdv_, l.chave, QStringLiteral("S"), cb->currentText());
        }
    }
}

// States and tool bar.

void Tger_configura_geral::LoadValores(bool editavel)
{
    cfg_diversas(QStringLiteral("LOAD"));
    cfg_mensagens(QStringLiteral("LOAD"));
    cfg_cadastro_nfce(QStringLiteral("LOAD"));
    cfg_Etiqueta_Balanca(QStringLiteral("LOAD"));
    // The tabs take input only while editing.
    for (int i = 0; i < pgcConfig_->count(); ++i)
        pgcConfig_->widget(i)->setEnabled(editavel);
    // Edit and Exit work only in read-only mode, Save and Cancel only while editing.
    btnEditar_->setEnabled(!editavel);
    btnSair_->setEnabled(!editavel);
    btnSalvar_->setEnabled(editavel);
    btnCancelar_->setEnabled(editavel);
}

void Tger_configura_geral::btnEditarClick() { LoadValores(true); }

void Tger_configura_geral::btnCancelarClick()
{
    // Discards the uncommitted work before reloading, so the fields show the stored values again.
    pdv_.dtmRollback();
    LoadValores(false);
}

void Tger_configura_geral::btnSalvarClick()
{
    cfg_mensagens(QStringLiteral("POST"));
    cfg_diversas(QStringLiteral("POST"));
    cfg_cadastro_nfce(QStringLiteral("POST"));
    cfg_Etiqueta_Balanca(QStringLiteral("POST"));
    // The receipt-header ini file is written before the commit is attempted.
    cfg_AcbrECF_Ini(QStringLiteral("POST"));
    if (!pdv_.dtmPdvCommit())
        return;  // the operator was told and the work rolled back: the fields stay as typed
    LoadValores(false);
}

void Tger_configura_geral::btnSairClick()
{
    // The style settings take effect at once.
    if (ger_uteis)
        ger_uteis->FormCreate();
    // Because of WA_DeleteOnClose this also frees the window.
    close();
}

void Tger_configura_geral::cfg_AcbrECF_Ini(const QString& modo)
{
    // Only "POST" writes anything. Any other mode returns at once.
    if (!E_Modo(modo, "POST"))
        return;
    auto texto = [this](const char* nome) {
        const auto* e = findChild<QLineEdit*>(QLatin1String(nome));
        // A field that cannot be found gives an empty string instead of failing.
        return e ? e->text() : QString();
    };
    CabecalhoCupom c;
    c.razao = texto("edtCabRazao");
    c.fantasia = texto("edtCabFantasia");
    c.endereco = texto("edtCabEnd");
    c.bairro = texto("edtCabBairro");
    c.cidade = texto("edtCabCidade");
    c.uf = texto("edtCabUf");
    c.cep = texto("edtCabcep");
    c.cnpj = texto("edtCabCnpj");
    c.ie = texto("edtCabIe");
    c.fantasiaNoLugarDaRazao = edtFantxRazao_->isChecked();
    // Uses "AcbrECF001.ini" when the services name no file.
    const QString arquivo = servicos_.arquivoAcbrEcf.isEmpty() ? QStringLiteral("AcbrECF001.ini")
                                                               : servicos_.arquivoAcbrEcf;
    Grava_Cabecalho_AcbrEcf(arquivo, edtAtualiza_ini_->isChecked(), c);
}

// Buttons beside the fields.

void Tger_configura_geral::buscaBanco(QLineEdit* destino)
{
    // The dialog starts at the path already typed. A cancelled choice returns empty and leaves the
    // field as it was.
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QString(), destino->text(), QStringLiteral("*.kzt (*.kzt);;*.gdb (*.gdb);;*.fdb (*.fdb);;Todos (*)"));
    if (!arquivo.isEmpty())
        destino->setText(arquivo);
}

void Tger_configura_geral::btn_busca_bdClick() { buscaBanco(edt_path_BD_Merkal_); }
void Tger_configura_geral::btn_busca_bd_RClick() { buscaBanco(edt_path_BD_Receber_); }
void Tger_configura_geral::btn_busca_bd_DClick() { buscaBanco(edt_path_BD_Danfe_); }

void Tger_configura_geral::insereCampo(QComboBox* campos, QPlainTextEdit* destino)
{
    if (campos->currentText().isEmpty())
        return;
    // Appends the chosen field at the end of the text wrapped in carets, e.g. a field named X is
    // inserted as "^X^". An empty choice inserts nothing.
    destino->moveCursor(QTextCursor::End);
    destino->insertPlainText(QLatin1Char('^') + campos->currentText() + QLatin1Char('^'));
}

void Tger_configura_geral::btnLoadCamposClick() { insereCampo(edtCampos_, MemoCF_); }
void Tger_configura_geral::btnLoadCampos2Click() { insereCampo(edtCampos2_, MemoCFVista_); }
void Tger_configura_geral::btnLoadCampos4Click() { insereCampo(edtCampos4_, memoCupomADC_); }

void Tger_configura_geral::btnTestarBalancaClick()
{
    // Without a scale reader only the unavailable message is shown.
    if (!servicos_.lePesoBalanca) {
        Dialogos().Mensagem(QString::fromUtf8(MENSAGEM_BALANCA_INDISPONIVEL));
        return;
    }
    ParametrosBalanca p;
    auto posicao = [this](const char* nome) {
        const auto* c = findChild<QComboBox*>(QLatin1String(nome));
        return c ? c->currentIndex() : 0;
    };
    auto texto = [this](const char* nome) {
        const auto* c = findChild<QComboBox*>(QLatin1String(nome));
        return c ? c->currentText() : QString();
    };
    p.modelo = posicao("cmbBalanca");
    p.handShaking = posicao("cmbHandShaking");
    p.stopBits = posicao("cmbStopBits");
    p.paridade = posicao("cmbParity");
    p.layout = Valor_Layout_Balanca(edtBal_layout_->currentIndex());
    p.porta = texto("cmbPortaSerial");
    p.baudRate = texto("cmbBaudRate");
    p.dataBits = texto("cmbDataBits");
    // Timeout text that is not a number reads as 0.
    p.timeout = static_cast<int>(inteiroDe(cmbTimeout_));
    const std::optional<QString> peso = servicos_.lePesoBalanca(p);
    // When no reading comes back, the weight shown is empty.
    Dialogos().Confirma(QStringLiteral("Peso de leitura da balança: ") + peso.value_or(QString()),
                        QStringLiteral("Balança de checkout"), 3);
}
