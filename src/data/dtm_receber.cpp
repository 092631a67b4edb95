/*
 * Implements the receivables module: a connection that reports failure as false, two query slots,
 * statement helpers that run on qryprocesso with the receivables value policy, and INSERTCONTA,
 * which writes one title instalment after a duplicate check. Work stays in the ibtReceber
 * transaction until dtmReceberCommit, and rollback keeps the transaction open. INSERTCONTA borrows
 * slot 1 for its check, so a caller's open result there is closed.
 */
#include "data/dtm_receber.h"

#include "base/arredondamento.h"
#include "base/datas.h"
#include "base/numeros.h"
#include "data/execucao.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"

TdtmReceber::~TdtmReceber() { dtbReceber.desconecta(); }

bool TdtmReceber::dtmConectBanco(bool conectar, const QString& caminho)
{
    // With false the database is disconnected and false returned, whatever its state.
    if (!conectar) {
        dtbReceber.desconecta();
        return false;
    }
    // An open connection is kept as it is; a new path is applied only when connecting, and an
    // empty path keeps the name set before.
    if (dtbReceber.conectado())
        return true;
    if (!caminho.isEmpty())
        dtbReceber.setNome(caminho);
    return Conecta_Banco(dtbReceber, ibtReceber);
}

fb::Consulta* TdtmReceber::slot(const QString& nome)
{
    // Names are compared exactly; anything but "1" or "2" gives nullptr, which the select helpers
    // turn into false.
    if (nome == QLatin1String("1")) return &qrySelect1;
    if (nome == QLatin1String("2")) return &qrySelect2;
    return nullptr;
}

bool TdtmReceber::SelectFile(const QString& nomeSlot, const QString& tabela, const QString& condicao)
{
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        qrySelect1.fecha();
        qrySelect2.fecha();
        return false;
    }
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFile(tabela, condicao));
}

bool TdtmReceber::SelectFileOrdemCampo(const QString& nomeSlot, const QString& tabela, const QString& condicao,
                                       const QString& ordem, const QString& campos)
{
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        qrySelect1.fecha();
        qrySelect2.fecha();
        return false;
    }
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFileOrdemCampo(tabela, condicao, ordem, campos));
}

void TdtmReceber::UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmReceber::UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    // PoliticaPares::Receber applies the receivables conversion to values; an empty result means
    // no update is sent.
    const QString atribuicoes = Atribuicoes_Matriz(pares, PoliticaPares::Receber);
    if (!atribuicoes.isEmpty())
        UPDATEFILE(tabela, atribuicoes, condicao);
}

void TdtmReceber::INSERTFILE(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryprocesso, Texto_INSERTFILE(tabela, pares, PoliticaPares::Receber));
}

void TdtmReceber::DeleteRegistro(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_DeleteRegistro(tabela, condicao));
}

qint64 TdtmReceber::BuscaGerador(const QString& gerador)
{
    // One row is read per GERADOR row, so an empty table yields no number and Numero_Do_Gerador
    // throws EDatabaseError.
    return Numero_Do_Gerador(
        qryprocesso, {QStringLiteral("Select gen_id(%1,1) codigo from gerador").arg(Exige_Identificador(gerador))},
        gerador);
}

qint64 TdtmReceber::BuscaUltimo(const QString& tabela, const QString& campo)
{
    return Proximo_Numero(qryprocesso, tabela, campo);
}

bool TdtmReceber::dtmReceberCommit() { return Commit_Retendo(ibtReceber); }

void TdtmReceber::dtmReceberRollback() noexcept { Rollback_Retendo(ibtReceber); }

bool TdtmReceber::INSERTCONTA(const TituloReceber& t)
{
    // Cut to 20 characters before both the check and the insert, so a longer title matches its
    // stored form.
    const QString titulo = t.titulo.left(20);
    // The duplicate test looks for the title as INSERTFILE stores it; each
    // instalment of a title is a row of its own.
    const QString condicao =
        QStringLiteral("     COD_CLI=%1 and NRO_TIT=%2 and NUMERO_OP=%3 and NUMERO_CX=%4 and TIPO_OP=%5 and NRO_PAR=%6")
            .arg(Inteiro_Sql(t.cliente), Aspas(Converte_Valor_Receber(titulo, false)), Inteiro_Sql(t.numeroOperacao),
                 Inteiro_Sql(t.numeroCaixa), Aspas(Converte_Valor_Receber(t.tipoOperacao, false)),
                 Inteiro_Sql(t.parcela));
    // Slot 1 is reused and closed, discarding anything a caller had open there.
    const bool existe = SelectFile(QStringLiteral("1"), QStringLiteral("contasAReceber"), condicao);
    qrySelect1.fecha();
    if (existe)
        return false;

    // The helpers give the text forms the insert expects; dates are written month first.
    auto zero = [](qint64 n) { return Inteiro_Zero(Inteiro_Sql(n)); };
    auto data = [](const QDate& d) { return Formata_Data(QStringLiteral("MM/DD/AAAA"), d); };
    // Daily interest is a percentage of the instalment rounded to cents: rate 0.2 on 150.00 gives
    // 0.2 * 150 / 100 = 0.30.
    const double jurosDia = Arredonda(t.taxaJurosDia * t.valorParcela / 100.0, 2);
    // The balance starts equal to the instalment value, interest paid starts at 0, BOL_REC and
    // SELECBOL start as "F", and NUMERO_OP and NUMERO_CX use the same Inteiro_Sql text as the
    // duplicate check.
    INSERTFILE(QStringLiteral("CONTASARECEBER"),
               {QStringLiteral("COD_CLI"), zero(t.cliente),
                QStringLiteral("COD_Ven"), zero(t.vendedor),
                QStringLiteral("NRO_TIT"), titulo,
                QStringLiteral("NRO_PAR"), zero(t.parcela),
                QStringLiteral("DATA_EMI"), data(t.emissao),
                QStringLiteral("DATA_VEN"), data(t.vencimento),
                QStringLiteral("VLR_PAR"), Valor_Com_Ponto(t.valorParcela),
                QStringLiteral("VLR_SALDO"), Valor_Com_Ponto(t.valorParcela),
                QStringLiteral("comissao"), Valor_Com_Ponto(t.comissao),
                QStringLiteral("OBS_TIT"), t.observacao.left(50),
                QStringLiteral("NOM_CLI"), t.nomeCliente.left(50),
                QStringLiteral("BOL_REC"), QStringLiteral("F"),
                QStringLiteral("SELECBOL"), QStringLiteral("F"),
                QStringLiteral("CHEQUES"), t.cheques,
                QStringLiteral("VLR_JUROS"), QStringLiteral("0"),
                QStringLiteral("cod_emp"), zero(t.empresa),
                QStringLiteral("TIPO_OP"), t.tipoOperacao,
                QStringLiteral("NUMERO_OP"), Inteiro_Sql(t.numeroOperacao),
                QStringLiteral("NUMERO_CX"), Inteiro_Sql(t.numeroCaixa),
                QStringLiteral("PLANO_CONTA"), t.planoContas,
                QStringLiteral("TOT_PAR"), zero(t.totalParcelas),
                QStringLiteral("VLR_TIT"), Valor_Com_Ponto(t.valorTitulo),
                QStringLiteral("TAX_JDIA"), Valor_Com_Ponto(t.taxaJurosDia),
                QStringLiteral("VLR_JDIA"), Valor_Com_Ponto(jurosDia)});
    return true;
}
