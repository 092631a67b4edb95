/*
 * Builds a supervisor window for one checkout's device, chosen from a combo box. primeiraAtivacao
 * fills the combo on first show. btnCarregaClick activates the device with that checkout's
 * configured port and model, identifies the equipment and reveals the option column; a second
 * press or closing the window releases the device. Each option handler confirms with the operator,
 * calls a global device routine or a ServicosOpcoesFiscais service, then refreshes the status
 * label from the device. Cash movements and sale cancellation write through pdv_, rolling back on
 * exception and committing after; the memo shows Z reduction data and sync progress.
 */
#include "fiscal/tmrg_opcoes_fiscais.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/equipamento.h"
#include "data/modulos.h"
#include "data/numeracao_nfce.h"
#include "data/senhas.h"
#include "fiscal/cancelamento_cupom.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/reducao_z.h"
#include "fiscal/reimpressao_venda.h"
#include "fiscal/servicos_opcoes_fiscais.h"
#include "fiscal/tlib_fiscal.h"
#include "util/barras_botoes.h"
#include "util/lancamento_caixa.h"
#include "util/tger_coletar_dados.h"
#include "util/tger_uteis.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent takes ownership through Qt's object tree, and the object name lets the widget be
// found by name.
template <typename T>
T* Filho(QWidget* pai, const char* nome)
{
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Callers convert the result to match the type letter they pass: toString for "S", toBool for "B".
QVariant Configuracao(TdtmPDV& pdv, const QString& chave, const QString& tipo)
{
    return Busca_Valor_Referencia(pdv, chave, tipo);
}

}  // namespace

