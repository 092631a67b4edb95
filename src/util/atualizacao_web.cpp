/*
 * Runs one cycle of the web update on the point of sale. Published updates are copied into local
 * config_geral rows; each pending job then runs its script, data-file and program blocks, and
 * every outcome is reported both locally and to the remote service. config_geral holds all the
 * state, and campo_date tells the kind of row: 01/01/1900 is the job (PENDENTE, then its result
 * text), 02/02/1900 a program swap awaiting its check, 03/03/1900 a swap the cashier postponed,
 * and 04/04/1900 the job's progress. A program swap ends this process through a helper program,
 * and a later cycle checks the swapped files' modification times.
 */
#include "util/atualizacao_web.h"

#include "base/caminhos.h"
#include "base/datas.h"
#include "base/dialogos.h"
#include "base/documentos.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/atualizacao_pdv.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"
#include "util/arquivo_compactado.h"
#include "util/horario_atualizacao_web.h"
#include "util/servico_atualizacao_mariadb.h"
#include "util/servico_atualizacao_web.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <unistd.h>

namespace {

const QString kPendente = QStringLiteral("PENDENTE");
// Asked before every program swap, both right after the download and when a postponed swap is
// offered again.
const QString kPergunta = QStringLiteral(
    "Há uma atualização de sistema para ser realizada.\r\nO tempo do processo e de no máximo 1 minuto.\r\n"
    "Deseja executar a mesma agora?");

// WHERE condition for one row of a kind: the kind date, the reference as quoted by Aspas, and the
// job id. For example, date "01/01/1900" and id 7 give campo_date='01/01/1900' and
// campo_ref=<quoted reference> and campo_integer=7.
QString Da_Tarefa(const QString& data, const QString& referencia, qint64 id)
{
    return QStringLiteral("campo_date='%1' and campo_ref=%2 and campo_integer=%3")
        .arg(data, Aspas(referencia))
        .arg(id);
}

// The file age the swap keeps: the modification time in seconds.
QString Idade_Arquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // "-1" stands for a missing file; verificaTrocas rejects it as an age, so a missing
    // destination never counts as swapped.
    return info.exists() ? QString::number(info.lastModified().toSecsSinceEpoch()) : QStringLiteral("-1");
}

}  // namespace

TfrmAtualizacaoWeb::TfrmAtualizacaoWeb(TdtmPDV& pdv, ServicoAtualizacaoWeb& servico)
    : nomeComputador(QSysInfo::machineHostName()),
      pastaPrograma(Pasta_Programa()),
      pdv_(pdv),
      servico_(servico)
{
    // Default hooks, kept as replaceable members: the schema upgrade runs Executa_as_Atiualizacao
    // on this point of sale's data module.
    atualizaBanco = [this] { Executa_as_Atiualizacao(pdv_, nullptr, 0); };
    const QString aplicacao = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    programa = aplicacao;
    // The swap helper is looked for beside the running executable, and the restart argument later
    // names that same executable.
    programaTroca = QFileInfo(aplicacao).absolutePath() + QStringLiteral("/merkal-troca-programa");
    // A non-empty Pasta_Dados_Instalados marks a package-installed program, and executaTroca then
    // refuses every program swap.
    programaDoPacote = !Pasta_Dados_Instalados().isEmpty();
    // The process exits only when the helper has started. Otherwise control returns, and the cycle
    // ends with encerrando_ already set.
    iniciaTroca = [](const QString& ajudante, const QStringList& argumentos) {
        if (QProcess::startDetached(ajudante, argumentos))
            std::exit(0);
    };
}

void TfrmAtualizacaoWeb::log(const QString& texto)
{
    // Lines reach the caller only through memoLog, each stamped with the clock's time; without a
    // sink they are dropped.
    if (memoLog)
        memoLog(Formata_Data(QStringLiteral("HH:MM:SS"), relogio().agora()) + QLatin1Char(' ') + texto);
}

// ---- CONFIG_GERAL ----

void TfrmAtualizacaoWeb::sql(const QString& comando)
{
    // Runs one statement in the local transaction without committing; each caller decides when to
    // commit.
    fb::Consulta c(pdv_.ibtPDV);
    c.SQL = QStringList{comando};
    c.executa();
}

