/*
 * Finds or registers a fiscal device in ECF_EQUIPAMENTO by its serial text. For NFC-e and
 * non-fiscal coupon models the serial and device number come from the configured series instead of
 * the arguments. The lookup and any insert run in a transaction of their own on the checkout
 * database, apart from ibtPDV.
 */
#include "data/equipamento.h"

#include "base/textos.h"
#include "data/config_geral.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/numeracao_nfce.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"
#include "data/transacao_propria.h"

qint64 BuscaNroEquipamento(TdtmPDV& pdv, const QString& loja, const QString& ecf, const QString& versao,
                           const QString& modelo, const QString& serie)
{
    QString nroEcf = ecf;
    QString fabricacao = serie;
    const QString m = modelo.toLower();
    if (m == QLatin1String("nfce") || m == QLatin1String("ecfnaofiscal")) {
        const qint64 serieDoc =
            m == QLatin1String("nfce")
                ? Busca_Nros_Nfce(pdv, QStringLiteral("Serie_nfce"))
                : Busca_Valor_Referencia(pdv, QStringLiteral("ecf_edtSerieCNF"), QStringLiteral("I")).toLongLong();
        // Series 1 gives device number "001" and serial "nfce-serie-001", or "cnf-serie-001" for
        // the non-fiscal model.
        nroEcf = Zeros_A_Esquerda(serieDoc, 3);
        fabricacao = (m == QLatin1String("nfce") ? QStringLiteral("nfce-serie-") : QStringLiteral("cnf-serie-")) + nroEcf;
    }
    // The numbers are converted before the transaction starts, so bad text throws without touching
    // the database.
    const QString numeroLoja = Inteiro_Zero(loja);
    const QString numeroEcf = Inteiro_Zero(nroEcf);

    qint64 id = 0;
    Em_Transacao_Propria(pdv.dtbPDV, [&](fb::Transacao& t) {
        fb::Consulta c(t);
        // An existing serial returns its id and writes nothing.
        if (Abre_Select(c, {QStringLiteral("select equ_id_equip from ECF_EQUIPAMENTO where equ_fab = ") +
                            Aspas(fabricacao)})) {
            id = c.campo(0).asInteger();
            c.fecha();
            return;
        }
        // A new id is the highest plus one: highest 7 gives 8.
        id = Proximo_Numero(c, QStringLiteral("ECF_EQUIPAMENTO"), QStringLiteral("equ_id_equip"));
        Executa_Comando(c, Texto_INSERTFILE(QStringLiteral("ECF_EQUIPAMENTO"),
                                            {QStringLiteral("equ_id_equip"), QString::number(id),
                                             QStringLiteral("equ_nro_loj"), numeroLoja,
                                             QStringLiteral("equ_nro_ecf"), numeroEcf,
                                             QStringLiteral("equ_fab"), fabricacao,
                                             QStringLiteral("equ_modelo"), modelo,
                                             QStringLiteral("equ_versao"), versao},
                                            PoliticaPares::Todos));
    });
    return id;
}
