/*
 * Turns the fiscal printer's last Z reduction into three forms: totaliser rows, a text dump and
 * database rows. Dados_da_ultima_RDZ drives it. It reads the data from Ecf() and builds the dump
 * with Texto_Reducao_Z. Grava_Reducao_Z then deletes any earlier rows for the same equipment and
 * movement date, inserts the header row and one row for each entry of Totalizadores_Rdz, and
 * commits. An exception thrown while reading or writing ends as a message to the operator.
 */
#include "fiscal/reducao_z.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/estado_fiscal_interno.h"

namespace {

// Money in the dump uses the "###,##0.00" mask and rates use "#0.00"; the database gets
// Valor_Com_Ponto text instead.
QString Monetario(double valor)
{
    return Formata_Numero(QStringLiteral("###,##0.00"), valor);
}

QString Aliquota_Texto(double aliquota)
{
    return Formata_Numero(QStringLiteral("#0.00"), aliquota);
}

QString Ponto(double valor)
{
    return Valor_Com_Ponto(valor);
}

// Appends one row per rate, with the rate's index, its total in valor1 and the rate itself in
// valor2. Four fixed rows follow with indices TOTAL, FF, II and NN, whose valor2 is 0.
void Grupo_Aliquotas(std::vector<LinhaTotalizadorRdz>& linhas, const QString& rotulo, const QString& prefixo,
                     const std::vector<TotalizadorEcf>& aliquotas, double total, double substituicao,
                     double isencao, double naoTributado)
{
    for (const TotalizadorEcf& a : aliquotas)
        linhas.push_back({rotulo, prefixo + Aliquota_Texto(a.aliquota) + QStringLiteral(" %"), a.indice, a.total,
                          a.aliquota});
    linhas.push_back({rotulo, QStringLiteral("Total"), QStringLiteral("TOTAL"), total, 0});
    linhas.push_back({rotulo, QStringLiteral("Subtituicao tributaria"), QStringLiteral("FF"), substituicao, 0});
    linhas.push_back({rotulo, QStringLiteral("Isencao"), QStringLiteral("II"), isencao, 0});
    linhas.push_back({rotulo, QStringLiteral("Nao tributado"), QStringLiteral("NN"), naoTributado, 0});
}

double Soma(const std::vector<TotalizadorEcf>& lista)
{
    double s = 0;
    for (const TotalizadorEcf& t : lista)
        s += t.total;
    return s;
}

}  // namespace

std::vector<LinhaTotalizadorRdz> Totalizadores_Rdz(const DadosReducaoZEcf& d)
{
    std::vector<LinhaTotalizadorRdz> linhas;
    // The group total adds the rate totals to the three other buckets, e.g. rates of 100 and 50
    // with substitution 20, exemption 0 and untaxed 5 give 175.
    Grupo_Aliquotas(linhas, QStringLiteral("ICMS"), QStringLiteral("T "), d.icms,
                    Soma(d.icms) + d.substituicaoIcms + d.isencaoIcms + d.naoTributadoIcms, d.substituicaoIcms,
                    d.isencaoIcms, d.naoTributadoIcms);
    Grupo_Aliquotas(linhas, QStringLiteral("ISSQN"), QStringLiteral("S "), d.issqn,
                    Soma(d.issqn) + d.substituicaoIssqn + d.isencaoIssqn + d.naoTributadoIssqn, d.substituicaoIssqn,
                    d.isencaoIssqn, d.naoTributadoIssqn);
    for (const TotalizadorEcf& p : d.pagamentos)
        linhas.push_back({QStringLiteral("PAGAMENTO"), p.descricao, p.indice, p.total, 0});
    // The change row has no index. The non-fiscal group ends with a total summed from its own
    // entries, while the payment group gets no total row.
    linhas.push_back({QStringLiteral("PAGAMENTO"), QStringLiteral("Total troco"), QString(), d.totalTroco, 0});
    for (const TotalizadorEcf& n : d.naoFiscais)
        linhas.push_back({QStringLiteral("NAO-FISCAL"), n.descricao, n.indice, n.total, 0});
    linhas.push_back(
        {QStringLiteral("NAO-FISCAL"), QStringLiteral("Total nao fiscal"), QString(), Soma(d.naoFiscais), 0});
    return linhas;
}