// Every column of every row comes back as text, in select order. The vector is empty when no row
// matches.
std::vector<QStringList> TfrmAtualizacaoWeb::linhas(const QString& select)
{
    fb::Consulta c(pdv_.ibtPDV);
    c.SQL = QStringList{select};
    c.abre();
    std::vector<QStringList> resultado;
    for (; !c.eof(); c.proximo()) {
        QStringList linha;
        for (int i = 0; i < c.numeroCampos(); ++i)
            linha << c.campo(i).asString();
        resultado.push_back(linha);
    }
    return resultado;
}

bool TfrmAtualizacaoWeb::existe(const QString& condicao)
{
    // "select first 1 1" reads at most one row, so the test stops at the first match.
    return !linhas(QStringLiteral("select first 1 1 from config_geral where ") + condicao).empty();
}

void TfrmAtualizacaoWeb::commit()
{
    // A failure throws. Inside recebeAtualizacoes and executaScript it is caught and reported;
    // elsewhere it leaves the calling method.
    if (!pdv_.dtmPdvCommit())
        throw std::runtime_error("falha ao gravar a atualização web no banco local");
}

TfrmAtualizacaoWeb::Andamento TfrmAtualizacaoWeb::leAndamento(const Trabalho& t)
{
    // Progress is a memo of key=value lines. "bloco=1\nbloco=3\ntentativas=2" gives blocks {1,3}
    // and two attempts; unknown keys are ignored, and a job with no progress row gets an empty
    // Andamento.
    Andamento a;
    const auto l = linhas(QStringLiteral("select campo_memo from config_geral where ") +
                          Da_Tarefa(QStringLiteral("04/04/1900"), t.referencia, t.id));
    if (l.empty())
        return a;
    for (const QString& linha : l.front().value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString chave = linha.section(QLatin1Char('='), 0, 0).trimmed();
        const int valor = linha.section(QLatin1Char('='), 1).trimmed().toInt();
        if (chave == QLatin1String("bloco"))
            a.blocos.insert(valor);
        else if (chave == QLatin1String("tentativas"))
            a.tentativas = valor;
    }
    return a;
}

void TfrmAtualizacaoWeb::gravaAndamento(const Trabalho& t, const Andamento& andamento)
{
    QStringList memo;
    for (int b : andamento.blocos)
        memo << QStringLiteral("bloco=%1").arg(b);
    memo << QStringLiteral("tentativas=%1").arg(andamento.tentativas);
    // The delete and insert replace the row, so a job has at most one progress row. It is
    // committed at once so that it survives a later failure or a program swap.
    sql(QStringLiteral("delete from config_geral where ") + Da_Tarefa(QStringLiteral("04/04/1900"), t.referencia, t.id));
    sql(QStringLiteral("insert into config_geral (campo_date, campo_ref, campo_integer, campo_valor, campo_memo) "
                       "values ('04/04/1900', %1, %2, 'ANDAMENTO', %3)")
            .arg(Aspas(t.referencia))
            .arg(t.id)
            .arg(Aspas(memo.join(QLatin1Char('\n')))));
    commit();
}

void TfrmAtualizacaoWeb::marcaTarefa(const Trabalho& t, const QString& texto)
{
    // Replacing PENDENTE with the result text takes the job out of the pending query for good.
    sql(QStringLiteral("update config_geral set campo_valor=%1 where ").arg(Aspas(texto)) +
        Da_Tarefa(QStringLiteral("01/01/1900"), t.referencia, t.id));
    commit();
}

// ---- the cycle ----

void TfrmAtualizacaoWeb::Procura_atualizacao_do_emissor(const QString& cnpj)
{
    // The masked CNPJ chooses which published updates apply to this store and goes into every
    // remote report.
    cnpj_ = Mascara(cnpj, QStringLiteral("CNPJ"));
    if (!eDia_que_pode_coletar_atualizacao(relogio().agora()))
        return;
    log(QStringLiteral("- inicio de Att"));
    pdv_.dtmConectBanco(true);
    recebeAtualizacoes();

    // When the cashier accepts a postponed swap, the cycle ends here because the process is about
    // to be replaced.
    if (trocaAdiada())
        return;

    std::vector<Trabalho> pendentes;
    // Jobs run in id order. The list is read in full first, so rows a job changes do not alter
    // this pass.
    for (const QStringList& l :
         linhas(QStringLiteral("select campo_ref, campo_integer, campo_memo from config_geral where "
                               "campo_date='01/01/1900' and campo_valor='PENDENTE' order by campo_integer")))
        pendentes.push_back({l[0], l[1].toLongLong(), l[2]});
    for (const Trabalho& t : pendentes) {
        executaTarefa(t);
        // disparaTroca sets this flag; once the helper has been launched, no other job runs.
        if (encerrando_)
            return;
    }

    // Swap checks and the schema upgrade come after the jobs, and the upgrade itself waits until
    // no job is left pending.
    verificaTrocas();
    atualizacaoDoBanco();
}

