/*
 * Runs the till's sale screen, a frameless dialog whose widgets are placed by hand for a 768-pixel
 * layout and shifted by the real height. On its first show it reads the till's settings, builds
 * the product search and item recording with their promotion, pending-card and NFC-e hooks, and
 * activates the fiscal device. It then reconciles and restores interrupted sales and sends pending
 * ones to the store. Keys reach executa through keyPressEvent and through the entry fields' event
 * filter, and both use the same key map. Closing, by close event or by reject, passes podeFechar,
 * which cancels an open coupon only after the operator's password and confirmation.
 */
#include "checkout/tmov_pdv.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/rotina_atual.h"
#include "checkout/clube_cresce_vendas.h"
#include "checkout/conexao_loja.h"
#include "checkout/indices_formas_ecf.h"
#include "checkout/promocoes_loja.h"
#include "checkout/reconciliacao_venda.h"
#include "checkout/restauracao_venda.h"
#include "checkout/teclas_pdv.h"
#include "checkout/servico_fechamento.h"
#include "checkout/validacao_item_nfce.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/equipamento.h"
#include "data/modulos.h"
#include "data/senhas.h"
#include "fiscal/caixa_balcao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "tef/painel_espera_tef.h"
#include "tef/tfrm_tef_select.h"
#include "util/barras_botoes.h"
#include "util/tger_uteis.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

