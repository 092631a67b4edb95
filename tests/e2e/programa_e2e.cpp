/*
 * Drives the real till program from outside for end-to-end tests: prepares a demo folder in a
 * temporary directory, starts the program on the test X display and watches its stdout, its
 * windows and its files. Every wait goes through espera, which polls the process output into
 * saida_ and erro_ and checks a condition until a deadline, so the window, box and exit waits all
 * keep reading output while they wait. The usual order is preparaPasta, optionally
 * executaSqlLocal, then inicia; coluna reads a database only after the program has ended. TelaX
 * gives the focus, the window list, keys and screenshots.
 */
#include "programa_e2e.h"

#include "data/consulta.h"
#include "data/firebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace {

// Source and build roots come from compile-time macros, so helper scripts and binaries are found
// without a search path.
const QString kRaiz = QStringLiteral(MERKAL_E2E_RAIZ);
const QString kBuild = QStringLiteral(MERKAL_E2E_BUILD);

}  // namespace

// QTemporaryDir replaces the XXXXXX with a unique suffix; the directory goes away with the object.
ProgramaE2e::ProgramaE2e(const QString& nome, TelaX& tela)
    : nome_(nome), tela_(tela), temporaria_(QDir::tempPath() + QStringLiteral("/merkal-e2e-XXXXXX"))
{
    pasta_ = temporaria_.path() + QStringLiteral("/pdv");
    // Screenshots go under the build tree so they outlive the temporary folder.
    capturas_ = kBuild + QStringLiteral("/e2e/capturas/") + nome;
}