void TfrmAtualizacaoWeb::recebeAtualizacoes()
{
    // Without the remote database nothing new is received, but jobs already stored locally still
    // run below.
    if (!servico_.ConectBanco()) {
        log(QStringLiteral("- Nao foi possivel a Conexão com Banco de Dados na Internet"));
        return;
    }
    try {
        const std::vector<AtualizacaoPublicada> lista = servico_.Atualizacoes_Publicadas();
        // The client id is only used to open support requests, so it is fetched only when
        // something is published.
        if (!lista.empty())
            idCliente_ = servico_.Id_Cliente(cnpj_);
        for (const AtualizacaoPublicada& a : lista) {
            const QString referencia = Referencia_Atualizacao(a.id, a.versao, a.release);
            // A job that is already present, pending or finished, is never inserted again, and
            // updates meant for other stores are skipped.
            if (existe(Da_Tarefa(QStringLiteral("01/01/1900"), referencia, a.id)) ||
                !Atualizacao_Para_Loja(a.memoQuem, cnpj_))
                continue;
            log(QStringLiteral("- Add Config_geral = ") + referencia);
            sql(QStringLiteral("insert into config_geral (campo_date, campo_ref, campo_integer, campo_memo, "
                               "campo_valor) values ('01/01/1900', %1, %2, %3, 'PENDENTE')")
                    .arg(Aspas(referencia))
                    .arg(a.id)
                    .arg(Aspas(a.memoOperacao)));
            // Each job is committed on its own, so an error later in the list keeps the jobs
            // already stored.
            commit();
        }
    } catch (const std::exception& erro) {
        log(QStringLiteral("- ") + QString::fromUtf8(erro.what()));
    }
    // Reached both after success and after a caught exception, so the remote connection is always
    // closed.
    servico_.DisConectBanco();
}

