/*
 * Records a closed sale in stages that each end in a commit of their own. gravaLocal writes the
 * coupon, payments, instalments, items and price corrections to the local database; the cash book
 * is posted next; gravaLoja then writes and commits the store side; marcaSincronizada sets the
 * sent mark and drops the journal in a last local commit. The private Cupom carries the keys,
 * postings and titles from the local stage to the later ones. Every store-side failure goes
 * through desfazLoja, which rolls back each module it holds. Each named step passes through etapa,
 * so a hook can stop the recording at that point.
 */
#include "checkout/gravacao_venda.h"

#include "base/arredondamento.h"
#include "base/datas.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "checkout/caixa_geral.h"
#include "checkout/cupom_loja.h"
#include "checkout/diario_fechamento.h"
#include "checkout/pagamento_venda.h"
#include "checkout/sincronizacao_vendas.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "util/estoque_mercadoria.h"
#include "util/lancamento_caixa.h"

#include <algorithm>

namespace {

// Saved pre-sale rows keyed by Pre_id; gravaLocal deletes those of a loaded pre-sale, and those of
// Pre_id 0 when the sale has no journal.
const QString TABELA_RECUPERACAO = QStringLiteral("TMP_PREVENDA_ITEM");

// Short forms for the SQL text of an integer and of a decimal value written with a point.
QString Int(qint64 n) { return Inteiro_Sql(n); }
QString Num(double v) { return Valor_Com_Ponto(v); }

// Device counters come as text; only their digits make the number.
qint64 Numero_Do_Dispositivo(const QString& nome)
{
    // A reply with no digits at all gives 0, since an empty string converts to 0.
    return Apenas_Digitos(Info_Impressora(nome)).toLongLong();
}

// A module that is missing or was never connected is out of reach: no
// statement may try to connect it in the middle of a sale.
bool conectado(const TdtmMerkal* m) { return m && m->dtbMerkal.conectado(); }
bool conectado(const TdtmReceber* r) { return r && r->dtbReceber.conectado(); }

// Reads a reference value as type "I"; text that is not a whole number becomes 0.
qint64 Inteiro_Config(TdtmPDV& pdv, const char* chave)
{
    return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("I")).toLongLong();
}

}  // namespace

// Always marks the sale completed (status "T") and copies the payment's totals and customer as
// they stand; only the moving of stock depends on the kind of sale.
DadosGravacao Dados_Gravacao_Da_Venda(const VendaPdv& venda, int preVenda)
{
    const PagamentoVenda& pagamento = venda.pagamento();
    const ClientePagamento& cliente = pagamento.cliente;
    DadosGravacao d;
    d.status = QStringLiteral("T");
    // The || binds before ?:, so either condition alone gives "F".
    d.baixaEstoque = venda.recebimentoCartao() || venda.reimpressaoOutroPdv() ? QStringLiteral("F") : QStringLiteral("T");
    for (const FormaPagamentoVenda& f : pagamento.formas) {
        // Forms with nothing paid leave no payment row and no cash-book posting.
        if (f.Vlr_pago <= 0)
            continue;
        d.pagamentos.push_back({f.Codigo, f.nome_merkal, f.Vlr_pago, f.tem_parcelas == QLatin1String("S"), f.nro_dias});
        // Rounded to cents after each addition so binary error cannot build up: 0.1 plus 0.2 would
        // otherwise be 0.30000000000000004.
        d.pago = Arredonda_Decimal(d.pago + f.Vlr_pago, 2);
    }
    // A card number of 0 or less becomes empty, so no card is written with the coupon and the
    // points lookup gets empty text.
    d.cartaoFidelidade = cliente.cartaoFidelidade > 0 ? QString::number(cliente.cartaoFidelidade) : QString();
    d.nomeCliente = cliente.nome;
    d.cpfCnpj = cliente.cpfCnpj;
    d.endereco1 = cliente.endereco;
    d.endereco2 = cliente.cidade;
    d.cliente = pagamento.clienteAprovado;
    d.subtotal = pagamento.subtotal;
    d.acrescimo = pagamento.acrescimoValor;
    d.desconto = pagamento.descontoValor;
    d.total = pagamento.total;
    d.troco = pagamento.troco;
    d.preVenda = preVenda;
    return d;
}

