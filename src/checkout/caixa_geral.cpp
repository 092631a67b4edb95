#include "checkout/caixa_geral.h"

#include "data/dtm_merkal.h"

bool Lanca_caixa_geral(TdtmMerkal& merkal, const QString& tipo, const QString& aPrazo, const QDate& data,
                       double valor, const QString& nome, const QString& referencia)
{
    const bool venda = tipo == QLatin1String("Venda");
    if (!venda && tipo != QLatin1String("Estorno"))
        return true;
    if (!merkal.Configuracao_Sim(QStringLiteral("chkLib_Lanc_Cx_Geral")))
        return true;

    const QString historico =
        (venda ? QStringLiteral("Venda ") : QStringLiteral("Est.Vd ")) + referencia + QStringLiteral("  ") + nome;
    if (aPrazo != QLatin1String("S")) {
        const QString conta = merkal.Busca_Valor_Referencia_merkal(venda ? QStringLiteral("pc_Venda_Vista")
                                                                         : QStringLiteral("pc_Est_Venda_Vista"));
        // The money account is a plain account number; anything else reads as none.
        const qint64 contaDinheiro = merkal.Busca_Valor_Referencia_merkal(QStringLiteral("pc_Ven_din")).trimmed().toLongLong();
        return merkal.LancaCaixaGeral(conta, historico, contaDinheiro, data, valor);
    }
    if (!merkal.Configuracao_Sim(QStringLiteral("chkLancaCx_V_Prazo")))
        return true;
    const QString conta = merkal.Busca_Valor_Referencia_merkal(venda ? QStringLiteral("Pc_Venda_Prazo")
                                                                     : QStringLiteral("Pc_Est_Venda_Prazo"));
    return merkal.LancaCaixaGeral(conta, historico, 0, data, valor);
}
