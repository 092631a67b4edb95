// The checkout tab: the selector, the settings of one checkout and the grid
// of its payment forms.
#include "util/tger_configura_geral.h"

#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/formas_pagamento_pdv.h"
#include "util/barras_botoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Grid columns, named as the fields of the in-memory table.
enum Coluna { Codigo1, codigo, Nome_merkal, Nome_ecf, tecla_direta, tem_tef, cup_vinc, for_ativa, Colunas };

// Each one-letter TEF code is mapped to its label. A code not in the table is shown unchanged; for
// example, "X" stays "X".
QString Descricao_Tem_Tef(const QString& tipo)
{
    static const QHash<QString, QString> nomes = {
        {"N", QStringLiteral("Não tem")}, {"L", "Ler TEF"}, {"C", "CIELO"},
        {"S", "SITEF"},                   {"P", "POS-C"},   {"M", "MP"}};
    return nomes.value(tipo, tipo);
}

// Table items are editable by default. Clearing ItemIsEditable makes the read-only cells ignore
// typing, while they can still be selected and clicked.
QTableWidgetItem* Celula(const QString& texto, bool editavel)
{
    auto* item = new QTableWidgetItem(texto);
    if (!editavel)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// This keeps the text and the check mark in step: "S" is checked, and any other text, such as "N",
// is unchecked. cfg_PDV saves the text, not the check state.
void Marca_Ativa(QTableWidgetItem* item, const QString& ativa)
{
    item->setText(ativa);
    item->setCheckState(ativa == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// Two panels share the page, the selector and the settings of the loaded checkout.
// mostraSeletorPdv shows one of them at a time and takes the main tool bar along with the
// selector.
QWidget* Tger_configura_geral::criaAbaPdv()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);

    pnlSelecao_ = new QWidget(pagina);
    pnlSelecao_->setObjectName(QStringLiteral("pnlSelecao"));
    auto* linhaSelecao = new QHBoxLayout(pnlSelecao_);
    linhaSelecao->addWidget(new QLabel(QStringLiteral("Selecione o PDV para configuração:"), pnlSelecao_));
    edtSelectPDV_ = new QComboBox(pnlSelecao_);
    edtSelectPDV_->setObjectName(QStringLiteral("edtSelectPDV"));
    // cfg_PDV and btnLoadPdvClick both get the checkout number from the current item's text
    // through Numero_Pdv_Selecionado, so these texts must stay in the form that function reads.
    edtSelectPDV_->addItems({QStringLiteral("01 = PDV"), QStringLiteral("02 = PDV - Pedido")});
    linhaSelecao->addWidget(edtSelectPDV_);
    auto* btnLoadPdv = new QToolButton(pnlSelecao_);
    btnLoadPdv->setObjectName(QStringLiteral("btnLoadPdv"));
    Configura_Imagem_Botao(btnLoadPdv, QStringLiteral("ico-reload.bmp"), QStringLiteral("Carrega configuração do PDV"));
    // When no icon was set, the hint text becomes the caption so the button is still visible.
    if (btnLoadPdv->icon().isNull())
        btnLoadPdv->setText(QStringLiteral("Carrega configuração do PDV"));
    linhaSelecao->addWidget(btnLoadPdv);
    linhaSelecao->addStretch(1);
    coluna->addWidget(pnlSelecao_);
    connect(btnLoadPdv, &QToolButton::clicked, this, &Tger_configura_geral::btnLoadPdvClick);

    pnlConfigPdv_ = new QWidget(pagina);
    pnlConfigPdv_->setObjectName(QStringLiteral("pnlConfigPdv"));
    auto* colunaPdv = new QVBoxLayout(pnlConfigPdv_);
    auto* barraPdv = new QFrame(pnlConfigPdv_);
    barraPdv->setObjectName(QStringLiteral("tolBarPdv"));
    barraPdv->setFixedHeight(30);
    // posicao goes up once per button, so SALVAR gets slot 1 and CANCELAR slot 2 in
    // Configura_Botao_Barra.
    int posicao = 0;
    auto botao = [&](const char* nome, const QString& tipo) {
        auto* b = new QToolButton(barraPdv);
        b->setObjectName(QLatin1String(nome));
        Configura_Botao_Barra(tipo, QStringLiteral("configuração do PDV"), barraPdv, ++posicao, b);
        if (b->icon().isNull())
            b->setText(tipo.left(1) + tipo.mid(1).toLower());
        return b;
    };
    auto* btnSalvarPdv = botao("btnSalvarPdv", QStringLiteral("SALVAR"));
    auto* btnCancelarPdv = botao("btnCancelarPdv", QStringLiteral("CANCELAR"));
    connect(btnSalvarPdv, &QToolButton::clicked, this, &Tger_configura_geral::btnSalvarPdvClick);
    connect(btnCancelarPdv, &QToolButton::clicked, this, &Tger_configura_geral::btnCancelarPdvClick);
    colunaPdv->addWidget(barraPdv);

    auto* corpo = new QWidget(pnlConfigPdv_);
    auto* linhas = new QHBoxLayout(corpo);
    auto* campos = new QWidget(corpo);
    auto* f = new QFormLayout(campos);
    // The models are the service's ECF models followed by the NFC-e ones. When the stored model is
    // not found, cfg_PDV falls back to position 0.
    QStringList modelos = servicos_.modelosEcf;
    modelos << Modelos_Nfce();
    ecfModelo_ = combo(campos, f, "ecfModelo", QStringLiteral("Modelo de impressora:"), modelos);
    ecfPorta_ = combo(campos, f, "ecfPorta", QStringLiteral("Porta de comunicação:"),
                      Portas_Ecf(servicos_.portasSeriais));
    ecfPorta_->setEditable(true);  // a spooler printer's name is typed
    // A typed printer name may have up to 100 characters.
    ecfPorta_->lineEdit()->setMaxLength(100);
    ecfVelocidadePorta_ = combo(campos, f, "ecfVelocidadePorta", QStringLiteral("Velocidade da porta serial:"),
                                Velocidades_Porta_Ecf());
    ecfNomePdv_ = edit(campos, f, "ecfNomePdv", QStringLiteral("Nome para o PDV:"));
    ecfPrintDescricao_ = combo(campos, f, "ecfPrintDescricao", QStringLiteral("Descrição impressa de produto:"),
                               {QStringLiteral("Apelido do produto"), QStringLiteral("Nome do produto")});
    ecfLegendaImetro_ = caixa(campos, f, "ecfLegendaImetro", QStringLiteral("Imprimir legenda do imetro no item:"));
    ecfColetaRDZ_ = caixa(campos, f, "ecfColetaRDZ", QStringLiteral("Coletar dados Redução Z"));
    ecfPrintVinculado_ = caixa(campos, f, "ecfPrintVinculado",
                               QStringLiteral("Permite impressão de cupom vinculado configurado:"));
    ecfEjectPdvNf_ = edit(campos, f, "ecfEjectPdvNf", QStringLiteral("Linhas eject PDV-NF:"), nullptr, {},
                          QStringLiteral("I"));
    // The TEF choice is stored as a position, so the order of Servicos_Tef fixes what each stored
    // number means.
    ecfTefCb_ = combo(campos, f, "ecfTefCb", QStringLiteral("TEF liberado para este terminal:"), Servicos_Tef());
    ecf_edtCodEmpresa_ = edit(campos, f, "ecf_edtCodEmpresa", QStringLiteral("Codigo da empresa do PDV"), nullptr, {},
                              QStringLiteral("I"));
    ecfAtivo_ = caixa(campos, f, "ecfAtivo", QStringLiteral("Modelo ativo"));
    ecf_edtSerieCNF_ = edit(campos, f, "ecf_edtSerieCNF", QStringLiteral("Número do caixa para PDV-NF"), nullptr, {},
                            QStringLiteral("I"));
    auto* btnTestarImpressora = new QToolButton(campos);
    btnTestarImpressora->setObjectName(QStringLiteral("btnTestarImpressora"));
    Configura_Imagem_Botao(btnTestarImpressora, QStringLiteral("ico-check.bmp"),
                           QStringLiteral("Testar comunicação da impressora fiscal"));
    f->addRow(QString(), btnTestarImpressora);
    connect(btnTestarImpressora, &QToolButton::clicked, this, &Tger_configura_geral::btnTestarImpressoraClick);
    linhas->addWidget(campos);

    auto* formas = new QWidget(corpo);
    auto* colunaFormas = new QVBoxLayout(formas);
    colunaFormas->addWidget(new QLabel(QStringLiteral("Formas de pagamento da ECF:"), formas));
    // The column count comes from the Colunas sentinel, which is 8 and matches the eight header
    // labels.
    gridFormas_ = new QTableWidget(0, Colunas, formas);
    gridFormas_->setObjectName(QStringLiteral("gridFormas"));
    gridFormas_->setHorizontalHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Forma de pagamento"),
                                            QStringLiteral("Nome na ECF"), QStringLiteral("Tecla direta"),
                                            QStringLiteral("TEF"), QStringLiteral("Cupom vinculado"),
                                            QStringLiteral("Ativa")});
    // The narrow first column is set again after every resize in carregaFormas.
    gridFormas_->setColumnWidth(Codigo1, 12);
    gridFormas_->verticalHeader()->hide();
    connect(gridFormas_, &QTableWidget::cellClicked, this, &Tger_configura_geral::gridFormasCellClick);
    colunaFormas->addWidget(gridFormas_, 1);
    auto* memoTeclas = new QPlainTextEdit(formas);
    memoTeclas->setObjectName(QStringLiteral("memoTeclas"));
    memoTeclas->setReadOnly(true);
    memoTeclas->setMaximumHeight(80);
    QStringList legenda;
    // The legend maps n to Ctrl+F(n-9), so 11 is Ctrl+F2 and 21 is Ctrl+F12.
    for (int n = 11; n <= 21; ++n)
        legenda << QStringLiteral("%1 = Ctrl + F%2").arg(n).arg(n - 9);
    memoTeclas->setPlainText(legenda.join(QStringLiteral("   ")));
    colunaFormas->addWidget(memoTeclas);
    linhas->addWidget(formas, 1);
    colunaPdv->addWidget(corpo, 1);
    coluna->addWidget(pnlConfigPdv_, 1);
    coluna->addStretch(0);
    return pagina;
}

