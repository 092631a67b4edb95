/*
 * Walks the paid rows of a payment and gathers the card-service rows into one request: their
 * amounts in order, one transaction type per card, the rounded running total and the one service
 * code they share. At the first row that breaks a rule, a refusal message is set and the scan
 * stops. A refused result therefore holds only the rows read before that point.
 */
#include "closing/cartoes_servico.h"

#include "base/arredondamento.h"

QString CartoesServico::servico() const
{
    if (tipoCartao == QLatin1String("S"))
        return QStringLiteral("SITEF");
    if (tipoCartao == QLatin1String("C"))
        return QStringLiteral("CIELO");
    if (tipoCartao == QLatin1String("P"))
        return QStringLiteral("TEF_POS");
    if (tipoCartao == QLatin1String("M"))
        return QStringLiteral("TEF_MP");
    return QString();
}

CartoesServico Cartoes_Servico(const std::vector<FormaPagamentoVenda>& formas, bool comServico, bool nfce)
{
    CartoesServico c;
    if (!comServico)
        return c;
    int cartoes = 0;
    for (const FormaPagamentoVenda& f : formas) {
        const QString& tipo = f.Tem_Tef;
        if (f.Vlr_pago <= 0 || !(tipo == QLatin1String("S") || tipo == QLatin1String("P") ||
                                 tipo == QLatin1String("M") || tipo == QLatin1String("C")))
            continue;
        if (!c.tipoCartao.isEmpty() && c.tipoCartao != tipo) {
            c.recusa = QStringLiteral("Formas de pagamento de serviços de cartão diferentes na mesma venda.\r\n"
                                      "Use um só serviço de cartão.");
            return c;
        }
        // The count goes up before the test, so the fourth card row is refused, and
        // valores[cartoes - 1] only ever writes slots 0 to 2.
        if (++cartoes > 3) {
            c.recusa = QStringLiteral("No máximo três cartões por venda.");
            return c;
        }
        c.tipos += f.nome_merkal.contains(QLatin1String("PIX"), Qt::CaseInsensitive) ? QStringLiteral("CARTDIGI;")
                                                                                      : QStringLiteral("CRT;");
        c.valores[cartoes - 1] = f.Vlr_pago;
        c.total = Arredonda(c.total + f.Vlr_pago, 2);
        c.tipoCartao = tipo;
        c.identificadorPagamento = nfce ? f.nome_ecf : f.Ind_forma_no_ecf;
    }
    return c;
}