// pdv_ is a reference bound once to the given module or the global dtmPDV. Abre_Opcoes_Fiscais
// checks dtmPDV before constructing.
Tmrg_opcoes_fiscais::Tmrg_opcoes_fiscais(TdtmPDV* pdv, QWidget* parent)
    : QWidget(parent), pdv_(pdv ? *pdv : *dtmPDV)
{
    setObjectName(QStringLiteral("mrg_opcoes_fiscais"));
    setWindowTitle(QStringLiteral("Relatórios de impressora fiscal"));
    // lancamentoCaixa makes the same choice between the global helper and this window's own copy.
    if (!ger_uteis)
        uteisProprio_ = std::make_unique<Tger_uteis>(&pdv_, nullptr);
    Tger_uteis& uteis = ger_uteis ? *ger_uteis : *uteisProprio_;

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* pnlTitulo = Filho<QFrame>(this, "pnlTolBarTitulo");
    Cria_Barra_Titulo(this, pnlTitulo, windowTitle(), nullptr, uteis.estilo());
    // The white caption stays readable where the folder has no title-bar picture.
    QPalette fundo = pnlTitulo->palette();
    fundo.setColor(QPalette::Window, QColor(45, 62, 88));
    pnlTitulo->setPalette(fundo);
    pnlTitulo->setAutoFillBackground(true);
    raiz->addWidget(pnlTitulo);

    auto* pnlPdv = Filho<QFrame>(this, "pnlPdv");
    auto* linhaPdv = new QHBoxLayout(pnlPdv);
    cbPdv = Filho<QComboBox>(pnlPdv, "cbPdv");
    cbPdv->setMinimumWidth(360);
    btnCarrega = Filho<QPushButton>(pnlPdv, "btnCarrega");
    btnCarrega->setText(QStringLiteral("Carrega configuração do PDV"));
    linhaPdv->addWidget(cbPdv);
    linhaPdv->addWidget(btnCarrega);
    linhaPdv->addStretch(1);
    raiz->addWidget(pnlPdv);
    connect(btnCarrega, &QPushButton::clicked, this, &Tmrg_opcoes_fiscais::btnCarregaClick);

    lblStatus = Filho<QLabel>(this, "lblStatus");
    lblStatus->setContentsMargins(10, 2, 10, 2);
    lblStatus->setText(QStringLiteral("Pronto:"));
    raiz->addWidget(lblStatus);

    auto* corpo = new QWidget(this);
    auto* linhaCorpo = new QHBoxLayout(corpo);
    pnlOpcoes = Filho<QWidget>(corpo, "pnlOpcoes");
    colunaOpcoes_ = new QVBoxLayout(pnlOpcoes);
    colunaOpcoes_->setContentsMargins(0, 0, 0, 0);
    colunaOpcoes_->setSpacing(4);
    // Buttons appear in the order of these calls, which is also the Tab order. Fiscal-only buttons
    // go into opcoesImpressoraFiscal_ so mostraOpcoes can hide them together.
    auto opcao = [this](const char* nome, const QString& texto, void (Tmrg_opcoes_fiscais::*acao)(), bool fiscal) {
        auto* b = Filho<QPushButton>(pnlOpcoes, nome);
        b->setText(texto);
        b->setMinimumWidth(300);
        colunaOpcoes_->addWidget(b);
        connect(b, &QPushButton::clicked, this, acao);
        if (fiscal)
            opcoesImpressoraFiscal_ << b;
        return b;
    };
    opcao("btnLeituraX", QStringLiteral("Leitura X"), &Tmrg_opcoes_fiscais::btnLeituraXClick, true);
    opcao("btnReducaoZ", QStringLiteral("Reducao Z"), &Tmrg_opcoes_fiscais::btnReducaoZClick, true);
    opcao("btnEstado", QStringLiteral("Verifica estado do ECF"), &Tmrg_opcoes_fiscais::btnEstadoClick, true);
    opcao("btnCorrigeErro", QStringLiteral("Corrige ECF em erro"), &Tmrg_opcoes_fiscais::btnCorrigeErroClick, true);
    opcao("btnHorarioVerao", QStringLiteral("Entrar / sair horário de verão"),
          &Tmrg_opcoes_fiscais::btnHorarioVeraoClick, true);
    opcao("btnColetaRdz", QStringLiteral("Coleta dados útlima Reduca Z"), &Tmrg_opcoes_fiscais::btnColetaRdzClick,
          true);
    opcao("btnFormaPagamento", QStringLiteral("Adicionar forma de pagamento"),
          &Tmrg_opcoes_fiscais::btnFormaPagamentoClick, true);
    opcao("btnAliquota", QStringLiteral("Adicionar alíquota de ICMS"), &Tmrg_opcoes_fiscais::btnAliquotaClick, true);
    opcao("btnSangria", QStringLiteral("Sangria de caixa"), &Tmrg_opcoes_fiscais::btnSangriaClick, false);
    opcao("btnSuprimento", QStringLiteral("Suprimento de caixa"), &Tmrg_opcoes_fiscais::btnSuprimentoClick, false);
    opcao("btnFechaGerencial", QStringLiteral("Fechar cupom gerencial / adicional"),
          &Tmrg_opcoes_fiscais::btnFechaGerencialClick, false);
    opcao("btnSincroniza", QStringLiteral("Sincronizar todas as vendas pendentes"),
          &Tmrg_opcoes_fiscais::btnSincronizaClick, false);
    opcao("cancelaCupom", QStringLiteral("Cancelar cupom"), &Tmrg_opcoes_fiscais::cancelaCupomClick, false);
    // The pointer is kept because mostraOpcoes retitles this button for NFC-e.
    btnReimpressao = opcao("btnReimpressao", QStringLiteral("Reimpressão de Venda"),
                           &Tmrg_opcoes_fiscais::btnReimpressaoClick, false);
    colunaOpcoes_->addStretch(1);
    linhaCorpo->addWidget(pnlOpcoes);
    memoRdz = Filho<QPlainTextEdit>(corpo, "memoRdz");
    memoRdz->setReadOnly(true);
    memoRdz->setFocusPolicy(Qt::NoFocus);
    memoRdz->setFont(QFont(QStringLiteral("Monospace"), 9));
    linhaCorpo->addWidget(memoRdz, 1);
    raiz->addWidget(corpo, 1);
    // The options stay hidden until a device is loaded.
    pnlOpcoes->setVisible(false);
    resize(900, 600);
}

Tmrg_opcoes_fiscais::~Tmrg_opcoes_fiscais()
{
    // closeEvent clears carregado_ after releasing, so a closed window is not released again here.
    if (carregado_)
        Desativar_Impressora();
}

void Tmrg_opcoes_fiscais::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Runs only on the first show, so hiding and showing again does not add duplicate combo
    // entries.
    if (primeiraVez_) {
        primeiraVez_ = false;
        primeiraAtivacao();
    }
}

void Tmrg_opcoes_fiscais::closeEvent(QCloseEvent* evento)
{
    if (carregado_) {
        Desativar_Impressora();
        carregado_ = false;
    }
    QWidget::closeEvent(evento);
}

