#include "tef/gerenciador_tef.h"

#include "base/caminhos.h"

#include <QFileInfo>
#include <QProcess>

bool Inicia_Gerenciador_Tef(const QString& programa)
{
    const QString local = Caminho_Local(programa);
    const QString configurado = qEnvironmentVariable("MERKAL_TEF_GERENCIADOR");
    const QString executavel = configurado.isEmpty() ? local : configurado;
    if (!QFileInfo(executavel).isExecutable())
        return false;
    return QProcess::startDetached(executavel, {}, QFileInfo(local).absolutePath());
}
