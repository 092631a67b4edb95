/*
 * Implements the checkout database module: connection setup that also seeds the GERADOR table,
 * named query slots for selects, statement helpers that run on qryprocesso inside the long ibtPDV
 * transaction, and EXECUTE BLOCK batching. Statement text comes from the shared Texto_* builders
 * and runs through the execucao helpers. Apart from the GERADOR seeding in dtmConectBanco, only
 * dtmPdvCommit commits. Customer reads go to the linked receivables module through a query made on
 * first use, so ligaReceber must come before SelecionaPessoa. A batch needs "abre bloco" first,
 * since only abreBloco writes the block header, and "fecha bloco" to send what is left.
 */
#include "data/dtm_pdv.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "data/config_geral.h"
#include "data/dtm_receber.h"
#include "data/execucao.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"

TdtmPDV::TdtmPDV()
    : TdtmPDV(ArquivoIni(Pasta_Programa() + QStringLiteral("Config_PDV.ini")).le(QStringLiteral("CONFIG"),
                                                                                QStringLiteral("PATH_BD")))
{
}

TdtmPDV::TdtmPDV(const QString& nomeBanco) { dtbPDV.setNome(nomeBanco); }

// The receivables query is dropped first: it is owned here but runs on the receivables
// transaction, and only this module's own database is disconnected.
TdtmPDV::~TdtmPDV()
{
    qryPessoa_.reset();
    dtbPDV.desconecta();
}

// Built on first use on the linked receivables transaction and kept until ligaReceber or
// destruction; throws EDatabaseError while no receivables module is linked.
fb::Consulta& TdtmPDV::qryPessoa()
{
    if (!receber_)
        throw EDatabaseError(QStringLiteral("Banco de contas a receber não disponível"));
    if (!qryPessoa_)
        qryPessoa_ = std::make_unique<fb::Consulta>(receber_->ibtReceber);
    return *qryPessoa_;
}

void TdtmPDV::dtmConectBanco(bool conectar)
{
    // False does nothing here: the database stays connected.
    if (!conectar)
        return;
    // Connecting and starting the transaction happen together, so an already connected database
    // never gets a second start; errors from either reach the caller.
    if (!dtbPDV.conectado()) {
        dtbPDV.conecta();
        ibtPDV.inicia();
    }
    try {
        // An empty GERADOR gets its row with CODIGO 1, committed retaining so it survives a later
        // rollback of sale work.
        if (!Abre_Select(qryprocesso, {QStringLiteral("Select CODIGO FROM GERADOR")})) {
            qryprocesso.fecha();
            Executa_Comando(qryprocesso, {QStringLiteral("INSERT INTO GERADOR ( CODIGO ) VALUES ( 1 )")});
            ibtPDV.commitRetaining();
        }
        qryprocesso.fecha();
    } catch (const fb::ErroFirebird&) {
        // No generator table yet: create it; its row comes at the next connection.
        try {
            // Any ErroFirebird from the select, insert or commit above lands here; when the table
            // already exists the create fails too, is rolled back retaining and the error is not
            // passed on.
            Executa_Comando(qryprocesso, {QStringLiteral("Create Table Gerador ( "),
                                          QStringLiteral("codigo       Integer )")});
            ibtPDV.commitRetaining();
        } catch (const fb::ErroFirebird&) {
            Rollback_Retendo(ibtPDV);
        }
    }
}

void TdtmPDV::dtmPdvOpen(const QStringList&)
{
    // The list is not read: only a wait dialog is created and then closed.
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Abertura de arquivos."));
    Dialogos().Aguarde(QStringLiteral("Fechar"), QString());
}

void TdtmPDV::dtmPdvClose(const QStringList& lista)
{
    // Only "PessoaContato" and "All" are recognised, in any case; other names are ignored.
    for (const QString& nome : lista)
        if (nome.compare(QLatin1String("PessoaContato"), Qt::CaseInsensitive) == 0 ||
            nome.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
            tblPessoaContato.fecha();
}

fb::Consulta* TdtmPDV::slot(const QString& nome)
{
    // Upper-casing lets "cfg" and "mrg" select the same slots as "CFG" and "MRG".
    const QString s = nome.toUpper();
    if (s == QLatin1String("1")) return &qrySelect1;
    if (s == QLatin1String("2")) return &qrySelect2;
    if (s == QLatin1String("3")) return &qrySelect3;
    if (s == QLatin1String("4")) return &qrySelect4;
    if (s == QLatin1String("CFG")) return &qryCfg;
    if (s == QLatin1String("MRG")) return &qrySelectMrg;
    return nullptr;
}

bool TdtmPDV::SelectFile(const QString& nomeSlot, const QString& tabela, const QString& condicao)
{
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        // CLOSE leaves qryCfg open.
        for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3, &qrySelect4, &qrySelectMrg})
            q->fecha();
        return false;
    }
    fb::Consulta* q = slot(nomeSlot);
    // An unknown slot gives false without running SQL; otherwise true means the select found at
    // least one row.
    return q && Abre_Select(*q, Texto_SelectFile(tabela, condicao));
}

bool TdtmPDV::SelectFileOrdemCampo(const QString& nomeSlot, const QString& tabela, const QString& condicao,
                                   const QString& ordem, const QString& campos)
{
    if (nomeSlot.compare(QLatin1String("CLOSE"), Qt::CaseInsensitive) == 0) {
        // This CLOSE also leaves qrySelect4 open.
        for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3, &qrySelectMrg})
            q->fecha();
        return false;
    }
    // CFG is refused here, so it never gets an ordered select; false comes back without running
    // anything.
    if (nomeSlot.compare(QLatin1String("CFG"), Qt::CaseInsensitive) == 0)
        return false;
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFileOrdemCampo(tabela, condicao, ordem, campos));
}

