/*
 * Sends the till's pending work to the store's databases in four stages: price corrections,
 * coupons in cup_sinc 0, Z reductions in rdz_sinc 0, and coupons in cup_sinc 9 to be cancelled.
 * Each unit runs inside unidade. Its writes are committed by commitLoja, and only then is the
 * till's row marked and the till committed. A failing unit is rolled back everywhere and recorded.
 * A lost Firebird connection ends the run as interrupted. Reserva_Cupom holds a coupon's till row
 * in its expected state before any work on it.
 */
#include "checkout/sincronizacao_vendas.h"

#include "base/erros.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/rede.h"
#include "checkout/cupom_loja.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/numeracao_nfce.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "data/firebird.h"
#include "data/sql_texto.h"
#include "nfce/sincroniza_danfe.h"

#include <QCoreApplication>
#include <QMap>
#include <malloc.h>

namespace {

// Short names for the SQL renderings of the integers and decimal values used in every statement
// built here.
QString Int(qint64 n) { return Inteiro_Sql(n); }
QString Num(double v) { return Valor_Com_Ponto(v); }

// Pending coupons in one run; a full run sends more.
constexpr int LIMITE_NORMAL = 10;
constexpr int LIMITE_COMPLETO = 1000;

// The key of a coupon's rows in the local tables.
QString Chave(const char* prefixo, qint64 id1, qint64 id2, qint64 coo)
{
    // With prefix "cup" the result reads cup_id_1=… and cup_id_2=… and cup_coo=…; the same three
    // columns are used under each table's prefix (pag, par, ite, cup).
    const QString p = QLatin1String(prefixo);
    return QStringLiteral("%1_id_1=%2 and %1_id_2=%3 and %1_coo=%4").arg(p, Int(id1), Int(id2), Int(coo));
}

// The Scantech payment code of a store coupon's payment name.
QString Codigo_Forma_Scantech(const QString& nome)
{
    // Each word is tested with and without its accent, ignoring case, in the order credit, debit,
    // cheque. A name holding none of them, an empty one included, gives "9". A name holding both
    // credit and debit gives "10".
    auto tem = [&](const char* a, const char* b) {
        return nome.contains(QString::fromUtf8(a), Qt::CaseInsensitive) ||
               nome.contains(QString::fromUtf8(b), Qt::CaseInsensitive);
    };
    if (tem("Credito", "Crédito")) return QStringLiteral("10");
    if (tem("Debito", "Débito")) return QStringLiteral("13");
    if (tem("Cheque", "Cheque")) return QStringLiteral("11");
    return QStringLiteral("9");
}

}  // namespace

// A till coupon built in two steps: leCupons fills the header from ECF_CUPOM, and leDetalhes adds
// payments, instalments, customer data and items before anything is written to the store.
struct SincronizacaoVendas::Cupom : CupomLoja {
    qint64 id1 = 0, id2 = 0;
    bool ativo = true;
    QString cartao;
    std::vector<ItemVenda> itens;
    // One numbered instalment from ecf_parcela. Its forma is the payment code that gravaTitulos
    // looks up in formaPagamento to decide whether it becomes a receivable title.
    struct Parcela {
        qint64 forma = 0;
        int numero = 0;
        double valor = 0;
        QDate vencimento;
    };
    std::vector<Parcela> parcelas;   // the payments on account
    QStringList pagamentos;          // "name^value" of each, the largest first
};

// receber and nfe may be null, and every use below checks for that. An instalment or loyalty
// points that need receber then fail the coupon.
SincronizacaoVendas::SincronizacaoVendas(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe)
    : pdv_(pdv), merkal_(merkal), receber_(receber), nfe_(nfe)
{
}

// Does nothing until a callback is set through defineStatus.
void SincronizacaoVendas::status(const QString& texto)
{
    if (status_)
        status_(texto);
}

// Calls the antesDaEtapa hook, if set, before recording the checkpoint, so both see every step
// name in the same order.
void SincronizacaoVendas::etapa(const QString& nome)
{
    if (antesDaEtapa)
        antesDaEtapa(nome);
    Ponto_Controle(QStringLiteral("sincronizacao: ") + nome);
}

// Stops at the first failure. The store host must answer the ping, and then the store, invoice and
// receivable databases are connected in that order. The invoice one is skipped when there is no
// nfe module or its path is empty; the receivable one only when receber is null.
bool SincronizacaoVendas::conecta(const QString& caminhoLoja, const QString& caminhoNfe, const QString& caminhoReceber)
{
    if (!Testar_Ping(caminhoLoja))
        return false;
    if (!merkal_.dtmConectBanco(true, caminhoLoja))
        return false;
    // A till that issues no invoice has no invoice database to reach.
    if (nfe_ && !caminhoNfe.isEmpty() && !nfe_->dtmConectBanco_Merkal(true, caminhoNfe))
        return false;
    if (receber_ && !receber_->dtmConectBanco(true, caminhoReceber))
        return false;
    return true;
}

