/*
 * Rebuilds and prints the DANFE of an NFC-e that the till already recorded. Reimprime_Danfe_Nfce
 * reads the stored sale copy, the company settings, the till's series and the values the emitter
 * stored for the note, and it stops when no access key was stored. The copy then passes through
 * Venda_Nfce_Da_Copia and Monta_Nota_Da_Venda to become the note. Argumentos_Reimpressao_Danfe
 * lays out the totals block and the copy label. The printer fields come from the fiscal library,
 * and DanfeNfce prints.
 */
#include "nfce/reimpressao_danfe.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "data/config_geral.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/numeracao_nfce.h"
#include "fiscal/tlib_fiscal.h"
#include "nfce/danfe_nfce.h"
#include "nfce/empresa_nfce.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/pessoa_nfce.h"
#include "util/impostos_nota.h"

#include <QTime>

namespace {

// Formats amounts for the totals block with the "#0.00" pattern.
QString Dinheiro(double v) { return Formata_Numero(QStringLiteral("#0.00"), v); }

// Copies a stored sale item field for field into the note builder's item; the item's discount goes
// to vlr_desc_i_scan.
ItemVendaNfce Item_Nfce(const ItemCopiaVenda& i)
{
    ItemVendaNfce r;
    r.cod_item = i.numero;
    r.cod_pro = i.codigoProduto;
    r.cod_bar = i.codigoBarras;
    r.desc_pro = i.descricao;
    r.uni_med = i.unidade;
    r.qtd_ven = i.quantidade;
    r.vlr_uni = i.valorUnitario;
    r.sub_tot = i.total;
    r.ncm_pro = i.ncm;
    r.cfop_pro = i.cfop;
    r.e_servico = i.servico;
    r.cst_icms = i.cstIcms;
    r.aliq_icms = i.aliqIcms;
    r.aliq_icmsSt = i.aliqIcmsSt;
    r.trib_pc = i.cstPisCofins;
    r.aliq_pis = i.aliqPis;
    r.aliq_cofins = i.aliqCofins;
    r.vlr_desc_i_scan = i.desconto;
    return r;
}

}  // namespace

VendaNfce Venda_Nfce_Da_Copia(const CopiaVenda& c, qint64 serie, const QString& cnpjEmitente,
                              const QString& ufEmitente, const std::optional<PessoaNfce>& cliente)
{
    VendaNfce v;
    v.numero = c.numero;
    v.serie = serie;
    // Payments of 0 or less are dropped, the same filter the totals block applies.
    for (const auto& [nome, valor] : c.pagamentos)
        if (valor > 0)
            v.pagamentos.push_back({nome, valor});
    // The instalments name the customer the sale was made to.
    if (!c.cliente.isEmpty() || !c.documentoCliente.isEmpty()) {
        v.consumidorNome = c.cliente;
        v.consumidorDocumento = c.documentoCliente;
    } else {
        // The registered person passed in is used only when the copy names no customer by name or
        // by document.
        v.cliente = cliente;
    }
    v.subtotal = c.subtotal;
    v.total = c.total;
    v.descontoValor = c.desconto;
    v.acrescimoValor = c.acrescimo;
    for (const ItemCopiaVenda& i : c.itens)
        v.itens.push_back(Item_Nfce(i));
    v.cnpjEmitente = cnpjEmitente;
    v.ufEmitente = ufEmitente;
    v.hoje = c.data;
    // Only the first 8 characters of the stored time are parsed, e.g. "14:05:30.123" gives
    // 14:05:30, or 50730 seconds; an empty or unparseable time gives 0.
    const QTime hora = QTime::fromString(c.hora.left(8), QStringLiteral("HH:mm:ss"));
    v.segundosDoDia = hora.isValid() ? hora.msecsSinceStartOfDay() / 1000 : 0;
    return v;
}