void Tmrg_opcoes_fiscais::primeiraAtivacao()
{
    const QString nome1 = Configuracao(pdv_, QStringLiteral("ecfNomePdv1"), QStringLiteral("S")).toString().trimmed();
    // The item data (1 or 2) is the checkout number. btnCarregaClick appends it to configuration
    // keys, e.g. 2 reads "ecfPorta2" and "ecfModelo2".
    cbPdv->addItem(nome1.isEmpty() ? QStringLiteral("01 = Relatórios fiscais do frente de caixa")
                                   : QStringLiteral("01 = Relatórios fiscais de ") + nome1,
                   1);
    // The second checkout is listed only when ecfAtivo2 is true.
    if (Configuracao(pdv_, QStringLiteral("ecfAtivo2"), QStringLiteral("B")).toBool()) {
        const QString nome2 =
            Configuracao(pdv_, QStringLiteral("ecfNomePdv2"), QStringLiteral("S")).toString().trimmed();
        cbPdv->addItem(nome2.isEmpty() ? QStringLiteral("02 = Relatórios fiscais do frente de caixa - Pedido")
                                       : QStringLiteral("02 = Relatórios fiscais de ") + nome2,
                       2);
    }
    cbPdv->setCurrentIndex(0);
    btnCarrega->setFocus();
}

int Tmrg_opcoes_fiscais::pdvEscolhido() const
{
    // With nothing selected it falls back to checkout 1.
    return cbPdv->currentIndex() < 0 ? 1 : cbPdv->currentData().toInt();
}

QString Tmrg_opcoes_fiscais::status() const
{
    return lblStatus->text();
}

bool Tmrg_opcoes_fiscais::nfce() const
{
    return libFiscal().nfce;
}

bool Tmrg_opcoes_fiscais::impressoraFiscal() const
{
    // A fiscal printer here means a device is loaded that is neither NFC-e nor spooler; that gates
    // the fiscal-only buttons and the missing-receipt message.
    return carregado_ && !libFiscal().nfce && !libFiscal().spooler;
}

QString Tmrg_opcoes_fiscais::modeloDasVendas() const
{
    // The sale list is asked for "NFC-E" sales or for the device type, so cancelling and
    // reprinting search the matching records.
    return nfce() ? QStringLiteral("NFC-E") : libFiscal().tipoDispositivo;
}

void Tmrg_opcoes_fiscais::mostraStatus(const QString& texto)
{
    // repaint paints at once, so the text shows during long device calls before control returns to
    // the event loop.
    lblStatus->setText(QStringLiteral("Pronto: ") + texto + Espacos(100));
    lblStatus->repaint();
}

void Tmrg_opcoes_fiscais::atualizaStatus()
{
    mostraStatus(Status_Impressora());
}

bool Tmrg_opcoes_fiscais::pergunta(const QString& texto)
{
    return Dialogos().Confirma(texto, QStringLiteral("Pergunta"), 12);
}

qint64 Tmrg_opcoes_fiscais::identificaEquipamento()
{
    try {
        // On exception the message is shown and equipamento_ becomes 0, which later searches for
        // sales then use.
        equipamento_ = BuscaNroEquipamento(pdv_, Info_Impressora(QStringLiteral("nroloja")),
                                           Info_Impressora(QStringLiteral("nroecf")),
                                           Info_Impressora(QStringLiteral("nroversao")),
                                           Info_Impressora(QStringLiteral("nromodelo")),
                                           Info_Impressora(QStringLiteral("nroserie")));
    } catch (const std::exception& e) {
        Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
        equipamento_ = 0;
    }
    return equipamento_;
}

void Tmrg_opcoes_fiscais::mostraOpcoes(bool mostrar)
{
    // Fiscal buttons show only while options are shown on a fiscal printer. The combo is disabled
    // meanwhile, so the checkout cannot change under a loaded device.
    const bool fiscal = mostrar && impressoraFiscal();
    for (QPushButton* b : opcoesImpressoraFiscal_)
        b->setVisible(fiscal);  // hidden buttons leave no gap: the others move up
    btnReimpressao->setText(nfce() ? QStringLiteral("Reimpressão de NFC-e") : QStringLiteral("Reimpressão de Venda"));
    pnlOpcoes->setVisible(mostrar);
    cbPdv->setEnabled(!mostrar);
}

