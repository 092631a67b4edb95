/*
 * Sends the printer stream to a regular file, appending to it, and reports each failure through
 * erro_.
 */
#include "fiscal/escpos/portas_concretas.h"

#include <QDir>
#include <QFileInfo>

PortaArquivo::PortaArquivo(EnderecoPorta e) : PortaImpressora(std::move(e)) {}

bool PortaArquivo::abre()
{
    // Reopening closes any open file first and clears the last error. The parent folder is created
    // when missing.
    fecha();
    erro_.clear();
    const QString pasta = QFileInfo(endereco_.caminho).absolutePath();
    if (!QDir().mkpath(pasta)) {
        erro_ = QStringLiteral("Não foi possível criar a pasta %1").arg(pasta);
        return false;
    }
    arquivo_.setFileName(endereco_.caminho);
    // Append keeps whatever earlier jobs wrote to the file.
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        erro_ = QStringLiteral("Não foi possível abrir %1: %2").arg(endereco_.caminho, arquivo_.errorString());
        return false;
    }
    return true;
}

void PortaArquivo::fecha()
{
    if (arquivo_.isOpen())
        arquivo_.close();
}

bool PortaArquivo::escreve(const QByteArray& bytes)
{
    if (!arquivo_.isOpen()) {
        erro_ = QStringLiteral("Porta %1 não está aberta").arg(endereco_.caminho);
        return false;
    }
    // Flushed at once: another program may be reading the file as it grows.
    if (arquivo_.write(bytes) != bytes.size() || !arquivo_.flush()) {
        erro_ = QStringLiteral("Erro de escrita em %1: %2").arg(endereco_.caminho, arquivo_.errorString());
        return false;
    }
    return true;
}

// A file cannot go offline or run out of paper, so every query reports a reply and online; the
// argument is ignored.
StatusPorta PortaArquivo::status(int)
{
    StatusPorta s;
    s.respondeu = s.online = true;
    return s;
}
