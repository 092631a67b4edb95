/*
 * Fills the fiscal options window's services from the program's shared data modules (dtmPDV,
 * dtmMerkal, dtmNFE, dtmReceber). Where a method needs a module that does not exist, it defers to
 * the ServicosOpcoesFiscais default. The store-side methods first connect through Conecta_Loja,
 * which reads the store database path from the till's settings. Failures reach the operator as
 * Dialogos boxes, and the method returns false.
 */
#include "app/servicos_opcoes_fiscais_programa.h"

#include "base/dialogos.h"
#include "base/relogio.h"
#include "checkout/caixa_geral.h"
#include "checkout/clube_cresce_vendas.h"
#include "checkout/sincronizacao_vendas.h"
#include "checkout/tmov_pdv_load_pre_venda.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/modulos.h"
#include "nfce/reimpressao_danfe.h"
#include "nfce/tfrm_print_notas_lum.h"

namespace {

// The store's database by the setting's path; false (the operator told) when it does not answer.
bool Conecta_Loja()
{
    // dtmPDV is needed only to read the path setting; a missing module and a refused connection
    // end at the same message.
    if (dtmMerkal && dtmPDV &&
        dtmMerkal->dtmConectBanco(
            true, Busca_Valor_Referencia(*dtmPDV, QStringLiteral("edt_path_BD_Merkal"), QStringLiteral("S")).toString()))
        return true;
    Dialogos().Confirma(QStringLiteral("Não foi possivel conexao com Banco de dados Merkal."), QString(), 3);
    return false;
}

}  // namespace

QString ServicosOpcoesFiscaisPrograma::escolheVenda(TdtmPDV& pdv, const QString& modelo, QWidget* pai)
{
    // exec blocks until the operator closes the list, so resultado is read only after the choice
    // is made.
    Tmov_pdv_load_pre_venda lista(pdv, pai);
    lista.defineModo(QStringLiteral("cupomvenda"), modelo);
    lista.exec();
    return lista.resultado();
}

bool ServicosOpcoesFiscaisPrograma::cancelaNfce(qint64 numero, qint64 serie)
{
    if (!dtmNFE)
        return ServicosOpcoesFiscais::cancelaNfce(numero, serie);
    return TfrmPrintNotasLum::CancelarNFE(*dtmNFE, QString(), {numero, serie}, QStringLiteral("65"));
}

bool ServicosOpcoesFiscaisPrograma::reimprimeNfce(TdtmPDV& pdv, qint64 numero, qint64 numeroEcf, const QDate& data,
                                                  bool primeiraVia, bool segundaVia)
{
    if (!dtmNFE)
        return ServicosOpcoesFiscais::reimprimeNfce(pdv, numero, numeroEcf, data, primeiraVia, segundaVia);
    // The reprint may throw; the error text is shown under a fixed first line, and the call
    // reports false instead of letting the exception leave the window.
    try {
        return Reimprime_Danfe_Nfce(pdv, *dtmNFE, dtmMerkal, numero, numeroEcf, data, primeiraVia, segundaVia);
    } catch (const std::exception& e) {
        Dialogos().Confirma(QStringLiteral("DANFE da NFC-e não foi impressa.\n") + QString::fromUtf8(e.what()), QString(),
                            3);
        return false;
    }
}

bool ServicosOpcoesFiscaisPrograma::estornaCaixaGeral(qint64 numero, const QString& nomePagamento, double valor,
                                                      const QString& aPrazo)
{
    if (!Conecta_Loja())
        return false;
    // The reversal is booked with today's date from relogio() and the sale number, as text, in the
    // last argument.
    return Lanca_caixa_geral(*dtmMerkal, QStringLiteral("Estorno"), aPrazo, relogio().hoje(), valor, nomePagamento,
                             QString::number(numero));
}

bool ServicosOpcoesFiscaisPrograma::clubeDescontoAtivo()
{
    // Conecta_Loja returns true only when dtmMerkal exists, so the short-circuit keeps
    // Configuracao_Sim from running on a null module.
    return Conecta_Loja() && dtmMerkal->Configuracao_Sim(QStringLiteral("chkCresceVendas"));
}

bool ServicosOpcoesFiscaisPrograma::cancelaCompraClube(const QString& cupom)
{
    // Made at start-up when the till has its club number.
    ClubeCresceVendas* clube = Clube_Cresce_Vendas();
    // Null means no club object was made at start-up, which the message puts down to the till's
    // club setting.
    if (!clube) {
        Dialogos().Confirma(QStringLiteral("Config do Numero do PDV - Clube de desconto Não informado."), QString(), 3);
        return false;
    }
    return clube->cancelaCompra(cupom);
}

ResumoSincronizacao ServicosOpcoesFiscaisPrograma::sincronizaVendas(TdtmPDV& pdv, const QString& completa,
                                                                    const std::function<void(const QString&)>& status)
{
    ResumoSincronizacao r;
    if (!dtmMerkal)
        return ServicosOpcoesFiscais::sincronizaVendas(pdv, completa, status);
    // The result is copied field by field, and executada is set only on this path.
    const ResultadoSincronizacao s =
        Sincroniza_Pendentes(pdv, *dtmMerkal, dtmReceber, dtmNFE, QStringLiteral("T"), completa, status);
    r.executada = true;
    r.conectou = s.conectou;
    r.cuponsEnviados = s.cuponsEnviados;
    r.cancelamentosEnviados = s.cancelamentosEnviados;
    r.reducoesEnviadas = s.reducoesEnviadas;
    r.erros = s.erros;
    return r;
}
