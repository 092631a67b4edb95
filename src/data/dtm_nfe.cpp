/*
 * Manages the invoice database, with its configuration tables and query slots, plus an issuer
 * database and a third connection whose name the caller gives to dtmConectBanco_Merkal. Each
 * connection has its own transaction and process query. The constructor creates a missing invoice
 * database, upgrades it and leaves everything disconnected, so callers connect through
 * dtmConectBanco first. Named tables are opened and closed by name from one table list, and slots
 * run one-off selects. Writes build their text with the sql_texto helpers and run on the process
 * query of the chosen database; commits and rollbacks are separate explicit calls.
 */
#include "data/dtm_nfe.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/textos.h"
#include "data/atualizacao_nfe.h"
#include "data/banco_nfe_inicial.h"
#include "data/execucao.h"
#include "data/sql_comandos.h"
#include "data/sql_texto.h"

// Reads PATH_BD from the CONFIG section of Config_PDV.ini in the program folder, derives the
// invoice database path from it, then delegates.
TdtmNFE::TdtmNFE()
    : TdtmNFE(Caminho_Banco_NFE(ArquivoIni(Pasta_Programa() + QStringLiteral("Config_PDV.ini"))
                                    .le(QStringLiteral("CONFIG"), QStringLiteral("PATH_BD"))))
{
}

TdtmNFE::TdtmNFE(const QString& conexaoNFE)
{
    // Closing the datasets and disconnecting first makes setNome act on a closed connection.
    fechaDatasetsNFE();
    dtbNFE.desconecta();
    dtbNFE.setNome(conexaoNFE);
    // A missing invoice database is made and brought up to date; then it must
    // answer at start-up.
    const bool criado = Cria_Banco_NFE_Se_Faltar(conexaoNFE);
    dtbNFE.conecta();
    // The upgrade runs only for a file created just now; a failure is shown but not thrown, so
    // construction still finishes.
    if (criado) {
        const ResultadoAtualizacao r = Executa_Atualizacao_NFE(*this);
        if (!r.sucesso())
            Dialogos().Mensagem(QStringLiteral("O banco de dados da nota fiscal eletrônica foi criado, mas a sua "
                                               "atualização não foi concluída:\r\n") + r.mensagemErro);
        // Datasets opened while upgrading are closed before the disconnect below.
        fechaDatasetsNFE();
    }
    // The object ends disconnected from both the invoice database and the issuer database.
    dtbNFE.desconecta();
    dtbNfeEmissor.desconecta();
}

TdtmNFE::~TdtmNFE()
{
    // Each of the three connections is closed before the members are destroyed.
    dtbNFE_merkal.desconecta();
    dtbNfeEmissor.desconecta();
    dtbNFE.desconecta();
}

namespace {

bool E_Slot(const QString& nome, const char* esperado)
{
    // Slot names compare case-insensitively, so "s" and "S" pick the same query.
    return nome.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}

// The pairs whose field name is not empty.
QStringList Pares_Com_Campo(const QStringList& pares)
{
    // Pairs are laid out as field, value, field, value; for example, {"A","1","","2"} keeps only
    // {"A","1"}.
    const int n = Numero_De_Pares(pares);
    QStringList r;
    for (int i = 0; i < n; ++i)
        if (!pares[2 * i].isEmpty())
            r << pares[2 * i] << pares[2 * i + 1];
    return r;
}

}  // namespace

QString Atribuicoes_Matriz_NFE(const QStringList& pares)
{
    // A pair with an empty value is left out rather than set to empty. Each kept field is checked
    // by Exige_Identificador, its value is converted by Converte_Valor_Receber and then quoted,
    // and the parts are joined with commas. All-empty input gives an empty string.
    const int n = Numero_De_Pares(pares);
    QStringList partes;
    for (int i = 0; i < n; ++i) {
        const QString& valor = pares[2 * i + 1];
        if (valor.isEmpty())
            continue;
        partes << Exige_Identificador(pares[2 * i]) + QLatin1Char('=') + Aspas(Converte_Valor_Receber(valor, true));
    }
    return partes.join(QLatin1Char(','));
}

