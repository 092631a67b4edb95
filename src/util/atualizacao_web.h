#pragma once
// The web update cycle: updates published by the maker's service for this
// shop are stored in CONFIG_GERAL as pending jobs and carried out (SQL
// scripts on the local database, data files into the program folder,
// programs swapped in by merkal-troca-programa after the program ends); each
// outcome goes back to the service.
//
// Bookkeeping rows in CONFIG_GERAL (the date tells the kind of row):
// - 01/01/1900, the update reference, its id, "PENDENTE" then the outcome
//   text, the job text: an update received; and ("ATUALIZA_WEB",
//   "CREATE_FILE_PENDENTE"): the schema upgrade runs once no job is pending.
// - 02/02/1900, reference, id, "PENDENTE_EXE", one "<age>=<path>" line per
//   swapped file: to be verified after the restart.
// - 03/03/1900, reference, id, "TROCA_EXE_PENDENTE", the helper's arguments
//   one a line: a swap the cashier postponed.
// - 04/04/1900, reference, id, "ANDAMENTO", lines "bloco=<n>" for every
//   script or data block already carried out (never run twice) and
//   "tentativas=<n>" for program downloads that failed their SHA-256 or
//   swaps that failed their verification; after kMaximoTentativas the job
//   ends with its failure instead of being fetched every cycle.
//
// A job is marked done (its outcome replaces "PENDENTE") when all its blocks
// succeeded, or when one failed for good: a script error, a data download
// that failed, an invalid order, a missing or (at the last try) mismatching
// SHA-256. A program download that failed stays pending; the blocks already
// carried out are remembered. Blocks run scripts first, then data files,
// then the programs, all programs of a job in one swap.
#include "util/download_web.h"
#include "util/tarefa_atualizacao_web.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class TdtmPDV;
class ServicoAtualizacaoWeb;

// Outcome codes and messages; codes below 20 are successes.
namespace ResultadoWeb {
inline const QString OkScript = QStringLiteral("EXECUTOU-OK-SCRIPT");        // 11
inline const QString ErroScript = QStringLiteral("ERRO-SCRIPT");             // 21
inline const QString OkTxt = QStringLiteral("COPIA-OK-TXT");                 // 12
inline const QString ErroTxt = QStringLiteral("ERRO-DOWNLOAD-TXT");          // 22
inline const QString OkExe = QStringLiteral("COPIOU-OK-EXE");                // 12
inline const QString ErroExe = QStringLiteral("COPIA-ERRO-DOWNLOAD-EXE");    // 22
inline const QString ExeAtualizado = QStringLiteral("EXECUTOU-OK-EXE-ATUALIZADO");  // 12
inline const QString ErroSha256 = QStringLiteral("ERRO-VERIFICACAO-SHA256");  // 23
inline const QString ErroTroca = QStringLiteral("ERRO-VERIFICACAO-TROCA-EXE");  // 24
}  // namespace ResultadoWeb

inline constexpr int kMaximoTentativas = 3;

class TfrmAtualizacaoWeb {
public:
    TfrmAtualizacaoWeb(TdtmPDV& pdv, ServicoAtualizacaoWeb& servico);

    QString versao;          // the version the main window shows ("2024.302")
    QString nomeComputador;  // the host name by default
    QString pastaPrograma;   // Pasta_Programa() by default, with a trailing '/'
    OpcoesDownload opcoesDownload;
    // One event line for the main window's memoLog, already prefixed by the time.
    std::function<void(const QString&)> memoLog;
    // Download progress for the main window's status line ("" clears it).
    std::function<void(const QString&)> mostraProgresso;
    // The schema upgrade without display; by default Executa_as_Atiualizacao mode 0.
    std::function<void()> atualizaBanco;
    // Starts the swap helper with these arguments and ends the program.
    std::function<void(const QString& programa, const QStringList& argumentos)> iniciaTroca;
    QString programaTroca;  // the helper; "merkal-troca-programa" beside the program by default
    QString programa;       // the program restarted after the swap; this executable by default
    // A program installed by the Debian package gets its programs from the
    // package: a program swap is refused (nothing is downloaded or swapped).
    // True when the running executable is an installed one.
    bool programaDoPacote = false;

    // The whole cycle for the shop of `cnpj` (digits), when the time window is open.
    void Procura_atualizacao_do_emissor(const QString& cnpj);

    // Reports one outcome: the job's row gets the outcome text when `marca`,
    // then the service gets the log (and a support record on success).
    void At_Bd_com_resultado_executado(qint64 id, const QString& referencia, bool marca, const QString& cnpj,
                                       const QString& codigo, const QString& mensagem);
    // The outcome text: [detail "-"] message " (" computer ") " version, cut to 50.
    QString Texto_Resultado(const QString& mensagem) const;

private:
    enum class Desfecho {
        Ok,
        FalhaDownload,  // not fetched: tried again
        FalhaSha256,    // fetched, digest differs: a few tries
        SemSha256,      // a program or archive without digest: refused
        FalhaArquivo,   // the archive did not give the program: a few tries
        Recusado,       // a data file that would replace a program or the service settings
    };
    struct Andamento {
        std::set<int> blocos;
        int tentativas = 0;
    };
    struct Trabalho {
        QString referencia;
        qint64 id = 0;
        QString memo;
    };

    void log(const QString& texto);
    void recebeAtualizacoes();
    bool trocaAdiada();
    void executaTarefa(const Trabalho& t);
    // False when the job ends here (marked or left pending).
    bool executaScript(const Trabalho& t, const BlocoTarefa& bloco, Andamento& andamento, QString& ultimo);
    bool executaCopiaTxt(const Trabalho& t, const BlocoTarefa& bloco, Andamento& andamento, QString& ultimo);
    void executaTroca(const Trabalho& t, const std::vector<const BlocoTarefa*>& blocos, Andamento& andamento);
    void verificaTrocas();
    void atualizacaoDoBanco();

    Desfecho copia_file_download(const OrdemDownload& ordem, const QString& tipo, QString* baixado);
    bool perguntaTroca();
    void disparaTroca(const QStringList& argumentos);

    void InsertLogAt(qint64 id, const QString& texto, const QString& dataHora, const QString& cnpj,
                     const QString& codigo);

    // CONFIG_GERAL
    void sql(const QString& comando);
    std::vector<QStringList> linhas(const QString& select);
    bool existe(const QString& condicao);
    void commit();
    Andamento leAndamento(const Trabalho& t);
    void gravaAndamento(const Trabalho& t, const Andamento& andamento);
    void marcaTarefa(const Trabalho& t, const QString& texto);

    TdtmPDV& pdv_;
    ServicoAtualizacaoWeb& servico_;
    QString cnpj_;
    QString idCliente_ = QStringLiteral("0");
    QString detalheFalha_;
    bool encerrando_ = false;  // the swap helper was started: the program ends, the cycle stops
};

// The cycle as the main window runs it: the MariaDB service of the settings
// file in the program folder, the event lines to `memoLog` and the download
// progress to `progresso`. Errors reach the caller.
void Procura_Atualizacao_Web(TdtmPDV& pdv, const QString& versao, const QString& cnpj,
                             const std::function<void(const QString&)>& memoLog,
                             const std::function<void(const QString&)>& progresso);
