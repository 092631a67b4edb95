#include "checkout/reconciliacao_venda.h"

#include "base/dialogos.h"
#include "base/textos.h"
#include "data/dtm_pdv.h"
#include "fiscal/dispositivo_fiscal.h"

namespace {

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

ReconciliacaoVenda::Documento ReconciliacaoVenda::documentoNoDispositivo(const VendaDiario& venda)
{
    // A receipt is printed in one go at its close and an NFC-e is not
    // requested before it: without the journal's mark the document cannot be
    // known to exist, and the operator decides with the restore question.
    if (venda.modo != ModoDocumento::ImpressoraFiscal)
        return Documento::NaoEmitido;
    const QString status = Status_Impressora();
    const QString numero = Apenas_Digitos(Info_Impressora(QStringLiteral("nroCupom")));
    if (status.trimmed().isEmpty() || numero.isEmpty())
        return Documento::Desconhecido;
    const qint64 coo = numero.toLongLong();
    if (coo > venda.coo)
        return Documento::Fechado;
    if (coo < venda.coo)
        return Documento::NaoEmitido;
    return Cupom_Aberto(status) ? Documento::Aberto : Documento::Fechado;
}

void ReconciliacaoVenda::grava(VendaDiario venda, ResultadoReconciliacao& r)
{
    GravacaoVenda gravador(pdv_, merkal_, receber_, nfe_, numeroPdv_);
    gravador.defineEquipamento(equipamento_);
    venda.dados.coo = venda.coo;
    venda.dados.diario = venda.id;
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
            if (!perguntaDispositivo) {
                ++r.pendentes;
                break;
            }
            switch (documentoNoDispositivo(venda)) {
            case Documento::Fechado:
                grava(venda, r);
                break;
            case Documento::Aberto:
            case Documento::NaoEmitido:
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
