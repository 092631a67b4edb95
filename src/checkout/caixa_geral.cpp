/*
 * Posts till sales and their reversals into the separate cash-book database. It also counts
 * postings that already exist, so that a replayed posting can be skipped. Both entry points build
 * the same history line, which the count matches after splitting it across two 40-character
 * columns.
 */
#include "checkout/caixa_geral.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "data/consulta.h"
#include "data/dtm_merkal.h"
#include "data/sql_texto.h"

#include <stdexcept>

QString Historico_Caixa_Geral(const QString& tipo, const QString& referencia, const QString& nome)
{
    const bool venda = tipo == QLatin1String("Venda");
    // Any type other than "Venda" gets "Est.Vd ". For example, ("Venda", "123", "Cliente") gives
    // "Venda 123  Cliente".
    return (venda ? QStringLiteral("Venda ") : QStringLiteral("Est.Vd ")) + referencia + QStringLiteral("  ") + nome;
}

bool Lanca_caixa_geral(TdtmMerkal& merkal, const QString& tipo, const QString& aPrazo, const QDate& data,
                       double valor, const QString& nome, const QString& referencia)
{
    const bool venda = tipo == QLatin1String("Venda");
    // Other types and a disabled setting both count as success, because there is nothing to post.
    if (!venda && tipo != QLatin1String("Estorno"))
        return true;
    if (!merkal.Configuracao_Sim(QStringLiteral("chkLib_Lanc_Cx_Geral")))
        return true;

    // The cash book is a database of its own beside the store's.
    if (!merkal.dtmConectBancoCx(true))
        return false;
    const QString historico = Historico_Caixa_Geral(tipo, referencia, nome);
    // Any flag but "S", including an empty one, takes the cash path.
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

int Lancamentos_Caixa_Geral_Feitos(TdtmMerkal& merkal, const QString& tipo, const QDate& data, double valor,
                                   const QString& nome, const QString& referencia)
{
    if (!merkal.Configuracao_Sim(QStringLiteral("chkLib_Lanc_Cx_Geral")))
        return 0;
    // Throws instead of returning 0, so an unreachable cash book is never read as "not yet
    // posted".
    if (!merkal.dtmConectBancoCx(true))
        throw std::runtime_error("cash book database out of reach");
    const QString historico = Historico_Caixa_Geral(tipo, referencia, nome);
    fb::Consulta q(merkal.ibtCaixa);
    // The match uses the first 40 characters against HISTORICO and the next 40 against HISTORICO2,
    // with null read as ''. It also matches the date in MM/DD/AAAA form and the value with a
    // decimal point.
    q.SQL = {QStringLiteral("select count(*) from Mov_Caixa where HISTORICO=") + Aspas(historico.mid(0, 40)) +
             QStringLiteral(" and coalesce(HISTORICO2,'')=") + Aspas(historico.mid(40, 40)) +
             QStringLiteral(" and DATA=") + Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), data)) +
             QStringLiteral(" and VALOR=") + Valor_Com_Ponto(valor)};
    q.abre();
    const int n = int(q.campo(0).asInteger());
    q.fecha();
    return n;
}