void Tmrg_opcoes_fiscais::btnCarregaClick()
{
    // A second press acts as unload: it releases the device and hides the options without reading
    // configuration.
    if (carregado_) {
        Desativar_Impressora();
        carregado_ = false;
        mostraOpcoes(false);
        return;
    }
    const QString n = QString::number(pdvEscolhido());
    coletaRdz_ = Configuracao(pdv_, QStringLiteral("ecfColetaRDZ") + n, QStringLiteral("B")).toBool();
    const QString porta = Configuracao(pdv_, QStringLiteral("ecfPorta") + n, QStringLiteral("S")).toString();
    const QString modelo = Configuracao(pdv_, QStringLiteral("ecfModelo") + n, QStringLiteral("S")).toString();
    // The Windows printer is selected only when a port is configured; activation runs in both
    // cases.
    if (!porta.isEmpty())
        Seleciona_Impressora_Windows(porta);
    const bool ativa = Ativar_Impressora(porta, modelo, false, 2);
    // The status is refreshed even when activation fails, so the operator sees the device's
    // answer.
    atualizaStatus();
    if (!ativa)
        return;
    carregado_ = true;
    identificaEquipamento();
    mostraOpcoes(true);
    // The keyboard goes on with the first option shown (Tab moves down the list).
    for (int i = 0; i < colunaOpcoes_->count(); ++i)
        if (QWidget* w = colunaOpcoes_->itemAt(i)->widget(); w && !w->isHidden()) {
            w->setFocus();
            break;
        }
}

