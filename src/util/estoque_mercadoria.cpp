/*
 * Moves product stock in the Mercadorias table through SQL SET lists built from (column, value,
 * operator) triples. Ajusta_Mercadoria first replays the pending queue in Log_At_Estoque, then
 * applies its own list, and queues that list when the update fails. A later call replays a queued
 * row only after claiming it, so only one till applies it; replayed rows then age by Status until
 * deleted. Baixa_Mercadoria chains production of composed products, the per-company stock table
 * and the LogEstoque history around these calls.
 */
#include "util/estoque_mercadoria.h"

#include "base/arredondamento.h"
#include "base/datas.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "data/dtm_merkal.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

#include <cmath>
#include <vector>

namespace {

const QString MERCADORIAS = QStringLiteral("Mercadorias");
const QString FILA = QStringLiteral("Log_At_Estoque");

// Returns its argument so GravaLogEstoque can check the sign inline while building its insert.
const QString& Exige_Sinal(const QString& sinal)
{
    if (sinal != QLatin1String("+") && sinal != QLatin1String("-"))
        throw EConvertError(QStringLiteral("Operação de estoque inválida: '%1'").arg(sinal));
    return sinal;
}

double Numero_Do_Texto(const QString& texto)
{
    const double v = Texto_Para_Valor(texto);
    // A NaN or infinity would otherwise be written into the SQL text.
    if (!std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

QString Do_Produto(qint64 produto) { return QStringLiteral("Cod_Red=") + Inteiro_Sql(produto); }

// The condition on one queue row by its db key. The key comes from our own
// read of the row, yet it is spliced into the statement: anything but 16 hex
// digits is refused.
QString Da_Linha_Da_Fila(const QString& chave)
{
    // A valid key is the 8 db-key bytes as two hex digits each, the form Fila_Estoque_Pendente
    // builds.
    bool hex = chave.size() == 16;
    for (const QChar c : chave)
        hex = hex && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                      || (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
    if (!hex)
        throw EConvertError(QStringLiteral("Chave inválida na fila de estoque: '%1'").arg(chave));
    return QStringLiteral("rdb$db_key=x'") + chave + QLatin1Char('\'');
}

// Only one till may replay a queue row: the update from pending to claimed
// must find the row still pending. A row another till has just claimed (and
// not yet committed) answers with a lock conflict.
bool Reserva_Linha_Da_Fila(TdtmMerkal& merkal, const QString& chave)
{
    // A pending row has a product, so a claimed one returns it.
    fb::Consulta q(merkal.ibtMerkal);
    return Reserva_Linha(q, {QStringLiteral("update Log_At_Estoque set Status=1"),
                             QStringLiteral("where ") + Da_Linha_Da_Fila(chave) + QStringLiteral(" and Status=0"),
                             QStringLiteral("returning cod_mer")});
}

// The product whose stock this one moves instead (cod_pro_cas), or 0.
qint64 Produto_Casado(TdtmMerkal& merkal, qint64 produto)
{
    fb::Consulta q(merkal.ibtMerkal);
    const bool achou = Abre_Select(q, {QStringLiteral("select cod_pro_cas from Mercadorias where ") + Do_Produto(produto)});
    const qint64 casado = achou ? q.campo(0).asInteger() : 0;
    q.fecha();
    return casado;
}

void Enfileira(TdtmMerkal& merkal, qint64 produto, const QString& atribuicoes)
{
    // Single quotes are stored as double quotes, and Fila_Estoque_Pendente turns them back before
    // replay. A double quote in an "=" value, which Monta_Set_Estoque refuses, would therefore
    // come back as a single quote. The replay reads comandoMemo, which keeps the whole text;
    // comando holds only its first 500 characters.
    const QString texto = QString(atribuicoes).replace(QLatin1Char('\''), QLatin1Char('"'));
    merkal.INSERTFILE(FILA, {QStringLiteral("cod_mer"), Inteiro_Sql(produto),
                             QStringLiteral("timer"), Inteiro_Sql(Segundos_Do_Dia()),
                             QStringLiteral("Status"), QStringLiteral("0"),
                             QStringLiteral("comandoMemo"), texto,
                             QStringLiteral("comando"), texto.left(500)});
}

}  // namespace

// Reads the list three entries at a time: a trailing incomplete triple is ignored and a triple
// with a blank value is skipped. {"qtd_est", v, "-"} gives "qtd_est=coalesce(qtd_est,0)-(v)", with
// v written by Valor_Com_Ponto, and subtracts v from variacaoQtdEst; coalesce makes a null column
// count as 0.
ListaSetEstoque Monta_Set_Estoque(const QStringList& alteracoes)
{
    ListaSetEstoque lista;
    QStringList itens;
    for (qsizetype i = 0; i + 3 <= alteracoes.size(); i += 3) {
        const QString coluna = alteracoes[i].trimmed();
        const QString& valor = alteracoes[i + 1];
        const QString operador = alteracoes[i + 2].trimmed();
        if (valor.trimmed().isEmpty())
            continue;
        Exige_Identificador(coluna);
        if (operador == QLatin1String("+") || operador == QLatin1String("-")) {
            const double v = Numero_Do_Texto(valor);
            itens << QStringLiteral("%1=coalesce(%1,0)%2(%3)").arg(coluna, operador, Valor_Com_Ponto(v));
            // Only qtd_est, in any letter case, feeds variacaoQtdEst; qtd_est_2 and other columns
            // do not.
            if (coluna.toUpper() == QLatin1String("QTD_EST"))
                lista.variacaoQtdEst += operador == QLatin1String("+") ? v : -v;
        } else if (operador == QLatin1String("=")) {
            if (valor.contains(QLatin1Char('"')))
                throw EConvertError(QStringLiteral("Valor de estoque com aspas duplas: %1").arg(valor));
            itens << coluna + QLatin1Char('=') + Aspas(valor);
        } else {
            throw EConvertError(QStringLiteral("Operação de estoque inválida: '%1'").arg(operador));
        }
    }
    lista.atribuicoes = itens.join(QLatin1Char(','));
    return lista;
}

std::vector<LinhaFilaEstoque> Fila_Estoque_Pendente(TdtmMerkal& merkal)
{
    // The db key read byte by byte (no HEX_ENCODE before Firebird 4).
    QStringList bytes;
    // Each db-key byte comes back as a number; 10 is written "0A", so eight bytes give the 16
    // uppercase digits Da_Linha_Da_Fila accepts.
    for (int i = 1; i <= 8; ++i)
        bytes << QStringLiteral("ascii_val(substring(rdb$db_key from %1 for 1))").arg(i);
    std::vector<LinhaFilaEstoque> linhas;
    fb::Consulta q(merkal.ibtMerkal);
    if (Abre_Select(q, {QStringLiteral("select ") + bytes.join(QLatin1Char(',')) + QStringLiteral(", cod_mer, comandoMemo"),
                        QStringLiteral("from Log_At_Estoque where Cod_Mer > 0 and Status = 0")})) {
        for (; !q.eof(); q.proximo()) {
            QString chave;
            for (int i = 0; i < 8; ++i)
                chave += QStringLiteral("%1").arg(q.campo(i).asInteger(), 2, 16, QLatin1Char('0')).toUpper();
            linhas.push_back({chave, q.campo(8).asInteger(),
                              q.campo(9).asString().replace(QLatin1Char('"'), QLatin1Char('\''))});
        }
    }
    q.fecha();
    return linhas;
}

// Returns true only when the product update went in. A queue row with an empty command is deleted,
// if still pending, instead of claimed. A database error while claiming leaves the row to another
// till or a later call.
bool Reaplica_Da_Fila(TdtmMerkal& merkal, const LinhaFilaEstoque& linha)
{
    const QString daLinha = Da_Linha_Da_Fila(linha.chave);
    try {
        if (linha.atribuicoes.trimmed().isEmpty()) {
            merkal.DeleteRegistro(FILA, daLinha + QStringLiteral(" and Status=0"));
            return false;
        }
        if (!Reserva_Linha_Da_Fila(merkal, linha.chave))
            return false;
    } catch (const fb::ErroFirebird&) {
        return false;
    }
    try {
        // When blockRecnoMercadoria refuses or the update fails, the row claimed above is set back
        // to 0; an error from that last update is not caught and reaches the caller.
        if (merkal.blockRecnoMercadoria(linha.produto)) {
            merkal.UPDATEFILE(MERCADORIAS, linha.atribuicoes, Do_Produto(linha.produto));
            return true;
        }
    } catch (const fb::ErroFirebird&) {
    }
    merkal.UPDATEFILE(FILA, QStringLiteral("Status=0"), daLinha);  // our own claimed row: pending again
    return false;
}

int Ajusta_Mercadoria_do_Log(TdtmMerkal& merkal)
{
    // A queue that cannot be read is not empty: its changes would never be
    // replayed while new ones keep coming in. The error goes to the caller.
    const std::vector<LinhaFilaEstoque> pendentes = Fila_Estoque_Pendente(merkal);
    if (pendentes.empty())
        return 0;

    int aplicadas = 0;
    for (const LinhaFilaEstoque& linha : pendentes)
        aplicadas += Reaplica_Da_Fila(merkal, linha) ? 1 : 0;

    // Replayed rows stay as history for 40 more replays.
    try {
        // Aging runs only in calls that found pending rows. A row applied now goes from 1 to 2
        // here and is deleted in the call whose increment takes it to 41, its fortieth increment;
        // errors in either step are ignored.
        merkal.UPDATEFILE(FILA, QStringLiteral("Status=Status+1"), QStringLiteral("Status>0"));
    } catch (const fb::ErroFirebird&) {
    }
    try {
        merkal.DeleteRegistro(FILA, QStringLiteral("Status>40"));
    } catch (const fb::ErroFirebird&) {
    }
    return aplicadas;
}

void Ajusta_Mercadoria(TdtmMerkal& merkal, qint64 produto, const QStringList& alteracoes, const QString& empresa)
{
    // Building first means a bad triple throws before the queue is touched; replaying next keeps
    // older queued changes ahead of this one.
    const ListaSetEstoque lista = Monta_Set_Estoque(alteracoes);  // checked before anything runs
    Ajusta_Mercadoria_do_Log(merkal);

    if (!lista.atribuicoes.isEmpty()) {
        bool aplicada = false;
        try {
            merkal.UPDATEFILE(MERCADORIAS, lista.atribuicoes, Do_Produto(produto));
            aplicada = true;
        } catch (const fb::ErroFirebird&) {
        }
        if (aplicada) {
            // Services and products without stock control keep zero stock. The
            // change itself is in, so a failure here is not queued.
            try {
                merkal.UPDATEFILE(MERCADORIAS, QStringLiteral("Qtd_est=0,qtd_est_2=0"),
                                  Do_Produto(produto) + QStringLiteral(" and (Pro_Servico='T' or Pro_Est='F')"));
            } catch (const fb::ErroFirebird&) {
            }
        } else {
            // Only the update's database error is caught; queuing itself is not guarded, so a
            // failure here reaches the caller.
            Enfileira(merkal, produto, lista.atribuicoes);
        }
    }

    // The per-company stock moves whether the change went in directly or was queued.
    if (lista.variacaoQtdEst != 0 && merkal.Configuracao_Sim(QStringLiteral("chkCtrl_x_Estoque")))
        Ajusta_Mercadoria_Est_Empresa(merkal, produto, empresa, lista.variacaoQtdEst);
}

// quantidade is the signed change, as Ajusta_Mercadoria passes variacaoQtdEst. Services are
// skipped; a missing (cod_mer, cod_emp) row is inserted holding the change itself, and an existing
// one is incremented.
void Ajusta_Mercadoria_Est_Empresa(TdtmMerkal& merkal, qint64 produto, const QString& empresa, double quantidade)
{
    const QString codEmpresa = Inteiro_Zero(empresa.trimmed());
    fb::Consulta q(merkal.ibtMerkal);
    const bool mercadoria = Abre_Select(
        q, {QStringLiteral("select Cod_Red from Mercadorias where ") + Do_Produto(produto) + QStringLiteral(" and pro_Servico='F'")});
    q.fecha();
    if (!mercadoria)
        return;
    const QString condicao = QStringLiteral("cod_mer=") + Inteiro_Sql(produto) + QStringLiteral(" and cod_emp=") + codEmpresa;
    const bool existe = Abre_Select(q, {QStringLiteral("select cod_mer from ESTOQUE_EMPRESA where ") + condicao});
    q.fecha();
    if (existe)
        merkal.UPDATEFILE(QStringLiteral("ESTOQUE_EMPRESA"),
                          QStringLiteral("qtd_est=coalesce(qtd_est,0)+(%1)").arg(Valor_Com_Ponto(quantidade)), condicao);
    else
        merkal.INSERTFILE(QStringLiteral("ESTOQUE_EMPRESA"), {QStringLiteral("cod_mer"), Inteiro_Sql(produto),
                                                              QStringLiteral("cod_emp"), codEmpresa,
                                                              QStringLiteral("qtd_est"), Valor_Com_Ponto(quantidade)});
}

void EstoqueProducao(TdtmMerkal& merkal, qint64 produto, const QString& sinal, const QString& empresa,
                     double quantidade)
{
    Exige_Sinal(sinal);
    // Runs only with both chkBotaoFichaProduto and chkBaixaautProduto on, and only for a product
    // listed as Cod_Comp in ProdutoComposto.
    if (!merkal.Configuracao_Sim(QStringLiteral("chkBotaoFichaProduto"))
        || !merkal.Configuracao_Sim(QStringLiteral("chkBaixaautProduto")))
        return;

    struct Componente {
        qint64 codigo;
        double quantidade;
    };
    std::vector<Componente> componentes;
    double formula = 0;
    {
        fb::Consulta q(merkal.ibtMerkal);
        if (!Abre_Select(q, {QStringLiteral("select qtd_Formula, cod_Red, qtd_Comp from ProdutoComposto where Cod_Comp=")
                             + Inteiro_Sql(produto)}))
            return;
        // qtd_Formula comes from the first row only, before the loop; a zero there makes every
        // consumption 0.
        formula = q.campo(0).asFloat();
        for (; !q.eof(); q.proximo())
            componentes.push_back({q.campo(1).asInteger(), q.campo(2).asFloat()});
        q.fecha();
    }
    // Example: qtd_Formula 4, qtd_Comp 2 and quantidade 6 give fator 0.25 and consumo 6 * 2 * 0.25
    // = 3, rounded to three decimals.
    const double fator = formula == 0 ? 0 : Arredonda_Decimal(1.0 / formula, 8);
    const QString oposto = sinal == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-");
    const QString historico = QStringLiteral("Producao de Estoque Automatica");
    const QDate hoje = relogio().hoje();

    // The product moves against sinal and its components with it: with "-", the product gains
    // quantidade and each component loses its consumo. Each move is also logged in LogEstoque with
    // document 0.
    Ajusta_Mercadoria(merkal, produto, {QStringLiteral("qtd_est"), Valor_Com_Ponto(quantidade), oposto}, empresa);
    GravaLogEstoque(merkal, produto, historico, hoje, oposto, quantidade, 0);
    for (const Componente& c : componentes) {
        const double consumo = Arredonda_Decimal(quantidade * c.quantidade * fator, 3);
        Ajusta_Mercadoria(merkal, c.codigo, {QStringLiteral("qtd_est"), Valor_Com_Ponto(consumo), sinal}, empresa);
        GravaLogEstoque(merkal, c.codigo, historico, hoje, sinal, consumo, 0);
    }
}

void GravaLogEstoque(TdtmMerkal& merkal, qint64 produto, const QString& historico, const QDate& data,
                     const QString& sinal, double quantidade, qint64 documento)
{
    // Commas in the history become points and it is cut to 60 characters; Qtd_Est_Pro is always 0.
    // An invalid sign throws before the insert.
    merkal.INSERTFILE(QStringLiteral("LogEstoque"),
                      {QStringLiteral("Data_alt"), Formata_Data(QStringLiteral("MM/DD/AAAA"), data),
                       QStringLiteral("hora_alt"), Inteiro_Sql(Segundos_Do_Dia()),
                       QStringLiteral("Nro_Doc"), Inteiro_Sql(documento),
                       QStringLiteral("His_Log"), QString(historico).replace(QLatin1Char(','), QLatin1Char('.')).left(60),
                       QStringLiteral("Oper"), Exige_Sinal(sinal),
                       QStringLiteral("Qtd_Est_log"), Valor_Com_Ponto(quantidade),
                       QStringLiteral("Qtd_Est_Pro"), QStringLiteral("0"),
                       QStringLiteral("Cod_Mer"), Inteiro_Sql(produto)});
}

void Baixa_Mercadoria(TdtmMerkal& merkal, const QString& empresaDaLoja, qint64 produto, qint64 documento,
                      const QString& empresa, const QString& sinal, const QString& historico, bool movEstoque,
                      bool movEstoque2, const QDate& data, double quantidade)
{
    Exige_Sinal(sinal);
    bool numero = false;
    // A blank, non-numeric or zero empresa falls back to empresaDaLoja: " 3 " gives "3", while "0"
    // gives empresaDaLoja.
    const qint64 codEmpresa = empresa.trimmed().toLongLong(&numero);
    const QString daEmpresa = numero && codEmpresa != 0 ? empresa.trimmed() : empresaDaLoja;

    if (movEstoque)
        EstoqueProducao(merkal, produto, sinal, daEmpresa, quantidade);

    const QString qtd = Valor_Com_Ponto(quantidade);
    QStringList alteracoes;
    if (movEstoque2)
        alteracoes << QStringLiteral("qtd_est_2") << qtd << sinal;
    // With movEstoque the list also sets Data_UltVen with "=", which Monta_Set_Estoque passes
    // through Aspas; with neither flag nothing changes and nothing is logged.
    if (movEstoque)
        alteracoes << QStringLiteral("qtd_est") << qtd << sinal << QStringLiteral("Data_UltVen")
                   << Formata_Data(QStringLiteral("MM/DD/AAAA"), data) << QStringLiteral("=");
    if (alteracoes.isEmpty())
        return;

    const qint64 casado = Produto_Casado(merkal, produto);
    // Stock moves on the product named by cod_pro_cas when there is one, while the log below still
    // names the original product.
    Ajusta_Mercadoria(merkal, casado > 0 ? casado : produto, alteracoes, daEmpresa);

    if (movEstoque)
        GravaLogEstoque(merkal, produto,
                        (sinal != QLatin1String("-") ? QStringLiteral("Est.C.F. ") : QStringLiteral("C.F. ")) + historico,
                        data, sinal, quantidade, documento);
}
