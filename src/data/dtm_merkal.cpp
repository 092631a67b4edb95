/*
 * Handles two Firebird connections: the store database and a cash-book database whose path is
 * taken from the store path on the first connection. Each has its own transaction and queries.
 * Reads go through named slots or a query the caller passes, and writes go through one process
 * query per database. The statement text is built by the sql_texto helpers. Store settings read
 * from Config_Geral switch the product row lock and the cash-book posting on or off.
 */
#include "data/dtm_merkal.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "data/execucao.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"

#include <array>

// This default store name is used when dtmConectBanco is first called with an empty path; no
// cash-book path is derived in that case.
TdtmMerkal::TdtmMerkal() { dtbMerkal.setNome(QStringLiteral("MERKALV2.KZT")); }

TdtmMerkal::~TdtmMerkal()
{
    // Both connections are closed explicitly, the cash book first, before the members are
    // destroyed.
    dtbCaixa.desconecta();
    dtbMerkal.desconecta();
}

QString Caminho_Caixa_Geral(const QString& caminhoLoja)
{
    // Takes the later of the two separators, so mixed paths work: "srv:C:\Loja/MERKALV2.KZT" is
    // cut at "/" and gives "srv:C:\Loja/caixaKzt.kzt".
    const qsizetype barra = std::max(caminhoLoja.lastIndexOf(QLatin1Char('\\')),
                                     caminhoLoja.lastIndexOf(QLatin1Char('/')));
    if (barra >= 0)
        return caminhoLoja.left(barra + 1) + QStringLiteral("caixaKzt.kzt");
    // A bare file name: beside it, keeping a "server:" prefix.
    const qsizetype doisPontos = caminhoLoja.lastIndexOf(QLatin1Char(':'));
    // With no colon, lastIndexOf gives -1, so left(0) is empty and the result is just
    // "caixaKzt.kzt"; "srv:MERKALV2.KZT" gives "srv:caixaKzt.kzt".
    return caminhoLoja.left(doisPontos + 1) + QStringLiteral("caixaKzt.kzt");
}

bool TdtmMerkal::dtmConectBanco(bool conectar, const QString& caminho)
{
    if (!conectar) {
        dtbMerkal.desconecta();
        return false;
    }
    // Only the first non-empty path sets the cash-book path; later paths, even to another store,
    // leave it unchanged.
    if (!caminho.isEmpty() && caminhoCaixa_.isEmpty())
        caminhoCaixa_ = Caminho_Caixa_Geral(caminho);
    // An open connection wins over a new path: the name is not changed and true is returned.
    if (dtbMerkal.conectado())
        return true;
    if (!caminho.isEmpty())
        dtbMerkal.setNome(caminho);
    return Conecta_Banco(dtbMerkal, ibtMerkal);
}

bool TdtmMerkal::dtmConectBancoCx(bool conectar)
{
    if (!conectar) {
        dtbCaixa.desconecta();
        return false;
    }
    if (dtbCaixa.conectado())
        return true;
    // Until a store path has been seen, caminhoCaixa_ is empty and the && stops before
    // Conecta_Banco, so the result is false.
    dtbCaixa.setNome(caminhoCaixa_);
    return !caminhoCaixa_.isEmpty() && Conecta_Banco(dtbCaixa, ibtCaixa);
}

fb::Consulta* TdtmMerkal::slot(const QString& nome)
{
    // Upper-casing makes "cx" and "CX" the same slot; any other name gives nullptr, which the
    // select methods turn into false.
    const QString s = nome.toUpper();
    if (s == QLatin1String("1")) return &qrySelect1;
    if (s == QLatin1String("2")) return &qrySelect2;
    if (s == QLatin1String("3")) return &qrySelect3;
    if (s == QLatin1String("CX")) return &qryselectCx;
    return nullptr;
}

bool TdtmMerkal::SelectFile(const QString& nomeSlot, const QString& tabela, const QString& condicao)
{
    // Here CLOSE closes all four slots, the cash-book one included, and runs no select.
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3, &qryselectCx})
            q->fecha();
        return false;
    }
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFile(tabela, condicao));
}