void Tmrg_opcoes_fiscais::btnLeituraXClick()
{
    if (!pergunta(QStringLiteral("Emitir Leitura X?")))
        return;
    Relatorio_Fiscal(QStringLiteral("Leitura x"));
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnReducaoZClick()
{
    if (!pergunta(QStringLiteral("Emitir Redução Z?")))
        return;
    // The password is asked after the confirmation; cancelling either leaves the device untouched.
    if (!Pede_Senha_Operador(pdv_, QStringLiteral("SENHA_LIBERACAO"), QStringLiteral("Senha de liberação para Redução Z")))
        return;
    // The wait box is opened and closed around the device call only.
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Emitindo a Redução Z."));
    const bool emitida = Relatorio_Fiscal(QStringLiteral("Reducao Z"));
    Dialogos().Aguarde(QStringLiteral("FECHAR"), QString());
    atualizaStatus();
    // Only a reduction that was printed has data to collect.
    if (emitida)
        coletaRdz();
}

void Tmrg_opcoes_fiscais::btnColetaRdzClick()
{
    if (pergunta(QStringLiteral("Coletar dados da última Redução Z?")))
        coletaRdz();
}

void Tmrg_opcoes_fiscais::coletaRdz()
{
    QString memo;
    // The memo is replaced when the routine succeeds or produced text; otherwise its previous
    // content stays.
    if (Dados_da_ultima_RDZ(pdv_, coletaRdz_, equipamento_, &memo) || !memo.isEmpty())
        memoRdz->setPlainText(memo);
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnEstadoClick()
{
    Dialogos().Confirma(QStringLiteral("Estado da ECF: ") + Status_Impressora(), QStringLiteral("Informação"), 3);
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnCorrigeErroClick()
{
    if (!pergunta(QStringLiteral("Enviar correção do estado em erro da ECF?")))
        return;
    Relatorio_Fiscal(QStringLiteral("Corrige erro ECF"));
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnHorarioVeraoClick()
{
    if (!pergunta(QStringLiteral("Mudar horário de verão?")))
        return;
    Relatorio_Fiscal(QStringLiteral("Muda Horario de Verao"));
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnFormaPagamentoClick()
{
    const std::optional<QString> nome =
        Dialogos().Pede_Texto({windowTitle(), QStringLiteral("Nome da forma de pagamento:"), QString(), false});
    // A cancelled or blank name does nothing.
    if (!nome || nome->trimmed().isEmpty())
        return;
    // The result is not checked here, which is why the operator is told to verify with a Leitura
    // X.
    Programar_Forma_Pagamento(nome->trimmed());
    Dialogos().Confirma(
        QStringLiteral("Emita uma Leitura X para verificar se a forma de pagamento foi adicionada com sucesso."),
        QString(), 3);
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnAliquotaClick()
{
    const std::optional<QString> texto =
        Dialogos().Pede_Texto({windowTitle(), QStringLiteral("Alíquota de ICMS:"), QString(), false});
    if (!texto || texto->trimmed().isEmpty())
        return;
    // Text that Texto_Para_Valor rejects by throwing is reported and nothing is programmed.
    double aliquota = 0;
    try {
        aliquota = Texto_Para_Valor(texto->trimmed());
    } catch (const std::exception&) {
        Dialogos().Confirma(QStringLiteral("Alíquota de ICMS inválida: ") + texto->trimmed(), QString(), 3);
        return;
    }
    Programar_Aliquota(aliquota);
    Dialogos().Confirma(
        QStringLiteral("Emita uma Leitura X para verificar se a alíquota de ICMS foi adicionada com sucesso."),
        QString(), 3);
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnSangriaClick()
{
    lancamentoCaixa(false);
}

void Tmrg_opcoes_fiscais::btnSuprimentoClick()
{
    lancamentoCaixa(true);
}

void Tmrg_opcoes_fiscais::lancamentoCaixa(bool suprimento)
{
    const QString tipo = suprimento ? QStringLiteral("suprimento") : QStringLiteral("sangria");
    Tger_uteis& uteis = ger_uteis ? *ger_uteis : *uteisProprio_;
    Tger_coletar_dados dialogo(uteis.estilo(), this);
    dialogo.titulo = suprimento ? QStringLiteral("Suprimento de caixa") : QStringLiteral("Sangria de caixa");
    dialogo.modo = QStringLiteral("pnl_vlr_text");
    dialogo.lblVlr1->setText(QStringLiteral("Valor de ") + tipo + QStringLiteral(" de caixa:"));
    dialogo.lblString1->setText(QStringLiteral("Observação:"));
    // A cancelled dialog or a non-positive value returns before anything reaches the device or the
    // cash book.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const double valor = dialogo.valor1();
    const QString observacao = dialogo.texto1();
    if (valor <= 0) {
        Dialogos().Confirma(QStringLiteral("O valor de ") + tipo + QStringLiteral(" deve ser maior que zero."), QString(),
                            3);
        return;
    }
    // 1: the fiscal printer registered the movement with its own document.
    // This window prints no receipt of its own, so a movement the device did
    // not register is said to the operator; the cash posting stands either way.
    const int registrado =
        Sangria_Suprimento(suprimento ? QStringLiteral("suprimento") : QStringLiteral("Sangria"), observacao, valor);
    atualizaStatus();
    if (impressoraFiscal() && registrado != 1)
        Dialogos().Confirma(suprimento ? QStringLiteral("Comprovante de suprimento não foi impresso.")
                                       : QStringLiteral("Comprovante de sangria não foi impresso."),
                            QString(), 3);
    // Supply posts "E" and withdrawal "S", after the device call. An exception rolls back and
    // propagates; the commit's result is ignored.
    try {
        Lanca_mov_caixa(pdv_, {}, 0, suprimento ? QStringLiteral("E") : QStringLiteral("S"),
                        {(suprimento ? QStringLiteral("Suprimento de caixa: ") : QStringLiteral("Sangria de caixa: ")) +
                             observacao,
                         Valor_Com_Ponto(valor)});
    } catch (...) {
        pdv_.dtmRollback();
        throw;
    }
    (void)pdv_.dtmPdvCommit();
}

void Tmrg_opcoes_fiscais::btnFechaGerencialClick()
{
    if (!pergunta(QStringLiteral("Fechar relatório gerencial/adicional aberto?")))
        return;
    Relatorio_Fiscal(QStringLiteral("fecha gerencial/adicional"));
    atualizaStatus();
}

void Tmrg_opcoes_fiscais::btnSincronizaClick()
{
    if (!pergunta(QStringLiteral("Sincronizar vendas pendentes?")))
        return;
    // The progress callback writes to the status label and the memo. Processing only non-input
    // events lets the window repaint without accepting clicks mid-run.
    memoRdz->clear();
    const ResumoSincronizacao r =
        Servicos_Opcoes_Fiscais().sincronizaVendas(pdv_, QStringLiteral("SIM"), [this](const QString& texto) {
            mostraStatus(texto);
            memoRdz->appendPlainText(texto);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // When the service did not run, only the status is refreshed.
    if (r.executada) {
        for (const QString& erro : r.erros)
            memoRdz->appendPlainText(erro);
        // E.g. 3 sales, 1 cancellation and 0 reductions read "Sincronização concluída: 3 venda(s),
        // 1 cancelamento(s), 0 Redução(ões) Z enviadas."
        const QString fim = !r.conectou ? QStringLiteral("Sincronização não realizada: banco de dados da loja não conectado.")
                                        : QStringLiteral("Sincronização concluída: %1 venda(s), %2 cancelamento(s), "
                                                         "%3 Redução(ões) Z enviadas.")
                                              .arg(r.cuponsEnviados)
                                              .arg(r.cancelamentosEnviados)
                                              .arg(r.reducoesEnviadas);
        memoRdz->appendPlainText(fim);
        mostraStatus(fim);
    } else {
        atualizaStatus();
    }
}

void Tmrg_opcoes_fiscais::cancelaCupomClick()
{
    const bool comNfce = nfce();
    if (!pergunta(comNfce ? QStringLiteral("Cancelar NFC-e emitida?") : QStringLiteral("Cancelar último cupom emitido?")))
        return;
    // The cancellation password is asked only after the operator confirmed.
    if (!Pede_Senha_Cancelamento(pdv_))
        return;

    ServicosOpcoesFiscais& servicos = Servicos_Opcoes_Fiscais();
    const std::optional<VendaEscolhida> escolhida =
        Le_Venda_Escolhida(servicos.escolheVenda(pdv_, modeloDasVendas(), this));
    // Closing the list without a choice cancels nothing.
    if (!escolhida)
        return;
    const QString numero = QString::number(escolhida->numero);
    // The list answers the device's number; an NFC-e is cancelled under the
    // till's NFC-e series (its device number is always 1).
    const qint64 serieConfigurada = comNfce ? Busca_Nros_Nfce(pdv_, QStringLiteral("serie_nfce")) : 0;
    // E.g. a configured NFC-e series of 5 replaces the chosen sale's series. With none configured
    // (0), or without NFC-e, the sale's own series is used.
    const qint64 serieNota = serieConfigurada > 0 ? serieConfigurada : escolhida->serie;
    const QString serie = QString::number(serieNota);

    // The sale is found before anything is cancelled outside.
    const qint64 equipamento = identificaEquipamento();
    // A fiscal printer matches on its current coupon counter; NFC-e passes 0.
    const qint64 contador = comNfce ? 0 : Info_Impressora(QStringLiteral("nroccf")).toLongLong();
    const std::optional<VendaLocal> venda =
        Localiza_Venda(pdv_, equipamento, contador, escolhida->numero, escolhida->data, comNfce);
    if (!venda) {
        Dialogos().Confirma(comNfce ? QStringLiteral("NFC-e número: ") + numero + QStringLiteral(" série: ") + serie +
                                          QStringLiteral("\nnão encontrada neste equipamento.")
                                    : QStringLiteral("Venda número: ") + numero +
                                          QStringLiteral("\nnão encontrada neste equipamento."),
                            QStringLiteral("Mensagem"), 3);
        return;
    }
    // A sale no longer active was already cancelled, so nothing outside or local is touched.
    if (!venda->ativa) {
        Dialogos().Confirma(comNfce ? QStringLiteral("Esta NFC-e número: ") + numero + QStringLiteral(" série: ") +
                                          serie + QStringLiteral("\njá foi cancelada anteriormente")
                                    : QStringLiteral("Esta venda número: ") + numero +
                                          QStringLiteral("\njá foi cancelada anteriormente"),
                            QStringLiteral("Mensagem"), 3);
        return;
    }

    // The outside cancellation (SEFAZ for NFC-e, the device otherwise) comes first, and a failure
    // returns before any local change. Device type "MAT" skips the outside step and goes straight
    // to the local one.
    if (comNfce) {
        if (!servicos.cancelaNfce(escolhida->numero, serieNota)) {
            atualizaStatus();
            return;
        }
    } else if (libFiscal().tipoDispositivo != QLatin1String("MAT")) {
        // A fiscal printer cancels only its last coupon: the one whose
        // counter the device shows, which the look-up above required.
        const bool cancelado = Cancelar_Cupom();
        atualizaStatus();
        if (!cancelado) {
            Dialogos().Confirma(QStringLiteral("Cancelamento de cupom fiscal não realizado"), QString(), 3);
            return;
        }
    }

    // The local cancellation rolls back on exception and propagates it.
    try {
        Cancela_Venda_Local(pdv_, *venda);
    } catch (...) {
        pdv_.dtmRollback();
        throw;
    }
    // A failed commit stops before the club, the cash reversal and the sync, leaving those
    // untouched.
    if (!pdv_.dtmPdvCommit())
        return;

    // Only after the commit: the club purchase is cancelled, each payment of the sale is reversed
    // in the general cash, and pending sales are sent with progress on the status label only.
    if (servicos.clubeDescontoAtivo())
        servicos.cancelaCompraClube(Cupom_Clube(escolhida->numero, Info_Impressora(QStringLiteral("nroecf")),
                                                escolhida->data));
    for (const PagamentoVendaLocal& p : venda->pagamentos)
        servicos.estornaCaixaGeral(escolhida->numero, p.nome, p.valor, p.parcela);
    servicos.sincronizaVendas(pdv_, QStringLiteral("NAO"), [this](const QString& texto) { mostraStatus(texto); });
    atualizaStatus();

    Dialogos().Confirma(comNfce ? QStringLiteral("Cancelamento da NFC-e número: ") + numero +
                                      QStringLiteral(" série: ") + serie +
                                      QStringLiteral("\nrealizado com sucesso junto a SEFAZ.")
                                : QStringLiteral("Cancelamento do cupom fiscal ") + numero +
                                      QStringLiteral("\nrealizado com sucesso"),
                        QStringLiteral("Mensagem"), 3);
}

void Tmrg_opcoes_fiscais::btnReimpressaoClick()
{
    const bool comNfce = nfce();
    ServicosOpcoesFiscais& servicos = Servicos_Opcoes_Fiscais();
    const std::optional<VendaEscolhida> escolhida =
        Le_Venda_Escolhida(servicos.escolheVenda(pdv_, modeloDasVendas(), this));
    if (!escolhida)
        return;
    const QString data = escolhida->data.toString(QStringLiteral("dd/MM/yyyy"));
    if (!pergunta((comNfce ? QStringLiteral("Reimprimir NFC-e ") : QStringLiteral("Reimprimir cupom de venda ")) + data))
        return;
    const std::optional<CopiaVenda> venda = Le_Copia_Venda(pdv_, escolhida->numero, escolhida->data, escolhida->serie, dtmMerkal);
    if (!venda) {
        Dialogos().Confirma(QStringLiteral("Venda número: ") + QString::number(escolhida->numero) +
                                QStringLiteral("\nnão encontrada neste equipamento."),
                            QStringLiteral("Mensagem"), 3);
        return;
    }
    bool primeira = true, segunda = false;
    // Without installments only the first copy is printed and nothing is asked; with installments
    // both copies are asked separately.
    if (!venda->parcelas.empty()) {
        primeira = pergunta(QStringLiteral("Imprimir 1ª via?"));
        segunda = pergunta(comNfce ? QStringLiteral("Imprimir 2 via?") : QStringLiteral("Imprimir 2ª via?"));
    }
    // The NFC-e reprint is handed to the service and ends here without a status refresh.
    if (comNfce) {
        servicos.reimprimeNfce(pdv_, escolhida->numero, escolhida->serie, escolhida->data, primeira, segunda);
        return;
    }
    // A copy, never a new coupon or receipt: a management report on the device.
    bool impresso = false;
    // A thrown error is shown and impresso stays false, so the not-printed message follows it.
    try {
        impresso = Imprimir_Comprovante(QStringLiteral("0"), QStringLiteral("0"),
                                        Texto_Copia_Venda(*venda, primeira, segunda), QStringLiteral("Nao"), 0);
    } catch (const std::exception& e) {
        Dialogos().Confirma(QString::fromUtf8(e.what()), QString(), 3);
    }
    atualizaStatus();
    if (!impresso)
        Dialogos().Confirma(QStringLiteral("Cópia da venda não foi impressa."), QString(), 3);
}

QWidget* Abre_Opcoes_Fiscais(QWidget* pai)
{
    // Without the local module, no window is built and the caller gets nullptr.
    if (!dtmPDV) {
        Dialogos().Confirma(QStringLiteral("Banco de dados local não disponível."), QString(), 3);
        return nullptr;
    }
    return new Tmrg_opcoes_fiscais(dtmPDV, pai);
}