QString Texto_Reducao_Z(const DadosReducaoZEcf& d)
{
    QStringList t;
    // The device's raw answer comes first, between two fixed marks, so the memo holds it word for
    // word ahead of the formatted lines.
    t << QStringLiteral("********  Retorno sem tratamento INICIO  ********") << d.retorno
      << QStringLiteral("********  Retorno sem tratamento FIM  ********") << QString();
    t << QStringLiteral("Data Impressora    : ") + d.dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
      << QStringLiteral("Numero Série       : ") + d.numSerie
      << QStringLiteral("Numero ECF         : ") + d.numEcf
      << QStringLiteral("Data Movimento     : ") + d.dataMovimento.toString(QStringLiteral("dd/MM/yyyy")) << QString();
    t << QStringLiteral("{ REDUÇÃO Z }") << QStringLiteral("COO                : %1").arg(d.coo) << QString();
    t << QStringLiteral("{ CONTADORES }") << QStringLiteral("CRZ                : %1").arg(d.crz)
      << QStringLiteral("CRO                : %1").arg(d.cro) << QStringLiteral("CCF                : %1").arg(d.ccf)
      << QStringLiteral("CFC                : %1").arg(d.cfc) << QStringLiteral("GNF                : %1").arg(d.gnf)
      << QStringLiteral("GRG                : %1").arg(d.grg) << QStringLiteral("CDC                : %1").arg(d.cdc)
      << QString();
    t << QStringLiteral("{ TOTALIZADORES }") << QStringLiteral("Grande Total       : ") + Monetario(d.grandeTotal)
      << QStringLiteral("Venda Bruta        : ") + Monetario(d.vendaBruta)
      << QStringLiteral("Venda Líquida      : ") + Monetario(d.vendaLiquida)
      << QStringLiteral("Cancelamentos ICMS : ") + Monetario(d.cancelamentoIcms)
      << QStringLiteral("Descontos ICMS     : ") + Monetario(d.descontoIcms)
      << QStringLiteral("Acréscimos ICMS    : ") + Monetario(d.acrescimoIcms)
      << QStringLiteral("Total ISSQN        : ") + Monetario(d.totalIssqn)
      << QStringLiteral("Cancelamentos ISSQN: ") + Monetario(d.cancelamentoIssqn)
      << QStringLiteral("Descontos ISSQN    : ") + Monetario(d.descontoIssqn)
      << QStringLiteral("Acréscimos ISSQN   : ") + Monetario(d.acrescimoIssqn) << QString();
    t << QStringLiteral("{ ICMS }");
    // Rate lines read index, "T" or "S", rate and total; unlike the ICMS block, the ISSQN block
    // prints no substitution, exemption or untaxed lines.
    for (const TotalizadorEcf& a : d.icms)
        t << a.indice + QStringLiteral(" T ") + Aliquota_Texto(a.aliquota) + QStringLiteral(" % : ") + Monetario(a.total);
    t << QStringLiteral("Substituição Trib. : ") + Monetario(d.substituicaoIcms)
      << QStringLiteral("Isenção            : ") + Monetario(d.isencaoIcms)
      << QStringLiteral("Não Tributado      : ") + Monetario(d.naoTributadoIcms) << QString();
    t << QStringLiteral("{ ISSQN }");
    for (const TotalizadorEcf& a : d.issqn)
        t << a.indice + QStringLiteral(" S ") + Aliquota_Texto(a.aliquota) + QStringLiteral(" % : ") + Monetario(a.total);
    t << QString() << QStringLiteral("{ TOTALIZADORES NÃO FISCAIS }");
    for (const TotalizadorEcf& n : d.naoFiscais)
        t << n.indice + QLatin1Char(' ') + n.descricao + QStringLiteral(" : ") + Monetario(n.total);
    t << QString() << QStringLiteral("{ RELATÓRIO GERENCIAL }");
    for (const TotalizadorEcf& g : d.relatoriosGerenciais)
        t << g.indice + QLatin1Char(' ') + g.descricao;
    t << QString() << QStringLiteral("{ MEIOS DE PAGAMENTO }");
    for (const TotalizadorEcf& p : d.pagamentos)
        t << p.indice + QLatin1Char(' ') + p.descricao + QStringLiteral(" : ") + Monetario(p.total);
    t << QStringLiteral("Total Troco : ") + Monetario(d.totalTroco);
    // Lines are joined with CRLF, with no line end after the last one.
    return t.join(QStringLiteral("\r\n"));
}