void TdtmNFE::fechaDatasetsNFE() noexcept
{
    // Only these twelve queries are closed; the E and S slots and the issuer and Merkal process
    // queries keep their state.
    for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3, &qryprocesso, &tblConfigNFE, &tblCarta,
                            &tblItensCarta, &tblNcmImposto, &tblEventoNFE, &tblDanfeNFE, &tblCep, &tblDanfeCte})
        q->fecha();
}

void TdtmNFE::dtmConectBanco(bool conectar)
{
    if (!conectar) {
        fechaDatasetsNFE();
        dtbNFE.desconecta();
        return;
    }
    // Connects and starts the transaction only when not yet connected, so a repeated call leaves
    // the open transaction alone.
    if (!dtbNFE.conectado()) {
        dtbNFE.conecta();
        ibtNFE.inicia();
    }
}

bool TdtmNFE::dtmConectBancoEmissor(bool conectar)
{
    // Disconnecting always returns true here, while connecting reports Conecta_Banco's result.
    if (!conectar) {
        dtbNfeEmissor.desconecta();
        return true;
    }
    return dtbNfeEmissor.conectado() || Conecta_Banco(dtbNfeEmissor, ibtNfeEmissor);
}

bool TdtmNFE::dtmConectBanco_Merkal(bool conectar, const QString& conexao)
{
    if (!conectar) {
        dtbNFE_merkal.desconecta();
        return true;
    }
    // An empty connection string is refused with a message even when the connection is already
    // open.
    if (conexao.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Banco de dados do danfe não configurado."));
        return false;
    }
    // When already connected, a different conexao is ignored and true is returned.
    if (dtbNFE_merkal.conectado())
        return true;
    dtbNFE_merkal.setNome(conexao);
    return Conecta_Banco(dtbNFE_merkal, ibtNFE_merkal);
}

std::vector<TdtmNFE::TabelaPorNome> TdtmNFE::tabelasPorNome()
{
    // Each entry gives the name matched by dtmNFEOpen and dtmNFEClose, its query, its select, and
    // the message shown when opening fails; a null message makes the failure rethrow instead.
    return {
        {"ConfigNFE", &tblConfigNFE, "Select * From CONFIGNFE Order By NOM_EMI",
         "Sera necessário criar as variaveis do Arquivo de Configuração da NFE."},
        {"Carta", &tblCarta, "Select * From CARTA_CORRECAO", "Sera necessário criar o arquivo carta de correção."},
        {"ItensCarta", &tblItensCarta, "Select * From CARTA_ITENS", "Sera necessário criar o arquivo itens carta."},
        {"NcmImposto", &tblNcmImposto, "Select * From NCMIMPOSTO", "Sera necessário criar o arquivo NCM Imposto."},
        {"EventoNFE", &tblEventoNFE, "Select * From EVENTOS_NFE", "Sera necessário criar o arquivo Eventos da NFE."},
        {"DanfeNFE", &tblDanfeNFE, "Select * From DANFENFE", nullptr},
        {"Cep", &tblCep, "Select * From CEP", nullptr},
        {"DanfeCte", &tblDanfeCte, "Select * From DANFECTE", nullptr},
    };
}

void TdtmNFE::dtmNFEOpen(const QStringList& nomes)
{
    for (const TabelaPorNome& t : tabelasPorNome()) {
        // Tables not asked for, or whose query is already open, are left alone, so an open table
        // is not read again.
        if (!Na_Lista(nomes, QLatin1String(t.nome)) || t.consulta->ativa())
            continue;
        try {
            Abre_Select(*t.consulta, {QLatin1String(t.sql)});
        } catch (const fb::ErroFirebird&) {
            // The query is closed before anything else is decided, so after a failure it is never
            // left half open; when there is a message, the loop goes on to the next table.
            t.consulta->fecha();
            if (!t.mensagemFalha)
                throw;
            Dialogos().Mensagem(QString::fromUtf8(t.mensagemFalha));
        }
    }
}

void TdtmNFE::dtmNFEClose(const QStringList& nomes)
{
    for (const TabelaPorNome& t : tabelasPorNome())
        if (Na_Lista(nomes, QLatin1String(t.nome)))
            t.consulta->fecha();
}

