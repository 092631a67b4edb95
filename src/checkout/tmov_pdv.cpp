#include "checkout/tmov_pdv.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "checkout/cancela_item.h"
#include "checkout/codigo_lido.h"
#include "checkout/indices_formas_ecf.h"
#include "checkout/teclas_pdv.h"
#include "checkout/tmov_pdv_cancela_item.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/modulos.h"
#include "fiscal/caixa_balcao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

QLineEdit* Campo(QWidget* pai, const char* nome, int x, int y, int largura, int altura, int fonte)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(x, y, largura, altura);
    QFont f = c->font();
    f.setPointSize(fonte);
    c->setFont(f);
    c->setReadOnly(true);
    return c;
}

QTableWidget* Grade(QWidget* pai, const char* nome, int colunas, int x, int largura)
{
    auto* g = new QTableWidget(0, colunas, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(x, 90, largura, 420);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->hide();
    g->horizontalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

bool E_Enter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

}  // namespace

Tmov_PDV::Tmov_PDV(int numeroPdv, TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, QWidget* pai)
    : QDialog(pai, Qt::FramelessWindowHint), numero_(numeroPdv), pdv_(pdv), merkal_(merkal), nfe_(nfe)
{
    setObjectName(QStringLiteral("Tmov_PDV"));
    setFixedSize(1024, 768);
    montaTela();
}

Tmov_PDV::~Tmov_PDV() = default;

void Tmov_PDV::montaTela()
{
    edtBarras = Campo(this, "edtBarras", 10, 530, 600, 50, 24);
    edtProduto = Campo(this, "edtProduto", 10, 590, 600, 40, 16);
    edtQuantidade = Campo(this, "edtQuantidade", 10, 640, 190, 40, 16);
    edtUnitario = Campo(this, "edtUnitario", 210, 640, 190, 40, 16);
    edtSubTotal = Campo(this, "edtSubTotal", 410, 640, 200, 40, 16);
    for (QLineEdit* c : {edtProduto, edtSubTotal})
        c->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* c : {edtBarras, edtUnitario, edtQuantidade})
        c->installEventFilter(this);

    gridItens1 = Grade(this, "gridItens1", 2, 310, 400);
    gridItens2 = Grade(this, "gridItens2", 3, 710, 200);
    gridItens3 = Grade(this, "gridItens3", 1, 910, 104);

    lblTotal = new QLabel(QStringLiteral("0,00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(620, 530, 394, 150);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lblTotal->font();
    f.setPointSize(48);
    f.setBold(true);
    lblTotal->setFont(f);

    lblOperador = new QLabel(this);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    lblOperador->setGeometry(10, 690, 600, 30);

    statusFrente = new QLabel(QStringLiteral("Pronto:"), this);
    statusFrente->setObjectName(QStringLiteral("statusFrente"));
    statusFrente->setGeometry(0, 738, 1024, 30);
}

void Tmov_PDV::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        primeiraAtivacao();
    }
}