bool TfrmAtualizacaoWeb::trocaAdiada()
{
    const auto adiadas = linhas(QStringLiteral("select campo_ref, campo_integer, campo_memo from config_geral where "
                                               "campo_date='03/03/1900' and campo_valor='TROCA_EXE_PENDENTE' "
                                               "order by campo_integer"));
    // Only the oldest postponed swap is offered. Declining leaves it for the next cycle and lets
    // the pending jobs run now.
    if (adiadas.empty() || !perguntaTroca())
        return false;
    const QStringList& l = adiadas.front();
    // The row is removed and committed before the helper starts, so an accepted swap is not
    // offered a second time.
    sql(QStringLiteral("delete from config_geral where campo_valor='TROCA_EXE_PENDENTE' and ") +
        Da_Tarefa(QStringLiteral("03/03/1900"), l[0], l[1].toLongLong()));
    commit();
    // The memo holds the helper's arguments one per line, in the form executaTroca wrote them.
    disparaTroca(l[2].split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return true;
}

bool TfrmAtualizacaoWeb::perguntaTroca()
{
    return Dialogos().Confirma(kPergunta, QStringLiteral("Pergunta"), 12);
}

void TfrmAtualizacaoWeb::disparaTroca(const QStringList& argumentos)
{
    esperador().espera(2000);
    encerrando_ = true;
    if (iniciaTroca)
        iniciaTroca(programaTroca, QStringList{QStringLiteral("--pid"), QString::number(::getpid())} + argumentos);
}

void TfrmAtualizacaoWeb::executaTarefa(const Trabalho& t)
{
    const TarefaAtualizacao tarefa = Le_Tarefa_Atualizacao(t.memo);
    // The schema-upgrade flag is one row shared by all jobs; the existence check keeps a second
    // job from inserting it twice.
    if (tarefa.pedeAtualizacaoBanco &&
        !existe(QStringLiteral("campo_date='01/01/1900' and campo_ref='ATUALIZA_WEB' and "
                               "campo_valor='CREATE_FILE_PENDENTE'"))) {
        sql(QStringLiteral("insert into config_geral (campo_date, campo_ref, campo_integer, campo_valor) values "
                           "('01/01/1900', 'ATUALIZA_WEB', 00, 'CREATE_FILE_PENDENTE')"));
        commit();
    }
    // Blocks recorded as done in earlier passes are skipped, so a rerun resumes after the last
    // block that succeeded.
    Andamento andamento = leAndamento(t);
    QString ultimo;
    // Every script block runs before any data-file block, whatever their order in the task. The
    // first failure ends the job, because its report has already marked the job with the error.
    for (const BlocoTarefa& b : tarefa.blocos)
        if (b.tipo == TipoBlocoTarefa::Script && !andamento.blocos.count(b.numero) &&
            !executaScript(t, b, andamento, ultimo))
            return;
    for (const BlocoTarefa& b : tarefa.blocos)
        if (b.tipo == TipoBlocoTarefa::CopiaTxt && !andamento.blocos.count(b.numero) &&
            !executaCopiaTxt(t, b, andamento, ultimo))
            return;
    // Program blocks are collected and swapped together in one helper run. executaTroca reports
    // the result itself, so the job is not marked here.
    std::vector<const BlocoTarefa*> programas;
    for (const BlocoTarefa& b : tarefa.blocos)
        if (b.tipo == TipoBlocoTarefa::CopiaExe)
            programas.push_back(&b);
    if (!programas.empty()) {
        executaTroca(t, programas, andamento);
        return;
    }
    // A job left with nothing to do (one that only asks for the schema
    // upgrade, or whose blocks all ran in earlier passes) is done: pending
    // for ever, it would hold the upgrade back.
    marcaTarefa(t, ultimo.isEmpty() ? Texto_Resultado(ResultadoWeb::OkScript) : ultimo);
}

bool TfrmAtualizacaoWeb::executaScript(const Trabalho& t, const BlocoTarefa& bloco, Andamento& andamento,
                                       QString& ultimo)
{
    detalheFalha_.clear();
    try {
        // All lines of the block go to the database as one statement, joined by CR LF.
        sql(bloco.linhas.join(QStringLiteral("\r\n")));
        commit();
    } catch (const std::exception& erro) {
        // The failed script's partial changes are rolled back before the job is marked with code
        // 21.
        pdv_.dtmRollback();
        log(QStringLiteral("- ") + QString::fromUtf8(erro.what()));
        At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("21"),
                                      ResultadoWeb::ErroScript);
        return false;
    }
    // The block enters the progress row before the report, so a crash after this point does not
    // run the script again.
    andamento.blocos.insert(bloco.numero);
    gravaAndamento(t, andamento);
    // With marca false the job stays pending; executaTarefa marks it once its last block is done.
    At_Bd_com_resultado_executado(t.id, t.referencia, false, cnpj_, QStringLiteral("11"), ResultadoWeb::OkScript);
    ultimo = Texto_Resultado(ResultadoWeb::OkScript);
    return true;
}

bool TfrmAtualizacaoWeb::executaCopiaTxt(const Trabalho& t, const BlocoTarefa& bloco, Andamento& andamento,
                                         QString& ultimo)
{
    detalheFalha_.clear();
    // Each non-blank line is one download order. The block counts as done only when every line
    // succeeds.
    for (const QString& linha : bloco.linhas) {
        if (linha.trimmed().isEmpty())
            continue;
        QString motivo;
        const auto ordem = Le_Ordem_Download(linha, &motivo);
        Desfecho d = Desfecho::FalhaDownload;
        if (!ordem) {
            detalheFalha_ = QStringLiteral("ORDEM");
            log(QStringLiteral("- ") + motivo);
        } else {
            d = copia_file_download(*ordem, QStringLiteral("txt"), nullptr);
        }
        if (d == Desfecho::Ok)
            continue;
        // Missing or mismatched digests report code 23 and any other failure 22; both mark the job
        // as finished with the error.
        const bool sha = d == Desfecho::FalhaSha256 || d == Desfecho::SemSha256;
        At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, sha ? QStringLiteral("23") : QStringLiteral("22"),
                                      sha ? ResultadoWeb::ErroSha256 : ResultadoWeb::ErroTxt);
        return false;
    }
    andamento.blocos.insert(bloco.numero);
    gravaAndamento(t, andamento);
    At_Bd_com_resultado_executado(t.id, t.referencia, false, cnpj_, QStringLiteral("12"), ResultadoWeb::OkTxt);
    ultimo = Texto_Resultado(ResultadoWeb::OkTxt);
    return true;
}