qint64 Grava_Reducao_Z(TdtmPDV& pdv, qint64 equipamento, const DadosReducaoZEcf& d, const QString& memo)
{
    // The movement date, as a quoted MM/DD/AAAA literal, serves both the COO query and the delete
    // filter.
    const QString data = Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), d.dataMovimento));
    const QString doEquipamento = QStringLiteral("rdz_equ_id_equip=") + Inteiro_Sql(equipamento) +
                                  QStringLiteral(" and rdz_data_mov=") + data;
    try {
        fb::Consulta q(pdv.ibtPDV);
        qint64 cooInicial = 0;
        // The first COO is the smallest cup_coo the equipment issued on the movement date; it
        // stays 0 when the select finds nothing.
        if (Abre_Select(q, {QStringLiteral("Select min(cup_coo) coo from ecf_cupom"),
                            QStringLiteral("where cup_equ_id_equip=") + Inteiro_Sql(equipamento),
                            QStringLiteral("and cup_data_emi=") + data}))
            cooInicial = q.campo(QStringLiteral("coo")).asInteger();
        q.fecha();
        // A reduction collected again replaces the earlier rows.
        QStringList antigos;
        // Ids are gathered and the query closed before any delete; the totaliser rows are removed
        // before their ecf_rdz rows.
        if (Abre_Select(q, {QStringLiteral("Select rdz_id from ecf_rdz where ") + doEquipamento}))
            for (; !q.eof(); q.proximo())
                antigos << Inteiro_Sql(q.campo(QStringLiteral("rdz_id")).asInteger());
        q.fecha();
        for (const QString& id : antigos)
            pdv.DeleteRegistro(QStringLiteral("ecf_rdz_totalizador"), QStringLiteral("tot_rdz_id=") + id);
        if (!antigos.isEmpty())
            pdv.DeleteRegistro(QStringLiteral("ecf_rdz"), doEquipamento);

        // Each write takes a new id from the generator, so a recollected reduction gets a fresh
        // rdz_id rather than its old one.
        const qint64 id = pdv.BuscaGerador(QStringLiteral("ecf_rdz_Gerador"));
        // The emission date and time come from the printer's dataHora and the movement date from
        // dataMovimento; the COO range runs from the day's first coupon to the reduction's COO.
        pdv.INSERTFILE(
            QStringLiteral("ecf_rdz"),
            {QStringLiteral("rdz_id"), Inteiro_Sql(id), QStringLiteral("rdz_sinc"), QStringLiteral("0"),
             QStringLiteral("rdz_equ_id_equip"), Inteiro_Sql(equipamento), QStringLiteral("rdz_data_mov"),
             Formata_Data(QStringLiteral("MM/DD/AAAA"), d.dataMovimento), QStringLiteral("rdz_data_emi"),
             Formata_Data(QStringLiteral("MM/DD/AAAA"), d.dataHora), QStringLiteral("rdz_hora_emi"),
             Formata_Data(QStringLiteral("HH:MM:SS"), d.dataHora), QStringLiteral("rdz_coo_in"),
             Inteiro_Sql(cooInicial), QStringLiteral("rdz_coo_fim"), Inteiro_Sql(d.coo), QStringLiteral("rdz_crz"),
             Inteiro_Sql(d.crz), QStringLiteral("rdz_cro"), Inteiro_Sql(d.cro), QStringLiteral("rdz_ccf"),
             Inteiro_Sql(d.ccf), QStringLiteral("rdz_cfc"), Inteiro_Sql(d.cfc), QStringLiteral("rdz_tot_ger"),
             Ponto(d.grandeTotal), QStringLiteral("rdz_ven_bru"), Ponto(d.vendaBruta), QStringLiteral("rdz_ven_liq"),
             Ponto(d.vendaLiquida), QStringLiteral("rdz_canc_icms"), Ponto(d.cancelamentoIcms),
             QStringLiteral("rdz_desc_icms"), Ponto(d.descontoIcms), QStringLiteral("rdz_acre_icms"),
             Ponto(d.acrescimoIcms), QStringLiteral("rdz_tot_issqn"), Ponto(d.totalIssqn),
             QStringLiteral("rdz_canc_issqn"), Ponto(d.cancelamentoIssqn), QStringLiteral("rdz_desc_issqn"),
             Ponto(d.descontoIssqn), QStringLiteral("rdz_acre_issqn"), Ponto(d.acrescimoIssqn),
             QStringLiteral("Rdz_memo"), memo});
        // Names are cut to 30 characters and indices to 6 before the insert, e.g. "Subtituicao
        // tributaria" (22) fits whole.
        for (const LinhaTotalizadorRdz& l : Totalizadores_Rdz(d))
            pdv.INSERTFILE(QStringLiteral("ecf_rdz_totalizador"),
                           {QStringLiteral("tot_rdz_id"), Inteiro_Sql(id), QStringLiteral("tot_rotulo"), l.rotulo,
                            QStringLiteral("tot_nome"), l.nome.left(30), QStringLiteral("tot_indice"), l.indice.left(6),
                            QStringLiteral("tot_valor_1"), Ponto(l.valor1), QStringLiteral("tot_valor_2"),
                            Ponto(l.valor2)});
        // All the deletes and inserts go in one commit; a failed commit returns 0, while an
        // exception is rolled back and rethrown to the caller.
        return pdv.dtmPdvCommit() ? id : 0;
    } catch (...) {
        pdv.dtmRollback();
        throw;
    }
}

