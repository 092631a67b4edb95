/*
 * Finds the dialog box that waits for the operator and answers it as a person at the keyboard
 * would: by focusing a button, or by sending Enter, Esc or typed text through Envia_Tecla and
 * Digita to the main window. Boxes are told apart only by their "caixaDialogo" property, which
 * Tipo_Da_Caixa reads. Caixa_Aberta and Caixa_Aguarde_Aberta use that property to tell whether a
 * box is waiting or the program is busy. Responde_Caixa turns an optional scripted answer into
 * keys, and matches buttons by caption after Nome_Do_Botao folds accents, mnemonics and case.
 */
#include "app/resposta_caixa.h"

#include "app/reprodutor_roteiro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace {

QString Tipo_Da_Caixa(const QWidget* w)
{
    // A null widget, or one without the property, yields an empty string, which matches none of
    // the box types.
    return w ? w->property("caixaDialogo").toString() : QString();
}

// "Não" and "NAO" name the same button.
QString Nome_Do_Botao(QString texto)
{
    // Decomposition splits "ã" into "a" plus a combining tilde, which the loop drops; removing '&'
    // drops the mnemonic marker, so "&Não" becomes "NAO".
    texto = texto.normalized(QString::NormalizationForm_D).remove(QLatin1Char('&'));
    QString r;
    for (const QChar c : texto)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toUpper();
    return r;
}

QAbstractButton* Botao_Chamado(QWidget* caixa, const QString& nome)
{
    // The first visible button whose folded caption matches wins, so a hidden button is never
    // pressed.
    for (QAbstractButton* b : caixa->findChildren<QAbstractButton*>())
        if (b->isVisible() && Nome_Do_Botao(b->text()) == Nome_Do_Botao(nome))
            return b;
    return nullptr;
}

void Tecla(QWidget* principal, Qt::Key tecla, const QString& texto = {})
{
    Envia_Tecla(principal, QKeyCombination(tecla), texto);
}

// A button chosen from the keyboard: focused, then the space bar.
bool Aperta(QWidget* caixa, const QString& nome, QWidget* principal)
{
    QAbstractButton* b = Botao_Chamado(caixa, nome);
    // Space only presses a button that can hold focus, so false lets the caller fall back to Esc.
    if (!b || b->focusPolicy() == Qt::NoFocus)
        return false;
    b->setFocus(Qt::TabFocusReason);
    Tecla(principal, Qt::Key_Space, QStringLiteral(" "));
    return true;
}

}  // namespace

QWidget* Caixa_Aberta()
{
    QWidget* modal = QApplication::activeModalWidget();
    const QString tipo = Tipo_Da_Caixa(modal);
    const bool espera = tipo == QLatin1String("informa") || tipo == QLatin1String("pergunta") ||
                        tipo == QLatin1String("texto") || tipo == QLatin1String("senha");
    // modal is null only when tipo is empty, and then espera is false, so isVisible is never
    // called on null.
    return espera && modal->isVisible() ? modal : nullptr;
}

bool Caixa_Aguarde_Aberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && Tipo_Da_Caixa(w) == QLatin1String("aguarde"))
            return true;
    return false;
}

bool Responde_Caixa(QWidget* caixa, const std::optional<DialogosRoteirizados::Resposta>& resposta,
                    QWidget* principal)
{
    const QString tipo = Tipo_Da_Caixa(caixa);
    const bool prompt = tipo == QLatin1String("texto") || tipo == QLatin1String("senha");
    if (!resposta) {
        Tecla(principal, tipo == QLatin1String("informa") ? Qt::Key_Return : Qt::Key_Escape,
              tipo == QLatin1String("informa") ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        // False only when a question or prompt was closed without an answer; an informing box
        // counts as answered.
        return tipo == QLatin1String("informa");
    }
    if (const bool* sim = std::get_if<bool>(&*resposta)) {
        if (*sim)
            Tecla(principal, Qt::Key_Return, QStringLiteral("\r"));
        else if (prompt || !Aperta(caixa, QStringLiteral("NAO"), principal))
            Tecla(principal, Qt::Key_Escape, QStringLiteral("\x1b"));
        return true;
    }
    // The bool case has already returned, so the answer here holds the optional text.
    const std::optional<QString>& texto = std::get<std::optional<QString>>(*resposta);
    if (!texto) {
        Tecla(principal, Qt::Key_Escape, QStringLiteral("\x1b"));
        return true;
    }
    if (prompt) {
        Digita(principal, *texto);
        Tecla(principal, Qt::Key_Return, QStringLiteral("\r"));
        return true;
    }
    // For a question the text names a button, e.g. "Cancelar" matches "CANCELAR"; a name no button
    // has ends in Esc.
    if (!Aperta(caixa, *texto, principal))
        Tecla(principal, Qt::Key_Escape, QStringLiteral("\x1b"));
    return true;
}
