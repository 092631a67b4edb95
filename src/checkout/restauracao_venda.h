#pragma once
// Selling the rows of a saved pre-sale, and the sale a crash left behind:
// its recovery rows (pre-sale 0) are sold again on a fresh coupon or kept as
// a new pre-sale. No widgets: the screen refreshes its grids afterwards.
#include "checkout/busca_produto.h"
#include "checkout/registro_item.h"
#include "checkout/venda_pdv.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TdtmPDV;

// What a run over the rows did.
struct ResultadoColeta {
    int registrados = 0;   // sold on the device
    int semProduto = 0;    // product gone from the store: skipped
    int recusados = 0;     // refused by the device (or without a price): left out of the sale
    bool bloqueado = false;  // the device could not take items at all: the rest was not tried
};

enum class DesfechoPendente {
    Nenhuma,             // no recovery rows
    Restaurada,          // sold again as the current sale
    GuardadaPreVenda,    // moved to a new saved pre-sale
    Mantida,             // the old coupon could not be cancelled: rows left as they were
};

// An item of another document sold again at its price.
struct ItemDocumento {
    qint64 produto = 0;
    double quantidade = 0;
    double preco = 0;
};

struct ResultadoPendente {
    DesfechoPendente desfecho = DesfechoPendente::Nenhuma;
    int preVenda = 0;          // the new pre-sale's number (GuardadaPreVenda)
    ResultadoColeta coleta;    // Restaurada
};

class RestauracaoVenda {
public:
    RestauracaoVenda(VendaPdv& venda, BuscaProduto& busca, RegistroItem& registro, TdtmPDV& pdv);

    // Receives "Impressora: <status>" before each row and at the end, for the status line.
    void defineStatus(std::function<void(const QString&)> mostra) { mostraStatus_ = std::move(mostra); }

    // Sells the rows of pre-sale `numero` at the prices they were saved with.
    // Above 0 the pre-sale keeps its rows (recording the sale deletes them)
    // and no recovery rows are written; 0 restores the interrupted sale.
    ResultadoColeta Coleta_itens_pre_venda(int numero);

    // Sells the items of another document at their prices as the current
    // sale (recovery rows written as for items typed in).
    ResultadoColeta Vende_Itens(const std::vector<ItemDocumento>& itens);

    // At the till's first activation: offers the recovery rows left by an
    // interrupted sale. The coupon the device may still hold is cancelled
    // first on either answer, so no item goes on the new sale twice.
    ResultadoPendente Verificar_venda_pendente();

private:
    struct LinhaPreVenda {
        QByteArray chave;      // RDB$DB_KEY
        qint64 produto = 0;
        double quantidade = 0;
        double preco = 0;
        double total = 0;
        int grupoPromocao = 0;
    };

    std::vector<LinhaPreVenda> leLinhas(int numero);
    // `restaura`: the rows are the recovery rows, replaced one by one.
    ResultadoColeta vende(const std::vector<LinhaPreVenda>& linhas, int numero, bool restaura);
    // Fills the pending record from the row and registers it keeping the row's price.
    ResultadoRegistro registraLinha(const Produto& produto, const LinhaPreVenda& linha);
    // Cancels a coupon the device still holds. False when one stays open.
    bool liberaDispositivo();
    void executa(const QString& comando);
    void apaga(const QByteArray& chave);
    void status();

    VendaPdv& venda_;
    BuscaProduto& busca_;
    RegistroItem& registro_;
    TdtmPDV& pdv_;
    std::function<void(const QString&)> mostraStatus_;
};
