#pragma once
// What the fiscal options window needs from the folders above the device
// layer: the list of recorded sales, the NFC-e cancellation and DANFE
// reprint, the store's cash book, the discount club and the synchronisation
// of sales. The program installs an implementation at start; until then each
// call tells the operator it is not available (never a pretended success).
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TdtmPDV;

struct ResumoSincronizacao {
    bool executada = false;   // the synchronisation ran (it is available)
    bool conectou = false;    // the store answered
    int cuponsEnviados = 0;
    int cancelamentosEnviados = 0;
    int reducoesEnviadas = 0;
    QStringList erros;
};

class ServicosOpcoesFiscais {
public:
    virtual ~ServicosOpcoesFiscais() = default;

    // The list of recorded sales of the document model `modelo` ("NFC-E",
    // "MAT", "MFD"): "number^series^dd/mm/yyyy", or "0" when none was chosen.
    virtual QString escolheVenda(TdtmPDV& pdv, const QString& modelo, QWidget* pai);

    // Cancels the NFC-e `numero` of `serie` (model 65) with the emitter.
    // True only when the emitter cancelled it (or it needed no request).
    virtual bool cancelaNfce(qint64 numero, qint64 serie);

    // Prints the DANFE of the NFC-e `numero` recorded on `data` by the device
    // `numeroEcf` (the sale list's second part) again; `primeiraVia` and
    // `segundaVia` say which copies.
    virtual bool reimprimeNfce(TdtmPDV& pdv, qint64 numero, qint64 numeroEcf, const QDate& data, bool primeiraVia,
                               bool segundaVia);

    // "Estorno" of one payment of a cancelled sale in the store's cash book.
    virtual bool estornaCaixaGeral(qint64 numero, const QString& nomePagamento, double valor, const QString& aPrazo);

    // True when the store takes part in the discount club ("chkCresceVendas").
    virtual bool clubeDescontoAtivo();
    // The club's cancellation of a purchase ("COUPON=" + `cupom`).
    virtual bool cancelaCompraClube(const QString& cupom);

    // Sends the pending sales of the till's database to the store: `completa`
    // "SIM" sends all of them, "NAO" the usual batch. `status` receives the
    // progress texts.
    virtual ResumoSincronizacao sincronizaVendas(TdtmPDV& pdv, const QString& completa,
                                                 const std::function<void(const QString&)>& status);

protected:
    // "<recurso> não disponível nesta versão." through Dialogos().
    static void Avisa_Indisponivel(const QString& recurso);
};

ServicosOpcoesFiscais& Servicos_Opcoes_Fiscais();
// Installs the services (not owned); nullptr restores the defaults.
void Instala_Servicos_Opcoes_Fiscais(ServicosOpcoesFiscais* servicos);
