#pragma once
// The fiscal options window's services filled by this program: the till's
// sale list, the note folder's NFC-e cancellation, the store's cash book and
// settings, and the synchronisation of sales. The store's databases are
// connected by the paths of the settings when a service needs them, and the
// DANFE reprint, and the discount club's cancellation of a purchase.
#include "fiscal/servicos_opcoes_fiscais.h"

class ServicosOpcoesFiscaisPrograma : public ServicosOpcoesFiscais {
public:
    QString escolheVenda(TdtmPDV& pdv, const QString& modelo, QWidget* pai) override;
    bool cancelaNfce(qint64 numero, qint64 serie) override;
    bool reimprimeNfce(TdtmPDV& pdv, qint64 numero, qint64 numeroEcf, const QDate& data, bool primeiraVia,
                       bool segundaVia) override;
    bool estornaCaixaGeral(qint64 numero, const QString& nomePagamento, double valor, const QString& aPrazo) override;
    bool clubeDescontoAtivo() override;
    bool cancelaCompraClube(const QString& cupom) override;
    ResumoSincronizacao sincronizaVendas(TdtmPDV& pdv, const QString& completa,
                                         const std::function<void(const QString&)>& status) override;
};