// The reference text changes only after a payment on account, and that payment still carries the
// previous text: with COO 1234 and payments cash, on account, card, the references are "1234-"
// plus the first payment's name twice, then "1234-Venda a Prazo". No payments give no postings.
std::vector<LancamentoVenda> Lancamentos_Da_Venda(const DadosGravacao& dados, qint64 coo)
{
    std::vector<LancamentoVenda> lancamentos;
    QString forma;
    for (const PagamentoGravacao& p : dados.pagamentos) {
        if (lancamentos.empty())
            forma = Nome_Pagamento_Venda(p.nome);
        lancamentos.push_back({p.aPrazo ? QStringLiteral("S") : QStringLiteral("N"), p.valor,
                               Int(coo) + QStringLiteral("-") + forma});
        if (p.aPrazo)
            forma = QStringLiteral("Venda a Prazo");
    }
    return lancamentos;
}

// The store's copy of the coupon with the local keys and what the recording
// still owes once the local sale is committed.
struct GravacaoVenda::Cupom : CupomLoja {
    // id1 and id2 form the local coupon key; ccf is the device counter read with it; cxId is the
    // cash movement, 0 when the sale made none, and it is part of the key marcaSincronizada
    // matches.
    qint64 id1 = 0, id2 = 0, ccf = 0, cxId = 0;
    // Postings for the cash book and titles for receivables, both built in gravaLocal and only
    // used after the local commit.
    std::vector<LancamentoVenda> lancamentos;
    std::vector<TituloReceber> titulos;
    double pontosFidelidade = 0;
    // The journal marcaSincronizada deletes with the sent mark; 0 when the cash book was not
    // posted or the sale has no journal.
    qint64 diarioAFechar = 0;
};

GravacaoVenda::GravacaoVenda(TdtmPDV& pdv, TdtmMerkal* merkal, TdtmReceber* receber, TdtmNFE* nfe, int numeroPdv)
    : pdv_(pdv), merkal_(merkal), receber_(receber), nfe_(nfe), numeroPdv_(numeroPdv)
{
}

// The hook runs before the checkpoint, so a hook that throws stops the step inside the caller's
// try block, which then rolls back; "commit local" gets its own checkpoint text.
void GravacaoVenda::etapa(const QString& nome)
{
    if (antesDaEtapa)
        antesDaEtapa(nome);
    Ponto_Controle(nome == QLatin1String("commit local") ? QStringLiteral("gravacao: antes do commit local")
                                                         : QStringLiteral("gravacao: ") + nome);
}

ResultadoGravacao GravacaoVenda::Gravar_a_venda(const VendaPdv& venda, const DadosGravacao& dados)
{
    return Gravar_a_venda(venda.itensVendidos(), dados);
}

ResultadoGravacao GravacaoVenda::Gravar_a_venda(const std::vector<ItemVenda>& itens, const DadosGravacao& dados)
{
    ResultadoGravacao r;
    Cupom c;
    // Cleared before the local stage appends to it, so the text holds only this call's payments,
    // including whatever part a failed recording had written.
    textoClube_.clear();
    try {
        gravaLocal(itens, dados, c);
        // Still inside the try: a hook that throws here rolls the whole local sale back just
        // before the commit.
        etapa(QStringLiteral("commit local"));
    } catch (const std::exception&) {
        // Rolled back whole; the recovery rows and the journal stay, so the
        // sale is recorded later or its items restored.
        pdv_.dtmRollback();
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_COMMIT_FALHOU), QString(), 3);
        // Nothing was recorded: every result field stays false or 0.
        return r;
    }
    // A commit that fails also returns everything false.
    if (!pdv_.dtmPdvCommit())
        return r;
    r.gravadaLocal = true;
    r.id1 = c.id1;
    r.id2 = c.id2;
    r.coo = c.coo;
    Ponto_Controle(QStringLiteral("gravacao: depois do commit local"));

    // The synchronisation of pending sales never posts the cash book, so it
    // is posted once here, whatever happens to the store side. A journaled
    // sale keeps its journal until the cash book has it.
    const bool caixa = lancaCaixaGeral(c.lancamentos, c.data, c.nome, false);
    Ponto_Controle(QStringLiteral("gravacao: depois do caixa geral"));
    // The journal goes with the coupon's "sent" mark, in its commit; a store
    // side that does not complete lets it go on its own.
    c.diarioAFechar = caixa ? dados.diario : 0;
    // gravadaLocal is already true here; sincronizada alone reports the store side.
    r.sincronizada = gravaLoja(itens, dados, c);
    if (!r.sincronizada && c.diarioAFechar > 0)
        fechaDiario(c.diarioAFechar);
    if (!r.sincronizada)
        return r;

    // The sale is settled; these only follow it.
    try {
        // A throwing club export also skips the synchronisation of pending sales, but the result
        // still reports the sale as sent.
        if (etapas_.exportaClube)
            etapas_.exportaClube(textoClube_);
        if (etapas_.sincronizaPendentes)
            etapas_.sincronizaPendentes(dados.status);
    } catch (const std::exception&) {
    }
    return r;
}

