/*
 * Reads once, from the till's database, which card payment kinds exist, which checkout printer
 * takes card receipts and how many copies to print. It creates only the services those kinds need
 * and hands each its own copy of the printer and copy count. The SITEF-family wait signal is
 * routed through habilitaPainel to the painelEspera hook.
 */
#include "tef/tfrm_tef_select.h"

#include "base/dialogos.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"

namespace {

bool Tem_Formas(TdtmPDV& pdv, const char* tipo)
{
    const bool tem = pdv.SelectFile(QStringLiteral("1"), QStringLiteral("FORMAPAGAMENTO"),
                                    QStringLiteral("for_tem_tef='%1'").arg(QLatin1String(tipo)));
    // The query handle is closed after each look-up so that the next one starts afresh.
    pdv.qrySelect1.fecha();
    return tem;
}

}  // namespace

bool ImpressoraHabilitada_TEF(int modelo)
{
    if (modelo == 1 || modelo == 4 || modelo == 23)
        return true;
    Dialogos().Mensagem(QStringLiteral("A impressora selecionada não possui configuração para Vendas com TEF..."));
    return false;
}

TfrmTEFSelect::TfrmTEFSelect(TdtmPDV& pdv)
{
    formasC_ = Tem_Formas(pdv, "C");
    formasS_ = Tem_Formas(pdv, "S");
    // Because of ||, the "M" query runs only when no "P" form is found.
    formasPM_ = Tem_Formas(pdv, "P") || Tem_Formas(pdv, "M");
    auto texto = [&](const QString& chave) { return Busca_Valor_Referencia(pdv, chave, QStringLiteral("S")).toString(); };
    auto logico = [&](const QString& chave) { return Busca_Valor_Referencia(pdv, chave, QStringLiteral("B")).toBool(); };
    // Checkouts 1 and 2 of the installation may print the card receipts.
    for (const char* n : {"1", "2"}) {
        // The first checkout flagged wins. With neither flagged, the printer keeps its defaults
        // and 0 decimals.
        if (logico(QStringLiteral("ecfTEF") + QLatin1String(n))) {
            impressora_ = {texto(QStringLiteral("ecfPorta") + QLatin1String(n)),
                           texto(QStringLiteral("ecfModelo") + QLatin1String(n)), 2};
            break;
        }
    }
    vias_ = Vias_Comprovante_Tef(
        Busca_Valor_Referencia(pdv, QStringLiteral("Numero vias TEF"), QStringLiteral("I")).toInt());
    if (formasC_) {
        tef_ = std::make_unique<TfrmTEF>();
        tef_->impressora = impressora_;
        tef_->viasTef = vias_;
    }
    if (formasS_ || formasPM_) {
        sitef_ = std::make_unique<TfrmTEFSitef>();
        sitef_->impressora = impressora_;
        sitef_->viasTef = vias_;
        sitef_->painelEspera = [this](bool mostra) { habilitaPainel(mostra ? QStringLiteral("AGUARDAR_TEF") : QString()); };
    }
}

void TfrmTEFSelect::defineImpressora(const QString& porta, const QString& modelo)
{
    // The services hold copies, so each one is updated here; decimaisPreco keeps its earlier
    // value.
    impressora_.porta = porta;
    impressora_.modelo = modelo;
    impressora_.doCaixa = true;
    if (tef_)
        tef_->impressora = impressora_;
    if (sitef_)
        sitef_->impressora = impressora_;
}

void TfrmTEFSelect::habilitaPainel(const QString& painel)
{
    // Trimmed and case-insensitive: " aguardar_tef " shows the panel, and anything else hides it
    // with empty text.
    const bool mostra = painel.trimmed().compare(QLatin1String("AGUARDAR_TEF"), Qt::CaseInsensitive) == 0;
    if (painelEspera)
        painelEspera(mostra, mostra ? QStringLiteral("Aguardando processamento do TEF...") : QString());
}
