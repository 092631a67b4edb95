#pragma once
// The closing journal: a sale between the confirmed payment and its
// recording, kept in the local database so that a crash, a failed commit or
// an operator who gives up never loses it.
//
// A sale is journaled (state 'F') and committed before the device closes its
// document; the recovery rows of its items (pre-sale 0) are re-keyed to the
// journal (pre-sale -id) in the same commit, so the next sale never touches
// them. Once the device closed the document the journal says so ('D', with
// the document's number). The recording writes the local sale, deletes the
// re-keyed rows and marks the journal 'C' in one commit; once the store's
// cash book is posted the journal goes. What a crash leaves is settled by the
// reconciliation (reconciliacao_venda).
#include "checkout/gravacao_venda.h"
#include "checkout/item_venda.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TdtmPDV;

enum class EstadoDiario : char {
    Fechando = 'F',        // journaled; the device may or may not have closed the document
    DocumentoFechado = 'D',  // the device closed it: the sale must be recorded
    CaixaPendente = 'C',   // recorded locally; the store's cash book still to post
};

// How the document is issued, so the reconciliation knows what to ask.
enum class ModoDocumento : char {
    ImpressoraFiscal = 'E',
    Spooler = 'S',         // non-fiscal receipt on a printer or the spooler
    Nfce = 'N',
};

struct VendaDiario {
    qint64 id = 0;
    EstadoDiario estado = EstadoDiario::Fechando;
    ModoDocumento modo = ModoDocumento::ImpressoraFiscal;
    qint64 coo = 0;              // the document's number (the one expected while 'F')
    qint64 id1 = 0, id2 = 0;     // the local coupon once recorded ('C')
    QDate data;                  // the coupon's date once recorded ('C')
    std::vector<ItemVenda> itens;
    DadosGravacao dados;         // dados.diario is this journal
};

class DiarioFechamento {
public:
    explicit DiarioFechamento(TdtmPDV& pdv);

    // Journals the sale ('F') and takes the recovery rows of the sale in
    // progress, committed. Returns the journal id, or 0 when nothing could be
    // committed (the module told the operator; the device must not close).
    qint64 abre(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, qint64 cooEsperado, ModoDocumento modo);
    // The device closed the document with number `coo`; committed.
    bool documentoFechado(qint64 id, qint64 coo);
    // The device did not close it: the items go back to the sale in progress
    // as recovery rows and the journal goes; committed.
    bool devolveItens(qint64 id);

    // Inside the recording's transaction (the caller commits): the local sale
    // is written, its recovery rows go and the cash book is what remains.
    void marcaGravadaLocal(qint64 id, qint64 coo, qint64 id1, qint64 id2, const QDate& data);
    // Inside the caller's transaction: the journal rows go.
    void apaga(qint64 id);

    // The journaled sales, oldest first.
    std::vector<VendaDiario> pendentes();

private:
    TdtmPDV& pdv_;
};

// The pre-sale number under which a journaled sale keeps its recovery rows.
qint64 Pre_Venda_Do_Diario(qint64 id);

// The journal's text form of a sale (kept in the journal rows).
QString Texto_Venda_Diario(const std::vector<ItemVenda>& itens, const DadosGravacao& dados);
bool Le_Venda_Diario(const QString& texto, std::vector<ItemVenda>& itens, DadosGravacao& dados);