void GravacaoVenda::gravaLocal(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, Cupom& c)
{
    // BuscaId2_ecf may restart ecf_id_1 after id1 is taken, so these two lines keep this order.
    c.id1 = pdv_.BuscaGerador(QStringLiteral("ecf_id_1"));
    c.id2 = BuscaId2_ecf(pdv_, c.id1);

    // A COO given by the caller wins over the device's counter.
    c.coo = dados.coo > 0 ? dados.coo : Numero_Do_Dispositivo(QStringLiteral("nrocoo"));
    c.ccf = Numero_Do_Dispositivo(QStringLiteral("nroccf"));
    // An unreadable device date leaves c.data invalid, and the check below falls back to today.
    c.data = QDate::fromString(Info_Impressora(QStringLiteral("Data")), QStringLiteral("dd/MM/yyyy"));
    c.hora = Info_Impressora(QStringLiteral("Hora"));
    c.modelo = libFiscal().tipoDispositivo;
    // Only with the NFC-e model and a hook set; the reply is read as a dd/MM/yyyy date in its
    // first 10 characters and an hh:mm:ss time from position 11.
    if (c.modelo == QLatin1String("NFC-E") && etapas_.recebimentoNfce) {
        // An NFC-e is dated by its authorisation.
        const QString recebimento = etapas_.recebimentoNfce();
        const QString data = recebimento.left(10);
        // An empty reply or that fixed date keeps the device's date and time; a date that does not
        // parse still replaces the time, and the day then comes from the clock.
        if (!data.isEmpty() && data != QLatin1String("30/12/1899")) {
            c.data = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
            c.hora = recebimento.mid(11, 8);
        }
    }
    if (!c.data.isValid())
        c.data = relogio().hoje();

    c.vendedor = Inteiro_Config(pdv_, "Codigo_do_vendedor");
    c.empresa = Empresa_Do_Pdv(pdv_, numeroPdv_);
    c.cliente = dados.cliente;
    c.subtotal = dados.subtotal;
    c.acrescimo = dados.acrescimo;
    c.desconto = dados.desconto;
    c.total = dados.total;
    c.pago = dados.pago;
    c.troco = dados.troco;
    c.baixaEstoque = dados.baixaEstoque;
    // Points are counted only for a completed sale; a cancelled one keeps 0 and writes no points
    // to the store.
    if (dados.status == QLatin1String("T"))
        c.pontosFidelidade = Pontos_Da_Venda(pdv_, dados.cartaoFidelidade, dados.total, dados.baixaEstoque);
    // Cut once here, so the instalment rows, titles, cash-book postings and store coupon all carry
    // the same text; Completa_Caixa_Geral cuts the name to the same 49 characters.
    c.nome = dados.nomeCliente.left(49);
    c.endereco1 = dados.endereco1.left(50);
    c.endereco2 = dados.endereco2.left(30);
    c.cpf = dados.cpfCnpj.left(18);
    // The device number of this till's equipment row; with no row numeroEcf keeps its default, and
    // the query is closed either way.
    if (pdv_.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("ECF_EQUIPAMENTO"),
                                  QStringLiteral("equ_id_equip=") + Int(equipamento_), QString(),
                                  QStringLiteral("equ_nro_ecf")))
        c.numeroEcf = pdv_.qrySelect1.campo(QStringLiteral("equ_nro_ecf")).asInteger();
    pdv_.qrySelect1.fecha();

    const bool completa = dados.status == QLatin1String("T");
    const bool baixa = dados.baixaEstoque == QLatin1String("T");
    // A cash movement is made only for a completed sale that moves stock, each payment passed as
    // five strings: code, name, value, S or N, days; otherwise cxId stays 0.
    if (completa && baixa) {
        QStringList pagamentos;
        for (const PagamentoGravacao& p : dados.pagamentos)
            pagamentos << Int(p.codigo) << p.nome << Num(p.valor) << (p.aPrazo ? "S" : "N") << Int(p.dias);
        c.cxId = Lanca_mov_caixa(pdv_, pagamentos, dados.troco, QStringLiteral("E"), {});
    }

    // Payments on account are instalments 1..k of one title worth their sum.
    int totalParcelas = 0;
    double valorTitulo = 0;
    // Two payments on account of 40 and 60 make instalments 1 and 2 of 2, each worth its own
    // amount, of one title worth 100.
    for (const PagamentoGravacao& p : dados.pagamentos)
        if (p.aPrazo) {
            ++totalParcelas;
            valorTitulo += p.valor;
        }
    // The daily interest rate, read as type "N" and copied into every title of the sale.
    const double taxaJuros = Busca_Valor_Referencia(pdv_, QStringLiteral("taxa_juro_ao_dia"), QStringLiteral("N")).toDouble();

    c.lancamentos = Lancamentos_Da_Venda(dados, c.coo);
    // parcela counts only payments on account, numero every payment (the PGTO section number),
    // autorizacao only credit and debit payments, each taking the next card code.
    int parcela = 0;
    int numero = 0;
    int autorizacao = 0;
    for (const PagamentoGravacao& p : dados.pagamentos) {
        ++numero;
        // The first payment names the sale's form, unless a payment on account later sets "Venda a
        // Prazo".
        if (numero == 1)
            c.formaPagamento = Nome_Pagamento_Venda(p.nome);
        pdv_.INSERTFILE(QStringLiteral("ecf_pagamento"),
                        {"pag_id_1", Int(c.id1), "pag_id_2", Int(c.id2), "pag_coo", Int(c.coo),
                         "pag_cod_for", Int(p.codigo), "pag_nom_for", p.nome.left(20),
                         "pag_vlr", Num(p.valor), "pag_parcela", p.aPrazo ? "S" : "N"});

        const QString tipo = Tipo_Pagamento_Clube(p.nome);
        QString bin;
        // Credit and debit take the card codes in payment order; a missing or empty code becomes
        // the fixed one below, and its last six characters, padded with zeros on the left, make
        // the Bin: "42" gives "000042".
        if (tipo == QLatin1String("3") || tipo == QLatin1String("2")) {
            QString codigo = autorizacao < dados.autorizacoesCartao.size() ? dados.autorizacoesCartao[autorizacao] : QString();
            ++autorizacao;
            if (codigo.isEmpty())
                codigo = QStringLiteral("123456");
            bin = codigo.right(6).rightJustified(6, QLatin1Char('0'));
        }
        // One section per payment, with Bin empty for anything but a card.
        textoClube_ += QStringLiteral("[PGTO%1]\r\nValor=%2\r\ntipo=%3\r\nBin=%4\r\n").arg(numero).arg(Num(p.valor), tipo, bin);

        // Payments not on account stop here: no instalment row, no title.
        if (!p.aPrazo)
            continue;
        ++parcela;
        // Each payment on account counts as a single instalment in the club text.
        textoClube_ += QStringLiteral("nPar=1\r\n");
        // The sale date plus the payment's days; 0 days falls due on the sale day.
        const QDate vencimento = c.data.addDays(p.dias);
        pdv_.INSERTFILE(QStringLiteral("ecf_parcela"),
                        {"par_id_1", Int(c.id1), "par_id_2", Int(c.id2), "par_coo", Int(c.coo),
                         "par_cod_for", Int(p.codigo), "par_nom_cli", c.nome, "par_cfp_cli", c.cpf,
                         "par_end1_cli", c.endereco1, "par_end2_cli", c.endereco2, "par_nro", Int(parcela),
                         "par_vlr", Num(p.valor), "par_data_ven", Data_Sql(vencimento)});
        // The instalment row is written even when stock is not moved; only the receivables title
        // needs baixa.
        if (baixa) {
            TituloReceber t;
            t.cliente = dados.cliente;
            t.vendedor = c.vendedor;
            t.titulo = Int(c.coo);
            t.parcela = parcela;
            t.totalParcelas = totalParcelas;
            t.emissao = c.data;
            t.vencimento = vencimento;
            t.valorParcela = p.valor;
            t.valorTitulo = valorTitulo;
            t.taxaJurosDia = taxaJuros;
            t.nomeCliente = c.nome;
            t.cheques = QStringLiteral("F");
            t.empresa = c.empresa;
            t.tipoOperacao = QStringLiteral("CF");
            t.numeroOperacao = c.coo;
            t.numeroCaixa = c.numeroEcf;
            c.titulos.push_back(t);
        }
        c.tipoVenda = QStringLiteral("P");
        c.formaPagamento = QStringLiteral("Venda a Prazo");
    }
    // A sale with no payment on account but with a customer name or CPF gets a row numbered 0 with
    // value 0, so the local sale keeps the customer's details.
    if (parcela == 0 && (!c.nome.isEmpty() || !c.cpf.isEmpty()))
        pdv_.INSERTFILE(QStringLiteral("ecf_parcela"),
                        {"par_id_1", Int(c.id1), "par_id_2", Int(c.id2), "par_coo", Int(c.coo), "par_cod_for", "0",
                         "par_nom_cli", c.nome, "par_cfp_cli", c.cpf, "par_end1_cli", c.endereco1,
                         "par_end2_cli", c.endereco2, "par_nro", "0", "par_vlr", "0", "par_data_ven", Data_Sql(c.data)});

    // Written as not yet in the store: only a committed store side marks it sent.
    pdv_.INSERTFILE(QStringLiteral("ecf_cupom"),
                    {"cup_id_1", Int(c.id1), "cup_id_2", Int(c.id2), "cup_equ_id_equip", Int(equipamento_),
                     "cup_cx_id", Int(c.cxId), "cup_ccf_cvc", Int(c.ccf), "cup_coo", Int(c.coo),
                     "cup_pes_cli", Int(dados.cliente), "cup_pes_ven", Int(c.vendedor), "cup_data_emi", Data_Sql(c.data),
                     "cup_hora_emi", c.hora.left(8), "cup_vlr_Sub", Num(dados.subtotal), "cup_vlr_Acr", Num(dados.acrescimo),
                     "cup_vlr_Des", Num(dados.desconto), "cup_vlr_Tot", Num(dados.total), "cup_vlr_Pag", Num(dados.pago),
                     "cup_vlr_Tro", Num(dados.troco), "cup_meio_pag", "", "cup_ativo", completa ? "T" : "F",
                     "cup_pes_crt_fidel", dados.cartaoFidelidade.left(30), "cup_mod_ecf", c.modelo.left(15),
                     "cup_nro_pdv", Int(numeroPdv_), "cup_bx_est", dados.baixaEstoque, "cup_sinc", "0"});

    // Whether a sold price may correct a product with no registered price, read as type "B".
    const bool ajustaPreco =
        Busca_Valor_Referencia(pdv_, QStringLiteral("CHK_AJUSTA_PRECO_INV"), QStringLiteral("B")).toBool();
    for (const ItemVenda& it : itens) {
        // Items with no number or product are left out here and in the store.
        if (it.cod_item <= 0 || it.cod_pro <= 0)
            continue;
        // A cancelled sale writes every item inactive.
        const bool ativo = completa && it.item_ativo;
        pdv_.INSERTFILE(QStringLiteral("ECF_ITEM"),
                        {"ite_id_1", Int(c.id1), "ite_id_2", Int(c.id2), "ite_coo", Int(c.coo),
                         "ite_data_emi", Data_Sql(c.data), "ite_nro_item", Int(it.cod_item), "ite_pro_cod", Int(it.cod_pro),
                         "ite_qtd", Num(it.qtd_ven), "ite_vlr_uni", Num(it.vlr_uni), "ite_nro_tab", Int(it.nro_tab),
                         "ite_des_acr", Num(it.vlr_desc_i_scan), "id_prom_scan", Int(it.cod_prom_scan),
                         "ite_vlr_Tot", Num(it.sub_tot), "ite_icm_aliq", Num(it.aliq_icms),
                         "ite_icm_aliq_st", Num(it.aliq_icmsSt), "ite_icm_prog", it.icm_prog.left(3),
                         "ite_uni_med", it.uni_med.left(6), "ite_cfop_nfce", it.cfop_pro.left(5),
                         "ite_cst_Pc", QString::number(it.trib_pc).rightJustified(2, QLatin1Char('0')),
                         "ite_cst_Icms", it.cst_icms.left(5), "ite_aliq_Pis", Num(it.aliq_pis),
                         "ite_aliq_cofins", Num(it.aliq_cofins), "ite_e_servico", it.e_servico.left(1),
                         "ite_ativo", ativo ? "T" : "F"});
        // A correction is queued only for an active item sold at a positive price whose registered
        // price is 0 or less, with the option on and the store connected.
        if (!ativo || !ajustaPreco || it.vlr_uni_cad > 0 || it.vlr_uni <= 0 || !conectado(merkal_))
            continue;
        // Scale products take their price from the label: no correction for them.
        // When the store cannot say, the correction waits for another sale.
        bool corrige = false;
        try {
            merkal_->SelectFile(QStringLiteral("1"), QStringLiteral("PRODUTO"), QStringLiteral("pro_cod=") + Int(it.cod_pro));
            // A product the store does not have is corrected too; a query that throws leaves
            // corrige false.
            corrige = merkal_->qrySelect1.vazia() ||
                      merkal_->qrySelect1.campo(QStringLiteral("pro_e_bal")).asString() != QLatin1String("T");
        } catch (const std::exception&) {
        }
        // Closed after both paths, the thrown one included.
        merkal_->qrySelect1.fecha();
        if (corrige)
            pdv_.INSERTFILE(QStringLiteral("tmp_AtualizaPreco"), {"nro_log", "0", "pro_cod", Int(it.cod_pro),
                                                                 "nro_tab", Int(it.nro_tab), "vlr_uni", Num(it.vlr_uni)});
    }

    // A loaded pre-sale's saved rows go in the same local transaction, so a rollback restores
    // them.
    if (dados.preVenda > 0)
        pdv_.DeleteRegistro(TABELA_RECUPERACAO, QStringLiteral("Pre_id=") + Int(dados.preVenda));
    // A journaled sale's recovery rows are its own; the rows of pre-sale 0
    // then belong to no one else only when there is no journal.
    if (dados.diario > 0)
        DiarioFechamento(pdv_).marcaGravadaLocal(dados.diario, c.coo, c.id1, c.id2, c.data);
    else
        pdv_.DeleteRegistro(TABELA_RECUPERACAO, QStringLiteral("Pre_id=0"));
}

