#pragma once
// The job text of a web update and its download orders.
//
// A job is made of blocks: a tag line ("<script>", "<copiatxt>" or
// "<copiaexe>"), then "<inicio>", the block's lines and "<fim>". Tags are
// recognised on lines that, lower-cased, equal the tag; lines outside
// "<inicio>" ... "<fim>" are ignored. "<executar_at_create_file>" anywhere in
// the text asks for the schema upgrade.
//
// A download order is one line of "^"-separated parts:
//
//     url=https://host/path/file.ext^destino=<folder>=<file>[^sha256=<hex>]
//
// - the URL is what follows the first "=" of the first part;
// - the second part's second and third "="-fields are the destination folder
//   ("raiz" in any case: the program folder) and the file name;
// - a further part "sha256=<64 hex digits>" carries the SHA-256 of the file
//   the URL serves (the archive itself for a "rar" or "zip" URL). A program
//   ("<copiaexe>") or an archive is installed only when that digest is given
//   and matches; a data file ("<copiatxt>") is checked when it carries one.
// The folder and the file name must be single path components: no "/" or
// "\", not "." or "..", not empty.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class TipoBlocoTarefa { Script, CopiaTxt, CopiaExe };

struct BlocoTarefa {
    TipoBlocoTarefa tipo;
    int numero = 0;     // position among the job's blocks, from 0
    QStringList linhas;  // as written between "<inicio>" and "<fim>"
};

struct TarefaAtualizacao {
    std::vector<BlocoTarefa> blocos;  // in the order of the text
    bool pedeAtualizacaoBanco = false;  // "<executar_at_create_file>"
};

TarefaAtualizacao Le_Tarefa_Atualizacao(const QString& memoOperacao);

struct OrdemDownload {
    QString url;
    QString pasta;    // destination folder; "raiz" is the program folder
    QString arquivo;  // file name
    QString sha256;   // lower-case hex, empty when the order carries none
    // The URL's last component, lower-cased ("pdv.v2.rar").
    QString nomeNaUrl() const;
    // "rar" or "zip" URL: an archive that holds the program.
    bool compactado() const;
    bool raiz() const { return pasta.compare(QLatin1String("raiz"), Qt::CaseInsensitive) == 0; }
};

// The order of one line, or nullopt with the reason in `erro` (malformed
// line, unsafe folder or file name, a digest that is not 64 hex digits).
std::optional<OrdemDownload> Le_Ordem_Download(const QString& linha, QString* erro = nullptr);

// A folder or file name that stays where it is put: one path component.
bool Componente_Seguro(const QString& nome);

// "(id=<id>)Versao=<versao>/<release>": the reference of an update.
QString Referencia_Atualizacao(qint64 id, const QString& versao, const QString& release);

// Whether `memoQuem` (one "todos" or CNPJ a line) names the shop of
// `cnpjDigitos`.
bool Atualizacao_Para_Loja(const QString& memoQuem, const QString& cnpjDigitos);
