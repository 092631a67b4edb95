/*
 * Issues the NFC-e of a closing. Reserva_Numero_Nfce keeps the sale's number and series from one
 * attempt to the next. executa reserves them and runs processa, which fills a VendaNfce from the
 * sale, its payment and its cards, builds the note and sends it; executa then keeps or drops the
 * number according to the result. processa leaves the built note in nota_ and the emitter settings
 * in empresa_, which imprimeDanfe and recebimento read afterwards, so those two depend on processa
 * having reached the build. The NFC-e panel is switched on for each attempt and off at its end.
 */
#include "closing/etapa_nfce.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/rotina_atual.h"
#include "base/textos.h"
#include "checkout/tmov_pdv.h"
#include "checkout/venda_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/numeracao_nfce.h"
#include "data/sql_texto.h"
#include "fiscal/tlib_fiscal.h"
#include "nfce/danfe_nfce.h"
#include "nfce/emissao_nfce.h"
#include "nfce/empresa_nfce.h"
#include "nfce/envio_url_nfce.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/nota_da_venda.h"
#include "nfce/pessoa_nfce.h"
#include "util/tger_uteis.h"

#include <memory>

namespace {

QString Dinheiro(double v) { return Formata_Numero(QStringLiteral("#0.00"), v); }

// A fuel's data from the store's products and its ANP description.
std::optional<CombustivelNfce> Combustivel(TdtmMerkal& merkal, qint64 produto)
{
    // A closed connection, an unknown product or any database error gives nullopt.
    try {
        if (!merkal.dtbMerkal.conectado())
            return std::nullopt;
        fb::Consulta q(merkal.ibtMerkal);
        if (!Abre_Select(q, {QStringLiteral("select Cod_anp,ind_uni_trib,uni_trib,pGLP,pGNn,pGNi,vPart from Mercadorias"),
                             QStringLiteral("where Cod_Red=") + Inteiro_Sql(produto)}))
            return std::nullopt;
        CombustivelNfce c;
        c.cod_anp = q.campo(0).asString().trimmed();
        c.ind_uni_trib = q.campo(1).asFloat();
        c.uni_trib = q.campo(2).asString().trimmed();
        c.pGLP = q.campo(3).asFloat();
        c.pGNn = q.campo(4).asFloat();
        c.pGNi = q.campo(5).asFloat();
        c.vPart = q.campo(6).asFloat();
        q.fecha();
        // The ANP code is matched as the integer of its digits; a missing description leaves
        // desc_anp empty but keeps the other fields.
        if (Abre_Select(q, {QStringLiteral("select desc_anp from TABELA_ANP"),
                            QStringLiteral("where cod_anp=") + Inteiro_Sql(Apenas_Digitos(c.cod_anp).toLongLong())}))
            c.desc_anp = q.campo(0).asString().trimmed();
        q.fecha();
        return c;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A field-by-field copy into the note's item type: a field added to ItemVenda reaches the note
// only if it is copied here.
ItemVendaNfce Item_Nfce(const ItemVenda& i)
{
    ItemVendaNfce r;
    r.item_ativo = i.item_ativo;
    r.cod_item = i.cod_item;
    r.cod_pro = i.cod_pro;
    r.cod_bar = i.cod_bar;
    r.desc_pro = i.desc_pro;
    r.uni_med = i.uni_med;
    r.qtd_ven = i.qtd_ven;
    r.vlr_uni = i.vlr_uni;
    r.sub_tot = i.sub_tot;
    r.ncm_pro = i.ncm_pro;
    r.cod_cest = i.cod_cest;
    r.cBenef = i.cBenef;
    r.cfop_pro = i.cfop_pro;
    r.e_servico = i.e_servico;
    r.cst_icms = i.cst_icms;
    r.aliq_icms = i.aliq_icms;
    r.aliq_bc_icm = i.aliq_bc_icm;
    r.aliq_icmsSt = i.aliq_icmsSt;
    r.aliqFcp = i.aliqFcp;
    r.trib_pc = i.trib_pc;
    r.aliq_pis = i.aliq_pis;
    r.aliq_cofins = i.aliq_cofins;
    r.vlr_desc_i_scan = i.vlr_desc_i_scan;
    return r;
}

}  // namespace

bool Reserva_Numero_Nfce(TdtmPDV& pdv, VendaPdv& venda)
{
    NumeroNfceVenda& n = venda.numeroNfce();
    // An already reserved number is reused, so a refused note goes out again under the same number
    // and series.
    if (n.numero > 0)
        return true;
    try {
        n.serie = Busca_Nros_Nfce(pdv, QStringLiteral("serie_nfce"));
        n.numero = Busca_Nros_Nfce(pdv, QStringLiteral("numero_nfce"));
    } catch (const std::exception& e) {
        // If either look-up throws, both values are cleared, so no half reservation survives.
        n = {};
        Dialogos().Mensagem(QStringLiteral("Número da NFC-e não foi reservado.\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // A returned number of 0 counts as failure even without an exception; the next call then tries
    // to reserve again.
    return n.numero > 0;
}

EtapaNfce::EtapaNfce(Tmov_PDV& tela, const EstadoFechamento& estado) : tela_(tela), estado_(estado) {}

qint64 EtapaNfce::executa(const FechamentoCupom& dados)
{
    VendaPdv& venda = estado_.venda;
    if (!estado_.nfe) {
        Dialogos().Mensagem(QStringLiteral("Banco de dados da nota fiscal eletrônica não está disponível."));
        // 0 is executa's sign that no note was authorised.
        return 0;
    }
    if (!Reserva_Numero_Nfce(estado_.pdv, venda))
        return 0;
    tela_.say_status_frente(QStringLiteral("Aguarde retorno NFC-e..."));
    tela_.painelNfce(QStringLiteral("ativa"));
    int resultado = NfceNaoAutorizada;
    try {
        resultado = processa(dados);
    } catch (const std::exception& e) {
        Dialogos().Mensagem(QStringLiteral("Nota NFC-e ") + QString::number(venda.numeroNfce().numero) +
                            QStringLiteral(" nao Gerada\n\r") + QString::fromUtf8(e.what()));
        resultado = NfceNaoAutorizada;
    }
    qint64 numero = 0;
    // Only an authorised note returns its number; every other result returns 0.
    if (resultado == NfceAutorizada) {
        numero = venda.numeroNfce().numero;
    } else if (resultado == NfceNaoAutorizada || resultado == NfceCartaoIncompleto) {
        if (resultado == NfceNaoAutorizada) {
            // A note the emitter cancelled (998) or denied is gone for good:
            // the sale takes a fresh number at its next closing.
            EmissaoNfce emissao(Troca_Nfce(*estado_.nfe), *estado_.nfe);
            const SituacaoNota s = emissao.situacao(venda.numeroNfce().numero, venda.numeroNfce().serie);
            // Any other refusal keeps the pair for a resend of the same note.
            if (s.resultado == 998 || s.status == 6)
                venda.numeroNfce() = {};
            Dialogos().Mensagem(QStringLiteral("NFC-e não autorizada.\r\nrealize novamente o fechamento da venda."));
        }
    } else if (resultado == NfceSemResposta) {
        // No answer keeps the reserved number, shows no message and recreates the exchange through
        // Recria_Troca_Nfce.
        Recria_Troca_Nfce();
    }
    tela_.painelNfce(QStringLiteral("desativa"));
    return numero;
}

int EtapaNfce::processa(const FechamentoCupom& dados)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Processa_Nfc_e_Valida"));
    TdtmNFE& nfe = *estado_.nfe;
    TdtmPDV& pdv = estado_.pdv;
    VendaPdv& venda = estado_.venda;
    const PagamentoVenda& pagamento = venda.pagamento();
    // If the emitter's company table cannot be set up, processa stops before anything is built.
    if (!Criar_tabela_empresa_nfce(pdv, nfe))
        return NfceNaoAutorizada;
    const QString cnpj = Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString();
    empresa_ = Le_Config_Nfe(nfe, cnpj);

    VendaNfce v;
    v.observacao = dados.mensagem;
    // Card data typed or read for the sale goes into the remark.
    QStringList autorizacoes;
    for (const CartaoVenda& c : venda.cartoes())
        if (!c.autorizacao.trimmed().isEmpty())
            autorizacoes << c.autorizacao.trimmed();
    if (!autorizacoes.isEmpty())
        v.observacao += QStringLiteral("\r\nAutoricacao do Cartao: ") + autorizacoes.join(QStringLiteral(" / "));
    // Rows paid with 0 or less are left out; a single row with instalments marks the whole note as
    // on account.
    for (const FormaPagamentoVenda& f : pagamento.formas) {
        if (f.Vlr_pago <= 0)
            continue;
        v.pagamentos.push_back({f.nome_merkal, f.Vlr_pago});
        if (f.tem_parcelas == QLatin1String("S"))
            v.aPrazo = true;
    }
    v.numero = venda.numeroNfce().numero;
    v.serie = venda.numeroNfce().serie;
    v.cliente = Le_Pessoa_Nfce(pdv, pagamento.cliente.codigo);
    v.consumidorNome = pagamento.cliente.nome;
    v.consumidorDocumento = pagamento.cliente.cpfCnpj;
    v.consumidorCidade = pagamento.cliente.cidade;
    v.subtotal = pagamento.subtotal;
    v.total = pagamento.total;
    v.descontoPercentual = pagamento.descontoPercentual;
    v.descontoValor = pagamento.descontoValor;
    v.acrescimoValor = pagamento.acrescimoValor;
    for (const CartaoVenda& c : venda.cartoes())
        v.cartoes.push_back({c.bandeira.trimmed().toInt(), c.cnpj, c.autorizacao});
    v.comDadosCartao = comDadosCartao;
    // Only sold items go in, never the blank pending record or inactive records.
    for (const ItemVenda& i : venda.itensVendidos())
        v.itens.push_back(Item_Nfce(i));
    v.cnpjEmitente = cnpj;
    v.ufEmitente = empresa_.UF_EMI;
    v.hoje = relogio().hoje();
    v.segundosDoDia = relogio().segundosDoDia();
    TdtmMerkal& merkal = estado_.merkal;
    // Passed as a function, so the database is read only for the products the builder asks about.
    // It captures merkal by reference and must not outlive this call.
    v.combustivel = [&merkal](qint64 produto) { return Combustivel(merkal, produto); };

    for (const QString& linha : Cabecalho_Painel_Nfce(empresa_))
        tela_.painelNfce(QStringLiteral("print"), linha);
    NotaDaVenda montada = Monta_Nota_Da_Venda(v);
    for (const QString& linha : montada.painel)
        tela_.painelNfce(QStringLiteral("print"), linha);
    // nota_ is replaced before the missing-field check, so imprimeDanfe and recebimento see this
    // build even when it is never sent.
    nota_ = std::move(montada.nota);
    if (!montada.camposFaltando.isEmpty()) {
        Tger_uteis proprio(&pdv, &estado_.merkal);
        // The shared helper is used when one exists; otherwise a local one lives only for this
        // message.
        Tger_uteis& u = ger_uteis ? *ger_uteis : proprio;
        // The list is cleared, filled one missing field at a time and then shown under its
        // heading.
        u.MensagemObrigatorio(QStringLiteral("LIMPAR"));
        for (const QString& m : montada.camposFaltando)
            u.MensagemObrigatorio(QStringLiteral("MONTAR"), m);
        u.MensagemObrigatorio(QStringLiteral("TESTAR"), QStringLiteral("Campos não informados:"));
        return NfceCartaoIncompleto;
    }

    EmissaoNfce emissao(Troca_Nfce(nfe), nfe);
    emissao.tabelaDireta = true;
    if (v.cliente) {
        // The customer's addresses go with the e-mail request when the
        // receivables database has them.
        const fb::Consulta& q = pdv.qryPessoa();
        // The e-mail comes from the checkout's customer query; when that query has no PES_EMAIL
        // column, no address is set.
        if (q.temCampo(QStringLiteral("PES_EMAIL")))
            emissao.emailCliente = q.campo(QStringLiteral("PES_EMAIL")).asString().trimmed();
    }
    // The post's result is discarded, so a failed report does not change the note's outcome.
    emissao.relatorioEnvio = [&pdv](const QString& c, const QString& tipo, double valor, const QDate& emissao) {
        (void)Envia_post_url(pdv, c, tipo, valor, emissao);
    };
    // executa compares the emitter's result code with the Nfce constants.
    return emissao.NotaEletronica_NFC_E(nota_, empresa_);
}

void EtapaNfce::imprimeDanfe(const FechamentoCupom& dados)
{
    tela_.say_status_frente(QStringLiteral("Aguarde imprimindo NFC-e..."));
    const VendaPdv& venda = estado_.venda;
    const PagamentoVenda& pagamento = venda.pagamento();
    const TLibFiscal& lib = libFiscal();
    ArgumentosDanfe args;
    // The federal and state taxes are summed and then rounded once, e.g. 1.234 + 2.345 = 3.579
    // gives "3.58".
    args.linhaTributos = QStringLiteral("Valor Aprox.Impostos R$ ") +
                         Dinheiro(Arredonda_Decimal(dados.impostoFederal + dados.impostoEstadual, 2)) +
                         QStringLiteral(" (fonte IBPT )\r\n");
    args.porta = lib.porta;
    args.via = 1;
    // Surcharge and discount each add their own line followed by a "Total =" line.
    if (pagamento.acrescimoValor > 0)
        args.totais << qMakePair(QStringLiteral("Acréscimos +"), Dinheiro(pagamento.acrescimoValor))
                    << qMakePair(QStringLiteral("Total ="), Dinheiro(pagamento.total));
    if (pagamento.descontoValor > 0)
        args.totais << qMakePair(QStringLiteral("Desconto -"), Dinheiro(pagamento.descontoValor))
                    << qMakePair(QStringLiteral("Total ="), Dinheiro(pagamento.total));
    bool parcelado = false;
    const FormaPagamentoVenda* ultima = nullptr;
    // Paid rows go in payment order; ultima ends as the last paid row, whose forma_vinc decides
    // the establishment copy.
    for (const FormaPagamentoVenda& f : pagamento.formas) {
        if (f.Vlr_pago <= 0)
            continue;
        args.totais << qMakePair(f.nome_merkal, Dinheiro(f.Vlr_pago));
        parcelado = parcelado || f.tem_parcelas == QLatin1String("S");
        ultima = &f;
    }
    if (pagamento.troco > 0)
        args.totais << qMakePair(QStringLiteral("Troco"), Dinheiro(pagamento.troco));
    args.total = pagamento.total;
    if (!dados.listaDescontos.trimmed().isEmpty())
        args.descontos = dados.listaDescontos.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    args.textoVia = QStringLiteral("Via consumidor");
    // With no NFC-e printer brand configured, the DANFE goes to the spooler.
    args.tipoImpressora = lib.marcaNfce.isEmpty() ? QStringLiteral("SPOOLER") : lib.marcaNfce;
    args.linhasAvanco = lib.linhasEntreCupons;
    // A sale on instalments with a linked receipt keeps the establishment's copy.
    args.viaEstabelecimento =
        parcelado && ultima && ultima->forma_vinc.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0;

    TdtmNFE& nfe = *estado_.nfe;
    TfrmNFE_2G& troca = Troca_Nfce(nfe);
    const ValoresEmissorDanfe emissor = Le_Valores_Emissor_Danfe(troca, nota_.tblNotas.cnpj_emitente,
                                                                 venda.numeroNfce().numero,
                                                                 QString::number(venda.numeroNfce().serie));
    DanfeNfce(nfe).Imprimir_a_NFC_E(args, nota_, empresa_, emissor);
}

QString EtapaNfce::recebimento()
{
    if (!estado_.nfe)
        return QString();
    const NumeroNfceVenda& n = estado_.venda.numeroNfce();
    // The dhRecebimento of the stored response for model 65, this number and this series; the
    // result is empty when the NFC-e database is absent.
    return Troca_Nfce(*estado_.nfe).Numero_do_Status(nota_.tblNotas.cnpj_emitente, QStringLiteral("memo_resp^dhRecebimento"),
                                                    QStringLiteral("65"), n.numero, QString::number(n.serie));
}