// With soFaltantes, each posting is compared with what the store already holds for the same date,
// value, name and reference before it is sent.
bool GravacaoVenda::lancaCaixaGeral(const std::vector<LancamentoVenda>& lancamentos, const QDate& data,
                                    const QString& nome, bool soFaltantes)
{
    if (!conectado(merkal_))
        return false;
    try {
        std::vector<LancamentoVenda> feitos;
        for (const LancamentoVenda& l : lancamentos) {
            if (soFaltantes) {
                // The same posting twice in one sale (two equal payments) needs two rows.
                const auto iguais = std::count_if(feitos.begin(), feitos.end(), [&](const LancamentoVenda& f) {
                    return f.referencia == l.referencia && Centavos(f.valor) == Centavos(l.valor);
                });
                feitos.push_back(l);
                // Two equal postings of 25.00: the first is skipped when the store has at least
                // one, the second only when it has two, so a store holding one gets just the
                // second posted.
                if (Lancamentos_Caixa_Geral_Feitos(*merkal_, QStringLiteral("Venda"), data, l.valor, nome, l.referencia) > iguais)
                    continue;
            }
            // Stops at the first posting refused and returns false; an empty list returns true.
            if (!Lanca_caixa_geral(*merkal_, QStringLiteral("Venda"), l.aPrazo, data, l.valor, nome, l.referencia))
                return false;
        }
    } catch (const std::exception&) {
        // The cash book is the store's: an unreachable one does not undo the sale.
        Rollback_Retendo(merkal_->ibtCaixa);
        return false;
    }
    return true;
}

