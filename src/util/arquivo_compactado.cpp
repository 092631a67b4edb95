/*
 * Unpacks a RAR, RAR5 or ZIP archive through libarchive, one entry at a time. Each entry's path is
 * checked by Caminho_Interno_Seguro before anything is written. Entries that are not regular files
 * are skipped, and each regular file's data blocks are written at their offsets. LiberaLeitor
 * frees the reader on every return, and the first failure ends the whole run with its reason in
 * erro.
 */
#include "util/arquivo_compactado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

// Deleter for the unique_ptr, so the reader is freed on each of the early returns below as well as
// at the end.
struct LiberaLeitor {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Accepts only a relative path. It refuses an empty path, a path that starts with a slash or
// backslash, a path that holds a colon, and a path with a ".." component between either separator:
// "a/b.txt" passes, "a\..\b" does not.
bool Caminho_Interno_Seguro(const QString& caminho)
{
    if (caminho.isEmpty() || caminho.startsWith(QLatin1Char('/')) || caminho.startsWith(QLatin1Char('\\')) ||
        caminho.contains(QLatin1Char(':')))
        return false;
    for (const QString& parte : caminho.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        if (parte == QLatin1String(".."))
            return false;
    return true;
}

}  // namespace

bool Extrai_Arquivo_Compactado(const QString& arquivo, const QString& pasta, QStringList* extraidos, QString* erro)
{
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    std::unique_ptr<archive, LiberaLeitor> leitor(archive_read_new());
    archive_read_support_format_rar(leitor.get());
    archive_read_support_format_rar5(leitor.get());
    archive_read_support_format_zip(leitor.get());
    archive_read_support_filter_all(leitor.get());
    const QByteArray nome = QFile::encodeName(arquivo);
    if (archive_read_open_filename(leitor.get(), nome.constData(), 64 * 1024) != ARCHIVE_OK)
        return falha(QString::fromUtf8(archive_error_string(leitor.get())));
    if (!QDir().mkpath(pasta))
        return falha(QStringLiteral("não foi possível criar ") + pasta);

    QStringList escritos;
    archive_entry* entrada = nullptr;
    int rc;
    while ((rc = archive_read_next_header(leitor.get(), &entrada)) == ARCHIVE_OK) {
        const char* caminhoUtf8 = archive_entry_pathname_utf8(entrada);
        const QString caminho = caminhoUtf8 ? QString::fromUtf8(caminhoUtf8)
                                            : QFile::decodeName(archive_entry_pathname(entrada));
        // Checked before the type test, so a directory or link entry with such a path also fails
        // the run; files already written stay on disk.
        if (!Caminho_Interno_Seguro(caminho))
            return falha(QStringLiteral("caminho inválido no arquivo: ") + caminho);
        if (archive_entry_filetype(entrada) != AE_IFREG)
            continue;
        // Backslashes become slashes first so that cleanPath treats them as separators here; the
        // cleaned path is also what extraidos reports.
        const QString relativo = QDir::cleanPath(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/')));
        const QString destino = QDir(pasta).filePath(relativo);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile saida(destino);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return falha(QStringLiteral("não foi possível criar ") + destino);
        const void* bloco = nullptr;
        size_t tamanho = 0;
        la_int64_t posicao = 0;
        int r;
        // Each block carries its own offset, and seeking to it keeps any gap between blocks at its
        // place in the file.
        while ((r = archive_read_data_block(leitor.get(), &bloco, &tamanho, &posicao)) == ARCHIVE_OK) {
            if (!saida.seek(posicao) ||
                saida.write(static_cast<const char*>(bloco), static_cast<qint64>(tamanho)) !=
                    static_cast<qint64>(tamanho))
                return falha(QStringLiteral("falha ao gravar ") + destino);
        }
        if (r != ARCHIVE_EOF)
            return falha(QString::fromUtf8(archive_error_string(leitor.get())));
        saida.close();
        // The owner's execute bit (octal 0100) in the entry makes the written file executable for
        // owner, group and others alike.
        if (archive_entry_perm(entrada) & 0100)
            saida.setPermissions(saida.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                 QFileDevice::ExeOther);
        escritos << relativo;
    }
    // Any header result other than end of archive counts as failure, warnings included; extraidos
    // is filled only after a complete run.
    if (rc != ARCHIVE_EOF)
        return falha(QString::fromUtf8(archive_error_string(leitor.get())));
    if (extraidos)
        *extraidos = escritos;
    return true;
}
