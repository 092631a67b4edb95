// merkal-troca-programa: swaps downloaded program files in after the program
// has ended, then starts the program again.
//
//   merkal-troca-programa --pid <pid> --copia <backup folder> --reinicia <program>
//                         [--limite-s <seconds>] <new file> <installed file> [<new> <installed>]...
//
// Waits for <pid> to end (after --limite-s seconds, 30 by default, it is
// told to end and then killed). Each installed file is copied into the
// backup folder, then the new file is written beside it and renamed over it,
// keeping the new file's modification time (the web update checks it after
// the restart) and the installed file's permissions. When any step fails,
// every installed file is restored from its backup (a file that did not
// exist is removed), so the old program still runs. The program is started
// again in both cases, in a session of its own. Exit status 0 when the
// files were swapped.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Avisa(const std::string& texto)
{
    std::fprintf(stderr, "merkal-troca-programa: %s\n", texto.c_str());
}

bool Vivo(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool Espera_Fim(pid_t pid, int limiteS)
{
    using namespace std::chrono;
    const auto ate = steady_clock::now() + seconds(limiteS);
    while (Vivo(pid) && steady_clock::now() < ate)
        std::this_thread::sleep_for(milliseconds(50));
    if (!Vivo(pid))
        return true;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100 && Vivo(pid); ++i)
        std::this_thread::sleep_for(milliseconds(50));
    if (Vivo(pid))
        ::kill(pid, SIGKILL);
    for (int i = 0; i < 100 && Vivo(pid); ++i)
        std::this_thread::sleep_for(milliseconds(50));
    return !Vivo(pid);
}

// Copies `origem` to `destino` through "<destino>.novo" and a rename, with
// `origem`'s modification time and the given permissions.
bool Copia(const fs::path& origem, const fs::path& destino, fs::perms permissoes)
{
    std::error_code erro;
    const fs::path temporario = destino.string() + ".novo";
    fs::remove(temporario, erro);
    if (!fs::copy_file(origem, temporario, fs::copy_options::overwrite_existing, erro)) {
        Avisa("cópia de " + origem.string() + " para " + destino.string() + ": " + erro.message());
        fs::remove(temporario, erro);
        return false;
    }
    fs::permissions(temporario, permissoes, erro);
    struct stat info {};
    if (::stat(origem.c_str(), &info) == 0) {
        const struct timespec tempos[2] = {info.st_atim, info.st_mtim};
        ::utimensat(AT_FDCWD, temporario.c_str(), tempos, 0);
    }
    // The copy reaches the disk before it takes the program's name.
    const int fd = ::open(temporario.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    fs::rename(temporario, destino, erro);
    if (erro) {
        Avisa("troca de " + destino.string() + ": " + erro.message());
        fs::remove(temporario, erro);
        return false;
    }
    return true;
}

struct Troca {
    fs::path novo, instalado, copia;
    bool existia = false;
    bool feita = false;
};

}  // namespace

int main(int argc, char** argv)
{
    pid_t pid = 0;
    int limiteS = 30;
    fs::path pastaCopia, programa;
    std::vector<std::string> arquivos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pid" && i + 1 < argc)
            pid = static_cast<pid_t>(std::atol(argv[++i]));
        else if (a == "--copia" && i + 1 < argc)
            pastaCopia = argv[++i];
        else if (a == "--reinicia" && i + 1 < argc)
            programa = argv[++i];
        else if (a == "--limite-s" && i + 1 < argc)
            limiteS = std::atoi(argv[++i]);
        else
            arquivos.push_back(a);
    }
    if (pastaCopia.empty() || arquivos.empty() || arquivos.size() % 2 != 0) {
        Avisa("uso: --pid <pid> --copia <pasta> --reinicia <programa> <novo> <instalado>...");
        return 2;
    }

    bool ok = Espera_Fim(pid, limiteS);
    if (!ok)
        Avisa("o programa não terminou");

    std::error_code erro;
    std::vector<Troca> trocas;
    for (size_t i = 0; i < arquivos.size(); i += 2) {
        const fs::path instalado = arquivos[i + 1];
        trocas.push_back({arquivos[i], instalado, pastaCopia / instalado.filename(), false, false});
    }
    if (ok) {
        fs::create_directories(pastaCopia, erro);
        ok = !erro;
        if (!ok)
            Avisa("pasta " + pastaCopia.string() + ": " + erro.message());
    }
    for (Troca& t : trocas) {
        if (!ok)
            break;
        t.existia = fs::exists(t.instalado, erro);
        fs::perms permissoes = fs::status(t.novo, erro).permissions();
        if (t.existia) {
            permissoes = fs::status(t.instalado, erro).permissions();
            ok = Copia(t.instalado, t.copia, permissoes);
            if (!ok)
                break;
        }
        t.feita = true;  // from here the installed file may have changed
        ok = Copia(t.novo, t.instalado, permissoes);
    }
    if (!ok) {
        for (Troca& t : trocas) {
            if (!t.feita)
                continue;
            if (t.existia)
                Copia(t.copia, t.instalado, fs::status(t.copia, erro).permissions());
            else
                fs::remove(t.instalado, erro);
        }
        Avisa("troca desfeita: o programa anterior foi mantido");
    }

    // The program runs on in a session of its own; this helper's status tells how the swap went.
    if (!programa.empty()) {
        const std::string caminho = programa.string();
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::setsid();
            if (::chdir(programa.parent_path().c_str()) != 0)
                Avisa("pasta de " + caminho + ": " + std::strerror(errno));
            char* const args[] = {const_cast<char*>(caminho.c_str()), nullptr};
            ::execv(caminho.c_str(), args);
            Avisa("não foi possível reiniciar " + caminho + ": " + std::strerror(errno));
            ::_exit(127);
        }
        if (filho < 0)
            Avisa("não foi possível reiniciar " + caminho + ": " + std::strerror(errno));
    }
    return ok ? 0 : 1;
}