// While a checkout is open, the main tool bar is hidden, so the general Save and Cancel stay out
// of reach until the checkout panel is saved or cancelled. Going back to the selector resets
// pdvCarregado_ to 0.
void Tger_configura_geral::mostraSeletorPdv(bool seletor)
{
    pnlSelecao_->setVisible(seletor);
    pnlConfigPdv_->setVisible(!seletor);
    tolBar_->setVisible(seletor);
    if (seletor)
        pdvCarregado_ = 0;
}

// The settings are loaded into the controls before the panel is shown, and only then is the
// checkout number recorded.
void Tger_configura_geral::btnLoadPdvClick()
{
    cfg_PDV(QStringLiteral("LOAD"));
    mostraSeletorPdv(false);
    pdvCarregado_ = Numero_Pdv_Selecionado(edtSelectPDV_->currentText());
}

// leFormas must run first, so that text still in an open cell editor reaches its item before
// cfg_PDV reads the grid.
void Tger_configura_geral::btnSalvarPdvClick()
{
    leFormas();
    cfg_PDV(QStringLiteral("POST"));
    if (!pdv_.dtmPdvCommit())
        return;  // the operator was told; the panel stays with what was typed
    mostraSeletorPdv(true);
}

void Tger_configura_geral::btnCancelarPdvClick()
{
    // The rollback drops whatever cfg_PDV or other writes left pending since the last commit, and
    // then the page returns to the selector.
    pdv_.dtmRollback();
    mostraSeletorPdv(true);
}

