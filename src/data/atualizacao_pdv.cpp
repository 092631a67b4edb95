/*
 * Runs the numbered upgrade of the checkout database. Executa_Passos_PDV connects, reads the
 * marker through BuscaUltimaAtualizacao, runs each step of Passos_PDV whose number is above it and
 * then refreshes the quick grids. Executa_as_Atiualizacao runs the invoice upgrade only after the
 * local part succeeds. Texto_Resultado_Atualizacao turns both results into the operator's text. A
 * failure rolls back the uncommitted work and returns the step number, or -1 when no single step
 * is to blame.
 */
#include "data/atualizacao_pdv.h"

#include "base/ponto_controle.h"
#include "data/atualizacao_nfe.h"
#include "data/catalogo.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/grids_rapidos.h"
#include "data/passos_pdv.h"

const std::vector<int>& Numeros_Dos_Passos_PDV()
{
    // The list is built once from Passos_PDV on the first call; later calls return the same
    // vector.
    static const std::vector<int> numeros = [] {
        std::vector<int> n;
        for (const PassoPDV& p : Passos_PDV())
            n.push_back(p.numero);
        return n;
    }();
    return numeros;
}

int BuscaUltimaAtualizacao(TdtmPDV& pdv)
{
    fb::Transacao& t = pdv.ibtPDV;
    if (!Existe_Gerador(t, QStringLiteral("Controla_Atualizacao_PDV"))) {
        Executa_Comando(pdv.qryprocesso, {QStringLiteral("Create GENERATOR Controla_Atualizacao_PDV")});
        t.commitRetaining();
        // Set_Gerador_Atualizacao commits, so a new database keeps its marker at 0 even if a later
        // step fails.
        Set_Gerador_Atualizacao(pdv, 0);
    }
    if (!Existe_Tabela(t, QStringLiteral("Gerador"))) {
        Executa_Comando(pdv.qryprocesso, {QStringLiteral("Create Table Gerador ( "), QStringLiteral("codigo       Integer )")});
        t.commitRetaining();
    }
    // The aggregate subselect always yields one row, so field 0 can be read even when Gerador is
    // empty; Gen_id with increment 0 reads the generator without changing it.
    Abre_Select(pdv.qryprocesso, {QStringLiteral("Select Gen_id(Controla_Atualizacao_PDV,0) codigo from "),
                                  QStringLiteral("(Select Sum(codigo) codigo From gerador )")});
    const int versao = int(pdv.qryprocesso.campo(0).asInteger());
    pdv.qryprocesso.fecha();
    return versao;
}

void Set_Gerador_Atualizacao(TdtmPDV& pdv, int numero)
{
    Executa_Comando(pdv.qryprocesso, {QStringLiteral("Set Generator Controla_Atualizacao_PDV TO %1").arg(numero)});
    pdv.ibtPDV.commitRetaining();
}

ResultadoAtualizacao Executa_Passos_PDV(TdtmPDV& pdv, ProgressoAtualizacao* progresso)
{
    ResultadoAtualizacao r;
    try {
        pdv.dtmConectBanco(true);
    } catch (const std::exception& e) {
        r.mensagemErro = QString::fromUtf8(e.what());
        r.passoComFalha = -1;
        return r;
    }
    int ultima = 0;
    try {
        ultima = BuscaUltimaAtualizacao(pdv);
    } catch (const std::exception& e) {
        // Not a new database: nothing may run over what it holds.
        Rollback_Retendo(pdv.ibtPDV);
        r.mensagemErro = QString::fromUtf8(e.what());
        r.passoComFalha = -1;
        return r;
    }

    const auto& passos = Passos_PDV();
    int feitos = 0;
    ContextoPasso contexto(pdv);
    for (const PassoPDV& passo : passos) {
        if (progresso)
            progresso->avanco(++feitos, int(passos.size()));
        if (ultima >= passo.numero)
            continue;
        if (progresso)
            progresso->etapa(QStringLiteral("Atualização %1").arg(passo.numero));
        try {
            passo.executa(contexto);
            // The step's work is committed before the marker moves; if the run stops in between,
            // the step runs again next time and its catalogue tests keep that harmless.
            pdv.ibtPDV.commitRetaining();
            Ponto_Controle(QStringLiteral("atualizacao: passo"));
            // Steps without registra leave the marker and the list unchanged, so they run again
            // until a later registering step moves the marker past them.
            if (passo.registra) {
                Set_Gerador_Atualizacao(pdv, passo.numero);
                r.executados += QStringLiteral(" %1,").arg(passo.numero);
            }
        } catch (const std::exception& e) {
            Rollback_Retendo(pdv.ibtPDV);
            r.passoComFalha = passo.numero;
            r.mensagemErro = QString::fromUtf8(e.what());
            return r;
        }
    }

    try {
        if (!Ajusta_Padrao_dos_GRIDS(pdv))
            throw EDatabaseError(QStringLiteral("Grades rápidas não gravadas"));
    } catch (const std::exception& e) {
        Rollback_Retendo(pdv.ibtPDV);
        // A grid failure is reported without a step number; the steps already committed stay
        // applied.
        r.passoComFalha = -1;
        r.mensagemErro = QString::fromUtf8(e.what());
    }
    return r;
}

ResultadoUpgrade Executa_as_Atiualizacao(TdtmPDV& pdv, TdtmNFE* nfe, int modo, ProgressoAtualizacao* progresso)
{
    ResultadoUpgrade r;
    r.local = Executa_Passos_PDV(pdv, progresso);
    // When the local part fails or no invoice module is given, nfeExecutado stays false and r.nfe
    // keeps its default.
    if (!r.local.sucesso() || !nfe)
        return r;
    r.nfeExecutado = true;
    r.nfe = modo == 1 ? AlteraoesaseremExecutadas(*nfe, progresso) : Executa_Atualizacao_NFE(*nfe, progresso);
    return r;
}

QString Texto_Resultado_Atualizacao(const ResultadoUpgrade& r)
{
    QString texto = QStringLiteral("Atualizacoes executadas = ") + r.local.executados;
    auto falha = [&](const ResultadoAtualizacao& a, const QString& banco) {
        if (a.sucesso())
            return;
        texto += QStringLiteral("\r\n\r\n");
        // A passoComFalha of -1 (connection, marker or grids) gives the sentence without a step
        // number.
        texto += a.passoComFalha > 0
                     ? QStringLiteral("A atualização %1 do banco %2 não foi concluída:").arg(a.passoComFalha).arg(banco)
                     : QStringLiteral("A atualização do banco %1 não foi concluída:").arg(banco);
        texto += QStringLiteral("\r\n") + a.mensagemErro;
    };
    falha(r.local, QStringLiteral("local"));
    // The "not available" note appears only when the local part succeeded but the invoice upgrade
    // was not run, which here means nfe was null.
    if (r.nfeExecutado)
        falha(r.nfe, QStringLiteral("da nota fiscal eletrônica"));
    else if (r.local.sucesso())
        texto += QStringLiteral("\r\n\r\nA atualização do banco da nota fiscal eletrônica não foi executada: "
                                "o banco não está disponível.");
    return texto;
}
