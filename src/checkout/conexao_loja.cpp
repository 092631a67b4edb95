/*
 * Tells whether a database error means a lost connection, and brings the store-side databases back
 * once the server answers again. Reconecta_Loja pings the store path first, then probes each
 * connected attachment with a trivial query. It drops the dead ones and connects again whatever is
 * not connected.
 */
#include "checkout/conexao_loja.h"

#include "base/rede.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "data/firebird.h"

const char* const MENSAGEM_SERVIDOR_FORA =
    "Sem conexão com o banco de dados do servidor.\r\n"
    "O PDV volta a ele sozinho assim que o servidor responder.";

bool Conexao_Perdida(const std::exception& erro)
{
    // Only Firebird errors can mean a lost connection; any other exception gives false.
    const auto* fb = dynamic_cast<const fb::ErroFirebird*>(&erro);
    return fb && fb->conexaoPerdida();
}

namespace {

// An attachment that answers a trivial query is alive; one that fails with a
// network error is gone. Other errors say nothing about the connection.
bool Anexo_Vivo(fb::Transacao& transacao)
{
    fb::Consulta q(transacao);
    try {
        Abre_Select(q, {QStringLiteral("select 1 from rdb$database")});
    } catch (const fb::ErroFirebird& e) {
        q.fecha();
        return !e.conexaoPerdida();
    }
    q.fecha();
    return true;
}

QString Caminho(TdtmPDV& pdv, const char* chave)
{
    return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("S")).toString();
}

}  // namespace

EstadoLoja Reconecta_Loja(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe)
{
    const QString caminhoLoja = Caminho(pdv, "edt_path_BD_Merkal");
    if (!Testar_Ping(caminhoLoja))
        return EstadoLoja::Fora;
    // Taken before the probes: whether the store database, and the receivables one when given,
    // were connected when the call began.
    const bool estavam = merkal.dtbMerkal.conectado() && (!receber || receber->dtbReceber.conectado());
    if (merkal.dtbMerkal.conectado() && !Anexo_Vivo(merkal.ibtMerkal)) {
        merkal.dtmConectBanco(false);
        merkal.dtmConectBancoCx(false);  // on the same server: reconnected when next needed
    }
    // Checked even after the store reconnection above; a cash book already dropped there is no
    // longer connected and is skipped.
    if (merkal.dtbCaixa.conectado() && !Anexo_Vivo(merkal.ibtCaixa))
        merkal.dtmConectBancoCx(false);
    if (receber && receber->dtbReceber.conectado() && !Anexo_Vivo(receber->ibtReceber))
        receber->dtmConectBanco(false);
    if (nfe && nfe->dtbNFE_merkal.conectado() && !Anexo_Vivo(nfe->ibtNFE_merkal))
        nfe->dtmConectBanco_Merkal(false);

    const bool vivos = merkal.dtbMerkal.conectado() && (!receber || receber->dtbReceber.conectado());
    if (!merkal.dtmConectBanco(true, caminhoLoja))
        return EstadoLoja::Fora;
    // The receivables and invoice connections are attempted, but their outcome does not change the
    // result.
    if (receber && !receber->dtbReceber.conectado())
        receber->dtmConectBanco(true, Caminho(pdv, "edt_path_BD_Receber"));
    const QString caminhoNfe = Caminho(pdv, "edt_path_BD_Danfe");
    if (nfe && !nfe->dtbNFE_merkal.conectado() && !caminhoNfe.isEmpty())
        nfe->dtmConectBanco_Merkal(true, caminhoNfe);
    // Conectada only when the required databases were connected before and none was found dead;
    // otherwise Reconectada.
    return estavam && vivos ? EstadoLoja::Conectada : EstadoLoja::Reconectada;
}
