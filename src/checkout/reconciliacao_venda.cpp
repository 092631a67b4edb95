/*
 * Walks the closing journal's pending sales and settles each against the device, counting every
 * outcome in one ResultadoReconciliacao. reconcilia dispatches on the journal state: CaixaPendente
 * completes the cash book, DocumentoFechado records the sale through grava, and Fechando asks
 * documentoNoDispositivo (or notaDaVenda for NFC-e) whether the document was closed, then records
 * it or gives its items back. The two public entry points differ only in whether Fechando journals
 * may query the device.
 */
#include "checkout/reconciliacao_venda.h"

#include "base/dialogos.h"
#include "base/textos.h"
#include "checkout/sincronizacao_vendas.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/numeracao_nfce.h"
#include "fiscal/dispositivo_fiscal.h"
#include "nfce/emissao_nfce.h"
#include "nfce/frm_nfe_2g.h"

namespace {

QString Cnpj_Nfce(TdtmPDV& pdv)
{
    return Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString();
}

bool Cupom_Aberto(const QString& status)
{
    const QString s = status.toUpper();
    return s == QLatin1String("EM VENDA") || s == QLatin1String("EM PAGAMENTO");
}

}  // namespace

ReconciliacaoVenda::ReconciliacaoVenda(TdtmPDV& pdv, TdtmMerkal* merkal, TdtmReceber* receber, TdtmNFE* nfe,
                                       int numeroPdv, qint64 equipamento)
    : pdv_(pdv), merkal_(merkal), receber_(receber), nfe_(nfe), numeroPdv_(numeroPdv), equipamento_(equipamento)
{
}

ResultadoReconciliacao ReconciliacaoVenda::Reconcilia_Na_Ativacao() { return reconcilia(true); }

ResultadoReconciliacao ReconciliacaoVenda::Reconcilia_Antes_Do_Fechamento() { return reconcilia(false); }

ReconciliacaoVenda::Documento ReconciliacaoVenda::documentoNoDispositivo(const VendaDiario& venda,
                                                                          ResultadoReconciliacao& r)
{
    if (venda.modo == ModoDocumento::Nfce)
        return notaDaVenda(venda, r);
    // A receipt is printed in one go at its close: without the journal's mark
    // it cannot be known to exist, and the operator decides with the restore
    // question.
    if (venda.modo != ModoDocumento::ImpressoraFiscal)
        return Documento::NaoEmitido;
    // The device's coupon counter is compared with the journal's COO: with the journal at 120, a
    // counter of 121 means the device moved past it (Fechado), 119 means it never reached it
    // (NaoEmitido), and 120 leaves the status to tell open from closed.
    const QString status = Status_Impressora();
    const QString numero = Apenas_Digitos(Info_Impressora(QStringLiteral("nroCupom")));
    // A blank status or a counter with no digits cannot be compared, so the sale stays pending.
    if (status.trimmed().isEmpty() || numero.isEmpty())
        return Documento::Desconhecido;
    const qint64 coo = numero.toLongLong();
    if (coo > venda.coo)
        return Documento::Fechado;
    if (coo < venda.coo)
        return Documento::NaoEmitido;
    return Cupom_Aberto(status) ? Documento::Aberto : Documento::Fechado;
}

ReconciliacaoVenda::Documento ReconciliacaoVenda::notaDaVenda(const VendaDiario& venda, ResultadoReconciliacao& r)
{
    // Without the NFC-e module or a journaled number there is no note to look up.
    if (!nfe_ || venda.coo < 1)
        return Documento::NaoEmitido;
    try {
        const qint64 serie = Busca_Nros_Nfce(pdv_, QStringLiteral("serie_nfce"));
        TfrmNFE_2G& troca = Troca_Nfce(*nfe_);
        troca.AjustaCnpj_do_Emitente(Cnpj_Nfce(pdv_), QStringLiteral("65"));
        EmissaoNfce emissao(troca, *nfe_);
        SituacaoNota s = emissao.situacao(venda.coo, serie);
        // An answer the crash did not let the till read may be waiting.
        if (s.existe && s.status == 1 && emissao.recolheRespostaPendente(venda.coo, serie, QString()))
            s = emissao.situacao(venda.coo, serie);
        // Statuses 2 to 5 count as closed. No note, or status 1 even after the pending answer is
        // collected, stores the number and series in r. Any other status returns NaoEmitido
        // without storing them.
        if (s.existe && s.status >= 2 && s.status <= 5)
            return Documento::Fechado;
        if (!s.existe || s.status == 1) {
            r.numeroNfce = venda.coo;
            r.serieNfce = serie;
        }
        return Documento::NaoEmitido;
    } catch (const std::exception&) {
        return Documento::Desconhecido;
    }
}

