/*
 * Gives each of the sale's payment forms its payment index on the fiscal device and gathers what
 * the forms need from TEF. The device's list comes as one text of "index=name" entries joined by
 * "^", and each form's ECF name is looked up in it. Forms left without an index get a warning
 * message, and the TEF flags are gathered only when TEF is on.
 */
#include "checkout/indices_formas_ecf.h"

namespace {

// The index of the device entry named `nome`, or empty.
QString Indice_Do_Nome(const QStringList& entradas, const QString& nome)
{
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty())
        return QString();
    for (const QString& entrada : entradas) {
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // Names are compared trimmed and in any case: entries "01=Dinheiro^02= Cartao " and name
        // "cartao" give "02"; the first match wins.
        if (QString::compare(entrada.mid(igual + 1).trimmed(), procurado, Qt::CaseInsensitive) == 0)
            return entrada.left(igual).trimmed();
    }
    return QString();
}

}  // namespace

QString Mensagem_Forma_Sem_Indice(const QString& nomeForma)
{
    return QStringLiteral("A forma de pagamento: ") + nomeForma +
           QStringLiteral("\r\nestá sem configuração nas formas de pagamento do ECF.");
}

IndicesFormasEcf Preenche_Indices_Formas_Ecf(std::vector<FormaPagamentoVenda>& formas,
                                             const QString& formasDispositivo, bool modoImpressora,
                                             bool tefHabilitado)
{
    IndicesFormasEcf r;
    const QStringList entradas = formasDispositivo.split(QLatin1Char('^'), Qt::SkipEmptyParts);
    for (FormaPagamentoVenda& f : formas) {
        // In printer mode every form gets index "01".
        f.Ind_forma_no_ecf = modoImpressora ? QStringLiteral("01") : Indice_Do_Nome(entradas, f.nome_ecf);
        if (f.Ind_forma_no_ecf.isEmpty())
            r.semIndice << Mensagem_Forma_Sem_Indice(f.nome_merkal);
        if (!tefHabilitado)
            continue;
        const QString& tef = f.Tem_Tef;
        if (tef == QLatin1String("C"))
            r.tefDiscado = true;
        if (tef == QLatin1String("S"))
            r.tefSitef = true;
        if (tef == QLatin1String("C") || tef == QLatin1String("S") || tef == QLatin1String("P") ||
            tef == QLatin1String("M"))
            r.recebeContaTef = true;
    }
    return r;
}