void TfrmAtualizacaoWeb::executaTroca(const Trabalho& t, const std::vector<const BlocoTarefa*>& blocos,
                                      Andamento& andamento)
{
    detalheFalha_.clear();
    if (programaDoPacote) {
        // The new program would land in the program folder while the package's
        // executable keeps running: refused rather than reported as done.
        detalheFalha_ = QStringLiteral("PACOTE");
        log(QStringLiteral("- programa instalado pelo pacote Debian: atualize os programas pelo pacote"));
        At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("22"), ResultadoWeb::ErroExe);
        return;
    }
    const QDateTime agora = relogio().agora();
    // Name of the backup folder under exe_anterior: "-", the date as AAAAMMDD, "_" and the first
    // four characters of the HHMMSS time.
    const QString copia = QStringLiteral("-") + Formata_Data(QStringLiteral("AAAAMMDD"), agora) +
                          QLatin1Char('_') + Formata_Data(QStringLiteral("HHMMSS"), agora).left(4);
    QStringList idades, pares;
    for (const BlocoTarefa* bloco : blocos) {
        for (const QString& linha : bloco->linhas) {
            if (linha.trimmed().isEmpty())
                continue;
            QString motivo;
            const auto ordem = Le_Ordem_Download(linha, &motivo);
            if (!ordem) {
                detalheFalha_ = QStringLiteral("ORDEM");
                log(QStringLiteral("- ") + motivo);
                At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("22"),
                                              ResultadoWeb::ErroExe);
                return;
            }
            QString baixado;
            const Desfecho d = copia_file_download(*ordem, QStringLiteral("exe"), &baixado);
            if (d == Desfecho::FalhaDownload) {
                // Stays pending: tried again at the next cycle.
                At_Bd_com_resultado_executado(t.id, t.referencia, false, cnpj_, QStringLiteral("22"),
                                              ResultadoWeb::ErroExe);
                return;
            }
            if (d != Desfecho::Ok) {
                // A digest that does not match may be a publishing slip: tried again a few times.
                if (d == Desfecho::FalhaSha256 || d == Desfecho::FalhaArquivo)
                    ++andamento.tentativas;
                // A missing digest gives up at once. A mismatch or a bad archive counts one
                // attempt and gives up at kMaximoTentativas: with a limit of 3, the first two
                // failures leave the job pending and the third marks it.
                const bool desiste = d == Desfecho::SemSha256 || andamento.tentativas >= kMaximoTentativas;
                gravaAndamento(t, andamento);
                const bool arquivo = d == Desfecho::FalhaArquivo;
                At_Bd_com_resultado_executado(t.id, t.referencia, desiste, cnpj_,
                                              arquivo ? QStringLiteral("22") : QStringLiteral("23"),
                                              arquivo ? ResultadoWeb::ErroExe : ResultadoWeb::ErroSha256);
                return;
            }
            // Each file records the downloaded copy's modification time next to its destination.
            // verificaTrocas takes the same time at the destination as proof that the swap
            // happened.
            const QString destino = pastaPrograma + ordem->arquivo;
            idades << Idade_Arquivo(baixado) + QLatin1Char('=') + destino;
            pares << baixado << destino;
        }
    }
    if (pares.isEmpty())
        return;

    // The swap record replaces any earlier one for this job. It is committed before the report and
    // before the helper starts, so a later cycle can always check it.
    sql(QStringLiteral("delete from config_geral where ") +
        Da_Tarefa(QStringLiteral("02/02/1900"), t.referencia, t.id) + QStringLiteral(" and campo_valor='PENDENTE_EXE'"));
    sql(QStringLiteral("insert into config_geral (campo_date, campo_ref, campo_integer, campo_valor, campo_memo) "
                       "values ('02/02/1900', %1, %2, 'PENDENTE_EXE', %3)")
            .arg(Aspas(t.referencia))
            .arg(t.id)
            .arg(Aspas(idades.join(QStringLiteral("\r\n")))));
    commit();
    // The job is marked done now; the later check in verificaTrocas reports ExeAtualizado or
    // ErroTroca.
    At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("12"), ResultadoWeb::OkExe);

    // Helper arguments are the backup folder, the program to restart, then source and destination
    // pairs: "a b c d" after them swaps a onto b and c onto d.
    const QStringList argumentos = QStringList{QStringLiteral("--copia"),
                                               pastaPrograma + QStringLiteral("exe_anterior/") + copia,
                                               QStringLiteral("--reinicia"), programa} +
                                   pares;
    if (perguntaTroca()) {
        disparaTroca(argumentos);
        return;
    }
    // When the cashier declines, the arguments are kept one per line so that trocaAdiada can offer
    // the swap again next cycle.
    sql(QStringLiteral("insert into config_geral (campo_date, campo_ref, campo_integer, campo_valor, campo_memo) "
                       "values ('03/03/1900', %1, %2, 'TROCA_EXE_PENDENTE', %3)")
            .arg(Aspas(t.referencia))
            .arg(t.id)
            .arg(Aspas(argumentos.join(QLatin1Char('\n')))));
    commit();
}

