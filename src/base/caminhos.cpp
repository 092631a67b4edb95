/*
 * Maps the Windows-style paths used by the program and its data onto Linux paths. Drive letters
 * and UNC shares go under Pasta_Drives, relative paths go under Pasta_Programa, and every result
 * passes through Resolve_Sem_Caixa, so components written in any case still find an existing
 * entry. The program folder comes from MERKAL_PDV_HOME, or from where the executable lives,
 * installed layout or not. Conexao_Firebird applies the same mapping to the file part of a local
 * connection string.
 */
#include "base/caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

QString comBarraFinal(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The folder of the running executable, read from /proc/self/exe.
QString pastaDoExecutavel()
{
    std::vector<char> buf(4096);
    // One byte is kept free because readlink does not add a terminator; on failure the current
    // directory is used.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return QDir::currentPath();
    const QString exe = QFile::decodeName(QByteArray(buf.data(), static_cast<qsizetype>(n)));
    const qsizetype barra = exe.lastIndexOf(QLatin1Char('/'));
    // An executable directly under root ("/x") gives barra 0 and therefore "/".
    return barra <= 0 ? QStringLiteral("/") : exe.left(barra);
}

QString variavel(const char* nome)
{
    // The value is trimmed, so a variable set to blanks counts as unset.
    return QString::fromLocal8Bit(qgetenv(nome)).trimmed();
}

bool existe(const QString& caminho)
{
    struct stat st;
    // lstat counts a dangling link as an existing component, so no case search is made for it.
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0;
}

// The entry of `pasta` whose name equals `nome` without regard to case; empty
// when there is none. Among several, the first in byte order wins, so the
// answer does not depend on the order the directory lists them.
QString entradaSemCaixa(const QString& pasta, const QString& nome)
{
    // An empty folder means root, which is what Resolve_Sem_Caixa passes for the first component.
    DIR* d = ::opendir(QFile::encodeName(pasta.isEmpty() ? QStringLiteral("/") : pasta).constData());
    if (!d)
        return {};
    QByteArray melhor;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray bruto(e->d_name);
        if (bruto == "." || bruto == "..")
            continue;
        if (QFile::decodeName(bruto).compare(nome, Qt::CaseInsensitive) == 0
            && (melhor.isEmpty() || bruto < melhor))
            melhor = bruto;
    }
    ::closedir(d);
    return melhor.isEmpty() ? QString() : QFile::decodeName(melhor);
}

// "C:..." with a letter before the colon.
bool ehCaminhoDeDrive(const QString& c)
{
    // Only an ASCII letter counts, so "1:" and "é:" are not drive paths.
    return c.size() >= 2 && c.at(1) == QLatin1Char(':') && c.at(0).unicode() < 128 && c.at(0).isLetter();
}

}  // namespace

QString Pasta_Dados_Instalados(const QString& pastaExecutavel)
{
    const QString exe = QDir::cleanPath(pastaExecutavel);
    if (!exe.endsWith(QLatin1String("/bin")))
        return {};
    // chopped(3) removes only "bin": "/usr/bin" gives "/usr/share/merkal-pdv", returned only when
    // that folder exists.
    const QString dados = exe.chopped(3) + QStringLiteral("share/merkal-pdv");
    return QFileInfo(dados).isDir() ? comBarraFinal(dados) : QString();
}

QString Pasta_Dados_Instalados()
{
    // applicationDirPath needs an application object; without one, /proc/self/exe is read.
    return Pasta_Dados_Instalados(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                               : pastaDoExecutavel());
}

QString Pasta_Programa_Padrao(const QString& pastaExecutavel)
{
    if (Pasta_Dados_Instalados(pastaExecutavel).isEmpty())
        return comBarraFinal(QDir::cleanPath(pastaExecutavel));
    // Nothing is written beside an installed executable: its files live
    // where the package made room for them, under the same root (so a
    // package unpacked into a scratch root finds its own folder).
    QString prefixo = QDir::cleanPath(pastaExecutavel).chopped(4);  // without "/bin"
    if (prefixo.endsWith(QLatin1String("/usr")))
        prefixo.chop(4);
    return prefixo + QStringLiteral("/var/lib/merkal-pdv/");
}

QString Pasta_Programa()
{
    QString home = variavel("MERKAL_PDV_HOME");
    // A relative value is resolved against the current directory.
    if (!home.isEmpty())
        return comBarraFinal(QDir::cleanPath(QDir(home).absolutePath()));
    return Pasta_Programa_Padrao(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                              : pastaDoExecutavel());
}

QString Garante_Pasta_Programa()
{
    const QString pasta = Pasta_Programa();
    // An empty string means the folder exists or was created; otherwise the message tells the
    // operator what to do.
    if (QFileInfo(pasta).isDir() || QDir().mkpath(pasta))
        return {};
    return QStringLiteral("Não foi possível criar a pasta do programa %1 (defina MERKAL_PDV_HOME ou dê acesso à "
                          "pasta)").arg(pasta);
}

