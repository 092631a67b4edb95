/*
 * Moves exchange files between the till and the emitter's folders. Requests are written locally
 * and put in place by renaming a provisional copy. Responses are copied back with retries, or
 * checked for a stable size before use.
 */
#include "nfce/arquivos_troca.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/relogio.h"

#include <QFile>
#include <QFileInfo>

bool Entrega_Pedido(const QString& local, const QString& remoto)
{
    // A provisional copy left by an earlier failed hand-over is removed first, so the copy starts
    // from nothing.
    const QString provisorio = remoto + QLatin1Char('x');
    QFile::remove(provisorio);
    if (!Copia_Arquivo(local, provisorio))
        return false;
    esperador().espera(250);
    // QFile::rename refuses to overwrite, so the old request must go before the copy can take its
    // name.
    QFile::remove(remoto);
    if (QFile::rename(provisorio, remoto))
        return true;
    QFile::remove(provisorio);
    return false;
}

bool Copia_Retorno(const QString& remoto, const QString& local)
{
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (tentativa > 0)
            esperador().espera(500);
        QFile::remove(local);
        if (Copia_Arquivo(remoto, local))
            return true;
    }
    return false;
}

bool Grava_Arquivo_Troca(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool escrito = f.write(dados) == dados.size();
    f.close();
    return escrito && f.error() == QFileDevice::NoError;
}

void Apaga_Arquivo_Troca(const QString& caminho) { QFile::remove(caminho); }

QString Arquivo_Existente(const QString& caminho)
{
    const QString resolvido = Resolve_Sem_Caixa(caminho);
    return QFileInfo(resolvido).isFile() ? resolvido : QString();
}

bool Arquivo_Completo(const QString& caminho)
{
    const qint64 antes = QFileInfo(caminho).size();
    // A missing file reads as size 0 and fails here.
    if (antes <= 0)
        return false;
    esperador().espera(100);
    QFileInfo depois(caminho);
    return depois.isFile() && depois.size() == antes;
}
