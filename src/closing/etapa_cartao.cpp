/*
 * Drives one card transaction through a closing: autoriza runs before the document closes,
 * preencheCartoesNfce runs when an NFC-e needs card data, and conclui or desfaz runs afterwards.
 * Two service families are handled: the SITEF family for every service code except "C", and the
 * file-exchange TEF only for "C". Each method picks the family the same way, through familiaSitef.
 * aprovada_ marks an approved transaction and is cleared by conclui or desfaz, so a second call of
 * either does nothing. hora_ and valorTexto_, both set in autoriza, are carried into the printed
 * receipt.
 */
#include "closing/etapa_cartao.h"

#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "checkout/tmov_pdv.h"
#include "checkout/venda_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "tef/frm_tef.h"
#include "tef/intpos.h"
#include "tef/tfrm_tef_select.h"

EtapaCartao::EtapaCartao(Tmov_PDV& tela, const EstadoFechamento& estado, const CartoesServico& cartoes)
    : tela_(tela), estado_(estado), cartoes_(cartoes)
{
}

bool EtapaCartao::autoriza(const QString& documento)
{
    // The time is taken before any check, so the transaction and its receipt carry the same
    // hh:mm:ss.
    hora_ = relogio().agora().toString(QStringLiteral("hh:mm:ss"));
    // A fiscal printer model without card-service support refuses here with no message, and
    // aprovada_ stays false.
    if (!ImpressoraHabilitada_TEF(libFiscal().numeroModelo))
        return false;
    // The file exchange sends this text, and its numeric value is the threshold the approved
    // amount is compared with below.
    const QString centavos = Valor_Centavos_Intpos(cartoes_.total);
    valorTexto_ = Formata_Numero(QStringLiteral("###0.00"), cartoes_.total);
    if (TfrmTEFSitef* sitef = familiaSitef()) {
        const QString servico = cartoes_.servico();
        // A non-zero answer stops the step before anything is charged.
        if (sitef->VerificaGerenciadorPadrao(servico) != 0) {
            tela_.say_status_frente(QStringLiteral(" TEF - gerenciador padrao nao ativo"));
            return false;
        }
        sitef->cnpjLoja = Apenas_Digitos(
            Busca_Valor_Referencia(estado_.pdv, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString());
        if (sitef->RealizaTransacaoCRT(documento, cartoes_.tipos, servico, cartoes_.valores[0], cartoes_.valores[1],
                                       cartoes_.valores[2], QStringLiteral("EXTERNO"), hora_) != 0)
            return false;
        aprovada_ = true;
        bool ok1 = false, ok2 = false;
        // Fields 003 and 200 are added, each counting as 0 when it does not parse; the sum is used
        // if either one parsed. If it exceeds the number in centavos, valorTexto_ shows it divided
        // by 100, e.g. 10250 gives 102.50.
        const qint64 aprovado =
            sitef->Coleta_Valor_Da_Transacao(QStringLiteral("003"), QStringLiteral("000")).trimmed().toLongLong(&ok1) +
            sitef->Coleta_Valor_Da_Transacao(QStringLiteral("200"), QStringLiteral("000")).trimmed().toLongLong(&ok2);
        if ((ok1 || ok2) && aprovado > centavos.toLongLong())
            valorTexto_ = Formata_Numero(QStringLiteral("###0.00"), aprovado / 100.0);
        return true;
    }
    TfrmTEF* tef = estado_.tef ? estado_.tef->tef() : nullptr;
    // Only service "C" uses the file exchange. Any other code reaching this point found no
    // SITEF-family handler, and the operator is told that service is not available.
    if (cartoes_.tipoCartao != QLatin1String("C") || !tef) {
        tela_.naoDisponivel(QStringLiteral("Pagamento com cartão pelo serviço ") + cartoes_.servico());
        return false;
    }
    if (tef->VerificaGerenciadorPadrao() != 0) {
        tela_.say_status_frente(QStringLiteral(" TEF - gerenciador padrao nao ativo"));
        return false;
    }
    if (tef->RealizaTransacaoCRT(documento, centavos, QStringLiteral("CRT"), hora_) != 0)
        return false;
    aprovada_ = true;
    // The service may approve more than was asked (a fee); the receipt shows it.
    bool ok = false;
    const qint64 aprovado = tef->Coleta_Valor_Da_Transacao(QStringLiteral("003")).trimmed().toLongLong(&ok);
    if (ok && aprovado > centavos.toLongLong())
        valorTexto_ = Formata_Numero(QStringLiteral("###0.00"), aprovado / 100.0);
    return true;
}

QString EtapaCartao::cnpjDaBandeira(int bandeira, const QString& cnpj)
{
    // A CNPJ that came with the transaction wins; the table is read only when that CNPJ has no
    // digits.
    if (!Apenas_Digitos(cnpj).isEmpty())
        return Apenas_Digitos(cnpj);
    // The brand's CNPJ from the store's brand table, or the "other brands" row.
    try {
        fb::Consulta q(estado_.merkal.ibtMerkal);
        // The brand's own row is tried first, then row 99. The first select that opens returns its
        // digits, even when they are empty.
        for (int codigo : {bandeira, 99}) {
            if (Abre_Select(q, {QStringLiteral("select CNPJ_BAND from MER_BAND_CRT where cod_band=") + Inteiro_Sql(codigo)})) {
                const QString achado = Apenas_Digitos(q.campo(0).asString());
                q.fecha();
                return achado;
            }
            q.fecha();
        }
    } catch (const std::exception&) {
    }
    return QString();
}

TfrmTEFSitef* EtapaCartao::familiaSitef()
{
    // Callers test the result, so a null here, or from sitef(), sends them on to the file-exchange
    // branch.
    if (cartoes_.tipoCartao == QLatin1String("C") || !estado_.tef)
        return nullptr;
    return estado_.tef->sitef();
}

void EtapaCartao::preencheCartoesNfce()
{
    if (!aprovada_)
        return;
    VendaPdv& venda = estado_.venda;
    if (TfrmTEFSitef* sitef = familiaSitef()) {
        venda.zeraCartoes();
        // Slots 1 to 3 map to cartoes()[0..2]; a slot with brand 0 and no authorisation keeps what
        // zeraCartoes left.
        for (int n = 1; n <= 3; ++n) {
            const int bandeira = sitef->Coleta_Valores_TEF(QStringLiteral("BAND"), n).toInt();
            const QString autorizacao = sitef->Coleta_Valores_TEF(QStringLiteral("AUT"), n).trimmed();
            if (bandeira == 0 && autorizacao.isEmpty())
                continue;
            venda.cartoes()[n - 1] = {QString::number(bandeira),
                                      cnpjDaBandeira(bandeira, sitef->Coleta_Valores_TEF(QStringLiteral("CNPJ"), n)),
                                      autorizacao};
        }
        return;
    }
    TfrmTEF* tef = estado_.tef ? estado_.tef->tef() : nullptr;
    if (!tef)
        return;
    venda.zeraCartoes();
    const int bandeira = Bandeira_Intpos(tef->tblTEF());
    venda.cartoes()[0] = {QString::number(bandeira),
                          cnpjDaBandeira(bandeira, tef->Coleta_Valor_Da_Transacao(QStringLiteral("600"))),
                          tef->Coleta_Valor_Da_Transacao(QStringLiteral("602")).trimmed()};
}

void EtapaCartao::desfaz()
{
    if (!aprovada_)
        return;
    // The flag is cleared before the undo, so a repeated call cannot undo twice.
    aprovada_ = false;
    if (TfrmTEFSitef* sitef = familiaSitef()) {
        sitef->NaoConfirmaTransacao(cartoes_.servico());
        return;
    }
    if (TfrmTEF* tef = estado_.tef ? estado_.tef->tef() : nullptr)
        tef->NaoConfirmaTransacao();
}

void EtapaCartao::conclui(const QString& documento)
{
    if (!aprovada_)
        return;
    aprovada_ = false;
    if (TfrmTEFSitef* sitef = familiaSitef()) {
        // When this test is true the transaction is confirmed at once and no receipt is printed by
        // this step.
        if (sitef->Tem_Cupom_para_Imprimir_28()) {
            sitef->ConfirmaTransacao(cartoes_.servico());
            return;
        }
        QString mensagem = sitef->Coleta_Valor_Da_Transacao(QStringLiteral("030"), QStringLiteral("000")).trimmed();
        tela_.say_status_frente(mensagem.isEmpty() ? QStringLiteral("AGUARDE IMPRESSÃO") : mensagem);
        // Customer and establishment copies, then confirmed (printed) or undone.
        sitef->ImprimeTransacaoCRT(cartoes_.identificadorPagamento, valorTexto_, cartoes_.servico(), 1,
                                   estado_.tef->vias(), hora_, documento);
        // The printer's status is shown after the receipt whatever its outcome.
        tela_.say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
        return;
    }
    TfrmTEF* tef = estado_.tef ? estado_.tef->tef() : nullptr;
    if (!tef)
        return;
    if (tef->Tem_Cupom_para_Imprimir_28()) {
        tef->ConfirmaTransacao();
        return;
    }
    QString mensagem = tef->Coleta_Valor_Da_Transacao(QStringLiteral("030")).trimmed();
    if (mensagem.isEmpty())
        mensagem = QStringLiteral("AGUARDE IMPRESSÃO");
    tela_.say_status_frente(mensagem);
    // Prints the linked receipt, then confirms it (printed) or undoes it.
    tef->ImprimeTransacaoCRT(cartoes_.identificadorPagamento, valorTexto_, 1, estado_.tef->vias(), hora_, documento);
    tela_.say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
}