void TdtmNFE::dtmNFERefresh()
{
    // Re-runs the open configuration table with its own SQL, and only when refrescaConfig is set;
    // a closed table stays closed.
    if (refrescaConfig && tblConfigNFE.ativa())
        Abre_Select(tblConfigNFE, tblConfigNFE.SQL);
}

fb::Consulta* TdtmNFE::slot(const QString& nome)
{
    // Slots E and S can be reached through SelectFile but not through the ordered selects below.
    if (E_Slot(nome, "1")) return &qrySelect1;
    if (E_Slot(nome, "2")) return &qrySelect2;
    if (E_Slot(nome, "3")) return &qrySelect3;
    if (E_Slot(nome, "E")) return &qrySelectE;
    if (E_Slot(nome, "S")) return &qrySelectS;
    return nullptr;
}

bool TdtmNFE::SelectFile(const QString& nomeSlot, const QString& tabela, const QString& condicao)
{
    // CLOSE closes slots 1 to 3 only; E and S stay open.
    if (E_Slot(nomeSlot, "CLOSE")) {
        for (fb::Consulta* q : {&qrySelect1, &qrySelect2, &qrySelect3})
            q->fecha();
        return false;
    }
    fb::Consulta* q = slot(nomeSlot);
    return q && Abre_Select(*q, Texto_SelectFile(tabela, condicao));
}

namespace {
bool E_Slot_Do_Banco_NFE(const QString& nome)
{
    return E_Slot(nome, "1") || E_Slot(nome, "2") || E_Slot(nome, "3");
}
}  // namespace

bool TdtmNFE::SelectFileOrdem(const QString& nomeSlot, const QString& tabela, const QString& ordem,
                              const QString& condicao)
{
    // This check ensures slot() returns one of slots 1 to 3, so the dereference below never sees
    // nullptr.
    if (!E_Slot_Do_Banco_NFE(nomeSlot))
        return false;
    // For example, tabela CEP, condicao UF='SP' and ordem CIDADE give "Select * From CEP Where (
    // UF='SP' )" followed by "Order By CIDADE"; table, condition and order are spliced in as
    // given.
    return Abre_Select(*slot(nomeSlot), {QStringLiteral("Select * From %1 Where ( %2 )").arg(tabela, condicao),
                                         QStringLiteral("Order By ") + ordem});
}

// Takes campos, ordem, condicao in that order, unlike TdtmMerkal::SelectFileOrdemCampo, and
// reorders them for Texto_SelectFileOrdemCampo.
bool TdtmNFE::SelectFileOrdemCampo(const QString& nomeSlot, const QString& tabela, const QString& campos,
                                   const QString& ordem, const QString& condicao)
{
    if (!E_Slot_Do_Banco_NFE(nomeSlot))
        return false;
    return Abre_Select(*slot(nomeSlot), Texto_SelectFileOrdemCampo(tabela, condicao, ordem, campos));
}

void TdtmNFE::INSERTFILE(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryprocesso, Texto_INSERTFILE(tabela, pares, PoliticaPares::Todos));
}

void TdtmNFE::INSERTFILE_Merkal(const QString& tabela, const QStringList& pares)
{
    Executa_Comando(qryprocessoMerkal, Texto_INSERTFILE(tabela, pares, PoliticaPares::Todos));
}

void TdtmNFE::INSERTFILE_emissor(const QString& tabela, const QStringList& pares)
{
    // Pairs with an empty field name are dropped first; when none are left, no INSERT runs.
    const QStringList usados = Pares_Com_Campo(pares);
    if (!usados.isEmpty())
        Executa_Comando(qryprocessoEmissor, Texto_INSERTFILE(tabela, usados, PoliticaPares::Todos));
}

