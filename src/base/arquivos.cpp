/*
 * Copies files and tests for their existence with POSIX calls, on paths mapped by Caminho_Local.
 * Descritor closes its descriptor on every return of Copia_Arquivo, and escreveTudo repeats write
 * until a block is fully written.
 */
#include "base/arquivos.h"

#include "base/caminhos.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t k_bloco = 2048;

// Owns one descriptor; copying is deleted so two objects never close the same one. fecha can be
// called twice and reports close's result, so an error reported at close is not lost.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() { fecha(); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }
    bool valido() const { return fd_ >= 0; }
    bool fecha()
    {
        if (fd_ < 0)
            return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

bool escreveTudo(int fd, const char* dados, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, dados, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A zero-byte write is treated as failure, so the loop cannot spin forever.
        if (w == 0)
            return false;
        dados += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool Copia_Arquivo(const QString& origem, const QString& destino)
{
    if (origem == destino)
        return false;
    const QByteArray de = QFile::encodeName(Caminho_Local(origem));
    const QByteArray para = QFile::encodeName(Caminho_Local(destino));
    // The mapped, encoded paths are compared too, which catches "C:\a" against "c:/a".
    if (de.isEmpty() || para.isEmpty() || de == para)
        return false;

    Descritor fonte(::open(de.constData(), O_RDONLY | O_CLOEXEC));
    if (!fonte.valido())
        return false;
    struct stat stFonte;
    if (::fstat(fonte.fd(), &stFonte) != 0)
        return false;
    // Never truncate the source through another name (a link, a case variant).
    struct stat stAlvo;
    if (::stat(para.constData(), &stAlvo) == 0 && stAlvo.st_dev == stFonte.st_dev
        && stAlvo.st_ino == stFonte.st_ino)
        return false;

    // The mode 0666 is reduced by the process umask. O_TRUNC is safe here only because the inode
    // check above ruled out the source.
    Descritor alvo(::open(para.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!alvo.valido())
        return false;
    if (::fstat(alvo.fd(), &stAlvo) != 0)
        return false;
    const bool regular = S_ISREG(stAlvo.st_mode);  // never remove or chmod a device

    // The target is closed before it is unlinked, and only a regular file is removed.
    auto falha = [&] {
        alvo.fecha();
        if (regular)
            ::unlink(para.constData());
        return false;
    };

    char bloco[k_bloco];
    for (;;) {
        const ssize_t lidos = ::read(fonte.fd(), bloco, sizeof bloco);
        if (lidos < 0) {
            if (errno == EINTR)
                continue;
            return falha();
        }
        if (lidos == 0)
            break;
        if (!escreveTudo(alvo.fd(), bloco, static_cast<size_t>(lidos)))
            return falha();
    }
    if (regular) {
        // The times are set after the last write, because writing would otherwise reset the
        // modification time.
        const struct timespec tempos[2] = {stFonte.st_atim, stFonte.st_mtim};
        if (::futimens(alvo.fd(), tempos) != 0)
            return falha();
        // The permission bits may fail on a file system without them (a share): not fatal.
        (void)::fchmod(alvo.fd(), stFonte.st_mode & 07777);
    }
    // A failed close counts as a failed copy, since a delayed write error can show up only here.
    if (!alvo.fecha())
        return falha();
    return true;
}

bool Existe_Arquivo(const QString& arquivo)
{
    const QString c = Caminho_Local(arquivo);
    if (c.isEmpty())
        return false;
    struct stat st;
    // stat follows links, so a link to a file counts and a dangling link does not.
    return ::stat(QFile::encodeName(c).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QString Pasta_Auxiliar()
{
    // The results of mkpath are ignored; the program folder is returned either way.
    QDir().mkpath(Caminho_Local(QStringLiteral("C:\\pelvacor")));
    QDir().mkpath(Caminho_Local(QStringLiteral("C:\\pelvacor\\TMP")));
    return Pasta_Programa();
}