bool Dados_da_ultima_RDZ(TdtmPDV& pdv, bool coleta, qint64 equipamento, QString* memo)
{
    if (!coleta) {
        Dialogos().Mensagem(QStringLiteral("Dados da Redução Z não configurado para coleta"));
        return false;
    }
    // When Modo_Ecf() is false the call returns false with no message.
    if (!Modo_Ecf())
        return false;
    // The exception is caught and kept in erro, so the wait window is closed on every path before
    // any message shows.
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Coletando dados da última Redução Z."));
    QString erro;
    qint64 id = 0;
    try {
        const DadosReducaoZEcf dados = Ecf().DadosUltimaReducaoZ();
        const QString texto = Texto_Reducao_Z(dados);
        // The memo gets the dump before the write, so the caller has it even when storing fails.
        if (memo)
            *memo = texto;
        id = Grava_Reducao_Z(pdv, equipamento, dados, texto);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    Dialogos().Aguarde(QStringLiteral("FECHAR"), QString());
    if (!erro.isEmpty()) {
        Dialogos().Mensagem(erro);
        return false;
    }
    // A zero id (a failed commit) gives no success message and no error, just false.
    if (id > 0)
        Dialogos().Mensagem(QStringLiteral("Dados da Redução Z coletados com sucesso"));
    return id > 0;
}