void TdtmNFE::UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmNFE::UPDATEFILE_Emissor(const QString& tabela, const QString& atribuicoes, const QString& condicao)
{
    Executa_Comando(qryprocessoEmissor, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmNFE::UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    const QString atribuicoes = Atribuicoes_Matriz_NFE(pares);
    if (!atribuicoes.isEmpty())
        UPDATEFILE(tabela, atribuicoes, condicao);
}

void TdtmNFE::UPDATEFILE_Matriz_Emissor(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    const QString atribuicoes = Atribuicoes_Matriz_NFE(pares);
    if (!atribuicoes.isEmpty())
        UPDATEFILE_Emissor(tabela, atribuicoes, condicao);
}

// Runs on the Merkal process query; empty values are skipped as in the other Matriz updates, and
// no UPDATE runs when none is left.
void TdtmNFE::UPDATEFILE_Matriz_Merkal(const QString& tabela, const QString& condicao, const QStringList& pares)
{
    const QString atribuicoes = Atribuicoes_Matriz_NFE(pares);
    if (!atribuicoes.isEmpty())
        Executa_Comando(qryprocessoMerkal, Texto_UPDATEFILE(tabela, atribuicoes, condicao));
}

void TdtmNFE::DeleteRegistro(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocesso, Texto_DeleteRegistro(tabela, condicao));
}

void TdtmNFE::DeleteRegistro_Emissor(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocessoEmissor, Texto_DeleteRegistro(tabela, condicao));
}

void TdtmNFE::DeleteRegistro_Merkal(const QString& tabela, const QString& condicao)
{
    Executa_Comando(qryprocessoMerkal, Texto_DeleteRegistro(tabela, condicao));
}

namespace {
QStringList Texto_BuscaGerador(const QString& gerador)
{
    // Selects from a one-row aggregate over gerador, so gen_id runs exactly once however many rows
    // gerador has, even when it is empty.
    return {QStringLiteral("Select gen_id(%1,1) codigo from ").arg(Exige_Identificador(gerador)),
            QStringLiteral("(Select Sum(codigo) codigo From gerador )")};
}
}  // namespace

qint64 TdtmNFE::BuscaGerador(const QString& gerador)
{
    // BuscaGerador uses the invoice process query and BuscaGerador_Emissor uses the issuer one;
    // the generator name is checked inside Texto_BuscaGerador.
    return Numero_Do_Gerador(qryprocesso, Texto_BuscaGerador(gerador), gerador);
}

qint64 TdtmNFE::BuscaGerador_Emissor(const QString& gerador)
{
    return Numero_Do_Gerador(qryprocessoEmissor, Texto_BuscaGerador(gerador), gerador);
}

// Each commit and rollback acts on one transaction only; committing the invoice database leaves
// issuer and Merkal work pending.
bool TdtmNFE::dtmNFECommit() { return Commit_Retendo(ibtNFE); }

bool TdtmNFE::dtmNFECommit_emissor() { return Commit_Retendo(ibtNfeEmissor); }

bool TdtmNFE::dtmNFECommit_Merkal() { return Commit_Retendo(ibtNFE_merkal); }

void TdtmNFE::dtmNFERollback() noexcept { Rollback_Retendo(ibtNFE); }

void TdtmNFE::dtmNFERollback_Merkal() noexcept { Rollback_Retendo(ibtNFE_merkal); }

void TdtmNFE::SincDanfe_Merkal(const QString& condicao, const QStringList& pares)
{
    const QString tabela = QStringLiteral("DanfeNfe");
    // Existence is tested through slot S, which is closed at once. A found row is updated with the
    // non-empty values; otherwise all pairs are inserted. Both run on the Merkal process query.
    const bool existe = SelectFile(QStringLiteral("S"), tabela, condicao);
    qrySelectS.fecha();
    if (existe)
        UPDATEFILE_Matriz_Merkal(tabela, condicao, pares);
    else
        INSERTFILE_Merkal(tabela, pares);
}

qint64 TdtmNFE::RegimeTributacao()
{
    // The 1=1 condition selects every CONFIGNFE row and the first one is read. Slot 1 is closed
    // afterwards, discarding anything the caller had open there, and a null regime or no row at
    // all gives 0.
    const bool achou = SelectFile(QStringLiteral("1"), QStringLiteral("CONFIGNFE"), QStringLiteral("1=1"));
    const qint64 regime = achou ? qrySelect1.campo(QStringLiteral("Cod_reg_Trib")).asInteger() : 0;
    qrySelect1.fecha();
    return regime;
}