namespace {

// Every field starts read-only and is parented to pai. The sale flow opens the one it needs, and
// the event filter sends focus away from fields that are still read-only.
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

// All grids share the top edge at y 90 and hide both headers. Without focus or editing, keystrokes
// stay with the entry fields.
QTableWidget* Grade(QWidget* pai, const char* nome, int colunas, int x, int largura, int altura)
{
    auto* g = new QTableWidget(0, colunas, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(x, 90, largura, altura);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->hide();
    g->horizontalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    // The three grids scroll together to the last item (mostraItens).
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Both the main Return key and the keypad Enter count.
bool E_Enter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

}  // namespace

Tmov_PDV::Tmov_PDV(int numeroPdv, TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, QWidget* pai)
    : QDialog(pai, Qt::FramelessWindowHint), numero_(numeroPdv), pdv_(pdv), merkal_(merkal), nfe_(nfe)
{
    setObjectName(QStringLiteral("Tmov_PDV"));
    // Sized before the widgets are placed: the lower part follows the height.
    const QScreen* monitor = screen();
    // With no screen the layout assumes 768 pixels. setFixedSize must come first because montaTela
    // reads height().
    setFixedSize(Tamanho_Tela_PDV(monitor ? monitor->geometry().height() : 768));
    montaTela();
    montaMenu();
    montaPainelTefContas();
    montaBotaoClube();
    montaTemporizadores();
    // These two settings are read in the constructor; the rest wait for the first show.
    naoFechaTela_ = Busca_Valor_Referencia(pdv_, QStringLiteral("edtnaoFechaTelaVd"), QStringLiteral("B")).toBool();
    permiteConsProduto_ =
        Busca_Valor_Referencia(pdv_, QStringLiteral("edtPermiteCons_Produto"), QStringLiteral("B")).toBool();
}

Tmov_PDV::~Tmov_PDV() = default;

// Any height up to 768 gets 738 (768 gives 738), and anything taller is capped at 768 (1080 gives
// 768). The width is always 1024.
QSize Tamanho_Tela_PDV(int alturaTela)
{
    // A 768-pixel screen keeps room for the desktop's task bar.
    return {1024, alturaTela <= 768 ? 738 : 768};
}

void Tmov_PDV::montaTela()
{
    // Laid out for 768 pixels; on a shorter till the grids give up the
    // difference and everything below them moves up with the bottom edge.
    const int d = height() - 768;
    edtBarras = Campo(this, "edtBarras", 10, 530 + d, 600, 50, 24);
    edtProduto = Campo(this, "edtProduto", 10, 590 + d, 600, 40, 16);
    edtQuantidade = Campo(this, "edtQuantidade", 10, 640 + d, 190, 40, 16);
    edtUnitario = Campo(this, "edtUnitario", 210, 640 + d, 190, 40, 16);
    edtSubTotal = Campo(this, "edtSubTotal", 410, 640 + d, 200, 40, 16);
    // Product name and subtotal are display-only and never take focus.
    for (QLineEdit* c : {edtProduto, edtSubTotal})
        c->setFocusPolicy(Qt::NoFocus);
    // Only these three fields go through eventFilter, where Enter runs their exit routine.
    for (QLineEdit* c : {edtBarras, edtUnitario, edtQuantidade})
        c->installEventFilter(this);

    // Placed side by side with no gap: 310–710, 710–910 and 910–1014, so together they fill the
    // right side up to the dialog's 1024-pixel edge.
    gridItens1 = Grade(this, "gridItens1", 2, 310, 400, 420 + d);
    gridItens2 = Grade(this, "gridItens2", 3, 710, 200, 420 + d);
    gridItens3 = Grade(this, "gridItens3", 1, 910, 104, 420 + d);
    // Quantity, "x" and price fit the middle grid without a scroll bar.
    gridItens1->setColumnWidth(0, 50);
    gridItens2->setColumnWidth(0, 80);
    gridItens2->setColumnWidth(1, 20);

    lblTotal = new QLabel(QStringLiteral("0,00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(620, 530 + d, 394, 150);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lblTotal->font();
    f.setPointSize(48);
    f.setBold(true);
    lblTotal->setFont(f);

    lblOperador = new QLabel(this);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    lblOperador->setGeometry(10, 690 + d, 600, 30);

    statusFrente = new QLabel(QStringLiteral("Pronto:"), this);
    statusFrente->setObjectName(QStringLiteral("statusFrente"));
    // The status row takes the bottom 30 pixels: y 738–768 on a 768 screen, or 708–738 on a 738
    // one.
    statusFrente->setGeometry(0, 738 + d, 600, 30);
    imgPingServidor = new QLabel(this);
    imgPingServidor->setObjectName(QStringLiteral("imgPingServidor"));
    imgPingServidor->setGeometry(604, 738 + d, 30, 30);
    imgPingServidor->setScaledContents(true);
    statusPingServidor = new QLabel(this);
    statusPingServidor->setObjectName(QStringLiteral("statusPingServidor"));
    statusPingServidor->setGeometry(638, 738 + d, 386, 30);

    // The logo image and the text label share one rectangle, and mostraImagens shows exactly one
    // of them.
    imglogoCliente = new QLabel(this);
    imglogoCliente->setObjectName(QStringLiteral("imglogoCliente"));
    imglogoCliente->setGeometry(3, 3, 300, 75);
    imglogoCliente->setScaledContents(true);
    lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setGeometry(3, 3, 300, 75);
    lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    lblConsulta = new QLabel(this);
    lblConsulta->setObjectName(QStringLiteral("lblConsulta"));
    lblConsulta->setGeometry(10, 720 + d, 600, 18);
    lblConsulta->hide();
}

// A missing bitmap gives a null pixmap. The fantasy name then shows instead, in a font 5 points
// above the default. The ping icon starts as the error image until the server answers.
void Tmov_PDV::mostraImagens()
{
    const QPixmap logo = Imagem_Programa(QStringLiteral("imagens\\logo-Cliente.bmp"));
    imglogoCliente->setPixmap(logo);
    imglogoCliente->setVisible(!logo.isNull());
    lblLogo->setVisible(logo.isNull());
    if (logo.isNull()) {
        lblLogo->setText(Busca_Valor_Referencia(pdv_, QStringLiteral("edtCabFantasia"), QStringLiteral("S")).toString());
        QFont f = lblLogo->font();
        f.setPointSize(QFont().pointSize() + 5);
        lblLogo->setFont(f);
    }
    btnAjuda->setIcon(QIcon(Imagem_Programa(QStringLiteral("imagens\\ico-help.bmp"))));
    imgPingServidor->setPixmap(Imagem_Programa(QStringLiteral("imagens\\ico-server-erro.bmp")));
    pnlAtalhos->hide();
}

// The flag is set back to true on close, so the next show of the dialog runs the activation again.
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
    // Per-till settings are read under the key with the till number appended, so on till 3
    // "ecfModelo" becomes "ecfModelo3".
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.FormActivate"));
    fechando_ = false;
    const QString n = QString::number(numero_);
    auto texto = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("S")).toString(); };
    auto inteiro = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("I")).toInt(); };
    auto logico = [&](const QString& chave) { return Busca_Valor_Referencia(pdv_, chave, QStringLiteral("B")).toBool(); };

    const QString nome = texto(QStringLiteral("ecfNomePdv") + n);
    setWindowTitle(nome.isEmpty() ? QStringLiteral("Frente de caixa") : nome);
    busca_ = std::make_unique<BuscaProduto>(merkal_, nfe_, Le_Configuracao_Busca(pdv_));
    registro_ = std::make_unique<RegistroItem>(venda_, *busca_, pdv_);
    // The store's promotions attach to items as they are priced; groups only
    // when the store has their table.
    bool gruposPromocao = false, scantech = false;
    // If the store cannot be read, promotion groups and Scantech stay off; the sale still starts.
    try {
        gruposPromocao = PromocoesLoja::Grupos_Disponiveis(merkal_);
        scantech = merkal_.Configuracao_Sim(QStringLiteral("chkClubeScantech"));
    } catch (const std::exception&) {
    }
    // Likewise an unreadable store setting hides the club button.
    try {
        clubeAtivo_ = merkal_.Configuracao_Sim(QStringLiteral("chkCresceVendas"));
    } catch (const std::exception&) {
        clubeAtivo_ = false;
    }
    btnCresceVendas->setVisible(clubeAtivo_);
    promocoes_ = std::make_unique<PromocoesLoja>(merkal_, gruposPromocao, scantech);
    busca_->definePromocoes([this](const Produto& produto, ItemVenda& item, double, bool precoPromocional) {
        // Read once per sale, as its first item is priced.
        if (venda_.semItensAinda())
            promocoes_->recarrega();
        promocoes_->anexa(produto, item, precoPromocional);
    });
    // Before a sale's first item, a card transaction left pending is settled
    // (a resent confirmation the manager never acknowledged blocks the sale).
    registro_->defineTransacaoPendente([this] {
        if (!tef_ || !venda_.semItensAinda())
            return 0;
        int pendente = 0;
        if (tefDiscado_ && tef_->tef())
            pendente |= tef_->tef()->Verifica_Transacao_Pendente();
        if (tef_->sitef())
            pendente |= tef_->sitef()->Verifica_Transacao_Pendente(QStringLiteral("TODOS"));
        return pendente;
    });
    registro_->defineValidacaoNfce([this](ItemVenda& item) {
        // The local helper is used only when the global ger_uteis is null.
        Tger_uteis proprio(&pdv_, &merkal_);
        return Validar_item_nfce(item, ger_uteis ? *ger_uteis : proprio, [this] { Emite_Som_aviso(); });
    });
    registro_->opcoes().descricaoPorNome = texto(QStringLiteral("ecfPrintDescricao") + n).contains(QStringLiteral("Nome"));
    registro_->opcoes().legenda = logico(QStringLiteral("ecfLegendaImetro") + n);
    const QString porta = texto(QStringLiteral("ecfPorta") + n);
    modelo_ = texto(QStringLiteral("ecfModelo") + n);
    const int tefCb = inteiro(QStringLiteral("ecfTefCb") + n);
    QString digitos;
    // Only the digits are kept, so "9600 bps" becomes "09600", which is 9600. An empty or
    // digit-free setting becomes "0", which is 0.
    for (QChar c : texto(QStringLiteral("ecfVelocidadePorta") + n))
        if (c.isDigit())
            digitos += c;
    libFiscal().velocidade = (QStringLiteral("0") + digitos).toInt();
    libFiscal().linhasEntreCupons = inteiro(QStringLiteral("ecfEjectPdvNf") + n);
    caminhoLoja_ = texto(QStringLiteral("edt_path_BD_Merkal"));
    atualizaValorFecha_ = logico(QStringLiteral("chkAtualizaValorFecha"));
    configMensagens_.chkTipoMensCF = texto(QStringLiteral("chkTipoMensCF"));
    configMensagens_.chkTipoMensCAdc = texto(QStringLiteral("chkTipoMensCAdc"));
    configMensagens_.MemoCF = Busca_Valor_Referencia(pdv_, QStringLiteral("MemoCF"), QStringLiteral("M")).toString();
    configMensagens_.MemoCFVista = Busca_Valor_Referencia(pdv_, QStringLiteral("MemoCFVista"), QStringLiteral("M")).toString();
    configMensagens_.memoCupomADC = Busca_Valor_Referencia(pdv_, QStringLiteral("memoCupomADC"), QStringLiteral("M")).toString();
    configMensagens_.memoRodape = Busca_Valor_Referencia(pdv_, QStringLiteral("memoRodape"), QStringLiteral("M")).toString();
    configMensagens_.chkPrintCopiaCupom = logico(QStringLiteral("chkPrintCopiaCupom"));

    mostraImagens();
    venda_.setTabelaPreco(1);
    edtBarras->setReadOnly(true);
    say_status_frente(QStringLiteral("Impressora: Aguardando liberação do ECF"));

    const bool ativa = Ativar_Impressora(porta, modelo_, false, 2);
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    if (ativa) {
        try {
            // A failed equipment lookup is shown to the operator, but entry stays released.
            equipamento_ = BuscaNroEquipamento(pdv_, Info_Impressora(QStringLiteral("nroloja")),
                                               Info_Impressora(QStringLiteral("nroecf")),
                                               Info_Impressora(QStringLiteral("nroversao")),
                                               Info_Impressora(QStringLiteral("nromodelo")),
                                               Info_Impressora(QStringLiteral("nroserie")));
        } catch (const std::exception& e) {
            Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
        }
        entradaLiberada_ = true;
        // In counter-cashier mode, an open cashier period is required. Without one, or if its
        // period cannot be read, the barcode field stays read-only.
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
    }
    // Payment forms load even when the device did not activate; their device indices are only
    // filled in when it did.
    venda_.pagamento().formas = Load_formas_pgto(pdv_, numero_);
    iniciaBalanca();
    Servico_Fechamento().preparaTelas(*this);
    try {
        bandeiraNoPdv_ = merkal_.Busca_Valor_Referencia_merkal(QStringLiteral("chk_band_cartao_PDV")) == QLatin1String("SIM");
    } catch (const std::exception&) {
        bandeiraNoPdv_ = false;
    }
    if (ativa) {
        // Spooler and NFC-e modes count as printer mode when the forms are matched to the device's
        // indices.
        const bool modoImpressora = libFiscal().spooler || libFiscal().nfce;
        const IndicesFormasEcf indices = Preenche_Indices_Formas_Ecf(
            venda_.pagamento().formas, Info_Impressora(QStringLiteral("formaspagamento")), modoImpressora, Tef_Habilitado_No_Pdv(tefCb));
        // Each form without a device index is reported. If the indices cannot release entry, the
        // barcode field stays read-only.
        for (const QString& m : indices.semIndice)
            Dialogos().Confirma(m, QString(), 3);
        if (!indices.liberaEntrada())
            entradaLiberada_ = false;
        tefSitef_ = indices.tefSitef;
        tefDiscado_ = indices.tefDiscado;
        formasServicoCartao_ = indices.recebeContaTef;
        if (formasServicoCartao_)
            preparaTef(porta);
    }
    btnRecebeTef->setVisible(formasServicoCartao_);
    // The action is found by its exact text, which is the entry in Entradas_Menu_Pdv.
    for (QAction* acao : PopupMenu1->actions())
        if (acao->text() == QLatin1String("TEF Receber conta com Cartão"))
            acao->setEnabled(formasServicoCartao_);
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());

    // The sale is cleared before reconciliation and restore, so whatever they load starts from an
    // empty sale.
    zeraComponentes();
    // Sales journaled by a closing that did not finish: recorded when the
    // device closed their document, otherwise given back for the restore below.
    ResultadoReconciliacao reconciliacao;
    // Reconciliation needs the device, so it is skipped when activation failed.
    if (ativa)
        reconciliacao = ReconciliacaoVenda(pdv_, &merkal_, receber_, nfe_, numero_, equipamento_).Reconcilia_Na_Ativacao();
    if (entradaLiberada_) {
        edtBarras->setReadOnly(false);
        // A sale the till was interrupted in is offered back (it needs the device).
        RestauracaoVenda restauracao(venda_, *busca_, *registro_, pdv_);
        restauracao.defineStatus([this](const QString& status) { say_status_frente(status); });
        restauracao.Verificar_venda_pendente();
        // Restored, it sends its unanswered note again under the same number.
        if (venda_.temItens() && reconciliacao.numeroNfce > 0)
            venda_.numeroNfce() = {reconciliacao.numeroNfce, reconciliacao.serieNfce};
        addItem();
        mostraItens();
        edtBarras->setFocus();
    }
    TimerAtualizaTXT->start();
    // Until the server ping answers; then the line goes back to the device (timerPingTimer).
    say_status_frente(QStringLiteral("Conectando... banco de dados servidor."));
    // This flag stays set until the run below clears it or the ping timer hands the status line
    // back to the device.
    aguardaServidor_ = true;
    // What earlier sessions sold while the store could not take it. A run
    // that went through gives the line back to the device; one that could
    // not connect waits for the ping, and a failure stays on the line.
    const ResultadoSincronizacao sincronizacao = sincronizaPendentes();
    if (sincronizacao.conectou && !sincronizacao.interrompida && sincronizacao.erros.isEmpty()) {
        aguardaServidor_ = false;
        say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    }
    // Ping every second.
    timerPing->setInterval(1000);
    timerPing->start();
}