void GravacaoVenda::fechaDiario(qint64 diario)
{
    // The journal goes in a local transaction of its own; if deleting it throws, that is rolled
    // back and the journal stays.
    try {
        DiarioFechamento(pdv_).apaga(diario);
    } catch (const std::exception&) {
        pdv_.dtmRollback();
        return;
    }
    // A journal left behind only has its cash book checked again.
    (void)!pdv_.dtmPdvCommit();
}

bool GravacaoVenda::Completa_Caixa_Geral(const std::vector<LancamentoVenda>& lancamentos, const QDate& data,
                                         const QString& nomeCliente, qint64 diario)
{
    // The same 49-character name gravaLocal used, so the postings already made are found and
    // counted; the journal is let go only once every posting is there.
    if (!lancaCaixaGeral(lancamentos, data, nomeCliente.left(49), true))
        return false;
    fechaDiario(diario);
    return true;
}

bool GravacaoVenda::gravaLoja(const std::vector<ItemVenda>& itens, const DadosGravacao& dados, const Cupom& c)
{
    // A store side that cannot be complete is not started.
    const bool precisaReceber = !c.titulos.empty() || c.pontosFidelidade > 0;
    if (!conectado(merkal_) || (precisaReceber && !conectado(receber_)))
        return false;
    try {
        // Another program on this local database syncing pending sales leaves
        // this coupon alone while it is held here (until marked or let go).
        if (!Reserva_Cupom(pdv_, c.id1, c.id2, c.coo, 0)) {
            // Another program holds the coupon: nothing of the store is written and the local row
            // stays at 0.
            desfazLoja();
            return false;
        }
        // The club flag comes from the store's configuration and is handed to the coupon insert.
        const bool scantech = merkal_->Configuracao_Sim(QStringLiteral("chkClubeScantech"));
        // Each title passes through its own step, so a hook can stop between titles.
        for (const TituloReceber& t : c.titulos) {
            etapa(QStringLiteral("titulos"));
            receber_->INSERTCONTA(t);
        }

        etapa(QStringLiteral("Cupom_fiscal"));
        Insere_Cupom_Fiscal(*merkal_, c, scantech);
        // With the club on and more than one payment, the coupon also gets a summary with one
        // "name^value" line per payment.
        if (scantech && dados.pagamentos.size() > 1) {
            etapa(QStringLiteral("scantech_Delete"));
            QString resumo;
            for (const PagamentoGravacao& p : dados.pagamentos)
                resumo += p.nome + QStringLiteral("^") + Num(p.valor) + QStringLiteral("\r\n");
            Insere_Scantech_Delete(*merkal_, c, 0, resumo, QStringLiteral("99"));
        }
        if (etapas_.sincronizaDanfe) {
            etapa(QStringLiteral("danfe"));
            etapas_.sincronizaDanfe(c.modelo, c.coo, c.numeroEcf);
        }
        // Items and stock are written only for a completed sale.
        if (dados.status == QLatin1String("T"))
            gravaItensLoja(itens, c);
        if (c.pontosFidelidade > 0) {
            etapa(QStringLiteral("fidelidade"));
            Grava_Pontos_Fidelidade(*receber_, c, c.pontosFidelidade);
        }

        // The store last: once the coupon is there, everything it needs is too.
        etapa(QStringLiteral("commit receber"));
        // receber_ may be null when no title or points were due; the receivables and invoice
        // commits come before the store's, and any refusal rolls back all modules.
        if (receber_ && !receber_->dtmReceberCommit()) {
            desfazLoja();
            return false;
        }
        etapa(QStringLiteral("commit nfe"));
        if (nfe_ && !nfe_->dtmNFECommit_Merkal()) {
            desfazLoja();
            return false;
        }
        etapa(QStringLiteral("commit loja"));
        if (!merkal_->dtmCommit()) {
            desfazLoja();
            return false;
        }
    } catch (const std::exception&) {
        // Any throw, a hook's included, undoes all modules and leaves the coupon at 0.
        desfazLoja();
        return false;
    }
    // The store is committed here; the result now depends only on the local mark.
    return marcaSincronizada(c);
}