void TfrmAtualizacaoWeb::verificaTrocas()
{
    const auto trocas = linhas(QStringLiteral("select campo_ref, campo_integer, campo_memo from config_geral where "
                                              "campo_date='02/02/1900' and campo_valor='PENDENTE_EXE' "
                                              "order by campo_integer"));
    for (const QStringList& l : trocas) {
        const Trabalho t{l[0], l[1].toLongLong(), QString()};
        // A swap that is still postponed has not run yet, so it is not checked.
        if (existe(Da_Tarefa(QStringLiteral("03/03/1900"), t.referencia, t.id) +
                   QStringLiteral(" and campo_valor='TROCA_EXE_PENDENTE'")))
            continue;
        bool ok = true;
        for (const QString& linha : l[2].split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
            const QString idade = linha.section(QLatin1Char('='), 0, 0);
            const QString caminho = linha.section(QLatin1Char('='), 1);
            // Each line is "seconds=path". A line fails the whole swap when its leading digits are
            // not positive, as with "-1" for a missing file, or when its path now has a different
            // time.
            if (idade.left(3).toInt() <= 0 || Idade_Arquivo(caminho) != idade)
                ok = false;
        }
        detalheFalha_.clear();
        if (ok) {
            // All destinations match, so both swap rows go and the job is reported as updated.
            sql(QStringLiteral("delete from config_geral where campo_valor in ('PENDENTE_EXE', 'TROCA_EXE_PENDENTE') "
                               "and campo_ref=%1 and campo_integer=%2 and campo_date in ('02/02/1900', '03/03/1900')")
                    .arg(Aspas(t.referencia))
                    .arg(t.id));
            commit();
            At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("12"),
                                          ResultadoWeb::ExeAtualizado);
            continue;
        }
        Andamento andamento = leAndamento(t);
        // Failed checks share this attempt counter with the digest failures counted in
        // executaTroca.
        ++andamento.tentativas;
        gravaAndamento(t, andamento);
        if (andamento.tentativas >= kMaximoTentativas) {
            // At the limit the swap record is dropped and the job is marked with code 24, so it is
            // neither checked nor received again.
            sql(QStringLiteral("delete from config_geral where campo_valor='PENDENTE_EXE' and ") +
                Da_Tarefa(QStringLiteral("02/02/1900"), t.referencia, t.id));
            commit();
            At_Bd_com_resultado_executado(t.id, t.referencia, true, cnpj_, QStringLiteral("24"),
                                          ResultadoWeb::ErroTroca);
            continue;
        }
        // Forgotten, so that the next cycle receives the update and swaps again.
        sql(QStringLiteral("delete from config_geral where campo_ref=%1 and campo_integer=%2 and "
                           "campo_date<>'04/04/1900'")
                .arg(Aspas(t.referencia))
                .arg(t.id));
        commit();
    }
}

void TfrmAtualizacaoWeb::atualizacaoDoBanco()
{
    // Runs only when no job is pending and the flag is set. The flag is deleted only after the
    // upgrade hook returns and the connection has been reopened.
    if (existe(QStringLiteral("campo_date='01/01/1900' and campo_valor='PENDENTE'")) ||
        !existe(QStringLiteral("campo_ref='ATUALIZA_WEB' and campo_valor='CREATE_FILE_PENDENTE'")))
        return;
    if (atualizaBanco)
        atualizaBanco();
    pdv_.dtmConectBanco(true);
    sql(QStringLiteral("delete from config_geral where campo_ref='ATUALIZA_WEB' and "
                       "campo_valor='CREATE_FILE_PENDENTE'"));
    commit();
}

// ---- downloads ----