bool TdtmMerkal::SelectFileOrdemCampo(const QString& nomeSlot, const QString& tabela, const QString& condicao,
                                      const QString& ordem, const QString& campos)
{
    // Unlike SelectFile, CLOSE here leaves the cash-book slot open, and CX is refused with false
    // before any select runs.
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3})
            q->fecha();
        return false;
    }
    if (nomeSlot.compare(QLatin1String("CX"), Qt::CaseInsensitive) == 0)
        return false;
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFileOrdemCampo(tabela, condicao, ordem, campos));
}

bool TdtmMerkal::SelectFileQry(fb::Consulta& consulta, const QString& tabela, const QString& condicao)
{
    return Abre_Select(consulta, Texto_SelectFile(tabela, condicao));
}

void TdtmMerkal::UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmMerkal::UPDATEFILE_CX(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryProcessCaixa, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmMerkal::UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    const QString atribuicoes = Atribuicoes_Matriz(pares, PoliticaPares::SemValorVazio);
    if (!atribuicoes.isEmpty())
        UPDATEFILE(tabela, atribuicoes, condicao);
}

void TdtmMerkal::INSERTFILE(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryprocesso, Texto_INSERTFILE(tabela, pares, PoliticaPares::Todos));
}

void TdtmMerkal::INSERTFILE_CX(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryProcessCaixa, Texto_INSERTFILE(tabela, pares, PoliticaPares::Todos));
}

void TdtmMerkal::DeleteRegistro(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_DeleteRegistro(tabela, condicao));
}

qint64 TdtmMerkal::BuscaGerador_CX(const QString& gerador)
{
    // gen_id runs for each row of the cash book's gerador table; the generator name goes through
    // Exige_Identificador before it is spliced into the text.
    return Numero_Do_Gerador(
        qryProcessCaixa,
        {QStringLiteral("Select gen_id(%1,1) codigo from gerador").arg(Exige_Identificador(gerador))}, gerador);
}

bool TdtmMerkal::dtmCommit() { return Commit_Retendo(ibtMerkal); }

bool TdtmMerkal::dtmCommit_CX() { return Commit_Retendo(ibtCaixa); }

void TdtmMerkal::dtmRollback() noexcept { Rollback_Retendo(ibtMerkal); }

QString TdtmMerkal::Busca_Valor_Referencia_merkal(const QString& nome)
{
    // The key is upper-cased and quoted by Aspas before it goes into the condition; qrytmp is
    // closed afterwards so the next caller finds it free.
    const bool achou = SelectFileQry(qrytmp, QStringLiteral("Config_Geral"),
                                     QStringLiteral("Campo_Ref=") + Aspas(nome.toUpper()));
    // The value is read from the current row only when Abre_Select returned true; otherwise an
    // empty string comes back.
    const QString valor = achou ? qrytmp.campo(QStringLiteral("Campo_Valor")).asString() : QString();
    qrytmp.fecha();
    return valor;
}

bool TdtmMerkal::Configuracao_Sim(const QString& nome)
{
    return Busca_Valor_Referencia_merkal(nome).compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
}

bool TdtmMerkal::blockRecnoMercadoria(qint64 codigo)
{
    // With the setting off, every product counts as free and no statement runs.
    if (!Configuracao_Sim(QStringLiteral("blockRecnoMercadoria")))
        return true;
    // Closing first drops any rows left from an earlier attempt before SQL is replaced.
    qryBloqueio.fecha();
    qryBloqueio.SQL = {QStringLiteral("Select cod_red from mercadorias "),
                       codigo < 0 ? QStringLiteral("where cod_red = ") + Inteiro_Sql(codigo)
                                  : QStringLiteral("where cod_red = 0") + Inteiro_Sql(codigo),
                       QStringLiteral("with  lock ")};
    // Only a lock-conflict error turns into false; any other Firebird error is rethrown after the
    // query is closed. A select that succeeds is closed at once, so no row is kept for reading.
    try {
        qryBloqueio.abre();
    } catch (const fb::ErroFirebird& e) {
        qryBloqueio.fecha();
        if (e.conflitoDeBloqueio())
            return false;
        throw;
    }
    qryBloqueio.fecha();
    return true;
}

