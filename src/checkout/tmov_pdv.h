#pragma once
// The till screen: code entry, the item grids and the running total. Thin:
// look-up is BuscaProduto, registration RegistroItem, the sale VendaPdv, the
// key map Comando_Da_Tecla; the screen only moves focus and shows results.
#include "checkout/busca_produto.h"
#include "checkout/estado_fechamento.h"
#include "checkout/formas_pagamento.h"
#include "checkout/mensagens_cupom.h"
#include "checkout/pagamento_venda.h"
#include "checkout/registro_item.h"
#include "checkout/sincronizacao_vendas.h"
#include "checkout/venda_pdv.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class ClubeCresceVendas;
class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;
class PainelEsperaTef;
class PromocoesLoja;
class TfrmTEFSelect;

class Tmov_PDV : public QDialog {
    Q_OBJECT
public:
    // `numeroPdv` is appended to the till's settings ("ecfPorta1", ...).
    Tmov_PDV(int numeroPdv, TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, QWidget* pai = nullptr);
    ~Tmov_PDV() override;

    // The receivables database of customers and titles (may stay null).
    void defineReceber(TdtmReceber* receber) { receber_ = receber; }

    VendaPdv& venda() { return venda_; }
    // The payment of the sale being closed (the payment screen's table and totals).
    PagamentoVenda& pagamento() { return venda_.pagamento(); }
    // From the close keys to a recorded sale (or the sale left on screen),
    // through the closing service.
    void chama_Tela_Fechamento(const QString& modo, int codigo);
    void Zera_Crt_band_autorizacao();
    bool entradaLiberada() const { return entradaLiberada_; }
    // What the closing of a sale works on.
    EstadoFechamento estadoFechamento();
    // The running total shown ("#0.00").
    void mostraTotal(double total);
    // Tells the operator that `recurso` is not in this build.
    void naoDisponivel(const QString& recurso);

    // The NFC-e panel over the item list: "ativa" opens it (the code field
    // read-only), "desativa" closes it, "print" appends a line (any case).
    void painelNfce(const QString& acao, const QString& texto = QString());
    QString textoPainelNfce() const;

    void addItem();
    void zeraComponentes();
    void say_status_frente(const QString& texto);
    void Emite_Som_aviso();
    void Focodeproduto();
    void abrirGaveta();
    void cancelaItem();
    // F7: price consultation on or off.
    void Produtos();
    // F11: the customer kept for the payment (0 when none).
    void Consultacliente();
    qint64 clienteEscolhido() const { return venda_.cliente(); }
    // Price table 1 or 2 (the second one asks first).
    void selecionaTabelaPreco(int tabela);
    // The discount club dialog (btnCresceVendas), when the store takes part.
    void btnCresceVendasClick();
    // Card menu: "TEF ADM - Sitef", "TEF ADM - Cielo" and the bill received
    // by card ("TEF Receber conta com Cartão", btnRecebeTef), which opens the
    // value panel; a value confirmed there sells the bill and closes it on
    // the credit-card form.
    void EF1Click();
    void EFADMCielo1Click();
    void EFRecebercontacomCarto1Click();
    void btnOkTefClick();
    void lanca_venda_recebe_TEF(double valor);
    // Pre-sales ("imprime" sells the one chosen, "elimina" deletes it), the
    // sale's items saved as one, and another checkout's coupon issued again.
    void processa_pre_venda(const QString& acao);
    void Coleta_itens_pre_venda(int numero);
    qint64 Gravar_pre_venda();
    void ReimpressodecupomdeoutroPDV1Click();

    // The weight the scale left for the next item (0: none).
    void definePresetQuantidade(double quantidade) { presetQuantidade_ = quantidade; }
    double presetQuantidade() const { return presetQuantidade_; }

    // Timer handlers; the timers call them, and so may tests.
    void timerPingTimer();
    void TimerAtualizaTXTTimer();
    void timerCloseTimer();
    void TimerBalancaTimer();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void montaTela();
    void montaMenu();
    void montaTemporizadores();
    void montaPainelTefContas();
    void montaBotaoClube();
    // The club of the sale while the store takes part ("chkCresceVendas"), or null.
    ClubeCresceVendas* clube() const;
    // The scale (tmov_pdv_balanca.cpp).
    void iniciaBalanca();
    void encerraBalanca();
    // The card services, when this till has card-service forms.
    void preparaTef(const QString& porta);
    void mostraImagens();
    void consultaPreco(const QString& codigo);
    void mostraConsulta(const QString& nome, double preco, double quantidade, double total);
    void menuEscolhido(const QString& entrada);
    void primeiraAtivacao();
    void edtBarrasExit();
    void saidaUnitario();
    void saidaQuantidade();
    void xQuantidade();
    void executa(int tecla, Qt::KeyboardModifiers modificadores);
    void registra(const Produto& produto, bool recalculaPreco);
    void mostraItens();
    bool podeFechar();
    void deixaDeConectar();
    // Sends what the store has not got (at the first activation, and when the
    // server answers again).
    ResultadoSincronizacao sincronizaPendentes();
    // The store side is connected again when its server answers; false (and
    // the operator told) while it does not.
    bool voltaALoja();
    void mostraServidor(bool ativo);

