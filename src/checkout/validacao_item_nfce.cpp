/*
 * Maps a sale item's tax fields onto ItemParaNfce and has Testar_campo_dos_itens list what is
 * missing. When that list is not blank, it calls the optional warning and builds and shows the
 * mandatory-field message, whose TESTAR result is returned. A complete item returns true with no
 * messages.
 */
#include "checkout/validacao_item_nfce.h"

#include "base/rotina_atual.h"
#include "nfce/validacao_nfce.h"
#include "util/tger_uteis.h"

bool Validar_item_nfce(ItemVenda& item, Tger_uteis& uteis, const std::function<void()>& aviso)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Lanca_log_pdv + Vai validar item NFC-e ^ "));
    item.ncm_pro = Ncm_Oito_Digitos(item.ncm_pro);
    ItemParaNfce p;
    p.servico = item.e_servico.trimmed() == QLatin1String("T");
    p.cstIcms = item.cst_icms;
    p.aliquotaIcms = item.aliq_icms;
    p.cfop = item.cfop_pro;
    p.ncm = item.ncm_pro;
    p.unidade = item.uni_med;
    p.cstPisCofins = QString::number(item.trib_pc);
    p.aliquotaPis = item.aliq_pis;
    p.aliquotaCofins = item.aliq_cofins;
    const QString problemas = Testar_campo_dos_itens(p);
    bool aceito = true;
    if (!problemas.trimmed().isEmpty()) {
        if (aviso)
            aviso();
        uteis.MensagemObrigatorio(QStringLiteral("LIMPAR"));
        // Each CRLF-separated problem becomes one line of the message, and empty lines are
        // skipped.
        for (const QString& linha : problemas.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            uteis.MensagemObrigatorio(QStringLiteral("MONTAR"), linha);
        aceito = uteis.MensagemObrigatorio(QStringLiteral("TESTAR"), QStringLiteral("Campos para NFC-e não informados:"));
    }
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Lanca_log_pdv + Sai do validar item NFC-e ^ "));
    return aceito;
}