void Tger_configura_geral::cfg_PDV(const QString& modo)
{
    // The checkout number comes from the selector for both LOAD and POST. The selector is hidden
    // while the panel is open, so both modes use the same number.
    const int n = Numero_Pdv_Selecionado(edtSelectPDV_->currentText());
    const QString sufixo = QString::number(n);
    // Per-checkout keys end in the number; for example, "ecfModelo" for checkout 2 is
    // "ecfModelo2".
    auto chave = [&](const char* nome) { return QLatin1String(nome) + sufixo; };
    const QString S = QStringLiteral("S"), B = QStringLiteral("B"), I = QStringLiteral("I");
    auto texto = [&](const char* nome) { return Busca_Valor_Referencia(pdv_, chave(nome), S).toString(); };
    auto logico = [&](const char* nome) { return Busca_Valor_Referencia(pdv_, chave(nome), B).toBool(); };
    // A value not found in the list, an empty one included, selects the first item.
    auto escolhe = [](QComboBox* c, const QString& valor) {
        const int i = c->findText(valor);
        c->setCurrentIndex(i >= 0 ? i : 0);
    };

    if (modo.compare(QLatin1String("LOAD"), Qt::CaseInsensitive) == 0) {
        const QString modelo = texto("ecfModelo");
        escolhe(ecfModelo_, modelo);
        const QString porta = texto("ecfPorta");
        // A spooler printer's name joins the list before it is chosen.
        if (modelo == QLatin1String("NFC-e-Spooler") && !porta.isEmpty() && ecfPorta_->findText(porta) < 0)
            ecfPorta_->addItem(porta);
        // A port found in the list is selected. An empty port gives max(0, -1), which is the first
        // item. Any other name is put in the editable text without being added to the list.
        if (porta.isEmpty() || ecfPorta_->findText(porta) >= 0)
            ecfPorta_->setCurrentIndex(std::max(0, ecfPorta_->findText(porta)));
        else
            ecfPorta_->setEditText(porta);  // a name typed earlier
        escolhe(ecfVelocidadePorta_, texto("ecfVelocidadePorta"));
        ecfNomePdv_->setText(texto("ecfNomePdv"));
        escolhe(ecfPrintDescricao_, texto("ecfPrintDescricao"));
        ecfLegendaImetro_->setChecked(logico("ecfLegendaImetro"));
        ecfColetaRDZ_->setChecked(logico("ecfColetaRDZ"));
        ecfPrintVinculado_->setChecked(logico("ecfPrintVinculado"));
        ecfEjectPdvNf_->setText(QString::number(inteiro(chave("ecfEjectPdvNf"))));
        const qint64 tef = inteiro(chave("ecfTefCb"));
        // A stored position outside the list falls back to 0. For example, 7 with five services
        // selects the first one.
        ecfTefCb_->setCurrentIndex(tef >= 0 && tef < ecfTefCb_->count() ? static_cast<int>(tef) : 0);
        ecf_edtCodEmpresa_->setText(QString::number(inteiro(chave("ecf_edtCodEmpresa"))));
        // Checkout 1 is always in use.
        ecfAtivo_->setChecked(n == 1 || logico("ecfAtivo"));
        // The active row is hidden for checkout 1, whose box is always checked.
        if (auto* form = qobject_cast<QFormLayout*>(ecfAtivo_->parentWidget()->layout()))
            form->setRowVisible(ecfAtivo_, n != 1);
        // This key has no checkout suffix, so every checkout shares one value.
        ecf_edtSerieCNF_->setText(QString::number(Serie_Cnf_Mostrada(inteiro(QStringLiteral("ecf_edtSerieCNF")))));
        carregaFormas(n);
        return;
    }
    if (modo.compare(QLatin1String("POST"), Qt::CaseInsensitive) != 0)
        return;
    // The TEF position is read once and used for three writes: the position itself, the ecfTEF
    // flag and the payment forms.
    const int tef = ecfTefCb_->currentIndex();
    Grava_Valor_Referencia(pdv_, chave("ecfModelo"), S, ecfModelo_->currentText());
    Grava_Valor_Referencia(pdv_, chave("ecfPorta"), S, ecfPorta_->currentText());
    Grava_Valor_Referencia(pdv_, chave("ecfVelocidadePorta"), S, ecfVelocidadePorta_->currentText());
    Grava_Valor_Referencia(pdv_, chave("ecfNomePdv"), S, ecfNomePdv_->text());
    Grava_Valor_Referencia(pdv_, chave("ecfPrintDescricao"), S, ecfPrintDescricao_->currentText());
    Grava_Valor_Referencia(pdv_, chave("ecfLegendaImetro"), B, ecfLegendaImetro_->isChecked());
    Grava_Valor_Referencia(pdv_, chave("ecfColetaRDZ"), B, ecfColetaRDZ_->isChecked());
    Grava_Valor_Referencia(pdv_, chave("ecfPrintVinculado"), B, ecfPrintVinculado_->isChecked());
    Grava_Valor_Referencia(pdv_, chave("ecfEjectPdvNf"), I, inteiroDe(ecfEjectPdvNf_));
    Grava_Valor_Referencia(pdv_, chave("ecfTefCb"), I, tef);
    // The ecfTEF flag is derived from the position by Tef_Habilitado_No_Pdv rather than chosen on
    // its own.
    Grava_Valor_Referencia(pdv_, chave("ecfTEF"), B, Tef_Habilitado_No_Pdv(tef));
    Grava_Valor_Referencia(pdv_, chave("ecf_edtCodEmpresa"), I, inteiroDe(ecf_edtCodEmpresa_));
    // Checkout 1 is saved as active whatever its hidden box holds.
    Grava_Valor_Referencia(pdv_, chave("ecfAtivo"), B, n == 1 || ecfAtivo_->isChecked());
    Grava_Valor_Referencia(pdv_, QStringLiteral("ecf_edtSerieCNF"), I, inteiroDe(ecf_edtSerieCNF_));

    std::vector<FormaPagamentoPdv> formas;
    // Every row comes from carregaFormas, which fills each column, so item() is not null here. The
    // TEF and linked-receipt columns are labels and are not read back.
    for (int linha = 0; linha < gridFormas_->rowCount(); ++linha) {
        FormaPagamentoPdv f;
        f.codigo = gridFormas_->item(linha, codigo)->text().toLongLong();
        f.nome_merkal = gridFormas_->item(linha, Nome_merkal)->text();
        f.nome_ecf = gridFormas_->item(linha, Nome_ecf)->text();
        // Empty or non-numeric text becomes 0; for example, " 12 " gives 12 and "a" gives 0.
        f.tecla_direta = gridFormas_->item(linha, tecla_direta)->text().trimmed().toInt();
        f.for_ativa = gridFormas_->item(linha, for_ativa)->text();
        formas.push_back(std::move(f));
    }
    Grava_Formas_Pagamento_Pdv(pdv_, n, tef, formas);
}

