#pragma once
// The data imports of the invoice database upgrade, from the files that come
// with the installation (CP1252 text, CRLF or LF lines, fields split by ";").
// A line that cannot be used is skipped and counted, never the end of the
// import; a commit that fails ends it with the database error (thrown).
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

class TdtmNFE;
class ProgressoAtualizacao;

struct ResultadoImportacao {
    int linhasLidas = 0;
    int registrosGravados = 0;
    int linhasInvalidas = 0;
    // Per-state rate files that were not found ("TabelaIBPTaxAC14.2.a.csv", ...).
    QStringList arquivosFaltando;
};

// Reads a data file line by line (CP1252; a trailing CR is dropped).
class ArquivoDeLinhas {
public:
    explicit ArquivoDeLinhas(const QString& caminho);
    bool aberto() const { return aberto_; }
    // Throws EInOutError naming the file when it could not be opened.
    void exigeAberto(const QString& caminho) const;
    // The next line; false at the end of the file.
    bool proxima(QString& linha);
    int numeroLinha() const { return numero_; }

private:
    QFile arquivo_;
    bool aberto_ = false;
    int numero_ = 0;
};

// The message that names how many lines of a file were skipped.
QString Aviso_Linhas_Invalidas(const QString& arquivo, int linhas);

// A line of "cidades.sql" as the statement to run: only a lone
// «INSERT INTO CEP [(columns)] VALUES (literals)» whose values are quoted
// texts or numbers, without its ";". Anything else gives nullopt.
std::optional<QString> Comando_Insert_Cep(const QString& linha);

// "cidades.sql": each line starting with "INSERT INTO" is run when it is an
// insert into CEP (others are counted as invalid); commit every 500 lines and
// at the end; then "Importacao de Ceps concluído.".
ResultadoImportacao Importa_Ceps(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso);

// "MediaImpostos.txt": national averages (field 1 NCM, 4 national rate,
// 5 import rate) for the NCMs not yet in NcmImposto. One commit at the end.
ResultadoImportacao Importa_Media_Impostos(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso);

// The per-state rate tables "Tabela_impostos/TabelaIBPTax<UF>14.2.a.csv" of
// `pasta`, in the order AC ... TO. A missing file is skipped and named in the
// result. Commit every 1000 lines and at the end of each file.
ResultadoImportacao Importa_Impostos_Estados(TdtmNFE& dtm, const QString& pasta, ProgressoAtualizacao* progresso);

// "Tabela_ncm_2017.TXT": the valid NCM codes (x_uf "AT"), every code whose
// end date (field 3, "01/01/2016" when empty) is not "31/03/2017", then the
// marker row 2017 / "NCM 2017". One commit at the end.
ResultadoImportacao Importa_Ncm_2017(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso);

// The order in which the per-state files are imported.
const QStringList& Ufs_Importacao_Impostos();
