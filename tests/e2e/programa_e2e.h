#pragma once
// The real program on a demo folder of its own, on the test's X display:
// started as a cashier starts it, watched from outside (its windows on the
// display, the boxes and status lines it reports on stdout as "[caption]
// text" with MERKAL_PDV_TRACO set, its files) and never answered by a script.
#include "tela_x.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class ProgramaE2e {
public:
    // `nome` names the screenshots' folder (build/e2e/capturas/<nome>/). The
    // program folder is a temporary one with a short path: the settings that
    // hold database paths take 100 characters.
    ProgramaE2e(const QString& nome, TelaX& tela);
    ~ProgramaE2e();

    // Makes the demo folder anew (scripts/pasta-demo with `opcoes`, e.g.
    // "--nfce"). False with the script's output in `erro()`.
    bool preparaPasta(const QStringList& opcoes = {});
    // Runs SQL on the till's local database before the start (a setting).
    bool executaSqlLocal(const QString& sql);
    QString pasta() const { return pasta_; }

    // Starts the program and waits for its main window.
    bool inicia();
    bool vivo() const { return processo_.state() != QProcess::NotRunning; }
    // Waits for the end; the exit code, or nullopt when it still runs.
    std::optional<int> esperaFim(int ms);

    // Waits until the program reported a box whose text contains `trecho`
    // (after the `desde`-th character of stdout). Returns the position after it.
    std::optional<qsizetype> esperaCaixa(const QString& trecho, qsizetype desde = 0, int ms = 20000);
    // Waits for a window shown with that caption that holds the keyboard.
    std::optional<TelaX::Janela> esperaJanelaComFoco(const QString& titulo, int ms = 20000);
    // Waits for a window that `aceita` to hold the keyboard.
    std::optional<TelaX::Janela> esperaFoco(const std::function<bool(const TelaX::Janela&)>& aceita, int ms = 20000);
    // Waits until window `id` is no longer shown.
    bool esperaSumir(unsigned long id, int ms = 10000);
    // Waits until `condicao` holds, reading the program's output meanwhile.
    bool espera(const std::function<bool()>& condicao, int ms);

    // A picture of the screen kept as capturas/<nome>/<nn>-<passo>.png.
    void captura(const QString& passo);

    QString saida();          // stdout so far
    QString erro() const { return erro_; }
    // A file of the folder as text ("" when missing).
    QString arquivo(const QString& relativo) const;
    // A printer file of the folder decoded by merkal-recibo ("" when missing).
    QString impresso(const QString& relativo) const;
    // The first column of a query on a database of the folder ("BD/PDV.KZT"),
    // opened as the program opens it (embedded: only once the program has
    // ended); "erro: ..." when it cannot be read.
    QStringList coluna(const QString& banco, const QString& sql) const;

    // Ctrl+F3: till 1, waited for until its status line shows the device after
    // the server ping (keys typed while the till starts are lost).
    bool entraNaFrente();

private:
    void le();
    QString nome_;
    TelaX& tela_;
    QTemporaryDir temporaria_;
    QString pasta_;
    QString capturas_;
    int passo_ = 0;
    QProcess processo_;
    QString saida_;
    QString erro_;
};
