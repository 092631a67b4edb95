#pragma once
// The message panel of a card service: what a transaction tells the operator
// while it prints. The window that shows the service paints it through
// `aoMudar`.
#include <QString>
#include <functional>

struct MemoTef {
    bool visivel = false;
    QString texto;
    std::function<void()> aoMudar;

    void ativa(bool mostra, const QString& novo)
    {
        visivel = mostra;
        texto = novo;
        if (aoMudar)
            aoMudar();
    }
};