ArgumentosDanfe Argumentos_Reimpressao_Danfe(const CopiaVenda& c, double impostos, bool primeiraVia,
                                             bool segundaVia)
{
    ArgumentosDanfe a;
    // The tax amount is rounded to 2 places before it is formatted, and the line ends in CRLF.
    a.linhaTributos = QStringLiteral("Valor Aprox.Impostos R$ ") + Dinheiro(Arredonda_Decimal(impostos, 2)) +
                      QStringLiteral(" (fonte IBPT )\r\n");
    // Surcharge and discount each add their own line followed by a "Total =" line, so a sale with
    // both lists the total twice.
    if (c.acrescimo > 0)
        a.totais << qMakePair(QStringLiteral("Acréscimos +"), Dinheiro(c.acrescimo))
                 << qMakePair(QStringLiteral("Total ="), Dinheiro(c.total));
    if (c.desconto > 0)
        a.totais << qMakePair(QStringLiteral("Desconto -"), Dinheiro(c.desconto))
                 << qMakePair(QStringLiteral("Total ="), Dinheiro(c.total));
    // Payment lines come after the adjustments, and the change line comes last.
    for (const auto& [nome, valor] : c.pagamentos)
        if (valor > 0)
            a.totais << qMakePair(nome, Dinheiro(valor));
    if (c.troco > 0)
        a.totais << qMakePair(QStringLiteral("Troco"), Dinheiro(c.troco));
    a.total = c.total;
    // primeiraVia takes precedence. With both copies requested, this is via 1 and
    // viaEstabelecimento carries segundaVia; with only segundaVia, it is via 2.
    if (primeiraVia) {
        a.via = 1;
        a.textoVia = QStringLiteral("Via consumidor");
        a.viaEstabelecimento = segundaVia;
    } else {
        a.via = 2;
        a.textoVia = QStringLiteral("Via estabelecimento");
    }
    return a;
}

bool Reimprime_Danfe_Nfce(TdtmPDV& pdv, TdtmNFE& nfe, TdtmMerkal* loja, qint64 numero, qint64 numeroEcf,
                          const QDate& data, bool primeiraVia, bool segundaVia)
{
    // With neither copy requested there is nothing to print, and no message is shown.
    if (!primeiraVia && !segundaVia)
        return false;
    const std::optional<CopiaVenda> copia = Le_Copia_Venda(pdv, numero, data, numeroEcf, loja);
    if (!copia) {
        Dialogos().Confirma(QStringLiteral("Venda número: ") + QString::number(numero) +
                                QStringLiteral("\nnão encontrada neste equipamento."),
                            QStringLiteral("Mensagem"), 3);
        return false;
    }
    // The company table must exist before its settings are read; a failure here returns false
    // without a message from this function.
    if (!Criar_tabela_empresa_nfce(pdv, nfe))
        return false;
    // This CNPJ keys both the company settings and the emitter's stored values for the note.
    const QString cnpj = Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString();
    const ConfigNfe empresa = Le_Config_Nfe(nfe, cnpj);
    const qint64 serie = Busca_Nros_Nfce(pdv, QStringLiteral("serie_nfce"));

    const ValoresEmissorDanfe emissor = Le_Valores_Emissor_Danfe(Troca_Nfce(nfe), cnpj, numero, QString::number(serie));
    // A blank key means no authorised note was found, so nothing is printed.
    if (emissor.chave_nfe.trimmed().isEmpty()) {
        Dialogos().Confirma(QStringLiteral("NFC-e número: ") + QString::number(numero) + QStringLiteral(" série: ") +
                                QString::number(serie) +
                                QStringLiteral("\nnão foi autorizada pelo emissor; DANFE não impresso."),
                            QStringLiteral("Mensagem"), 3);
        return false;
    }

    // The registered customer is read by the copy's customer code but used only when the copy
    // names no customer.
    const VendaNfce venda = Venda_Nfce_Da_Copia(*copia, serie, cnpj, empresa.UF_EMI, Le_Pessoa_Nfce(pdv, copia->codigoCliente));
    const NotaNfce nota = Monta_Nota_Da_Venda(venda).nota;

    // The till's own tax line, from the items' rates as the sale computed it.
    double impostos = 0;
    // Each item's rate string is looked up by NCM and the emitter's state, and its federal ("F")
    // and state ("E") parts are summed over the item subtotals without rounding; rounding happens
    // once, in the tax line.
    for (const ItemVendaNfce& i : venda.itens) {
        const QString aliquotas = Busca_Aliq_ImpostoNota(nfe, i.ncm_pro, empresa.UF_EMI);
        impostos += CalulaImpostoNota_Fed_Est(aliquotas, QStringLiteral("F"), i.sub_tot) +
                    CalulaImpostoNota_Fed_Est(aliquotas, QStringLiteral("E"), i.sub_tot);
    }
    ArgumentosDanfe args = Argumentos_Reimpressao_Danfe(*copia, impostos, primeiraVia, segundaVia);
    const TLibFiscal& lib = libFiscal();
    args.porta = lib.porta;
    // An empty NFC-e printer brand falls back to "SPOOLER".
    args.tipoImpressora = lib.marcaNfce.isEmpty() ? QStringLiteral("SPOOLER") : lib.marcaNfce;
    args.linhasAvanco = lib.linhasEntreCupons;
    // The print result is the function's result.
    return DanfeNfce(nfe).Imprimir_a_NFC_E(args, nota, empresa, emissor);
}