// Unless estado is exactly "T", does nothing and reports not connected. The stages run in a fixed
// order and share one result, and an exception leaving a stage skips the stages after it. completa
// "SIM" raises the coupon limit from 10 to 1000.
ResultadoSincronizacao SincronizacaoVendas::Sincronizar_Vendas(const QString& estado, const QString& caminhoLoja,
                                                               const QString& completa, const QString& caminhoNfe,
                                                               const QString& caminhoReceber)
{
    ResultadoSincronizacao r;
    if (estado != QLatin1String("T"))
        return r;
    status(QStringLiteral("Conectando... banco de dados servidor."));
    if (!conecta(caminhoLoja, caminhoNfe, caminhoReceber))
        return r;
    r.conectou = true;
    status(QStringLiteral("Conectado servidor."));
    try {
        enviaCorrecoesPreco(r);
        enviaCupons(completa == QLatin1String("SIM") ? LIMITE_COMPLETO : LIMITE_NORMAL, r);
        enviaReducoes(r);
        enviaCancelamentos(r);
    } catch (const std::exception&) {
        // Reached by errors outside any unit, such as a failed read of a pending list, and by the
        // lost connection that unidade rethrows. Everything still open is rolled back.
        desfaz();
        r.interrompida = true;
    }
    // The final message prefers interruption, then the last recorded error, then success.
    if (r.interrompida)
        status(QStringLiteral("Gravação servidor interrompida."));
    else if (!r.erros.isEmpty())
        status(r.erros.last());
    else
        status(QStringLiteral("Gravação servidor concluída."));
    // Hands freed heap memory back to the system after a run that may have built large lists. It
    // then lets queued events other than user input run, so the status is shown.
    malloc_trim(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return r;
}

void SincronizacaoVendas::desfaz() noexcept
{
    merkal_.dtmRollback();
    if (receber_)
        receber_->dtmReceberRollback();
    if (nfe_)
        nfe_->dtmNFERollback_Merkal();
    pdv_.dtmRollback();
}

// A receivable or invoice database that is not connected is not committed, while the store is
// always committed. A throw after an earlier commit leaves that commit in place, and desfaz rolls
// back only the rest. This is why retries check the store before rewriting a coupon.
void SincronizacaoVendas::commitLoja()
{
    // The store last: once the coupon is there, everything it needs is too.
    etapa(QStringLiteral("commit receber"));
    if (receber_ && receber_->dtbReceber.conectado() && !receber_->dtmReceberCommit())
        throw EDatabaseError(QStringLiteral("O banco de dados de contas a receber não gravou."));
    etapa(QStringLiteral("commit nfe"));
    if (nfe_ && nfe_->dtbNFE_merkal.conectado() && !nfe_->dtmNFECommit_Merkal())
        throw EDatabaseError(QStringLiteral("O banco de dados de notas do servidor não gravou."));
    etapa(QStringLiteral("commit loja"));
    if (!merkal_.dtmCommit())
        throw EDatabaseError(QStringLiteral("O banco de dados do servidor não gravou."));
}

// Returns true only when corpo returns normally. Any failure rolls back all four databases. A
// Firebird error marked as a lost connection is rethrown to end the run. Every other error is
// recorded as "<nome> não enviado ao servidor: <message>", and the caller goes on with the next
// unit.
bool SincronizacaoVendas::unidade(const QString& nome, ResultadoSincronizacao& r, const std::function<void()>& corpo)
{
    try {
        corpo();
        return true;
    } catch (const fb::ErroFirebird& e) {
        desfaz();
        if (e.conexaoPerdida())
            throw;
        r.erros << nome + QStringLiteral(" não enviado ao servidor: ") + QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        desfaz();
        r.erros << nome + QStringLiteral(" não enviado ao servidor: ") + QString::fromUtf8(e.what());
    }
    return false;
}

// Runs only when the reference CHK_AJUSTA_PRECO_INV is on, and sends every correction not yet sent
// (nro_log 0) as a single unit.
void SincronizacaoVendas::enviaCorrecoesPreco(ResultadoSincronizacao& r)
{
    if (!Busca_Valor_Referencia(pdv_, QStringLiteral("CHK_AJUSTA_PRECO_INV"), QStringLiteral("B")).toBool())
        return;
    unidade(QStringLiteral("Correção de preços"), r, [&] {
        struct Correcao {
            qint64 produto;
            int tabela;
            double preco;
        };
        std::vector<Correcao> correcoes;
        fb::Consulta q(pdv_.ibtPDV);
        if (Abre_Select(q, {QStringLiteral("select pro_cod, nro_tab, vlr_uni from tmp_AtualizaPreco where nro_log=0")}))
            for (; !q.eof(); q.proximo())
                correcoes.push_back({q.campo(0).asInteger(), static_cast<int>(q.campo(1).asInteger()), q.campo(2).asFloat()});
        q.fecha();
        // Only where the store still has no price in that table.
        for (const Correcao& c : correcoes) {
            // Price tables 1 to 3 map to vlr_ven, vlr_ven_2 and vlr_ven_3; any other table number
            // is skipped.
            const char* coluna = c.tabela == 1 ? "vlr_ven" : c.tabela == 2 ? "vlr_ven_2" : c.tabela == 3 ? "vlr_ven_3" : nullptr;
            if (!coluna)
                continue;
            const QString col = QLatin1String(coluna);
            merkal_.UPDATEFILE(QStringLiteral("Mercadorias"), col + QLatin1Char('=') + Num(c.preco),
                               QStringLiteral("     Cod_Red=") + Int(c.produto) + QStringLiteral(" and ") + col +
                                   QStringLiteral("<=0"));
        }
        commitLoja();
        // Counted as sent once the store has them; every run ages them, and
        // they are dropped after 20.
        pdv_.UPDATEFILE(QStringLiteral("tmp_AtualizaPreco"), QStringLiteral("nro_log=nro_log+1"), QStringLiteral("nro_log>=0"));
        // Trace: a row sent in this run goes from 0 to 1 and is no longer read. Twenty runs later
        // it reaches 21 and is deleted in that run.
        pdv_.DeleteRegistro(QStringLiteral("tmp_AtualizaPreco"), QStringLiteral("nro_log>20"));
        if (!pdv_.dtmPdvCommit())
            throw EDatabaseError(QStringLiteral("O banco de dados do PDV não gravou."));
        // Counts every correction read, including those skipped for their table and those the
        // store already had a price for.
        r.precosEnviados += static_cast<int>(correcoes.size());
    });
}

namespace {

// leCupons reads these columns by position, 0 to 18, so their order here must match the indexes
// used there.
const QString CAMPOS_CUPOM = QStringLiteral(
    "c.cup_id_1, c.cup_id_2, c.cup_coo, c.cup_pes_cli, c.cup_pes_ven, c.cup_data_emi, c.cup_hora_emi, "
    "c.cup_vlr_sub, c.cup_vlr_acr, c.cup_vlr_des, c.cup_vlr_tot, c.cup_vlr_pag, c.cup_vlr_tro, c.cup_ativo, "
    "c.cup_pes_crt_fidel, c.cup_mod_ecf, c.cup_nro_pdv, c.cup_bx_est, e.equ_nro_ecf");

}  // namespace

// sinc 0 selects coupons waiting to be sent, and 9 those waiting to be cancelled. A positive
// limite adds "first N", and rows come by COO descending, so a normal run sends the ten highest
// pending COOs. A limite of 0 reads them all.
std::vector<SincronizacaoVendas::Cupom> SincronizacaoVendas::leCupons(int sinc, int limite)
{
    std::vector<Cupom> cupons;
    fb::Consulta q(pdv_.ibtPDV);
    const QString primeiros = limite > 0 ? QStringLiteral("first ") + Int(limite) + QLatin1Char(' ') : QString();
    if (Abre_Select(q, {QStringLiteral("select ") + primeiros + CAMPOS_CUPOM,
                        QStringLiteral("from ECF_CUPOM C, ecf_equipamento e"),
                        QStringLiteral("where c.cup_sinc=") + Int(sinc) +
                            QStringLiteral(" and  c.cup_equ_id_equip = e.equ_id_equip "),
                        QStringLiteral("order by c.cup_coo desc")})) {
        for (; !q.eof(); q.proximo()) {
            Cupom c;
            c.id1 = q.campo(0).asInteger();
            c.id2 = q.campo(1).asInteger();
            c.coo = q.campo(2).asInteger();
            c.cliente = q.campo(3).asInteger();
            c.vendedor = q.campo(4).asInteger();
            c.data = q.campo(5).asDate();
            c.hora = q.campo(6).asString();
            c.subtotal = q.campo(7).asFloat();
            c.acrescimo = q.campo(8).asFloat();
            c.desconto = q.campo(9).asFloat();
            c.total = q.campo(10).asFloat();
            c.pago = q.campo(11).asFloat();
            c.troco = q.campo(12).asFloat();
            c.ativo = q.campo(13).asString().trimmed() == QLatin1String("T");
            c.cartao = q.campo(14).asString().trimmed();
            c.modelo = q.campo(15).asString();
            c.empresa = q.campo(16).asInteger();  // the till's number, made a company below
            // Anything other than "F", an empty value included, is taken as "T".
            c.baixaEstoque = q.campo(17).asString().trimmed() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("T");
            c.numeroEcf = q.campo(18).asInteger();
            cupons.push_back(std::move(c));
        }
    }
    q.fecha();
    // The company of each till, read once per run.
    QMap<qint64, qint64> empresas;
    for (Cupom& c : cupons) {
        if (!empresas.contains(c.empresa))
            empresas[c.empresa] = Empresa_Do_Pdv(pdv_, static_cast<int>(c.empresa));
        c.empresa = empresas[c.empresa];
    }
    return cupons;
}

// Reuses one query for payments, instalments and items, closing it after each. The three lists are
// cleared first, so calling this twice on a coupon does not duplicate them.
void SincronizacaoVendas::leDetalhes(Cupom& c)
{
    fb::Consulta q(pdv_.ibtPDV);
    QString maiorForma, primeiraAPrazo;
    c.pagamentos.clear();
    if (Abre_Select(q, {QStringLiteral("select pag_nom_for, pag_vlr, pag_parcela from ecf_pagamento"),
                        QStringLiteral("where ") + Chave("pag", c.id1, c.id2, c.coo), QStringLiteral("order by pag_vlr desc")}))
        for (; !q.eof(); q.proximo()) {
            const QString nome = q.campo(0).asString();
            // Payments come largest first, so only the first row sets maiorForma, and
            // primeiraAPrazo is the largest payment marked "S". Example: cash 30 plus account 70
            // give tipoVenda "P", with the account's name as formaPagamento. Cash alone gives "V"
            // and Nome_Pagamento_Venda of the cash name.
            if (c.pagamentos.isEmpty())
                maiorForma = nome;
            if (primeiraAPrazo.isEmpty() && q.campo(2).asString().trimmed() == QLatin1String("S"))
                primeiraAPrazo = nome;
            c.pagamentos << nome + QStringLiteral("^") + Num(q.campo(1).asFloat());
        }
    q.fecha();
    c.tipoVenda = primeiraAPrazo.isEmpty() ? QStringLiteral("V") : QStringLiteral("P");
    c.formaPagamento = primeiraAPrazo.isEmpty() ? Nome_Pagamento_Venda(maiorForma) : primeiraAPrazo;

    c.parcelas.clear();
    bool primeira = true;
    if (Abre_Select(q, {QStringLiteral("select par_cod_for, par_nom_cli, par_cfp_cli, par_end1_cli, par_end2_cli, "
                                       "par_nro, par_vlr, par_data_ven from ecf_parcela"),
                        QStringLiteral("where ") + Chave("par", c.id1, c.id2, c.coo), QStringLiteral("order by par_nro")}))
        for (; !q.eof(); q.proximo()) {
            // Customer name, CPF and address come from the first row in par_nro order, which may
            // be the number 0 row that carries only the customer.
            if (primeira) {
                c.nome = q.campo(1).asString();
                c.cpf = q.campo(2).asString();
                c.endereco1 = q.campo(3).asString();
                c.endereco2 = q.campo(4).asString();
                primeira = false;
            }
            // The customer-only row (number 0) is no payment.
            const int numero = static_cast<int>(q.campo(5).asInteger());
            if (numero > 0)
                c.parcelas.push_back({q.campo(0).asInteger(), numero, q.campo(6).asFloat(), q.campo(7).asDate()});
        }
    q.fecha();

    c.itens.clear();
    if (Abre_Select(q, {QStringLiteral("select ite_nro_item, ite_pro_cod, ite_qtd, ite_vlr_uni, ite_nro_tab, ite_des_acr, "
                                       "id_prom_scan, ite_vlr_tot, ite_icm_aliq, ite_icm_aliq_st, ite_icm_prog, ite_uni_med, "
                                       "ite_cfop_nfce, ite_cst_pc, ite_cst_icms, ite_aliq_pis, ite_aliq_cofins, "
                                       "ite_e_servico, ite_ativo from ECF_ITEM"),
                        QStringLiteral("where ") + Chave("ite", c.id1, c.id2, c.coo), QStringLiteral("order by ite_nro_item")}))
        for (; !q.eof(); q.proximo()) {
            ItemVenda it;
            it.cod_item = static_cast<int>(q.campo(0).asInteger());
            it.cod_pro = q.campo(1).asInteger();
            it.qtd_ven = q.campo(2).asFloat();
            it.vlr_uni = q.campo(3).asFloat();
            // The catalogue unit price is set to the price sold, since no catalogue price is read
            // here.
            it.vlr_uni_cad = it.vlr_uni;
            it.nro_tab = static_cast<int>(q.campo(4).asInteger());
            it.vlr_desc_i_scan = q.campo(5).asFloat();
            it.cod_prom_scan = static_cast<int>(q.campo(6).asInteger());
            it.sub_tot = q.campo(7).asFloat();
            it.aliq_icms = q.campo(8).asFloat();
            it.aliq_icmsSt = q.campo(9).asFloat();
            it.icm_prog = q.campo(10).asString();
            it.uni_med = q.campo(11).asString();
            it.cfop_pro = q.campo(12).asString();
            it.trib_pc = static_cast<int>(q.campo(13).asInteger());
            it.cst_icms = q.campo(14).asString();
            it.aliq_pis = q.campo(15).asFloat();
            it.aliq_cofins = q.campo(16).asFloat();
            it.e_servico = q.campo(17).asString();
            it.item_ativo = q.campo(18).asString().trimmed() == QLatin1String("T");
            c.itens.push_back(it);
        }
    q.fecha();
}

// Each coupon is its own unit, so one failure does not stop the others. cuponsMarcados counts
// every coupon marked sent, inactive ones and those the store already had included. cuponsEnviados
// counts only those written now.
void SincronizacaoVendas::enviaCupons(int limite, ResultadoSincronizacao& r)
{
    std::vector<Cupom> cupons = leCupons(0, limite);
    int n = 0;
    for (Cupom& c : cupons) {
        bool marcado = false;
        unidade(QStringLiteral("Cupom COO %1").arg(c.coo), r, [&] { marcado = enviaCupom(c, r); });
        if (marcado)
            ++r.cuponsMarcados;
        // Every 100 coupons, pending non-input events are run; this only matters in a full run of
        // up to 1000.
        if (++n % 100 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void SincronizacaoVendas::gravaTitulos(const Cupom& c)
{
    // Titles are made only for coupons that have instalments and whose stock flag is "T".
    if (c.parcelas.empty() || c.baixaEstoque != QLatin1String("T"))
        return;
    // Payments on account are instalments 1..k of one title worth their sum.
    double valorTitulo = 0;
    for (const Cupom::Parcela& p : c.parcelas)
        valorTitulo += p.valor;
    const double juros = Busca_Valor_Referencia(pdv_, QStringLiteral("taxa_juro_ao_dia"), QStringLiteral("N")).toDouble();
    for (const Cupom::Parcela& p : c.parcelas) {
        QString tipoConta;
        if (pdv_.SelectFileOrdemCampo(QStringLiteral("2"), QStringLiteral("formaPagamento"),
                                      QStringLiteral("for_cod=") + Int(p.forma), QString(), QStringLiteral("for_tip_conta")))
            tipoConta = pdv_.qrySelect2.campo(0).asString().trimmed();
        // The lookup query is closed whether or not the form was found. An unknown form gives an
        // empty type and therefore no title.
        pdv_.qrySelect2.fecha();
        // Only forms whose account type is "R" become receivable titles.
        if (tipoConta != QLatin1String("R"))
            continue;
        // A title that cannot be written fails the whole coupon, so the coupon stays pending for a
        // later run.
        if (!receber_ || !receber_->dtbReceber.conectado())
            throw EDatabaseError(QStringLiteral("O banco de dados de contas a receber não está conectado."));
        etapa(QStringLiteral("titulos"));
        TituloReceber t;
        t.cliente = c.cliente;
        t.vendedor = c.vendedor;
        t.titulo = Int(c.coo);
        t.parcela = p.numero;
        // Example: instalments of 40 and 60 give valorTitulo 100 and titles 1 and 2 of 2. The
        // total counts every instalment, including those whose form makes no title.
        t.totalParcelas = static_cast<int>(c.parcelas.size());
        t.emissao = c.data;
        t.vencimento = p.vencimento;
        t.valorParcela = p.valor;
        t.valorTitulo = valorTitulo;
        t.taxaJurosDia = juros;
        // The customer name is cut to 49 characters.
        t.nomeCliente = c.nome.left(49);
        t.cheques = QStringLiteral("F");
        t.empresa = c.empresa;
        t.tipoOperacao = QStringLiteral("CF");
        t.numeroOperacao = c.coo;
        t.numeroCaixa = c.numeroEcf;
        receber_->INSERTCONTA(t);  // a title already there is not written again
    }
}

// Returns false when the reservation fails, and true once the coupon is marked sent. An inactive
// coupon is only marked, with nothing written to the store. For an active coupon, titles, the
// danfe copy and loyalty points are handled even when the store already has it. The header, items
// and stock are written only when the store does not have it.
bool SincronizacaoVendas::enviaCupom(Cupom& c, ResultadoSincronizacao& r)
{
    etapa(QStringLiteral("reserva"));
    if (!Reserva_Cupom(pdv_, c.id1, c.id2, c.coo, 0))
        return false;  // another program has it, or has sent it meanwhile
    bool escrito = false;
    if (c.ativo) {
        leDetalhes(c);
        const bool scantech = merkal_.Configuracao_Sim(QStringLiteral("chkClubeScantech"));
        // A coupon the store has is complete there (the store commits last);
        // only what may have been left out around it is done again.
        const bool naLoja = Cupom_Na_Loja(merkal_, c.coo, c.numeroEcf, c.data);
        gravaTitulos(c);
        if (!naLoja) {
            etapa(QStringLiteral("Cupom_fiscal"));
            Insere_Cupom_Fiscal(merkal_, c, scantech);
            // A coupon paid in more than one way also gets a Scantech record. Its text has one
            // "name^value" line per payment, largest first, each ended by CRLF.
            if (scantech && c.pagamentos.size() > 1) {
                etapa(QStringLiteral("scantech_Delete"));
                QString resumo;
                for (const QString& p : c.pagamentos)
                    resumo += p + QStringLiteral("\r\n");
                Insere_Scantech_Delete(merkal_, c, 0, resumo, QStringLiteral("99"));
            }
        }
        // The danfe copy runs whenever a hook is installed, which Sincroniza_Pendentes does only
        // when there is an invoice module.
        if (sincronizaDanfe) {
            etapa(QStringLiteral("danfe"));
            sincronizaDanfe(c.modelo, c.coo, c.numeroEcf);
        }
        if (!naLoja) {
            const QString empresaLoja = Empresa_Da_Loja(pdv_);
            for (ItemVenda& it : c.itens) {
                // Inactive items, and items with no item or product number, are neither recorded
                // nor taken from stock.
                if (!it.item_ativo || it.cod_item <= 0 || it.cod_pro <= 0)
                    continue;
                // Cost fields come from the store's product; when the product is not found they
                // are left as they were.
                if (merkal_.SelectFile(QStringLiteral("2"), QStringLiteral("Produto"), QStringLiteral("pro_cod=") + Int(it.cod_pro))) {
                    it.vlr_c_enc = merkal_.qrySelect2.campo(QStringLiteral("pro_vlr_c_enc")).asFloat();
                    it.vlr_cus = merkal_.qrySelect2.campo(QStringLiteral("pro_vlr_cus")).asFloat();
                }
                merkal_.qrySelect2.fecha();
                etapa(QStringLiteral("ItensCupom"));
                Insere_Item_Cupom(merkal_, c, it);
                etapa(QStringLiteral("estoque"));
                // The "-" sign takes the quantity sold out of the store's stock; the cancellation
                // passes "+" to return it.
                Baixa_Item_Cupom(merkal_, c, it, empresaLoja, QStringLiteral("-"));
            }
        }
        const double pontos = Pontos_Da_Venda(pdv_, c.cartao, c.total, c.baixaEstoque);
        if (pontos > 0) {
            if (!receber_ || !receber_->dtbReceber.conectado())
                throw EDatabaseError(QStringLiteral("O banco de dados de contas a receber não está conectado."));
            etapa(QStringLiteral("fidelidade"));
            Grava_Pontos_Fidelidade(*receber_, c, pontos);
        }
        commitLoja();
        // Counted as sent only when the store did not already have the coupon.
        escrito = !naLoja;
    }
    etapa(QStringLiteral("marca sincronizada"));
    // Marked only after the store committed. If the till's commit then throws, the next run finds
    // the coupon in the store and writes only what surrounds it.
    pdv_.UPDATEFILE_Matriz(QStringLiteral("ecf_cupom"), QStringLiteral("      ") + Chave("cup", c.id1, c.id2, c.coo),
                           {QStringLiteral("cup_sinc"), QStringLiteral("1")});
    if (!pdv_.dtmPdvCommit())
        throw EDatabaseError(QStringLiteral("O banco de dados do PDV não gravou."));
    if (escrito)
        ++r.cuponsEnviados;
    return true;
}

// All pending reductions are read, and the query closed, before any is sent; each is then its own
// unit. A failed read happens outside any unit and ends the run.
void SincronizacaoVendas::enviaReducoes(ResultadoSincronizacao& r)
{
    struct Reducao {
        qint64 id = 0, numeroEcf = 0, cooIn = 0, cooFim = 0, crz = 0, cro = 0;
        QString serie;
        QDate data;
        double bruta = 0, liquida = 0, totalGeral = 0, cancelamentos = 0, descontos = 0, acrescimos = 0;
    };
    std::vector<Reducao> reducoes;
    {
        fb::Consulta q(pdv_.ibtPDV);
        if (Abre_Select(q, {QStringLiteral("select r.rdz_id, e.equ_fab, e.equ_nro_ecf, r.rdz_data_mov, r.rdz_coo_in, "
                                           "r.rdz_coo_fim, r.rdz_crz, r.rdz_cro, r.rdz_ven_bru, r.rdz_ven_liq, r.rdz_tot_ger, "
                                           "r.rdz_canc_icms, r.rdz_desc_icms, r.rdz_acre_icms"),
                            QStringLiteral("from ECF_RDZ R, ecf_equipamento e"),
                            QStringLiteral("where rdz_sinc=0 and  R.rdz_equ_id_equip = e.equ_id_equip "),
                            QStringLiteral("order by r.rdz_id")}))
            for (; !q.eof(); q.proximo())
                reducoes.push_back({q.campo(0).asInteger(), q.campo(2).asInteger(), q.campo(4).asInteger(),
                                    q.campo(5).asInteger(), q.campo(6).asInteger(), q.campo(7).asInteger(),
                                    q.campo(1).asString().trimmed(), q.campo(3).asDate(), q.campo(8).asFloat(),
                                    q.campo(9).asFloat(), q.campo(10).asFloat(), q.campo(11).asFloat(),
                                    q.campo(12).asFloat(), q.campo(13).asFloat()});
        q.fecha();
    }
    for (const Reducao& z : reducoes) {
        const bool ok = unidade(QStringLiteral("Redução Z %1").arg(z.crz), r, [&] {
            std::vector<TotalizadorRdz> totalizadores;
            fb::Consulta q(pdv_.ibtPDV);
            if (Abre_Select(q, {QStringLiteral("select tot_rotulo, tot_indice, tot_valor_1, tot_valor_2 from ECF_RDZ_TOTALIZADOR"),
                                QStringLiteral("where tot_rdz_id=") + Int(z.id), QStringLiteral("order by tot_rotulo")}))
                for (; !q.eof(); q.proximo())
                    totalizadores.push_back({q.campo(0).asString(), q.campo(1).asString(), q.campo(2).asFloat(),
                                             q.campo(3).asFloat()});
            q.fecha();
            // Only ICMS totalizers feed t, which fills the exempt, substitution and untaxed values
            // and the ten rate slots.
            const TotaisReducaoZ t = Totais_Reducao_Z(totalizadores);
            etapa(QStringLiteral("ReducaoZ"));
            // A reduction sent before is replaced.
            merkal_.DeleteRegistro(QStringLiteral("ReducaoZ"), QStringLiteral("     NRO_Serie=") + Aspas(z.serie) +
                                                                   QStringLiteral(" and NRO_ordem=") + Int(z.numeroEcf) +
                                                                   QStringLiteral(" and DATA=") + Aspas(Data_Sql(z.data)));
            // Names and values alternate, and Modelo is always "2D".
            QStringList pares = {"NRO_Serie", z.serie, "NRO_ordem", Int(z.numeroEcf), "DATA", Data_Sql(z.data),
                                 "Nro_coo_in", Int(z.cooIn), "Nro_coo_fim", Int(z.cooFim), "Nro_rdz", Int(z.crz),
                                 "con_rein", Int(z.cro), "Modelo", "2D", "VLR_Ven_bru", Num(z.bruta),
                                 "VLR_Ven_liq", Num(z.liquida), "VLR_Tot_ger", Num(z.totalGeral),
                                 "VLR_Cancel", Num(z.cancelamentos), "VLR_Desc", Num(z.descontos),
                                 "VLR_Acres", Num(z.acrescimos), "VLR_Isenta", Num(t.isenta),
                                 "VLR_Subst", Num(t.substituicao), "VLR_NaoTrib", Num(t.naoTributada)};
            for (int i = 0; i < 10; ++i) {
                // Two-digit suffixes: i 0 gives 01 and i 9 gives 10, naming ali_t01..ali_t10 and
                // Vlr_t01..Vlr_t10.
                const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
                pares << QStringLiteral("ali_t") + n << Num(t.aliquota[i]) << QStringLiteral("Vlr_t") + n << Num(t.valor[i]);
            }
            merkal_.INSERTFILE(QStringLiteral("ReducaoZ"), pares);
            commitLoja();
            // The till marks the reduction only after the store has committed it. If the till's
            // commit throws, a later run deletes the reduction and inserts it again.
            pdv_.UPDATEFILE(QStringLiteral("ecf_rdz"), QStringLiteral("rdz_sinc=1"), QStringLiteral("rdz_id=") + Int(z.id));
            if (!pdv_.dtmPdvCommit())
                throw EDatabaseError(QStringLiteral("O banco de dados do PDV não gravou."));
        });
        if (ok)
            ++r.reducoesEnviadas;
    }
}

void SincronizacaoVendas::enviaCancelamentos(ResultadoSincronizacao& r)
{
    // Every coupon waiting for cancellation is read, with no limit, and counted only when
    // enviaCancelamento returns true.
    std::vector<Cupom> cupons = leCupons(9, 0);
    for (Cupom& c : cupons) {
        bool enviado = false;
        unidade(QStringLiteral("Cancelamento do cupom COO %1").arg(c.coo), r, [&] { enviado = enviaCancelamento(c); });
        if (enviado)
            ++r.cancelamentosEnviados;
    }
}

// Reserves the coupon in state 9 and returns false if that fails. The store's coupon is looked up
// by COO, till, company and date. When found, its active items go back to stock, a Scantech
// cancellation is recorded if that club is on, and its coupon and items are deleted. Titles and
// points are removed either way. The store side then commits, and the till marks the coupon sent
// and inactive.
bool SincronizacaoVendas::enviaCancelamento(Cupom& c)
{
    etapa(QStringLiteral("reserva"));
    if (!Reserva_Cupom(pdv_, c.id1, c.id2, c.coo, 9))
        return false;
    leDetalhes(c);
    const QString data = Aspas(Data_Sql(c.data));
    const QString doCupom = QStringLiteral("     NRO_CUPOM=") + Int(c.coo) + QStringLiteral(" and NRO_CX=") +
                            Int(c.numeroEcf) + QStringLiteral(" and cod_emp=") + Int(c.empresa) +
                            QStringLiteral(" and DATA_CUPOM=") + data;
    // The stock goes back only with the store's coupon: a cancellation sent
    // before (the coupon gone) never returns it twice.
    QString formaLoja;
    const bool naLoja = merkal_.SelectFile(QStringLiteral("1"), QStringLiteral("Cupom_fiscal"), doCupom);
    // FORMA_PAG is read before the lookup query is closed; it later gives the Scantech payment
    // code.
    if (naLoja)
        formaLoja = merkal_.qrySelect1.campo(QStringLiteral("FORMA_PAG")).asString();
    merkal_.qrySelect1.fecha();
    if (naLoja) {
        const QString empresaLoja = Empresa_Da_Loja(pdv_);
        for (const ItemVenda& it : c.itens) {
            if (!it.item_ativo || it.cod_item <= 0 || it.cod_pro <= 0)
                continue;
            etapa(QStringLiteral("estoque"));
            Baixa_Item_Cupom(merkal_, c, it, empresaLoja, QStringLiteral("+"));
        }
        if (merkal_.Configuracao_Sim(QStringLiteral("chkClubeScantech"))) {
            QStringList itensLoja;
            fb::Consulta q(merkal_.ibtMerkal);
            // Each store item becomes one "^"-joined line in the order of the header in
            // Texto_Cancelamento_Scantech: code, barcode, name, quantity, unit price, subtotal,
            // item discount.
            if (Abre_Select(q, {QStringLiteral("Select  i.COD_MER, i.VLR_UNI,  i.SUB_TOT, i.QTD_VEN, i.VLR_UNI_O, i.vlr_des_i_scan, "),
                                QStringLiteral("        m.cod_bar, m.nom_mer from itensCupom i    "),
                                QStringLiteral(" left join mercadorias m on m.cod_red = i.cod_mer"),
                                QStringLiteral(" where  NRO_CUPOM=") + Int(c.coo) + QStringLiteral(" and NRO_CX=") +
                                    Int(c.numeroEcf) + QStringLiteral(" and DATA_CUPOM=") + data,
                                QStringLiteral(" order by i.nro_item")}))
                for (; !q.eof(); q.proximo())
                    itensLoja << QStringList{q.campo(0).asString(), q.campo(6).asString(), q.campo(7).asString(),
                                             q.campo(3).asString(), q.campo(1).asString(), q.campo(2).asString(),
                                             q.campo(5).asString()}
                                     .join(QLatin1Char('^'));
            q.fecha();
            etapa(QStringLiteral("scantech_Delete"));
            Insere_Scantech_Delete(merkal_, c, c.total,
                                   Texto_Cancelamento_Scantech(c.data, c.hora, itensLoja, c.desconto, c.acrescimo, c.total,
                                                               c.cpf, Codigo_Forma_Scantech(formaLoja)),
                                   QStringLiteral("1"));
        }
        etapa(QStringLiteral("apaga cupom"));
        merkal_.DeleteRegistro(QStringLiteral("Cupom_fiscal"), doCupom);
        merkal_.DeleteRegistro(QStringLiteral("ItensCupom"), QStringLiteral("     NRO_CUPOM=") + Int(c.coo) +
                                                                 QStringLiteral(" and NRO_CX=") + Int(c.numeroEcf) +
                                                                 QStringLiteral(" and DATA_CUPOM=") + data);
    }
    // Safe to repeat: the titles and points of that coupon, till and day.
    if (receber_ && receber_->dtbReceber.conectado()) {
        etapa(QStringLiteral("apaga titulos"));
        receber_->DeleteRegistro(QStringLiteral("CONTASARECEBER"),
                                 QStringLiteral("     Numero_Op=") + Int(c.coo) + QStringLiteral(" and Numero_CX=") +
                                     Int(c.numeroEcf) + QStringLiteral(" and tipo_op=") + Aspas(QStringLiteral("CF")) +
                                     QStringLiteral(" and DATA_EMI=") + data);
        // Loyalty movements are deleted only when the reference tem_Cartao_Fidelidade is on.
        if (Busca_Valor_Referencia(pdv_, QStringLiteral("tem_Cartao_Fidelidade"), QStringLiteral("B")).toBool())
            receber_->DeleteRegistro(QStringLiteral("MOV_CARTAO_FIDELIDADE"),
                                     QStringLiteral("     Nro_ven=") + Int(c.coo) + QStringLiteral(" and Cod_CX=") +
                                         Int(c.numeroEcf) + QStringLiteral(" and cod_cli=") + Int(c.cliente) +
                                         QStringLiteral(" and Data_VEN=") + data);
    }
    if (sincronizaDanfe) {
        etapa(QStringLiteral("danfe"));
        sincronizaDanfe(c.modelo, c.coo, c.numeroEcf);
    }
    commitLoja();
    etapa(QStringLiteral("marca sincronizada"));
    pdv_.UPDATEFILE_Matriz(QStringLiteral("ecf_cupom"), QStringLiteral("      ") + Chave("cup", c.id1, c.id2, c.coo),
                           {QStringLiteral("cup_sinc"), QStringLiteral("1"), QStringLiteral("cup_ativo"), QStringLiteral("F")});
    // The till's items are set inactive too. With the coupon at sync 1 and inactive, it is read
    // again in neither state.
    pdv_.UPDATEFILE_Matriz(QStringLiteral("ECF_ITEM"), QStringLiteral("      ") + Chave("ite", c.id1, c.id2, c.coo),
                           {QStringLiteral("ite_ativo"), QStringLiteral("F")});
    if (!pdv_.dtmPdvCommit())
        throw EDatabaseError(QStringLiteral("O banco de dados do PDV não gravou."));
    return true;
}

// Builds CRLF-separated text, starting with a timestamp of the date, the first eight characters of
// hora and a fixed .000-0300 offset. For example, hora "14:05:09" gives "…T14:05:09.000-0300".
// Then follow ITENS, the item header, the item lines, FIMITENS, the totals header and one totals
// line, the last line also ending in CRLF.
QString Texto_Cancelamento_Scantech(const QDate& data, const QString& hora, const QStringList& itens, double desconto,
                                    double acrescimo, double total, const QString& cpfCnpj, const QString& formaPgto)
{
    QStringList linhas;
    linhas << data.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T") + hora.left(8) + QStringLiteral(".000-0300");
    linhas << QStringLiteral("ITENS") << QStringLiteral("COD_MER^COD_BAR^NOME_MER^QTD_VEN^VLR_UNI^SUB_TOT^DESC_ITEM_SCAN");
    linhas << itens;
    linhas << QStringLiteral("FIMITENS") << QStringLiteral("cup_vlr_des^cup_vlr_acr^cup_vlr_tot^par_cfp_cli^formaPgto");
    linhas << QStringList{Num(desconto), Num(acrescimo), Num(total), cpfCnpj, formaPgto}.join(QLatin1Char('^'));
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The update leaves the row unchanged but matches it only while cup_sinc still holds the expected
// state. The row it touches stays locked by the till's transaction until commit or rollback.
// Whether that counts as reserved is decided by Reserva_Linha.
bool Reserva_Cupom(TdtmPDV& pdv, qint64 id1, qint64 id2, qint64 coo, int sinc)
{
    fb::Consulta q(pdv.ibtPDV);
    return Reserva_Linha(q, {QStringLiteral("update ecf_cupom set cup_sinc=cup_sinc"),
                             QStringLiteral("where ") + Chave("cup", id1, id2, coo) + QStringLiteral(" and cup_sinc=") +
                                 Int(sinc),
                             QStringLiteral("returning cup_coo")});
}

// Only rows labelled ICMS count. II, FF and NN set the exempt, substitution and untaxed values. A
// two-digit index from 01 to 10 fills slot index-1, with valor2 as rate and valor1 as value, so
// "03" fills slot 2. A one-digit index or anything else is ignored, and a repeated index keeps the
// last row.
TotaisReducaoZ Totais_Reducao_Z(const std::vector<TotalizadorRdz>& totalizadores)
{
    TotaisReducaoZ t;
    for (const TotalizadorRdz& z : totalizadores) {
        if (z.rotulo.trimmed().compare(QLatin1String("ICMS"), Qt::CaseInsensitive) != 0)
            continue;
        const QString indice = z.indice.trimmed().toUpper();
        if (indice == QLatin1String("II"))
            t.isenta = z.valor1;
        else if (indice == QLatin1String("FF"))
            t.substituicao = z.valor1;
        else if (indice == QLatin1String("NN"))
            t.naoTributada = z.valor1;
        else if (bool ok = false; indice.size() == 2 && (indice.toInt(&ok), ok) && indice.toInt() >= 1 && indice.toInt() <= 10) {
            t.aliquota[indice.toInt() - 1] = z.valor2;
            t.valor[indice.toInt() - 1] = z.valor1;
        }
    }
    return t;
}

// The returned function holds pdv and nfe by reference, so both must outlive it. For an NFC-E
// model it passes the value Busca_Nros_Nfce gives for serie_nfce instead of the device number.
std::function<void(const QString&, qint64, qint64)> Copia_Danfe_Da_Venda(TdtmPDV& pdv, TdtmNFE& nfe)
{
    return [&pdv, &nfe](const QString& modelo, qint64 coo, qint64 numeroEcf) {
        const bool nfce = modelo.trimmed().compare(QLatin1String("NFC-E"), Qt::CaseInsensitive) == 0;
        Sincroniza_Danfe(nfe, modelo, coo, nfce ? Busca_Nros_Nfce(pdv, QStringLiteral("serie_nfce")) : numeroEcf);
    };
}

// Reads the store, danfe and receivable database paths from the till's references. The danfe hook
// is installed only when there is an invoice module.
ResultadoSincronizacao Sincroniza_Pendentes(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe,
                                            const QString& estado, const QString& completa,
                                            const std::function<void(const QString&)>& status)
{
    auto caminho = [&](const char* chave) {
        return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("S")).toString();
    };
    SincronizacaoVendas s(pdv, merkal, receber, nfe);
    s.defineStatus(status);
    if (nfe)
        s.sincronizaDanfe = Copia_Danfe_Da_Venda(pdv, *nfe);
    return s.Sincronizar_Vendas(estado, caminho("edt_path_BD_Merkal"), completa, caminho("edt_path_BD_Danfe"),
                                caminho("edt_path_BD_Receber"));
}

// The one-row query from rdb$database returns a row only when a coupon waits in state 0 or 9, or a
// reduction in state 0. Pending price corrections are not counted.
bool Ha_Pendencias_Para_Loja(TdtmPDV& pdv)
{
    fb::Consulta q(pdv.ibtPDV);
    const bool ha = Abre_Select(q, {QStringLiteral("select 1 from rdb$database"),
                                    QStringLiteral("where exists(select 1 from ecf_cupom where cup_sinc in (0, 9))"),
                                    QStringLiteral("or exists(select 1 from ecf_rdz where rdz_sinc=0)")});
    q.fecha();
    return ha;
}