    int numero_;
    TdtmPDV& pdv_;
    TdtmMerkal& merkal_;
    TdtmNFE* nfe_;
    VendaPdv venda_;
    std::unique_ptr<BuscaProduto> busca_;
    std::unique_ptr<RegistroItem> registro_;
    // The payment screen and the card dialog the closing made for this till.
    std::unique_ptr<QDialog> fechamento_;
    std::unique_ptr<QDialog> dadosCartao_;
    // Card data of the sale: up to three cards.
    bool bandeiraNoPdv_ = false;  // "chk_band_cartao_PDV": card brands typed at the till
    TdtmReceber* receber_ = nullptr;
    qint64 equipamento_ = 0;
    ConfigMensagens configMensagens_;
    bool atualizaValorFecha_ = false;
    bool guardaFechamento_ = true;        // false while a closing runs
    bool bloqueiaBuscaVazia_ = false;     // no product search from the payment on
    std::optional<Produto> produtoPendente_;
    QString modelo_;
    QString caminhoLoja_;
    bool primeiraAtivacao_ = true;
    bool naoFechaTela_ = false;
    bool permiteConsProduto_ = false;
    // The idle close waits for the first complete price refresh and never
    // runs while one is in progress.
    bool atualizacaoConcluida_ = false;
    bool atualizando_ = false;
    int pingsComSucesso_ = 0;
    // The last ping found no server, or a statement found the store's
    // attachment gone: the next answer connects the store side again.
    bool lojaPerdida_ = false;
    // The status line says it is connecting to the server until the first ping answers.
    bool aguardaServidor_ = false;
    double presetQuantidade_ = 0;
    bool balancaAtiva_ = false;
    int timeoutBalancaMs_ = 2000;
    int intervaloBalancaMs_ = 0;
    bool clubeAtivo_ = false;
    bool tefSitef_ = false;
    bool tefDiscado_ = false;
    bool formasServicoCartao_ = false;
    std::unique_ptr<TfrmTEFSelect> tef_;
    std::unique_ptr<PromocoesLoja> promocoes_;
    std::unique_ptr<PainelEsperaTef> painelEsperaTef_;
    bool entradaLiberada_ = false;
    bool fechando_ = false;
    int ultimaTecla_ = 0;

    QLineEdit* edtBarras = nullptr;
    QLineEdit* edtProduto = nullptr;
    QLineEdit* edtUnitario = nullptr;
    QLineEdit* edtQuantidade = nullptr;
    QLineEdit* edtSubTotal = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblOperador = nullptr;
    QTableWidget* gridItens1 = nullptr;
    QTableWidget* gridItens2 = nullptr;
    QTableWidget* gridItens3 = nullptr;
    QLabel* statusFrente = nullptr;
    QPlainTextEdit* memoNfce = nullptr;
    QLabel* statusPingServidor = nullptr;
    QLabel* imgPingServidor = nullptr;
    QLabel* imglogoCliente = nullptr;
    QLabel* lblLogo = nullptr;
    QLabel* lblConsulta = nullptr;
    QLabel* pnlAtalhos = nullptr;
    QPushButton* btnAjuda = nullptr;
    QPushButton* btnRecebeTef = nullptr;
    QPushButton* btnCresceVendas = nullptr;
    QWidget* pnlTefContas = nullptr;
    QLineEdit* edtValorTef = nullptr;
    QPushButton* btnOkTef = nullptr;
    QPushButton* btnCancelTEF = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QTimer* timerPing = nullptr;
    QTimer* TimerAtualizaTXT = nullptr;
    QTimer* timerClose = nullptr;
    QTimer* TimerBalanca = nullptr;
};

// The till's size on a screen `alturaTela` pixels high: 1024x738 up to 768
// pixels, 1024x768 on a taller one.
QSize Tamanho_Tela_PDV(int alturaTela);

// Builds the till screen over the program's data modules and runs it.
int Abre_Tmov_PDV(int numeroPdv, QWidget* pai);