void Tmov_PDV::primeiraAtivacao()
{
    fechando_ = false;
    const QString n = QString::number(numero_);
    auto texto = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("S")).toString(); };
    auto inteiro = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("I")).toInt(); };
    auto logico = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("B")).toBool(); };

    const QString nome = texto(QStringLiteral("ecfNomePdv") + n);
    setWindowTitle(nome.isEmpty() ? QStringLiteral("Frente de caixa") : nome);
    busca_ = std::make_unique<BuscaProduto>(merkal_, nfe_, Le_Configuracao_Busca(pdv_));
    registro_ = std::make_unique<RegistroItem>(venda_, *busca_, pdv_);
    registro_->opcoes().descricaoPorNome = texto(QStringLiteral("ecfPrintDescricao") + n).contains(QStringLiteral("Nome"));
    registro_->opcoes().legenda = logico(QStringLiteral("ecfLegendaImetro") + n);
    const QString porta = texto(QStringLiteral("ecfPorta") + n);
    modelo_ = texto(QStringLiteral("ecfModelo") + n);
    const int tefCb = inteiro(QStringLiteral("ecfTefCb") + n);
    QString digitos;
    for (QChar c : texto(QStringLiteral("ecfVelocidadePorta") + n))
        if (c.isDigit())
            digitos += c;
    libFiscal().velocidade = (QStringLiteral("0") + digitos).toInt();
    libFiscal().linhasEntreCupons = inteiro(QStringLiteral("ecfEjectPdvNf") + n);

    venda_.setTabelaPreco(1);
    edtBarras->setReadOnly(true);
    say_status_frente(QStringLiteral("Impressora: Aguardando liberação do ECF"));

    const bool ativa = Ativar_Impressora(porta, modelo_, false, 2);
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    if (ativa) {
        entradaLiberada_ = true;
        if (logico(QStringLiteral("edtCaixaBalcao"))) {
            const qint64 caixa = Caixa_Aberto(pdv_);
            const auto periodo = caixa > 0 ? Le_Periodo_Caixa(pdv_, caixa) : std::nullopt;
            if (periodo) {
                lblOperador->setText(QStringLiteral("Operador: ") + periodo->operador);
            } else {
                Dialogos().Mensagem(QStringLiteral("Esta configurado para trabalhar com movimento de\r\n"
                                                   "caixa balcão, mas o mesmo encontra-se fechado."));
                entradaLiberada_ = false;
            }
        }
        formas_ = Load_formas_pgto(pdv_, numero_);
        const bool modoImpressora = libFiscal().spooler || libFiscal().nfce;
        const IndicesFormasEcf indices = Preenche_Indices_Formas_Ecf(
            formas_, Info_Impressora(QStringLiteral("formaspagamento")), modoImpressora, Tef_Habilitado_No_Pdv(tefCb));
        for (const QString& m : indices.semIndice)
            Dialogos().Confirma(m, QString(), 3);
        if (!indices.liberaEntrada())
            entradaLiberada_ = false;
    }
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());

    venda_.zera();
    lblTotal->setText(QStringLiteral("0,00"));
    if (entradaLiberada_) {
        edtBarras->setReadOnly(false);
        addItem();
        edtBarras->setFocus();
    }
}

void Tmov_PDV::say_status_frente(const QString& texto) { statusFrente->setText(venda_.textoStatus(texto)); }

void Tmov_PDV::addItem()
{
    if (venda_.addItem())
        produtoPendente_.reset();
    edtUnitario->setReadOnly(true);
    mostraItens();
}

void Tmov_PDV::Focodeproduto()
{
    edtBarras->clear();
    edtBarras->setFocus();
}