QString Pasta_Das_Tabelas(const QString& relativo, const QString& pastaPrograma, const QString& pastaInstalada)
{
    const QString programa = comBarraFinal(pastaPrograma);
    auto existe = [&](const QString& pasta) { return QFileInfo::exists(Caminho_Local(pasta + relativo)); };
    // The program folder wins when it has the file. Otherwise the installed "dados_nfe/" is used
    // when it has the file, and if neither has it the program folder is returned.
    if (existe(programa) || pastaInstalada.isEmpty())
        return programa;
    const QString instalada = comBarraFinal(pastaInstalada) + QStringLiteral("dados_nfe/");
    return existe(instalada) ? instalada : programa;
}

QString Pasta_Das_Tabelas(const QString& relativo)
{
    return Pasta_Das_Tabelas(relativo, Pasta_Programa(), Pasta_Dados_Instalados());
}

QString Pasta_Drives()
{
    const QString drives = variavel("MERKAL_PDV_DRIVES");
    if (!drives.isEmpty())
        return QDir::cleanPath(QDir(drives).absolutePath());
    // Pasta_Programa already ends with '/', so this gives ".../drives" without a trailing '/',
    // like the variable's branch.
    return Pasta_Programa() + QStringLiteral("drives");
}

QString Resolve_Sem_Caixa(const QString& caminhoAbsoluto)
{
    // A relative path is returned as it was given.
    if (!caminhoAbsoluto.startsWith(QLatin1Char('/')))
        return caminhoAbsoluto;
    if (existe(caminhoAbsoluto))
        return caminhoAbsoluto;  // the usual case costs one lstat

    const QStringList partes = caminhoAbsoluto.split(QLatin1Char('/'));
    QString r;  // resolved so far, without a trailing '/'
    bool perdido = false;  // a component did not exist: the rest is kept as given
    // Index 0 is the empty part before the leading '/'. Empty parts from "//" are skipped, except
    // that a final empty part puts back the trailing '/'.
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString& parte = partes.at(i);
        if (parte.isEmpty()) {
            if (i == partes.size() - 1)
                r += QLatin1Char('/');  // trailing '/'
            continue;
        }
        const QString candidato = r + QLatin1Char('/') + parte;
        // After one component is missing, nothing under it can exist, so the rest is kept as given
        // without further directory scans.
        if (perdido || parte == QLatin1String(".") || parte == QLatin1String("..") || existe(candidato)) {
            r = candidato;
            continue;
        }
        // For example, "/d/c/PELVACOR" becomes "/d/c/pelvacor" when only the lower-case entry
        // exists.
        const QString achado = entradaSemCaixa(r, parte);
        if (achado.isEmpty()) {
            perdido = true;
            r = candidato;
        } else {
            r += QLatin1Char('/') + achado;
        }
    }
    return r.isEmpty() ? QStringLiteral("/") : r;
}

QString Caminho_Local(const QString& caminho)
{
    if (caminho.isEmpty())
        return {};
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // cleanPath drops a trailing '/', so it is noted here and put back afterwards.
    const bool barraFinal = c.endsWith(QLatin1Char('/')) && c.size() > 1;

    QString absoluto;
    if (c.startsWith(QLatin1String("//"))) {
        // \\server\share\rest
        absoluto = Pasta_Drives() + QStringLiteral("/unc/") + c.mid(2);
    } else if (ehCaminhoDeDrive(c)) {
        // "C:\pelvacor\TMP" becomes Pasta_Drives() + "/c/pelvacor/TMP"; the drive letter is
        // lowered, and the rest is left to Resolve_Sem_Caixa.
        absoluto = Pasta_Drives() + QLatin1Char('/') + c.at(0).toLower() + QLatin1Char('/') + c.mid(2);
    } else if (c.startsWith(QLatin1Char('/'))) {
        absoluto = c;
    } else {
        absoluto = Pasta_Programa() + c;
    }
    absoluto = QDir::cleanPath(absoluto);
    if (barraFinal && !absoluto.endsWith(QLatin1Char('/')))
        absoluto += QLatin1Char('/');
    return Resolve_Sem_Caixa(absoluto);
}

QString Conexao_Firebird(const QString& conexao)
{
    const QString c = conexao.trimmed();
    if (c.isEmpty())
        return {};
    const qsizetype doisPontos = c.indexOf(QLatin1Char(':'));
    // No server: a plain path, a drive path ("C:\X.KZT": one letter before the
    // colon) or a UNC path.
    if (doisPontos < 0 || ehCaminhoDeDrive(c) || c.startsWith(QLatin1Char('/'))
        || c.startsWith(QLatin1Char('\\')))
        return Caminho_Local(c);
    const QString servidor = c.left(doisPontos);
    if (servidor.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return Caminho_Local(c.mid(doisPontos + 1).trimmed());
    return c;
}