TfrmAtualizacaoWeb::Desfecho TfrmAtualizacaoWeb::copia_file_download(const OrdemDownload& ordem,
                                                                     const QString& tipo, QString* baixado)
{
    const bool programa = tipo == QLatin1String("exe");
    // Programs and archives are never installed without a digest; a plain data file may be.
    if ((programa || ordem.compactado()) && ordem.sha256.isEmpty()) {
        log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": sem sha256, não instalado"));
        return Desfecho::SemSha256;
    }
    // A data file goes into the program folder ("raiz") or its subfolder of
    // that name, but never over a program or the service's settings.
    QString destino = pastaPrograma + (ordem.raiz() ? QString() : ordem.pasta + QLatin1Char('/')) + ordem.arquivo;
    if (!programa) {
        // The order is refused when an executable already sits at the destination's local path, or
        // when the file is the web service's settings file, whatever the case of its name.
        const QFileInfo atual(Caminho_Local(destino));
        if ((atual.exists() && atual.isExecutable()) ||
            ordem.arquivo.compare(QLatin1String(kArquivoServicoWeb), Qt::CaseInsensitive) == 0) {
            log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": um arquivo de dados não substitui ") + destino);
            detalheFalha_ = QStringLiteral("ORDEM");
            return Desfecho::Recusado;
        }
    }
    QDir programaDir(pastaPrograma);
    programaDir.mkpath(QStringLiteral("download"));
    programaDir.mkpath(QStringLiteral("exe_anterior"));
    // Downloads land in download/<pasta>/ under the program folder. An archive keeps the name from
    // its URL, anything else the order's file name.
    const QString subpasta = pastaPrograma + QStringLiteral("download/") + ordem.pasta + QLatin1Char('/');
    QDir().mkpath(subpasta);

    const QString alvo = subpasta + (ordem.compactado() ? ordem.nomeNaUrl() : ordem.arquivo);
    OpcoesDownload opcoes = opcoesDownload;
    // Shows a percentage when the size is known (512 of 2048 bytes shows 25%) and a byte count
    // otherwise. An empty text clears the display once the download ends.
    opcoes.progresso = [this, &ordem](qint64 recebidos, qint64 total) {
        if (mostraProgresso)
            mostraProgresso(total > 0 ? QStringLiteral("Atualização web: %1 %2%").arg(ordem.arquivo).arg(recebidos * 100 / total)
                                      : QStringLiteral("Atualização web: %1 %2 bytes").arg(ordem.arquivo).arg(recebidos));
    };
    QString motivo;
    const bool baixou = DownloadArquivo(ordem.url, alvo, opcoes, &motivo);
    if (mostraProgresso)
        mostraProgresso(QString());
    if (!baixou) {
        log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": ") + motivo);
        if (ordem.compactado())
            detalheFalha_ = QStringLiteral("WINRAR");
        return Desfecho::FalhaDownload;
    }
    // A mismatch deletes the download, so the file is not left behind for installing.
    if (!ordem.sha256.isEmpty() && Sha256_Arquivo(alvo) != ordem.sha256) {
        log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": sha256 não confere, não instalado"));
        QFile::remove(alvo);
        return Desfecho::FalhaSha256;
    }
    if (!ordem.sha256.isEmpty())
        log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": sha256 confere"));

    QString arquivo = alvo;
    if (ordem.compactado()) {
        // The archive holds the program named after it: "pdv.v2.rar" holds "pdv.exe" (or "pdv").
        const QString extracao = subpasta + QStringLiteral(".extraido/");
        QDir(extracao).removeRecursively();
        QStringList extraidos;
        // Entries are compared by their lowercased leaf name, in any subfolder of the archive;
        // when several match, the last one listed wins.
        QString base = ordem.nomeNaUrl().section(QLatin1Char('.'), 0, 0);
        QString achado;
        if (Extrai_Arquivo_Compactado(alvo, extracao, &extraidos, &motivo)) {
            for (const QString& nome : extraidos) {
                const QString folha = QFileInfo(nome).fileName().toLower();
                if (folha == base + QStringLiteral(".exe") || folha == base)
                    achado = extracao + nome;
            }
        }
        // The program found is renamed to the order's file name beside the archive. The extraction
        // folder is removed on both outcomes.
        arquivo = subpasta + ordem.arquivo;
        QFile::remove(arquivo);
        if (achado.isEmpty() || !QFile::rename(achado, arquivo)) {
            log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": ") +
                (motivo.isEmpty() ? QStringLiteral("programa não encontrado no arquivo") : motivo));
            QDir(extracao).removeRecursively();
            detalheFalha_ = QStringLiteral("WINRAR");
            return Desfecho::FalhaArquivo;
        }
        QDir(extracao).removeRecursively();
    }

    // A program is not installed here. Its path goes back to executaTroca for the helper's swap.
    if (programa) {
        if (baixado)
            *baixado = arquivo;
        return Desfecho::Ok;
    }
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // The copy goes under a ".parcial" name and is then renamed onto the destination, so a failed
    // copy leaves the old file in place. Any failure is reported as FalhaDownload.
    const QString temporario = destino + QStringLiteral(".parcial");
    QFile::remove(temporario);
    if (!QFile::copy(arquivo, temporario) || (QFile::exists(destino) && !QFile::remove(destino)) ||
        !QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        log(QStringLiteral("- ") + ordem.arquivo + QStringLiteral(": não foi possível copiar para ") + destino);
        return Desfecho::FalhaDownload;
    }
    return Desfecho::Ok;
}

