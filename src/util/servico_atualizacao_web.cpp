/*
 * Reads and writes the update service's settings file, a small "Chave=valor" file kept in the
 * program folder or in a given folder. Le_Configuracao_Servico_Web creates the file with the
 * defaults when it is missing. It removes read access for others when present, and otherwise
 * parses it key by key. Grava_Configuracao_Servico_Web writes all six settings at once with
 * owner-only permissions.
 */
#include "util/servico_atualizacao_web.h"

#include "base/caminhos.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

QString Arquivo_Configuracao(const QString& pasta)
{
    // An empty pasta means the program folder.
    return QDir(pasta.isEmpty() ? Pasta_Programa() : pasta).filePath(QLatin1String(kArquivoServicoWeb));
}

}  // namespace

void Grava_Configuracao_Servico_Web(const QString& pasta, const ConfiguracaoServicoWeb& config)
{
    const QString caminho = Arquivo_Configuracao(pasta);
    const QByteArray texto = QStringLiteral("[Servico]\nHost=%1\nPorta=%2\nBanco=%3\nUsuario=%4\nSenha=%5\nCA=%6\n")
                                 .arg(config.host)
                                 .arg(config.porta)
                                 .arg(config.banco, config.usuario, config.senha, config.arquivoCa)
                                 .toUtf8();
    // Created with 0600 from the start: the password is never readable by others, not even for a moment.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
    // The mode given to open only applies to a new file, so fchmod also brings an existing file
    // down to 0600 before the password is written. A short write counts as failure.
    const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, texto.constData(), texto.size()) == texto.size();
    ::close(fd);
    if (!ok)
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
}

ConfiguracaoServicoWeb Le_Configuracao_Servico_Web(const QString& pasta)
{
    const QString caminho = Arquivo_Configuracao(pasta);
    ConfiguracaoServicoWeb config;
    struct stat info {};
    const QByteArray nome = QFile::encodeName(caminho);
    // When the file does not exist, it is written with the defaults, which have an empty password,
    // and those defaults are returned.
    if (::stat(nome.constData(), &info) != 0) {
        Grava_Configuracao_Servico_Web(pasta, config);
        return config;
    }
    // Any group or other permission bit is stripped. For example, mode 0644 becomes 0600.
    if ((info.st_mode & 077) != 0)
        ::chmod(nome.constData(), info.st_mode & 0700);
    // "Chave=valor" lines, the value taken whole (a password may hold ';', '=' or '#').
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("não foi possível ler " + caminho.toStdString());
    for (const QByteArray& bruta : arquivo.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta).remove(QLatin1Char('\r'));
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Lines with no "=" or with "=" first are skipped, including the "[Servico]" header.
        // Sections are not checked.
        if (igual <= 0)
            continue;
        // Keys are trimmed and compared case-insensitively. Unknown keys are ignored, and a
        // repeated key takes its last value.
        const QString chave = linha.left(igual).trimmed().toLower();
        const QString valor = linha.mid(igual + 1);
        if (chave == QLatin1String("host"))
            config.host = valor.trimmed();
        else if (chave == QLatin1String("porta"))
            config.porta = valor.trimmed().toInt();
        else if (chave == QLatin1String("banco"))
            config.banco = valor.trimmed();
        else if (chave == QLatin1String("usuario"))
            config.usuario = valor.trimmed();
        else if (chave == QLatin1String("senha"))
            config.senha = valor;
        else if (chave == QLatin1String("ca"))
            config.arquivoCa = valor.trimmed();
    }
    return config;
}
