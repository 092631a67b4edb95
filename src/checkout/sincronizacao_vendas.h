#pragma once
// Brings the store up to date from the till's own tables: price corrections
// of products sold without a price, the coupons the store has not got
// (cup_sinc 0), the Z reductions not yet sent and the cancellations of coupons
// the store had (cup_sinc 9).
//
// The store holds every sale exactly once: a coupon is claimed in the local
// database first (another program on the same database leaves it alone), a
// coupon the store already has only gets the steps that are safe to repeat
// (titles through their duplicate test, loyalty points after their existence
// check, the invoice copy), and it is marked sent only after the receivables,
// invoice and store commits succeeded. A coupon that fails is left pending
// with its error and the others go on; a lost connection ends the run.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;

struct ResultadoSincronizacao {
    bool conectou = false;       // the server answered and the databases connected
    bool interrompida = false;   // a lost connection (or a failed step of the run) ended it
    int cuponsEnviados = 0;      // written to the store by this run
    int cuponsMarcados = 0;      // marked sent (written now, found in the store, or cancelled ones)
    int reducoesEnviadas = 0;
    int cancelamentosEnviados = 0;
    int precosEnviados = 0;
    QStringList erros;           // what kept each pending coupon, reduction or cancellation back
};

class SincronizacaoVendas {
public:
    // `receber` and `nfe` may be null (a till without them).
    SincronizacaoVendas(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe);

    // Where the status texts go (the till's status line).
    void defineStatus(std::function<void(const QString&)> status) { status_ = std::move(status); }
    // Copies a coupon's invoice into the store's invoice database (model, COO,
    // device number); done by update-or-insert, so it may run again.
    std::function<void(const QString&, qint64, qint64)> sincronizaDanfe;
    // Called before each named step (tests make one fail).
    std::function<void(const QString& etapa)> antesDaEtapa;

    // `estado` "T" runs, anything else does nothing; `completa` "SIM" sends up
    // to 1000 coupons instead of 10. The paths are the settings
    // "edt_path_BD_Merkal", "edt_path_BD_Danfe" and "edt_path_BD_Receber".
    ResultadoSincronizacao Sincronizar_Vendas(const QString& estado, const QString& caminhoLoja, const QString& completa,
                                              const QString& caminhoNfe, const QString& caminhoReceber);

private:
    struct Cupom;
    bool conecta(const QString& caminhoLoja, const QString& caminhoNfe, const QString& caminhoReceber);
    void enviaCorrecoesPreco(ResultadoSincronizacao& r);
    // Coupons of the local database with that mark, newest first.
    std::vector<Cupom> leCupons(int sinc, int limite);
    // Its payments, payments on account, customer and items.
    void leDetalhes(Cupom& c);
    void enviaCupons(int limite, ResultadoSincronizacao& r);
    bool enviaCupom(Cupom& c, ResultadoSincronizacao& r);
    void enviaReducoes(ResultadoSincronizacao& r);
    void enviaCancelamentos(ResultadoSincronizacao& r);
    bool enviaCancelamento(Cupom& c);
    void gravaTitulos(const Cupom& c);
    void commitLoja();
    void desfaz() noexcept;
    void etapa(const QString& nome);
    void status(const QString& texto);
    // Runs one unit (a coupon, a reduction...): true when it went through. A
    // failure is rolled back and noted; a lost connection is thrown on.
    bool unidade(const QString& nome, ResultadoSincronizacao& r, const std::function<void()>& corpo);

    TdtmPDV& pdv_;
    TdtmMerkal& merkal_;
    TdtmReceber* receber_;
    TdtmNFE* nfe_;
    std::function<void(const QString&)> status_;
};

// Claims a coupon of the local database for this program: true when the row
// with that key still has `sinc` and no other transaction holds it. The claim
// lasts until the local database commits or rolls back.
bool Reserva_Cupom(TdtmPDV& pdv, qint64 id1, qint64 id2, qint64 coo, int sinc);

// The Z reduction's ICMS totaliser values for the store's ReducaoZ row:
// exempt ("II"), substitution ("FF"), non-taxed ("NN"), and the rate/value
// pairs "01".."10"; a totaliser that is missing reads 0.
struct TotaisReducaoZ {
    double isenta = 0, substituicao = 0, naoTributada = 0;
    double aliquota[10] = {};
    double valor[10] = {};
};
struct TotalizadorRdz {
    QString rotulo, indice;
    double valor1 = 0, valor2 = 0;
};
TotaisReducaoZ Totais_Reducao_Z(const std::vector<TotalizadorRdz>& totalizadores);

// The text of a Scantech cancellation row: the sale's time, the store's items
// ("COD_MER^COD_BAR^NOME_MER^QTD_VEN^VLR_UNI^SUB_TOT^DESC_ITEM_SCAN" each), the
// totals, the CPF/CNPJ and the payment code.
QString Texto_Cancelamento_Scantech(const QDate& data, const QString& hora, const QStringList& itens, double desconto,
                                    double acrescimo, double total, const QString& cpfCnpj, const QString& formaPgto);

// The copy of a coupon's invoice to the store's invoice database, as the
// recording and the synchronisation run it: an NFC-e's note is found by its
// number and the till's NFC-e series (the device number a fiscal printer
// gives is always 1 in NFC-e mode, which missed the notes of any other series).
std::function<void(const QString& modelo, qint64 coo, qint64 numeroEcf)> Copia_Danfe_Da_Venda(TdtmPDV& pdv,
                                                                                             TdtmNFE& nfe);

// A run over the till's databases with the paths of its settings
// ("edt_path_BD_Merkal", "edt_path_BD_Danfe", "edt_path_BD_Receber").
ResultadoSincronizacao Sincroniza_Pendentes(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe,
                                            const QString& estado, const QString& completa,
                                            const std::function<void(const QString&)>& status);

// True while coupons, cancellations or Z reductions wait for the store.
bool Ha_Pendencias_Para_Loja(TdtmPDV& pdv);