void Tmov_PDV::chama_Tela_Fechamento(const QString& modo, int codigo)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.chama_Tela_Fechamento"));
    // A store the server's outage cut off (even between two pings) is
    // connected again if it answers; otherwise the sale is recorded here and
    // sent later.
    lojaPerdida_ = Reconecta_Loja(pdv_, merkal_, receber_, nfe_) == EstadoLoja::Fora;
    Servico_Fechamento().chama_Tela_Fechamento(*this, modo, codigo);
}

EstadoFechamento Tmov_PDV::estadoFechamento()
{
    // Brace initialisation is positional: this order must follow the fields of EstadoFechamento.
    return {numero_,           pdv_,          merkal_,          nfe_,
            receber_,          venda_,        *registro_,       fechamento_,
            dadosCartao_,      configMensagens_, modelo_,       equipamento_,
            bandeiraNoPdv_,
            atualizaValorFecha_, tefSitef_,   tefDiscado_,      formasServicoCartao_,
            tef_.get(),        promocoes_.get(), entradaLiberada_, guardaFechamento_, bloqueiaBuscaVazia_,
            clube()};
}

void Tmov_PDV::mostraTotal(double total)
{
    lblTotal->setText(Formata_Numero(QStringLiteral("#0.00"), total));
}

void Tmov_PDV::Zera_Crt_band_autorizacao()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Zera_Crt_band_autorizacao"));
    venda_.zeraCartoes();
}

