#pragma once
// Recording a closed sale. The local database gets the whole sale first and
// is committed with the coupon marked "not yet in the store" (cup_sinc 0);
// then the cash book is posted; then the store side (receivables titles, the
// store's coupon, items and stock) is written and committed, receivables and
// invoice databases before the store itself; only then is the coupon marked
// sent (cup_sinc 1). A store side that fails at any point is rolled back and
// the local sale stays at 0 for the synchronisation of pending sales.
#include "checkout/venda_pdv.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;

struct PagamentoGravacao {
    int codigo = 0;
    QString nome;
    double valor = 0;
    bool aPrazo = false;
    int dias = 0;               // days to the due date of a payment on account
};

struct DadosGravacao {
    QString status = "T";          // "T" completed, "F" cancelled
    QString baixaEstoque = "T";    // "F": stock and receivables are not touched
    QString cartaoFidelidade;
    QString endereco2, endereco1, cpfCnpj, nomeCliente;
    std::vector<PagamentoGravacao> pagamentos;
    qint64 coo = 0;                // 0 = ask the device
    qint64 cliente = 0;
    double subtotal = 0, acrescimo = 0, desconto = 0, total = 0, pago = 0, troco = 0;
    QStringList autorizacoesCartao;  // card codes for the discount-club text, in payment order
    int preVenda = 0;              // a loaded pre-sale whose saved rows go away with the sale
    qint64 diario = 0;             // the closing journal holding this sale (0: none)
};

struct ResultadoGravacao {
    bool gravadaLocal = false;     // the local sale is committed
    bool sincronizada = false;     // the store side is committed and the coupon marked sent
    qint64 id1 = 0, id2 = 0;
    qint64 coo = 0;
};

// Steps that other parts of the till carry out. An empty hook means "not
// available": the step is skipped, the recording goes on, and nothing counts
// it as done.
struct EtapasExternasGravacao {
    // The NFC-e's authorisation time ("dhRecebimento" of the emitter's answer).
    std::function<QString()> recebimentoNfce;
    // Copies the invoice to the store's invoice database (model, COO, device
    // number). Part of the store side: an exception fails it.
    std::function<void(const QString&, qint64, qint64)> sincronizaDanfe;
    // After the sale is in the store: the discount-club export (payments text)
    // and the synchronisation of pending sales (this sale's status). Their
    // errors do not change this sale.
    std::function<void(const QString&)> exportaClube;
    std::function<void(const QString&)> sincronizaPendentes;
};

// What the recording takes from a paid sale: its payments (those with an
// amount), totals and customer; a completed sale that moves stock (a bill
// received by card and another checkout's coupon issued again do not).
DadosGravacao Dados_Gravacao_Da_Venda(const VendaPdv& venda, int preVenda);

// One posting of the sale in the store's cash book.
struct LancamentoVenda {
    QString aPrazo;      // "S" on account, "N" otherwise
    double valor = 0;
    QString referencia;  // "<coo>-<first payment's name>" ("Venda a Prazo" after one on account)
};

// The cash-book postings of a sale: one per payment.
std::vector<LancamentoVenda> Lancamentos_Da_Venda(const DadosGravacao& dados, qint64 coo);

class GravacaoVenda {
public:
    // `merkal`, `receber` and `nfe` may be null; a store or receivables module
    // that is null or not connected is not reached, and the sale then stays
    // local with cup_sinc 0.
    GravacaoVenda(TdtmPDV& pdv, TdtmMerkal* merkal, TdtmReceber* receber, TdtmNFE* nfe, int numeroPdv);

    // This till's row in ECF_EQUIPAMENTO (cup_equ_id_equip).
    void defineEquipamento(qint64 id) { equipamento_ = id; }
    EtapasExternasGravacao& etapas() { return etapas_; }

    // Called before each named step of the recording (tests make one throw).
    std::function<void(const QString& etapa)> antesDaEtapa;

    // Records the sale's items (the sold ones: active, numbered, with a product).
    ResultadoGravacao Gravar_a_venda(const std::vector<ItemVenda>& itens, const DadosGravacao& dados);
    ResultadoGravacao Gravar_a_venda(const VendaPdv& venda, const DadosGravacao& dados);

    // A sale recorded locally whose cash book was not posted (or a crash left
    // it unknown): posts what the cash book lacks and lets the journal go.
    // False while the store's cash book is out of reach.
    bool Completa_Caixa_Geral(const std::vector<LancamentoVenda>& lancamentos, const QDate& data,
                              const QString& nomeCliente, qint64 diario);

    // The payments text of the last recording, as the discount club reads it.
    const QString& textoPagamentosClube() const { return textoClube_; }

private:
    struct Cupom;
    void gravaLocal(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, Cupom& c);
    // True once every posting is in the cash book (or none is due).
    bool lancaCaixaGeral(const std::vector<LancamentoVenda>& lancamentos, const QDate& data, const QString& nome,
                         bool soFaltantes);
    void fechaDiario(qint64 diario);
    bool gravaLoja(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, const Cupom& c);
    void gravaItensLoja(const std::vector<ItemVenda>& itens, const Cupom& c);
    bool marcaSincronizada(const Cupom& c);
    void desfazLoja() noexcept;
    void etapa(const QString& nome);

    TdtmPDV& pdv_;
    TdtmMerkal* merkal_;
    TdtmReceber* receber_;
    TdtmNFE* nfe_;
    int numeroPdv_;
    qint64 equipamento_ = 0;
    EtapasExternasGravacao etapas_;
    QString textoClube_;
};

// The second part of the coupon key for `id1` (generator ecf_id_2). When id1
// reaches 999999999, ecf_id_1 starts again (the next sale gets 1) and ecf_id_2
// moves on, so the pair stays unique; the value read before that is returned.
qint64 BuscaId2_ecf(TdtmPDV& pdv, qint64 id1);

// The discount club's payment type: "3" credit, "2" debit, "4" cheque,
// "1" cash, "6" Pix, "8" any other name.
QString Tipo_Pagamento_Clube(const QString& nome);
