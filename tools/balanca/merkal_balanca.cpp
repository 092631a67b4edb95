// merkal-balanca: a simulated checkout scale on a pseudo-terminal.
//
//   merkal-balanca --link <path> [--protocolo toledo|urano|continua]
//                  [--roteiro <file>] [--intervalo <ms>] [--log <file>]
//
// It opens a pseudo-terminal, makes <path> a symbolic link to its device
// (the till's scale port setting names that path) and answers like a scale:
//   toledo:   each ENQ (0x05) is answered with STX + five digits (grams) + ETX;
//   urano:    each ENQ is answered with "PESO L: 1,250 kg" + CR LF;
//   continua: a frame of the toledo kind is sent every --intervalo ms
//             (default 200), with nothing asked.
// The script gives the answers in turn, one line per answer (the last line is
// kept once the script ends; "#" starts a comment):
//   peso 1.250      a good frame with this weight in kilograms
//   ruido 1.250     some noise bytes, then the good frame
//   parcial 1.250   half a frame, its end never sent
//   instavel        a toledo frame of an unstable weight (IIIII)
//   mudo            no answer at all
// Without a script every answer is "peso 1.250". Every ENQ received is
// written to the log (default: <path>.log). It runs until it is killed.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct Resposta {
    QString tipo = QStringLiteral("peso");
    double peso = 1.25;
};

QByteArray Gramas(double peso)
{
    const long gramas = std::lround(peso * 1000.0);
    return QByteArray::number(qint64(gramas)).rightJustified(5, '0');
}

QByteArray Quadro(const QString& protocolo, const Resposta& r)
{
    if (r.tipo == QLatin1String("mudo"))
        return {};
    QByteArray quadro;
    if (protocolo == QLatin1String("urano")) {
        const QByteArray kg = QByteArray::number(r.peso, 'f', 3).replace('.', ',');
        quadro = "PESO L: " + kg + " kg\r\n";
    } else {
        quadro = QByteArray(1, 0x02) + (r.tipo == QLatin1String("instavel") ? QByteArray("IIIII") : Gramas(r.peso)) +
                 QByteArray(1, 0x03);
    }
    if (r.tipo == QLatin1String("ruido"))
        quadro.prepend(QByteArray("\x7f#@", 3) + "12x");
    if (r.tipo == QLatin1String("parcial"))
        quadro.truncate(quadro.size() / 2);
    return quadro;
}

QList<Resposta> Le_Roteiro(const QString& caminho)
{
    QList<Resposta> r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "merkal-balanca: roteiro %s não abre\n", qPrintable(caminho));
        std::exit(2);
    }
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        const QStringList partes = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Resposta x;
        x.tipo = partes[0].toLower();
        x.peso = partes.value(1, QStringLiteral("0")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        r << x;
    }
    return r;
}

volatile std::sig_atomic_t g_fim = 0;
void Termina(int) { g_fim = 1; }

}  // namespace

int main(int argc, char** argv)
{
    QString link, protocolo = QStringLiteral("toledo"), roteiro, log;
    int intervalo = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString v = QString::fromLocal8Bit(argv[i + 1]);
        if (a == QLatin1String("--link")) link = v;
        else if (a == QLatin1String("--protocolo")) protocolo = v.toLower();
        else if (a == QLatin1String("--roteiro")) roteiro = v;
        else if (a == QLatin1String("--intervalo")) intervalo = v.toInt();
        else if (a == QLatin1String("--log")) log = v;
    }
    if (link.isEmpty()) {
        std::fprintf(stderr, "uso: merkal-balanca --link <caminho> [--protocolo toledo|urano|continua] "
                             "[--roteiro <arquivo>] [--intervalo <ms>] [--log <arquivo>]\n");
        return 2;
    }
    if (log.isEmpty())
        log = link + QStringLiteral(".log");
    QList<Resposta> respostas = roteiro.isEmpty() ? QList<Resposta>{Resposta{}} : Le_Roteiro(roteiro);
    if (respostas.isEmpty())
        respostas << Resposta{};

    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (mestre < 0 || ::grantpt(mestre) != 0 || ::unlockpt(mestre) != 0) {
        std::perror("merkal-balanca: posix_openpt");
        return 1;
    }
    const char* escravo = ::ptsname(mestre);
    // The line stays raw on our side: nothing echoed, nothing translated.
    termios t{};
    const int lado = ::open(escravo, O_RDWR | O_NOCTTY);
    if (lado >= 0 && ::tcgetattr(lado, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(lado, TCSANOW, &t);
    }
    QFile::remove(link);
    if (!QFile::link(QString::fromLocal8Bit(escravo), link)) {
        std::fprintf(stderr, "merkal-balanca: não foi possível criar %s\n", qPrintable(link));
        return 1;
    }
    std::signal(SIGTERM, Termina);
    std::signal(SIGINT, Termina);
    std::printf("%s\n", escravo);
    std::fflush(stdout);

    QFile registro(log);
    registro.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    int proxima = 0;
    auto responde = [&] {
        const Resposta& r = respostas[qMin(proxima, int(respostas.size()) - 1)];
        ++proxima;
        const QByteArray quadro = Quadro(protocolo, r);
        if (!quadro.isEmpty() && ::write(mestre, quadro.constData(), size_t(quadro.size())) < 0)
            std::perror("merkal-balanca: write");
    };
    const bool continua = protocolo == QLatin1String("continua");
    auto ultimoEnvio = std::chrono::steady_clock::now();
    while (!g_fim) {
        pollfd p{mestre, POLLIN, 0};
        const int n = ::poll(&p, 1, continua ? 20 : 200);
        if (n > 0 && (p.revents & POLLIN)) {
            char buffer[64];
            const ssize_t lidos = ::read(mestre, buffer, sizeof buffer);
            for (ssize_t i = 0; i < lidos; ++i)
                if (buffer[i] == 0x05) {
                    registro.write("ENQ\n");
                    if (!continua)
                        responde();
                }
        }
        if (continua && std::chrono::steady_clock::now() - ultimoEnvio >= std::chrono::milliseconds(intervalo)) {
            responde();
            ultimoEnvio = std::chrono::steady_clock::now();
        }
    }
    QFile::remove(link);
    if (lado >= 0)
        ::close(lado);
    ::close(mestre);
    return 0;
}
