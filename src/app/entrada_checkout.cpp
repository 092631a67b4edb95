/*
 * Reads the checkout number from a menu option and opens or closes the three databases the
 * checkout needs, each path taken from the local settings.
 */
#include "app/entrada_checkout.h"

#include "base/dialogos.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"

int Numero_Do_Checkout(const QString& opcao)
{
    const qsizetype igual = opcao.indexOf(QLatin1Char('='));
    const QString numero = igual < 0 ? QString() : opcao.mid(igual + 1).trimmed();
    bool ok = false;
    // The leading '0' lets an empty number parse: "mov_pdv=2" gives "02", so 2; "mov_pdv=" gives
    // "0", so 0; "mov_pdv=x" fails, so 0.
    const int n = (QLatin1Char('0') + numero).toInt(&ok);
    return ok ? n : 0;
}

namespace {

QString Caminho(TdtmPDV& pdv, const char* chave)
{
    return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("S")).toString();
}

// Yields false so that each failed connection returns in one statement.
bool Falhou(const char* banco)
{
    Dialogos().Confirma(QStringLiteral("Não foi possivel conexao com Banco de dados %1.").arg(QLatin1String(banco)),
                        QString(), 3);
    return false;
}

}  // namespace

bool Conecta_Bancos_Do_Checkout(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, TdtmReceber& receber)
{
    if (!merkal.dtmConectBanco(true, Caminho(pdv, "edt_path_BD_Merkal")))
        return Falhou("Merkal");
    // A missing invoice module counts as a failed Danfe connection, and the store database opened
    // just before stays open.
    if (!nfe || !nfe->dtmConectBanco_Merkal(true, Caminho(pdv, "edt_path_BD_Danfe")))
        return Falhou("Danfe");
    if (!receber.dtmConectBanco(true, Caminho(pdv, "edt_path_BD_Receber")))
        return Falhou("Receber");
    return true;
}

void Desconecta_Bancos_Do_Checkout(TdtmMerkal& merkal, TdtmNFE* nfe, TdtmReceber& receber)
{
    merkal.dtmConectBanco(false);
    // Skipped when the invoice module was never made.
    if (nfe)
        nfe->dtmConectBanco_Merkal(false);
    receber.dtmConectBanco(false);
}
