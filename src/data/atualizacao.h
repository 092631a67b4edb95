#pragma once
// What the schema upgrades of the local and electronic-invoice databases
// share: their result and the progress they report while they run.
#include <QString>

// Receives the progress of a long schema or data job (a screen shows it; the
// headless runs ignore it).
class ProgressoAtualizacao {
public:
    virtual ~ProgressoAtualizacao() = default;
    // What is being done now (e.g. "Importando NCM imposto de: ...").
    virtual void etapa(const QString& texto) = 0;
    // Position within the current job; total 0 when unknown.
    virtual void avanco(int atual, int total) = 0;
};

// The outcome of one run of an upgrade.
struct ResultadoAtualizacao {
    // The report of what was done: " 34, 35," for the local steps, the tags
    // ("01, Cep, ") for the invoice steps.
    QString executados;
    // The step that failed and stopped the run (0 when none did), and the
    // database's message for it.
    int passoComFalha = 0;
    QString mensagemErro;
    bool sucesso() const { return passoComFalha == 0; }
};
