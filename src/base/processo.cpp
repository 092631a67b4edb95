/*
 * Runs external programs without a shell and collects their merged output, and lists the files of
 * a folder. Names that contain a folder go through Caminho_Local first. RunProg keeps only the
 * text from Executa_Programa, and GetFileList does not depend on either.
 */
#include "base/processo.h"

#include "base/caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

QString Programa_Local(const QString& programa)
{
    // Only a name that holds a folder separator is mapped through Caminho_Local; a bare name such
    // as "gbak" stays bare, so QProcess searches PATH for it.
    if (programa.contains(QLatin1Char('/')) || programa.contains(QLatin1Char('\\')))
        return Caminho_Local(programa);
    return programa;
}

}  // namespace

ResultadoProcesso Executa_Programa(const QString& programa, const QStringList& argumentos, const QString& pasta)
{
    ResultadoProcesso r;
    QProcess p;
    // Standard output and error share one channel, so saida keeps their interleaving.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!pasta.isEmpty())
        p.setWorkingDirectory(Caminho_Local(pasta));
    p.start(Programa_Local(programa), argumentos, QIODevice::ReadWrite);
    // -1 waits for the start with no time limit. A failed start returns iniciou false, the error
    // text in saida and codigoSaida -1.
    if (!p.waitForStarted(-1)) {
        r.saida = QStringLiteral("Não foi possível executar o programa %1: %2").arg(programa, p.errorString());
        return r;
    }
    r.iniciou = true;
    p.closeWriteChannel();  // a program that reads its input sees the end at once
    QByteArray bruto;
    const bool comTela = QCoreApplication::instance() != nullptr;
    // Polls every 50 ms and gathers output as it arrives. The screen repaints only when a
    // QCoreApplication exists, and the final readAll takes what arrived after the last poll.
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning)
            break;
        bruto += p.readAll();
        if (comTela)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bruto += p.readAll();
    r.saida = QString::fromLocal8Bit(bruto);
    // A crashed program leaves codigoSaida at -1.
    if (p.exitStatus() == QProcess::NormalExit)
        r.codigoSaida = p.exitCode();
    return r;
}

QString RunProg(const QString& programa, const QStringList& argumentos, const QString& pasta)
{
    return Executa_Programa(programa, argumentos, pasta).saida;
}

QStringList GetFileList(const QString& pasta, const QString& mascara, bool comCaminho)
{
    // An empty pasta means the current folder.
    const QDir dir(Caminho_Local(pasta.isEmpty() ? QStringLiteral(".") : pasta));
    if (!dir.exists())
        return {};
    const QStringList nomes = dir.entryList(QStringList{mascara}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name);
    if (!comCaminho)
        return nomes;
    QStringList r;
    r.reserve(nomes.size());
    for (const QString& nome : nomes)
        r << dir.filePath(nome);
    return r;
}