bool TdtmPDV::SelectFileQry(fb::Consulta& consulta, const QString& tabela, const QString& condicao,
                            const QString& campos, const QString& ordem)
{
    return Abre_Select(consulta, Texto_SelectFileQry(tabela, condicao, campos, ordem));
}

bool TdtmPDV::SelecionaPessoa(qint64 codigo, const QString& campos)
{
    // "pes_cod=0" + code as the callers always wrote it; a negative code goes as itself.
    const QString condicao = codigo < 0 ? QStringLiteral("where pes_cod=") + Inteiro_Sql(codigo)
                                        : QStringLiteral("where pes_cod=0") + Inteiro_Sql(codigo);
    return Abre_Select(qryPessoa(), {QStringLiteral("Select ") + campos, QStringLiteral("from pessoa"), condicao});
}

void TdtmPDV::UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmPDV::UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    // An UPDATE with no assignments is skipped rather than sent.
    const QString atribuicoes = Atribuicoes_Matriz(pares, PoliticaPares::Todos);
    if (!atribuicoes.isEmpty())
        UPDATEFILE(tabela, atribuicoes, condicao);
}

void TdtmPDV::INSERTFILE(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryprocesso, Texto_INSERTFILE(tabela, pares, PoliticaPares::Todos));
}

void TdtmPDV::DeleteRegistro(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_DeleteRegistro(tabela, condicao));
}

qint64 TdtmPDV::BuscaGerador(const QString& gerador)
{
    // The aggregate subquery always yields exactly one row, so gen_id advances once per call
    // however many rows GERADOR holds; the name passes through Exige_Identificador before it
    // enters the text.
    return Numero_Do_Gerador(qryprocesso,
                             {QStringLiteral("Select gen_id(%1,1) codigo from").arg(Exige_Identificador(gerador)),
                              QStringLiteral("( Select sum(codigo) codigo from gerador )")},
                             gerador);
}

qint64 TdtmPDV::BuscaUltimo(const QString& tabela, const QString& campo)
{
    return Proximo_Numero(qryprocesso, tabela, campo);
}

bool TdtmPDV::dtmPdvCommit() { return Commit_Retendo(ibtPDV); }

void TdtmPDV::dtmRollback() noexcept { Rollback_Retendo(ibtPDV); }

void TdtmPDV::abreBloco()
{
    // Starts a fresh header and count. The limit is read again on each opening from the reference
    // "edtBufferAtualizar"; zero, a negative or an unreadable value falls back to 6000 characters.
    qryProcessoBloco.fecha();
    qryProcessoBloco.SQL = {QStringLiteral(" EXECUTE BLOCK AS BEGIN ")};
    contadorBloco_ = 0;
    const qint64 limite = Busca_Valor_Referencia(*this, QStringLiteral("edtBufferAtualizar"), QStringLiteral("I")).toLongLong();
    limiteBloco_ = limite > 0 ? int(limite) : 6000;
}

void TdtmPDV::fechaBloco()
{
    // The count is cleared before execution and a block with no statement is never sent; the text
    // is cleared either way.
    const bool temComandos = contadorBloco_ > 0;
    contadorBloco_ = 0;
    if (temComandos) {
        qryProcessoBloco.SQL << QStringLiteral(" END ");
        qryProcessoBloco.executa();
    }
    qryProcessoBloco.SQL.clear();
}

void TdtmPDV::adicionaAoBloco(const QString& comando)
{
    if (comando.isEmpty())
        return;
    // The block text as sent: each line and its line break.
    qsizetype tamanho = 0;
    for (const QString& l : qryProcessoBloco.SQL)
        tamanho += l.size() + 2;
    // A full block is sent before adding: with limit 6000, text of 5950 and a 60-character
    // command, 5950 + 60 + 2 = 6012 > 6000, so the block runs and a new one opens. A block with no
    // statement yet takes the command whatever its size, so an over-long command goes into a block
    // of its own.
    if (contadorBloco_ > 0 && tamanho + comando.size() + 2 > limiteBloco_) {
        fechaBloco();
        abreBloco();
    }
    qryProcessoBloco.SQL << comando;
    ++contadorBloco_;
}

namespace {
// Control words are matched without regard to case, so "Abre Bloco" and "abre bloco" both work.
bool E_Nome(const QString& nome, const char* esperado)
{
    return nome.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}
}  // namespace

void TdtmPDV::INSERTFILE_EM_BLOCO(const QString& nome, const QStringList& pares)
{
    // The name is either a control word or a table name; an empty statement text is dropped by
    // adicionaAoBloco.
    if (E_Nome(nome, "abre bloco"))
        abreBloco();
    else if (E_Nome(nome, "fecha bloco"))
        fechaBloco();
    else
        adicionaAoBloco(Texto_Insert_Bloco(nome, pares));
}

void TdtmPDV::UPDATEFILE_EM_BLOCO(const QString& nome, const QString& condicao, const QStringList& pares)
{
    if (E_Nome(nome, "abre bloco"))
        abreBloco();
    else if (E_Nome(nome, "fecha bloco"))
        fechaBloco();
    else
        adicionaAoBloco(Texto_Update_Bloco(nome, condicao, pares));
}