void Tmov_PDV::mostraItens()
{
    std::vector<const ItemVenda*> itens;
    for (const ItemVenda* i : venda_.itensVisiveis())
        if (i != venda_.pendente())
            itens.push_back(i);
    const int linhas = int(itens.size());
    for (QTableWidget* g : {gridItens1, gridItens2, gridItens3})
        g->setRowCount(linhas);
    for (int r = 0; r < linhas; ++r) {
        const ItemVenda& i = *itens[r];
        gridItens1->setItem(r, 0, new QTableWidgetItem(QString::number(i.cod_item)));
        gridItens1->setItem(r, 1, new QTableWidgetItem(i.desc_pro));
        gridItens2->setItem(r, 0, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.000"), i.qtd_ven)));
        gridItens2->setItem(r, 1, new QTableWidgetItem(i.x));
        gridItens2->setItem(r, 2, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.00"), i.vlr_uni)));
        gridItens3->setItem(r, 0, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.00"), i.sub_tot)));
    }
    // The fields show the record being entered, else the last one sold.
    const ItemVenda* atual = venda_.pendente();
    if ((!atual || atual->cod_pro == 0) && !itens.empty())
        atual = itens.back();
    if (atual) {
        edtProduto->setText(atual->desc_pro);
        edtQuantidade->setText(Formata_Numero(QStringLiteral("#0.000"), atual->qtd_ven));
        edtUnitario->setText(Formata_Numero(QStringLiteral("#0.00"), atual->vlr_uni));
        edtSubTotal->setText(Formata_Numero(QStringLiteral("#0.00"), atual->sub_tot));
    }
    lblTotal->setText(Formata_Numero(QStringLiteral("#0.00"), venda_.total()));
}

void Tmov_PDV::registra(const Produto& produto, bool recalculaPreco)
{
    produtoPendente_ = produto;
    const ResultadoRegistro r = registro_->Imprimir_o_Produto(produto, recalculaPreco);
    if (!registro_->textoStatus().isEmpty())
        say_status_frente(registro_->textoStatus());
    if (r == ResultadoRegistro::PedePreco) {
        mostraItens();
        edtUnitario->setReadOnly(false);
        edtUnitario->setFocus();
        edtUnitario->selectAll();
        return;
    }
    if (r == ResultadoRegistro::Registrado)
        addItem();
    mostraItens();
}

void Tmov_PDV::edtBarrasExit()
{
    const QString codigo = edtBarras->text().trimmed();
    if (codigo.isEmpty()) {
        edtBarras->setFocus();
        return;
    }
    if (venda_.consultaPrecos()) {
        naoDisponivel(QStringLiteral("Consulta de preços"));
        Focodeproduto();
        return;
    }
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    addItem();
    ItemVenda* item = venda_.pendente();
    std::optional<Produto> produto = busca_->pesquisa_o_produto(codigo, QStringLiteral("direta"));
    bool recalcula = true;
    if (!produto && item) {
        const CodigoResolvido alternativo = busca_->e_mercadoria_de_balanca(codigo, *item, false);
        if (alternativo.localizado && alternativo.produto) {
            produto = alternativo.produto;
            // The label or typed value already priced the item.
            recalcula = false;
        }
    }
    if (produto) {
        registra(*produto, recalcula);
    } else {
        Dialogos().Confirma(QStringLiteral("Produto não localizado."), QString(), 3);
        venda_.cancelaPendente();
        addItem();
    }
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    if (edtUnitario->isReadOnly())
        Focodeproduto();
    ultimaTecla_ = 0;
}

void Tmov_PDV::saidaUnitario()
{
    ItemVenda* item = venda_.pendente();
    double preco = 0;
    try {
        preco = Texto_Para_Valor(edtUnitario->text().trimmed());
    } catch (const std::exception&) {
        preco = 0;
    }
    if (!item || !produtoPendente_ || !(preco > 0)) {
        edtUnitario->setFocus();
        return;
    }
    item->vlr_uni = preco;
    item->vlr_uni_cad = preco;
    edtUnitario->setReadOnly(true);
    registra(*produtoPendente_, false);
    if (edtUnitario->isReadOnly())
        Focodeproduto();
}

void Tmov_PDV::saidaQuantidade()
{
    const QuantidadeDigitada q = Le_Quantidade_Digitada(edtQuantidade->text());
    if (q.situacao == QuantidadeDigitada::Situacao::AcimaDoLimite)
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_QUANTIDADE_NAO_SUPORTADA), QString(), 3);
    ItemVenda* item = venda_.pendente();
    if (q.situacao != QuantidadeDigitada::Situacao::Aceita || !item) {
        edtQuantidade->setFocus();
        edtQuantidade->selectAll();
        return;
    }
    item->qtd_ven = q.quantidade;
    edtQuantidade->setReadOnly(true);
    Focodeproduto();
}

void Tmov_PDV::xQuantidade()
{
    if (!entradaLiberada_)
        return;
    const QString texto = edtBarras->text().trimmed();
    if (texto.isEmpty()) {
        addItem();
        edtQuantidade->setReadOnly(false);
        edtQuantidade->setFocus();
        edtQuantidade->selectAll();
        return;
    }
    const QuantidadeDigitada q = Le_Quantidade_Digitada(texto);
    if (q.situacao == QuantidadeDigitada::Situacao::AcimaDoLimite)
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_QUANTIDADE_NAO_SUPORTADA), QString(), 3);
    if (q.situacao == QuantidadeDigitada::Situacao::Aceita) {
        addItem();
        if (ItemVenda* item = venda_.pendente())
            item->qtd_ven = q.quantidade;
        mostraItens();
    }
    Focodeproduto();
}

void Tmov_PDV::cancelaItem()
{
    if (!entradaLiberada_)
        return;
    // The record being entered gives way to the dialog; a new one follows.
    venda_.cancelaPendente();
    Tmov_pdv_cancela_item dialogo(venda_, this);
    if (dialogo.exec() == QDialog::Accepted && dialogo.itemSelecionado() > 0)
        Cancela_Item_Vendido(venda_, pdv_, dialogo.itemSelecionado(), registro_->opcoes().preVenda);
    addItem();
    Focodeproduto();
}

void Tmov_PDV::abrirGaveta() { Abrir_Gaveta(); }