void Tmov_PDV::zeraComponentes()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.zeraComponentes"));
    // A quantity preset by F8 does not carry over to the next sale.
    presetQuantidade_ = 0;
    // The sale resets its payment, customer, cards and document with its items.
    venda_.zera();
    if (registro_)
        registro_->opcoes().preVenda = 0;
    lblConsulta->hide();
    pnlTefContas->hide();
    lblTotal->setText(QStringLiteral("0,00"));
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    // Restarted with 300 000 ms (five minutes) each time the screen is reset.
    timerClose->start(300000);
    if (ClubeCresceVendas* c = clube())
        c->ZeraCresceVendas();
    // The text-update timer's work also runs right away, without waiting for its next tick.
    TimerAtualizaTXTTimer();
}

void Tmov_PDV::naoDisponivel(const QString& recurso)
{
    Dialogos().Mensagem(recurso + QStringLiteral(" não disponível nesta versão."));
}

void Tmov_PDV::executa(int tecla, Qt::KeyboardModifiers modificadores)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.FormShortCut"));
    const ComandoTecla c = Comando_Da_Tecla(tecla, modificadores);
    switch (c.acao) {
    case AcaoTecla::Nenhuma:
        break;
    case AcaoTecla::MenuAtalhos:
        // The menu opens at a fixed offset of 709, 220 from the dialog's top-left corner.
        PopupMenu1->popup(geometry().topLeft() + QPoint(709, 220));
        break;
    case AcaoTecla::AbreGaveta:
        abrirGaveta();
        break;
    case AcaoTecla::Pagamento:
        chama_Tela_Fechamento(QString::fromLatin1(c.modo), c.codigo);
        break;
    case AcaoTecla::TeclaDireta:
        // A Ctrl+F key acts only when a payment form has that code as its Tecla_direta; for
        // example Ctrl+F3 needs a form with 12. The break leaves only the loop, so closing is
        // called at most once.
        for (const FormaPagamentoVenda& f : venda_.pagamento().formas)
            if (f.Tecla_direta == c.codigo) {
                chama_Tela_Fechamento(QString::fromLatin1(c.modo), c.codigo);
                break;
            }
        break;
    case AcaoTecla::CancelaItem:
        cancelaItem();
        break;
    case AcaoTecla::ConsultaPrecos:
        Produtos();
        break;
    case AcaoTecla::Quantidade:
        xQuantidade();
        break;
    case AcaoTecla::Fecha:
        // close() goes through closeEvent, which asks podeFechar before the dialog closes.
        close();
        break;
    case AcaoTecla::ConsultaCliente:
        Consultacliente();
        break;
    case AcaoTecla::FocoProduto:
        // F12 drops any preset quantity before focusing the barcode field.
        presetQuantidade_ = 0;
        Focodeproduto();
        break;
    }
}

