/*
 * Starts the card manager without waiting. It runs the command line in MERKAL_TEF_GERENCIADOR, or
 * else the mapped program path, from that path's folder, and fails when the program is not
 * executable.
 */
#include "tef/gerenciador_tef.h"

#include "base/caminhos.h"

#include <QFileInfo>
#include <QProcess>

bool Inicia_Gerenciador_Tef(const QString& programa)
{
    const QString local = Caminho_Local(programa);
    QStringList comando = QProcess::splitCommand(qEnvironmentVariable("MERKAL_TEF_GERENCIADOR"));
    if (comando.isEmpty())
        comando = {local};
    const QString executavel = comando.takeFirst();
    if (!QFileInfo(executavel).isExecutable())
        return false;
    return QProcess::startDetached(executavel, comando, QFileInfo(local).absolutePath());
}