void Tmov_PDV::naoDisponivel(const QString& recurso)
{
    Dialogos().Mensagem(recurso + QStringLiteral(" não disponível nesta versão."));
}

void Tmov_PDV::executa(int tecla, Qt::KeyboardModifiers modificadores)
{
    const ComandoTecla c = Comando_Da_Tecla(tecla, modificadores);
    switch (c.acao) {
    case AcaoTecla::Nenhuma:
        break;
    case AcaoTecla::MenuAtalhos:
        naoDisponivel(QStringLiteral("Menu de atalhos"));
        break;
    case AcaoTecla::AbreGaveta:
        abrirGaveta();
        break;
    case AcaoTecla::Pagamento:
    case AcaoTecla::TeclaDireta:
        naoDisponivel(QStringLiteral("Fechamento da venda"));
        break;
    case AcaoTecla::CancelaItem:
        cancelaItem();
        break;
    case AcaoTecla::ConsultaPrecos:
        naoDisponivel(QStringLiteral("Consulta de preços"));
        break;
    case AcaoTecla::Quantidade:
        xQuantidade();
        break;
    case AcaoTecla::Fecha:
        close();
        break;
    case AcaoTecla::ConsultaCliente:
        naoDisponivel(QStringLiteral("Consulta de clientes"));
        break;
    case AcaoTecla::FocoProduto:
        Focodeproduto();
        break;
    }
}

bool Tmov_PDV::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && objeto != edtBarras) {
        // Price and quantity are entered only when the till asks for them.
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (campo && campo->isReadOnly())
            edtBarras->setFocus();
        return QDialog::eventFilter(objeto, evento);
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    ultimaTecla_ = E_Enter(k->key()) ? 13 : k->key() == Qt::Key_Tab ? 9 : 0;
    if (ultimaTecla_ == 13) {
        // Enter moves on; only leaving a field by Enter runs its exit.
        if (objeto == edtBarras && !edtBarras->isReadOnly())
            edtBarrasExit();
        else if (objeto == edtUnitario && !edtUnitario->isReadOnly())
            saidaUnitario();
        else if (objeto == edtQuantidade && !edtQuantidade->isReadOnly())
            saidaQuantidade();
        ultimaTecla_ = 0;
        return true;
    }
    if (Comando_Da_Tecla(k->key(), k->modifiers()).acao != AcaoTecla::Nenhuma) {
        executa(k->key(), k->modifiers());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tmov_PDV::keyPressEvent(QKeyEvent* evento)
{
    if (Comando_Da_Tecla(evento->key(), evento->modifiers()).acao != AcaoTecla::Nenhuma) {
        executa(evento->key(), evento->modifiers());
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool Tmov_PDV::podeFechar()
{
    if (!venda_.vendaEmAndamento()) {
        Desativar_Impressora();
        (void)!pdv_.dtmPdvCommit();
        return true;
    }
    if (Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"), QStringLiteral("Cupom fiscal aberto.\r\nDeseja cancelar?"),
                                  2, 4) != QLatin1String("SIM"))
        return false;
    if (!Cancelar_Cupom()) {
        // The coupon is still open on the device: the sale and its recovery rows stay.
        Dialogos().Confirma(QStringLiteral("Impressora fiscal com status: ") + Status_Impressora(),
                            QStringLiteral("Erro da ECF"), 4);
        return false;
    }
    Apaga_Itens_Recuperacao(pdv_);
    if (!pdv_.dtmPdvCommit())
        return false;
    venda_.zera();
    Desativar_Impressora();
    return true;
}

void Tmov_PDV::closeEvent(QCloseEvent* evento)
{
    if (fechando_ || podeFechar()) {
        fechando_ = true;
        primeiraAtivacao_ = true;
        evento->accept();
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
}

void Tmov_PDV::reject()
{
    if (fechando_ || podeFechar()) {
        fechando_ = true;
        primeiraAtivacao_ = true;
        QDialog::reject();
    }
}

int Abre_Tmov_PDV(int numeroPdv, QWidget* pai)
{
    if (!dtmPDV || !dtmMerkal)
        return QDialog::Rejected;
    Tmov_PDV tela(numeroPdv, *dtmPDV, *dtmMerkal, dtmNFE, pai);
    return tela.exec();
}