void GravacaoVenda::gravaItensLoja(const std::vector<ItemVenda>& itens, const Cupom& c)
{
    // Read once for the whole coupon.
    const QString empresaLoja = Empresa_Da_Loja(pdv_);
    for (const ItemVenda& it : itens) {
        // The same filter as the local rows, plus inactive items, which the store never gets.
        if (it.cod_item <= 0 || it.cod_pro <= 0 || !it.item_ativo)
            continue;
        etapa(QStringLiteral("ItensCupom"));
        Insere_Item_Cupom(*merkal_, c, it);
        etapa(QStringLiteral("estoque"));
        // Each item is inserted and then lowers the stock with the "-" sign, as two separate
        // steps.
        Baixa_Item_Cupom(*merkal_, c, it, empresaLoja, QStringLiteral("-"));
    }
}

bool GravacaoVenda::marcaSincronizada(const Cupom& c)
{
    try {
        etapa(QStringLiteral("marca sincronizada"));
        // Matches the row by all six fields written in gravaLocal, this till's equipment and the
        // cash movement included.
        const QString condicao = QStringLiteral("cup_id_1=%1 and cup_id_2=%2 and cup_equ_id_equip=%3 and cup_cx_id=%4 "
                                                "and cup_ccf_cvc=%5 and cup_coo=%6")
                                     .arg(Int(c.id1), Int(c.id2), Int(equipamento_), Int(c.cxId), Int(c.ccf), Int(c.coo));
        pdv_.UPDATEFILE_Matriz(QStringLiteral("ecf_cupom"), condicao, {QStringLiteral("cup_sinc"), QStringLiteral("1")});
        // The journal goes in the same commit as the mark, so one never lands without the other.
        if (c.diarioAFechar > 0)
            DiarioFechamento(pdv_).apaga(c.diarioAFechar);
    } catch (const std::exception&) {
        // The store has the coupon: the synchronisation only marks it.
        pdv_.dtmRollback();
        return false;
    }
    // False when the local commit fails, even though the store already has the coupon.
    return pdv_.dtmPdvCommit();
}