std::array<qint64, 6> Niveis_Plano_Contas(const QString& conta)
{
    // Starts as all zeros, so levels past the end of the code stay 0 and levels after the sixth
    // are ignored.
    std::array<qint64, 6> niveis{};
    const QStringList partes = conta.split(QLatin1Char('.'));
    for (int i = 0; i < 6 && i < partes.size(); ++i) {
        bool ok = false;
        // Prefixing '0' makes an empty level parse as 0 with ok true; a level with a sign or
        // letters fails and is stored as 0. For example, "1. 2.x" gives 1, 2, 0, 0, 0, 0.
        const qint64 n = (QLatin1Char('0') + partes[i].trimmed()).toLongLong(&ok);
        niveis[std::size_t(i)] = ok ? n : 0;
    }
    return niveis;
}

bool PlanoContasValido(const QString& conta)
{
    // For example, "0.0.0" gives all zeros and is invalid, while "0.0.5" is valid through its
    // third level.
    for (qint64 n : Niveis_Plano_Contas(conta))
        if (n > 0)
            return true;
    return false;
}

bool TdtmMerkal::LancaCaixaGeral(const QString& conta, const QString& historico, qint64 contaCaixa,
                                 const QDate& data, double valor)
{
    // The setting is checked before the code is parsed; with the setting off or a code such as
    // "0.0", the cash book is not touched.
    if (!Configuracao_Sim(QStringLiteral("chk4CaixaGeral")) || !PlanoContasValido(conta))
        return true;
    // For example, "1.2.3" builds Cod_n1=1 and cod_n2=2 and cod_n3=3 and Cod_n4=0 and cod_n5=0 and
    // cod_n6=0.
    const auto n = Niveis_Plano_Contas(conta);
    const QString condicao = QStringLiteral("Cod_n1=%1 and cod_n2=%2 and cod_n3=%3 and Cod_n4=%4 and cod_n5=%5 and cod_n6=%6")
                                 .arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]).arg(n[4]).arg(n[5]);
    // The account is looked up through slot CX on the cash-book transaction; an account not found
    // there is skipped with true.
    if (!SelectFile(QStringLiteral("CX"), QStringLiteral("ContasC"), condicao)) {
        qryselectCx.fecha();
        return true;
    }
    // Integer columns are read as text and passed through Inteiro_Zero; the values are copied into
    // contaLinha because they are still needed after the query is closed.
    auto daConta = [&](const char* campo) { return Inteiro_Zero(qryselectCx.campo(QLatin1String(campo)).asString()); };
    const QStringList contaLinha{daConta("Cod_con"), qryselectCx.campo(QStringLiteral("Tip_con")).asString(),
                                 daConta("Cod_n1"), daConta("Cod_n2"), daConta("Cod_n3"),
                                 daConta("Cod_n4"), daConta("Cod_n5"), daConta("Cod_n6")};
    qryselectCx.fecha();

    // The movement number is drawn from the cash-book generator before the insert runs.
    const qint64 movimento = BuscaGerador_CX(QStringLiteral("GEN_NRO_MOVCAIXA"));
    // The history is split at 40 characters into HISTORICO and HISTORICO2, so text past 80
    // characters is not stored; the list alternates column name and value.
    INSERTFILE_CX(QStringLiteral("Mov_Caixa"),
                  {QStringLiteral("NRO_MOV"), Inteiro_Sql(movimento),
                   QStringLiteral("CONTA"), contaLinha[0],
                   QStringLiteral("HISTORICO"), historico.mid(0, 40),
                   QStringLiteral("DATA"), Formata_Data(QStringLiteral("MM/DD/AAAA"), data),
                   QStringLiteral("VALOR"), Valor_Com_Ponto(valor),
                   QStringLiteral("TIPO"), contaLinha[1],
                   QStringLiteral("CONTA_DIN"), Inteiro_Zero(Inteiro_Sql(contaCaixa)),
                   QStringLiteral("MES"), Inteiro_Zero(QString::number(data.month())),
                   QStringLiteral("ANO"), Inteiro_Zero(QString::number(data.year())),
                   QStringLiteral("HISTORICO2"), historico.mid(40, 40),
                   QStringLiteral("COD_N1"), contaLinha[2], QStringLiteral("COD_N2"), contaLinha[3],
                   QStringLiteral("COD_N3"), contaLinha[4], QStringLiteral("COD_N4"), contaLinha[5],
                   QStringLiteral("COD_N5"), contaLinha[6], QStringLiteral("COD_N6"), contaLinha[7]});
    // The cash-book commit decides the result; the store transaction is not committed here.
    return dtmCommit_CX();
}