void Tger_configura_geral::carregaFormas(int numeroPdv)
{
    const std::vector<FormaPagamentoPdv> formas = Carrega_Formas_Pagamento_Pdv(pdv_, numeroPdv);
    // Rows come only from the table: the grid never adds one.
    gridFormas_->setRowCount(0);
    gridFormas_->setRowCount(static_cast<int>(formas.size()));
    for (int linha = 0; linha < static_cast<int>(formas.size()); ++linha) {
        const FormaPagamentoPdv& f = formas[static_cast<size_t>(linha)];
        // Both code columns show the same value, and the first is kept 12 pixels wide.
        gridFormas_->setItem(linha, Codigo1, Celula(QString::number(f.codigo), false));
        gridFormas_->setItem(linha, codigo, Celula(QString::number(f.codigo), false));
        gridFormas_->setItem(linha, Nome_merkal, Celula(f.nome_merkal, false));
        auto* nomeEcf = Celula(f.nome_ecf, true);
        gridFormas_->setItem(linha, Nome_ecf, nomeEcf);
        gridFormas_->setItem(linha, tecla_direta, Celula(QString::number(f.tecla_direta), true));
        gridFormas_->setItem(linha, tem_tef, Celula(Descricao_Tem_Tef(f.tem_tef), false));
        gridFormas_->setItem(linha, cup_vinc,
                             Celula(f.cup_vinc == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"), false));
        auto* ativa = Celula(QString(), false);
        // Without this, Qt would flip the check mark itself on a click, leaving it out of step
        // with the "S" or "N" text that is saved.
        ativa->setFlags(ativa->flags() & ~Qt::ItemIsUserCheckable);  // toggled by gridFormasCellClick
        Marca_Ativa(ativa, f.for_ativa);
        gridFormas_->setItem(linha, for_ativa, ativa);
    }
    // The automatic resize widens the first column too, so it is narrowed again right after.
    gridFormas_->resizeColumnsToContents();
    gridFormas_->setColumnWidth(Codigo1, 12);
}

void Tger_configura_geral::leFormas()
{
    // An edit still open in the grid is taken as typed: leaving the cell commits it.
    gridFormas_->setCurrentIndex(QModelIndex());
}

void Tger_configura_geral::gridFormasCellClick(int linha, int coluna)
{
    // Clicks on other columns, or on rows that do not exist, change nothing.
    if (coluna != for_ativa || linha < 0 || linha >= gridFormas_->rowCount())
        return;
    QTableWidgetItem* item = gridFormas_->item(linha, for_ativa);
    // "S" becomes "N", and any other text, "N" or empty alike, becomes "S".
    Marca_Ativa(item, item->text() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
}