ProgramaE2e::~ProgramaE2e()
{
    // A program still running at the end of a test is killed and given up to 5 s to exit.
    if (vivo()) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

bool ProgramaE2e::preparaPasta(const QStringList& opcoes)
{
    // Both folders are removed first so nothing from an earlier run can be mistaken for this one's
    // results.
    QDir(pasta_).removeRecursively();
    QDir(capturas_).removeRecursively();
    QDir().mkpath(capturas_);
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    // The script receives the options first, then the program folder and the build folder.
    script.start(kRaiz + QStringLiteral("/scripts/pasta-demo"), opcoes + QStringList{pasta_, kBuild});
    // Success needs a finish within 120 s, a normal exit and code 0; a crash or timeout counts as
    // failure.
    const bool ok = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
                    script.exitCode() == 0;
    if (!ok)
        erro_ = QString::fromUtf8(script.readAll());
    return ok;
}

bool ProgramaE2e::executaSqlLocal(const QString& sql)
{
    // The SQL is written to a file in the program folder and run by merkal-banco against
    // BD/PDV.KZT.
    const QString arquivo = pasta_ + QStringLiteral("/teste.sql");
    QFile f(arquivo);
    // A file that cannot be written returns false and leaves erro_ unchanged.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(sql.toUtf8());
    f.close();
    QProcess banco;
    banco.setProcessChannelMode(QProcess::MergedChannels);
    banco.start(kBuild + QStringLiteral("/merkal-banco"),
                {QStringLiteral("executa"), pasta_ + QStringLiteral("/BD/PDV.KZT"), arquivo});
    const bool ok = banco.waitForFinished(60000) && banco.exitCode() == 0;
    if (!ok)
        erro_ = QString::fromUtf8(banco.readAll());
    return ok;
}

bool ProgramaE2e::inicia()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The display comes from MERKAL_TESTE_DISPLAY, xcb is forced and WAYLAND_DISPLAY is removed,
    // so Qt uses the test's X server rather than the session display.
    ambiente.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("MERKAL_TESTE_DISPLAY"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("MERKAL_PDV_HOME"), pasta_);
    // With MERKAL_PDV_TRACO set the program reports its boxes and status lines on stdout, which
    // esperaCaixa and entraNaFrente search.
    ambiente.insert(QStringLiteral("MERKAL_PDV_TRACO"), QStringLiteral("1"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    processo_.setProcessEnvironment(ambiente);
    processo_.setWorkingDirectory(pasta_);
    // Separate channels let le() collect stdout into saida_ and stderr into erro_.
    processo_.setProcessChannelMode(QProcess::SeparateChannels);
    processo_.start(kBuild + QStringLiteral("/merkal-pdv"), {});
    if (!processo_.waitForStarted(10000)) {
        erro_ = processo_.errorString();
        return false;
    }
    // Started is not enough: inicia waits up to 30 s for the main window's caption to hold the
    // keyboard.
    return esperaJanelaComFoco(QStringLiteral("MERKAL - KZT Informática"), 30000).has_value();
}

std::optional<int> ProgramaE2e::esperaFim(int ms)
{
    if (espera([this] { return !vivo(); }, ms))
        return processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1;
    return std::nullopt;
}

void ProgramaE2e::le()
{
    // Each read drains the pipes, so saida_ and erro_ accumulate everything read so far.
    saida_ += QString::fromUtf8(processo_.readAllStandardOutput());
    erro_ += QString::fromUtf8(processo_.readAllStandardError());
}

QString ProgramaE2e::saida()
{
    le();
    return saida_;
}

bool ProgramaE2e::espera(const std::function<bool()>& condicao, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    // Each round waits up to 20 ms for output, reads it, then checks the condition before the
    // deadline, so the condition is checked at least once even with ms of 0.
    for (;;) {
        processo_.waitForReadyRead(20);
        le();
        if (condicao())
            return true;
        if (relogio.elapsed() > ms)
            return false;
        QThread::msleep(30);
    }
}

std::optional<qsizetype> ProgramaE2e::esperaCaixa(const QString& trecho, qsizetype desde, int ms)
{
    qsizetype achado = -1;
    espera([&] {
        // espera has already read new output into saida_, so the search sees it; the wait also
        // ends early when the program exits.
        achado = saida_.indexOf(trecho, desde);
        return achado >= 0 || !vivo();
    }, ms);
    if (achado < 0)
        return std::nullopt;
    // The returned position is just past the match: found at 10 with a 5-character trecho gives
    // 15, to pass as desde to the next call.
    return achado + trecho.size();
}

std::optional<TelaX::Janela> ProgramaE2e::esperaFoco(const std::function<bool(const TelaX::Janela&)>& aceita, int ms)
{
    std::optional<TelaX::Janela> achada;
    espera([&] {
        // foco() gives the top-level window that holds the keys; only a listed window with that id
        // that the filter accepts is returned.
        const unsigned long foco = tela_.foco();
        for (const TelaX::Janela& j : tela_.janelas())
            if (j.id == foco && aceita(j))
                achada = j;
        return achada.has_value() || !vivo();
    }, ms);
    return achada;
}

std::optional<TelaX::Janela> ProgramaE2e::esperaJanelaComFoco(const QString& titulo, int ms)
{
    return esperaFoco([&](const TelaX::Janela& j) { return j.titulo == titulo; }, ms);
}

bool ProgramaE2e::esperaSumir(unsigned long id, int ms)
{
    // True once no listed window has that id.
    return espera([&] {
        for (const TelaX::Janela& j : tela_.janelas())
            if (j.id == id)
                return false;
        return true;
    }, ms);
}

void ProgramaE2e::captura(const QString& passo)
{
    // The counter numbers captures in order, two digits: the third capture of step "pago" is
    // 03-pago.png.
    ++passo_;
    // Painting may lag the event that showed a window by a frame.
    QThread::msleep(150);
    tela_.captura(QStringLiteral("%1/%2-%3.png").arg(capturas_).arg(passo_, 2, 10, QLatin1Char('0')).arg(passo));
}

QString ProgramaE2e::arquivo(const QString& relativo) const
{
    // Missing or unreadable files give an empty string; contents are read as Latin-1.
    QFile f(pasta_ + QLatin1Char('/') + relativo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

QString ProgramaE2e::impresso(const QString& relativo) const
{
    QProcess recibo;
    recibo.start(QStringLiteral(MERKAL_E2E_BUILD "/merkal-recibo"), {pasta_ + QLatin1Char('/') + relativo});
    // Whatever merkal-recibo printed within 10 s is returned, even if it did not finish.
    recibo.waitForFinished(10000);
    return QString::fromUtf8(recibo.readAllStandardOutput());
}

QStringList ProgramaE2e::coluna(const QString& banco, const QString& sql) const
{
    QStringList r;
    try {
        fb::Banco b;
        b.setNome(pasta_ + QLatin1Char('/') + banco);
        b.conecta();
        {
            fb::Transacao t(b);
            fb::Consulta q(t);
            q.SQL = {sql};
            for (q.abre(); !q.eof(); q.proximo())
                r << q.campo(0).asString().trimmed();
        }
        b.desconecta();
    } catch (const std::exception& e) {
        // Any failure replaces the partial column with one "erro: ..." entry.
        r = QStringList{QStringLiteral("erro: ") + QString::fromUtf8(e.what())};
    }
    return r;
}

bool ProgramaE2e::entraNaFrente()
{
    tela_.tecla("F3", {"Control_L"});
    if (!esperaJanelaComFoco(QStringLiteral("Frente de caixa")))
        return false;
    return espera([&] {
        const QString s = saida();
        // The last "Conectando" status marks the latest connection; a printer status line after it
        // means the till has finished starting.
        const qsizetype c = s.lastIndexOf(QStringLiteral("[Status] Conectando... banco de dados servidor."));
        return c >= 0 && s.indexOf(QStringLiteral("[Status] Impressora: "), c) > c;
    }, 20000);
}