void ReconciliacaoVenda::grava(VendaDiario venda, ResultadoReconciliacao& r)
{
    GravacaoVenda gravador(pdv_, merkal_, receber_, nfe_, numeroPdv_);
    gravador.defineEquipamento(equipamento_);
    if (nfe_ && venda.modo == ModoDocumento::Nfce) {
        TdtmNFE* nfe = nfe_;
        TdtmPDV* pdv = &pdv_;
        const qint64 numero = venda.coo;
        // The lambda captures pointers and the number by value because the recorder runs it later.
        // The series is read again at that moment.
        gravador.etapas().recebimentoNfce = [nfe, pdv, numero] {
            return Troca_Nfce(*nfe).Numero_do_Status(Cnpj_Nfce(*pdv), QStringLiteral("memo_resp^dhRecebimento"),
                                                     QStringLiteral("65"), numero,
                                                     QString::number(Busca_Nros_Nfce(*pdv, QStringLiteral("serie_nfce"))));
        };
        gravador.etapas().sincronizaDanfe = Copia_Danfe_Da_Venda(pdv_, *nfe);
    }
    // The journal's COO and id are copied into the data the recorder receives.
    venda.dados.coo = venda.coo;
    venda.dados.diario = venda.id;
    // Only a failed local recording counts as pending, and no message is shown then.
    if (!gravador.Gravar_a_venda(venda.itens, venda.dados).gravadaLocal) {
        ++r.pendentes;
        return;
    }
    ++r.gravadas;
    Dialogos().Mensagem(QStringLiteral("Venda COO %1 recuperada e gravada.").arg(venda.coo));
}

ResultadoReconciliacao ReconciliacaoVenda::reconcilia(bool perguntaDispositivo)
{
    ResultadoReconciliacao r;
    DiarioFechamento diario(pdv_);
    // One cash book out of reach is out of reach for every sale: not tried again this time.
    bool caixaAoAlcance = true;
    for (VendaDiario& venda : diario.pendentes()) {
        switch (venda.estado) {
        case EstadoDiario::CaixaPendente: {
            GravacaoVenda gravador(pdv_, merkal_, receber_, nfe_, numeroPdv_);
            // Once one completion fails, the && skips Completa_Caixa_Geral for every later
            // CaixaPendente sale in this run, and each of those is counted as pending.
            if (caixaAoAlcance && gravador.Completa_Caixa_Geral(Lancamentos_Da_Venda(venda.dados, venda.coo), venda.data,
                                                                venda.dados.nomeCliente, venda.id)) {
                ++r.caixa;
            } else {
                caixaAoAlcance = false;
                ++r.pendentes;
            }
            break;
        }
        case EstadoDiario::DocumentoFechado:
            grava(venda, r);
            break;
        case EstadoDiario::Fechando:
            // Without the device question a closing journal's document cannot be placed, so the
            // sale waits for the activation run.
            if (!perguntaDispositivo) {
                ++r.pendentes;
                break;
            }
            switch (documentoNoDispositivo(venda, r)) {
            case Documento::Fechado:
                grava(venda, r);
                break;
            case Documento::Aberto:
            case Documento::NaoEmitido:
                // Items that could not be given back keep the journal pending for a later run.
                if (diario.devolveItens(venda.id))
                    ++r.devolvidas;
                else
                    ++r.pendentes;
                break;
            case Documento::Desconhecido:
                ++r.pendentes;
                break;
            }
            break;
        }
    }
    return r;
}
