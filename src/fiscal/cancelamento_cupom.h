#pragma once
// Cancelling a recorded sale in the till's database: the answer of the sale
// list read, the sale found by equipment, counter, number and date, its marks
// (a sale the store already has is sent again as a cancellation), the cash
// reversal and the customer's balance. The device or the emitter is asked by
// the caller only after the sale was found, so nothing is cancelled outside
// while the local sale would stay active.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TdtmPDV;

struct VendaEscolhida {
    qint64 numero = 0;
    qint64 serie = 0;
    QDate data;
};

// "number^series^dd/mm/yyyy" as the sale list answers; nullopt for "0", a
// number below 1 ("0^0^31/12/1899") or an unreadable answer.
std::optional<VendaEscolhida> Le_Venda_Escolhida(const QString& resposta);

struct PagamentoVendaLocal {
    qint64 codigo = 0;
    QString nome;
    double valor = 0;
    QString parcela;   // "S": on the customer's account
};

struct VendaLocal {
    qint64 id1 = 0, id2 = 0;
    qint64 coo = 0;
    qint64 cliente = 0;   // cup_pes_cli
    double troco = 0;
    bool ativa = true;    // cup_ativo "T"
    int sinc = 0;
    std::vector<PagamentoVendaLocal> pagamentos;
};

// The sale of `equipamento` with counter `contador` (cup_ccf_cvc), number
// `numero` and date `data`; for an NFC-e also of model 'NFC-E'. nullopt when
// there is none.
std::optional<VendaLocal> Localiza_Venda(TdtmPDV& pdv, qint64 equipamento, qint64 contador, qint64 numero,
                                         const QDate& data, bool nfce);

// Marks the sale cancelled: one the store already has (cup_sinc 1) gets
// cup_sinc 9 and keeps its items, for the synchronisation to send the
// cancellation; any other gets cup_sinc 1 (nothing left to send) and its
// items inactive. Each payment goes out of the counter cash again (the change
// with the first one only) and a payment on account lowers the customer's
// balance. Not committed.
void Cancela_Venda_Local(TdtmPDV& pdv, const VendaLocal& venda);

// The password for cancelling a sale: "SENHA_CANCELA_CF" when set, else
// "SENHA_LIBERACAO" when set, else none. True when none is set or the
// operator typed the right one (checked against the stored hash).
bool Pede_Senha_Cancelamento(TdtmPDV& pdv);

// The discount club's purchase key: number "_" device number "_" AAAA-MM-DD.
QString Cupom_Clube(qint64 numero, const QString& numeroEcf, const QDate& data);
