/*
 * Maps the fiscal-printer model and state enums to their texts by position, so each enum's order
 * must match its list's order.
 */
#include "fiscal/componente_ecf.h"

const QStringList& Nomes_Modelos_Ecf()
{
    static const QStringList nomes = {
        QStringLiteral("ecfNenhum"),    QStringLiteral("ecfNaoFiscal"), QStringLiteral("ecfBematech"),
        QStringLiteral("ecfSweda"),     QStringLiteral("ecfDaruma"),    QStringLiteral("ecfSchalter"),
        QStringLiteral("ecfMecaf"),     QStringLiteral("ecfYanco"),     QStringLiteral("ecfDataRegis"),
        QStringLiteral("ecfUrano"),     QStringLiteral("ecfICash"),     QStringLiteral("ecfQuattro"),
        QStringLiteral("ecfFiscNET"),   QStringLiteral("ecfEpson"),     QStringLiteral("ecfNCR"),
        QStringLiteral("ecfSwedaSTX"),  QStringLiteral("ecfEscECF"),    QStringLiteral("ecfECFVirtual"),
    };
    return nomes;
}

QString Nome_Modelo_Ecf(ModeloEcf modelo)
{
    // QStringList::value returns an empty string for a position outside the list.
    return Nomes_Modelos_Ecf().value(static_cast<int>(modelo));
}

QString Texto_Estado_Ecf(EstadoEcf estado)
{
    static const QStringList textos = {
        QStringLiteral("ECF não incializada"), QStringLiteral("Erro desconhecido"),
        QStringLiteral("Livre"),               QStringLiteral("Em venda"),
        QStringLiteral("Em pagamento"),        QStringLiteral("Em relatório"),
        QStringLiteral("ECF Bloqueado"),       QStringLiteral("ECF requer Redução Z"),
        QStringLiteral("ECF requer Leitura X"), QStringLiteral("Não fiscal"),
    };
    // A state outside the list gives an empty text.
    return textos.value(static_cast<int>(estado));
}