void GravacaoVenda::desfazLoja() noexcept
{
    pdv_.dtmRollback();  // lets the coupon go for the synchronisation
    // Each module present is rolled back; merkal_, receber_ and nfe_ are checked because any of
    // them may be null.
    if (merkal_)
        merkal_->dtmRollback();
    if (receber_)
        receber_->dtmReceberRollback();
    if (nfe_)
        nfe_->dtmNFERollback_Merkal();
}

qint64 BuscaId2_ecf(TdtmPDV& pdv, qint64 id1)
{
    // Reads ecf_id_2 with gen_id and a step of 0, so reading it does not move it.
    const qint64 atual = Numero_Do_Gerador(pdv.qryprocesso,
                                           {QStringLiteral("Select gen_id(ecf_id_2,0) codigo from "),
                                            QStringLiteral("( Select sum(codigo) codigo from gerador )")},
                                           QStringLiteral("ecf_id_2"));
    // A current value of 0 is replaced by what BuscaGerador returns for ecf_id_2.
    const qint64 id2 = atual == 0 ? pdv.BuscaGerador(QStringLiteral("ecf_id_2")) : atual;
    if (id1 >= 999999999) {
        // Restarted at 0 so that the next sale takes id1 1 with the next id2.
        Executa_Comando(pdv.qryprocesso, {QStringLiteral("Set Generator ecf_id_1 TO 0")});
        // The value moved to here is not returned; the next call reads it.
        pdv.BuscaGerador(QStringLiteral("ecf_id_2"));
    }
    return id2;
}

QString Tipo_Pagamento_Clube(const QString& nome)
{
    // Each test looks for the plain and the accented spelling, in any case, anywhere in the name.
    auto tem = [&](const char* a, const char* b) {
        return nome.contains(QString::fromUtf8(a), Qt::CaseInsensitive) ||
               nome.contains(QString::fromUtf8(b), Qt::CaseInsensitive);
    };
    // The first match wins: "Cartao Credito/Debito" gives "3".
    if (tem("Credito", "Crédito")) return QStringLiteral("3");
    if (tem("Debito", "Débito")) return QStringLiteral("2");
    if (tem("Cheque", "Cheque")) return QStringLiteral("4");
    if (tem("Dinheiro", "Dinheiro")) return QStringLiteral("1");
    if (tem("Pix", "Pix")) return QStringLiteral("6");
    return QStringLiteral("8");
}
