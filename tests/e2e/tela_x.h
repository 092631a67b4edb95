#pragma once
// An X display seen from outside the program, as a person at the till sees
// it: the windows shown (caption, place, size), which one has the keyboard,
// keys pressed through the XTest extension (real X key events, the same a
// keyboard or barcode reader produces) and pictures of the whole screen.
#include <QRect>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

struct _XDisplay;

class TelaX {
public:
    struct Janela {
        unsigned long id = 0;
        QString titulo;
        QRect geometria;
    };

    explicit TelaX(const QString& display);
    ~TelaX();
    TelaX(const TelaX&) = delete;
    TelaX& operator=(const TelaX&) = delete;

    bool conectada() const { return dpy_ != nullptr; }

    // The display as a fresh X session has it: no program's window left on it
    // by an earlier test (their X connections are closed), no window holds the focus
    // (keys go to the window under the pointer). The pointer rests in the
    // bottom right corner, below the till (1024x738): keys typed while no
    // window of the program holds the focus are lost there, as on a till
    // that runs X without a window manager.
    void reinicia();

    // The top-level windows shown (mapped and viewable), bottom to top.
    std::vector<Janela> janelas() const;
    std::optional<Janela> janelaComTitulo(const QString& titulo) const;
    // The top-level window the keys go to: the one holding the focus, or the
    // one under the pointer when the focus is the root (0 when none).
    unsigned long foco() const;

    // One key with modifiers: names of X key symbols ("Return", "F3",
    // "Escape", "a"), modifiers "Control_L", "Shift_L", "Alt_L".
    void tecla(const char* simbolo, std::initializer_list<const char*> modificadores = {});
    // Characters typed one key each (digits, letters, space, ",", ".", "/").
    void digita(const QString& texto);
    // A left click at `ponto` of the screen, the pointer then put back where
    // it was (keys typed while no window holds the focus go to the window
    // under it).
    void clica(const QPoint& ponto);

    // The whole screen as a PNG file.
    bool captura(const QString& arquivo) const;

private:
    unsigned long topoDe(unsigned long janela) const;
    _XDisplay* dpy_ = nullptr;
};