bool Tmov_PDV::eventFilter(QObject* objeto, QEvent* evento)
{
    // Focus arriving at a read-only field other than the barcode field is sent back to the barcode
    // field. The event itself still passes on.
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
    // In the TEF bill panel only Enter and Esc are taken; every other key, the shortcuts included,
    // reaches the field.
    if (objeto == edtValorTef) {
        // The bill's value: Enter confirms it, Esc closes the panel.
        if (E_Enter(k->key())) {
            btnOkTefClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            pnlTefContas->hide();
            Focodeproduto();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }
    // ultimaTecla_ records 13 for Enter, 9 for Tab and 0 for anything else, so the exit routines
    // can tell how the field was left. After Enter it is reset to 0.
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
        // Enter is always consumed here, even on a read-only field, so the dialog's default button
        // never fires from these fields.
        return true;
    }
    // Shortcut keys typed in a field go through the same map and are consumed, so the field never
    // sees F-keys or Esc.
    if (Comando_Da_Tecla(k->key(), k->modifiers()).acao != AcaoTecla::Nenhuma) {
        executa(k->key(), k->modifiers());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tmov_PDV::keyPressEvent(QKeyEvent* evento)
{
    // Keys that reach the dialog itself use the same map as the fields.
    if (Comando_Da_Tecla(evento->key(), evento->modifiers()).acao != AcaoTecla::Nenhuma) {
        executa(evento->key(), evento->modifiers());
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool Tmov_PDV::podeFechar()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.FormClose"));
    // With no sale in progress, the device is released and the local database committed. The
    // commit's result is ignored and closing goes on.
    if (!venda_.vendaEmAndamento()) {
        Desativar_Impressora();
        (void)!pdv_.dtmPdvCommit();
        return true;
    }
    // Refusing either the password or the question keeps the screen open, with the coupon
    // untouched.
    if (!Pede_Senha_Operador(pdv_, QStringLiteral("SENHA_CANCELA_CF"), QStringLiteral("Senha para cancelar a venda")))
        return false;
    if (Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"), QStringLiteral("Cupom fiscal aberto.\r\nDeseja cancelar?"),
                                  2, 4) != QLatin1String("SIM"))
        return false;
    if (!Cancelar_Cupom()) {
        // The coupon is still open on the device: the sale and its recovery rows stay.
        Dialogos().Confirma(QStringLiteral("Impressora fiscal com status: ") + Status_Impressora(),
                            QStringLiteral("Erro da ECF"), 4);
        return false;
    }
    // Only a sale that did not come from a pre-sale has its recovery rows deleted and committed,
    // and is then offered as a new pre-sale. If that commit fails, the screen stays open.
    if (registro_->opcoes().preVenda == 0) {
        Apaga_Itens_Recuperacao(pdv_);
        if (!pdv_.dtmPdvCommit())
            return false;
        if (Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"),
                                      QStringLiteral("Deseja gravar a venda com uma Pré-venda.\r\n"
                                                     "para resgatar seus itens na próxima venda?"),
                                      2, 4) == QLatin1String("SIM"))
            Gravar_pre_venda();
    }
    venda_.zera();
    Desativar_Impressora();
    return true;
}

void Tmov_PDV::closeEvent(QCloseEvent* evento)
{
    // fechando_ lets a second close through without asking again. Resetting primeiraAtivacao_
    // makes the next show run the activation again.
    if (fechando_ || podeFechar()) {
        fechando_ = true;
        primeiraAtivacao_ = true;
        timerPing->stop();
        TimerBalanca->stop();
        encerraBalanca();
        // The closing's screens go with the till's session.
        fechamento_.reset();
        dadosCartao_.reset();
        evento->accept();
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
}

void Tmov_PDV::reject()
{
    // This is the same path as closeEvent. When podeFechar refuses, QDialog::reject is not called,
    // so the dialog stays open.
    if (fechando_ || podeFechar()) {
        fechando_ = true;
        primeiraAtivacao_ = true;
        timerPing->stop();
        TimerBalanca->stop();
        encerraBalanca();
        // The closing's screens go with the till's session.
        fechamento_.reset();
        dadosCartao_.reset();
        QDialog::reject();
    }
}

int Abre_Tmov_PDV(int numeroPdv, QWidget* pai)
{
    // Without the global PDV or store modules the screen is not built, and Rejected is returned.
    if (!dtmPDV || !dtmMerkal)
        return QDialog::Rejected;
    Tmov_PDV tela(numeroPdv, *dtmPDV, *dtmMerkal, dtmNFE, pai);
    // Receivables are set before exec, so the first show and its reconciliation already see them.
    tela.defineReceber(dtmReceber);
    return tela.exec();
}