// ---- reporting ----

QString TfrmAtualizacaoWeb::Texto_Resultado(const QString& mensagem) const
{
    // Builds "detail-message (computer) version" and cuts it to 50 characters. Detail "WINRAR",
    // message "M", computer "caixa1" and version "2.0" give "WINRAR-M (caixa1) 2.0".
    const QString texto = (detalheFalha_.isEmpty() ? QString() : detalheFalha_ + QLatin1Char('-')) + mensagem +
                          QStringLiteral(" (") + nomeComputador + QStringLiteral(") ") + versao;
    return texto.left(50);
}

void TfrmAtualizacaoWeb::At_Bd_com_resultado_executado(qint64 id, const QString& referencia, bool marca,
                                                       const QString& cnpj, const QString& codigo,
                                                       const QString& mensagem)
{
    const QString texto = Texto_Resultado(mensagem);
    // The local result is committed first, so it stands even when the remote service cannot be
    // reached. marca decides whether the job leaves the pending list.
    if (marca)
        marcaTarefa(Trabalho{referencia, id, QString()}, texto);
    else
        commit();
    const QDateTime agora = relogio().agora();
    // Remote timestamps use "AAAA-MM-DD HH:MM:SS", unlike the DD/MM/AAAA of the support text.
    const QString dataHora = Formata_Data(QStringLiteral("AAAA-MM-DD"), agora) + QLatin1Char(' ') +
                             Formata_Data(QStringLiteral("HH:MM:SS"), agora);
    if (!servico_.ConectBanco()) {
        log(QStringLiteral("- Nao foi possivel a Conexão com Banco de Dados na Internet"));
        return;
    }
    try {
        InsertLogAt(id, texto, dataHora, cnpj, codigo);
    } catch (const std::exception& erro) {
        // Never shown to the cashier.
        log(QStringLiteral("- ") + QString::fromUtf8(erro.what()));
    }
    servico_.DisConectBanco();
}

void TfrmAtualizacaoWeb::InsertLogAt(qint64 id, const QString& texto, const QString& dataHora, const QString& cnpj,
                                     const QString& codigo)
{
    servico_.Grava_Resultado(id, texto, codigo, dataHora, cnpj);
    // Codes under 20, such as the successes 11 and 12, also open a support request. It carries the
    // result text, the program's file name and the local date and time.
    if (codigo.toInt() < 20) {
        const QDateTime agora = relogio().agora();
        const QString solicitacao = QStringLiteral("Atendimento de atualizacao automatica\r\n") + texto +
                                    QStringLiteral("\r\n") +
                                    QFileInfo(programa).fileName() +
                                    QStringLiteral("\r\n") + Formata_Data(QStringLiteral("DD/MM/AAAA"), agora) +
                                    QLatin1Char(' ') + Formata_Data(QStringLiteral("HH:MM:SS"), agora);
        servico_.Abre_Atendimento(idCliente_, solicitacao, agora);
    }
    log(QStringLiteral("- ok At ") + QString::number(id));
}

void Procura_Atualizacao_Web(TdtmPDV& pdv, const QString& versao, const QString& cnpj,
                             const std::function<void(const QString&)>& memoLog,
                             const std::function<void(const QString&)>& progresso)
{
    // The window is closed most of the day: nothing is read or written then.
    if (!eDia_que_pode_coletar_atualizacao(relogio().agora()))
        return;
    // The remote service is built from the stored settings for this call only and ends with the
    // cycle.
    ServicoAtualizacaoMariaDb servico(Le_Configuracao_Servico_Web());
    TfrmAtualizacaoWeb web(pdv, servico);
    web.versao = versao;
    web.memoLog = memoLog;
    web.mostraProgresso = progresso;
    web.Procura_atualizacao_do_emissor(cnpj);
}
