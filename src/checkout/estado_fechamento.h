#pragma once
// What the till hands to the closing of a sale (src/closing): its sale (items,
// payment, customer, cards, document), the databases, the screens the closing
// made for it and the till's settings and flags a closing reads and sets. The
// till builds it on demand (Tmov_PDV::estadoFechamento); the closing never
// reaches into the till's private members.
#include <QDialog>
#include <QString>

#include <memory>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;
class VendaPdv;
class RegistroItem;
class PromocoesLoja;
class ClubeCresceVendas;
class TfrmTEFSelect;
struct ConfigMensagens;

struct EstadoFechamento {
    int numero;
    TdtmPDV& pdv;
    TdtmMerkal& merkal;
    TdtmNFE* nfe;
    TdtmReceber* receber;
    VendaPdv& venda;
    RegistroItem& registro;
    // The payment screen and the card dialog the closing made for this till.
    std::unique_ptr<QDialog>& fechamento;
    std::unique_ptr<QDialog>& dadosCartao;
    const ConfigMensagens& configMensagens;
    const QString& modelo;
    qint64 equipamento;
    bool bandeiraNoPdv;         // "chk_band_cartao_PDV": card brands typed at the till
    bool atualizaValorFecha;
    bool tefSitef;
    bool tefDiscado;
    bool formasServicoCartao;   // a "C", "S", "P" or "M" form with the card service on
    TfrmTEFSelect* tef;         // the card services (null when the till has no card-service forms)
    PromocoesLoja* promocoes;   // the store's promotions (null before the till opened)
    bool entradaLiberada;
    bool& guardaFechamento;     // false while a closing runs
    bool& bloqueiaBuscaVazia;   // no product search from the payment on
    ClubeCresceVendas* clube;   // the discount club (null when the store does not take part)
};
