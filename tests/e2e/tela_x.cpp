/*
 * Watches and drives an X display the way a person at the till would: it lists the viewable
 * top-level windows with their captions, works out which one receives the keys, presses keys and
 * clicks through XTest and saves screenshots. Errors are swallowed by a handler installed before
 * the display opens, so a window closing mid-query makes the call fail rather than ending the
 * process. The focus logic climbs from the focused window to its top-level ancestor, or uses the
 * window under the pointer when the focus is the root, which is why reinicia parks the pointer in
 * a corner. Every public method returns early or empty when the display could not be opened.
 */
#include "tela_x.h"

#include <QImage>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace {

// Windows come and go while the tests look at them (a box closes between
// listing the windows and reading one): Xlib's default handler would end the
// test process on the BadWindow; here the call just fails.
int Ignora_Erro_X(Display*, XErrorEvent*)
{
    // Returning 0 lets the failing Xlib call return its failure status instead of ending the
    // process.
    return 0;
}

QString Titulo(Display* dpy, Window w)
{
    // Qt writes the caption as UTF-8 in _NET_WM_NAME; WM_NAME as a fallback.
    const Atom nome = XInternAtom(dpy, "_NET_WM_NAME", False);
    // The UTF8_STRING type is requested explicitly; a property of another type yields no data and
    // the code falls back to WM_NAME.
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom tipo = 0;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    QString r;
    if (XGetWindowProperty(dpy, w, nome, 0, 1024, False, utf8, &tipo, &formato, &n, &resto, &dados) == Success &&
        dados) {
        // n counts 8-bit items for a UTF8_STRING, so it is the byte length of the caption.
        r = QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<int>(n));
        XFree(dados);
        return r;
    }
    char* antigo = nullptr;
    if (XFetchName(dpy, w, &antigo) && antigo) {
        r = QString::fromLatin1(antigo);
        XFree(antigo);
    }
    // Empty when the window has neither name.
    return r;
}

const char* Simbolo_Do_Caractere(QChar c, bool& maiuscula)
{
    // The static buffer is shared between calls: a returned letter name is only valid until the
    // next call.
    static char letra[2] = {0, 0};
    maiuscula = false;
    switch (c.unicode()) {
    case ' ': return "space";
    case ',': return "comma";
    case '.': return "period";
    case '/': return "slash";
    case '-': return "minus";
    default: break;
    }
    // Digits and ASCII letters map to their lower-case key symbol name, with capitals flagged so
    // digita adds Shift; any other character gives null and is skipped.
    if (c.isDigit() || (c.isLetter() && c.unicode() < 128)) {
        maiuscula = c.isUpper();
        letra[0] = static_cast<char>(c.toLower().unicode());
        return letra;
    }
    return nullptr;
}

}  // namespace

TelaX::TelaX(const QString& display)
{
    // The handler is process-wide and set before opening, so errors during the open are ignored
    // too; dpy_ is null when the display cannot be opened.
    XSetErrorHandler(Ignora_Erro_X);
    dpy_ = XOpenDisplay(display.toLocal8Bit().constData());
}

TelaX::~TelaX()
{
    if (dpy_)
        XCloseDisplay(dpy_);
}

void TelaX::reinicia()
{
    if (!dpy_)
        return;
    const Window raiz = DefaultRootWindow(dpy_);
    // A program an earlier test left on the display would take the keys.
    for (const Janela& j : janelas())
        XKillClient(dpy_, j.id);
    XSync(dpy_, False);
    // PointerRoot focus sends keys to the window under the pointer, as on a display with no window
    // manager.
    XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, raiz, &a);
    // The pointer goes to the last pixel of the root window, e.g. 1279,1023 on a 1280x1024 screen.
    XWarpPointer(dpy_, None, raiz, 0, 0, 0, 0, a.width - 1, a.height - 1);
    XSync(dpy_, False);
}

std::vector<TelaX::Janela> TelaX::janelas() const
{
    std::vector<Janela> r;
    if (!dpy_)
        return r;
    Window raiz = 0, pai = 0;
    Window* filhos = nullptr;
    unsigned int n = 0;
    // XQueryTree lists the root's children in stacking order, bottom to top, which janelas keeps.
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &raiz, &pai, &filhos, &n))
        return r;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        // Unmapped windows and input-only windows are skipped.
        if (!XGetWindowAttributes(dpy_, filhos[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
            continue;
        r.push_back({filhos[i], Titulo(dpy_, filhos[i]), QRect(a.x, a.y, a.width, a.height)});
    }
    if (filhos)
        XFree(filhos);
    return r;
}

std::optional<TelaX::Janela> TelaX::janelaComTitulo(const QString& titulo) const
{
    const auto todas = janelas();
    // Searching from the top means the topmost window with that caption wins.
    for (auto it = todas.rbegin(); it != todas.rend(); ++it)
        if (it->titulo == titulo)
            return *it;
    return std::nullopt;
}

unsigned long TelaX::topoDe(unsigned long janela) const
{
    // Climbs to the child of the root window that holds `janela`.
    Window w = janela;
    const Window raiz = DefaultRootWindow(dpy_);
    while (w && w != raiz && w != PointerRoot) {
        Window r = 0, pai = 0;
        Window* filhos = nullptr;
        unsigned int n = 0;
        // A failed query, or reaching the root without finding a child of it, gives 0.
        if (!XQueryTree(dpy_, w, &r, &pai, &filhos, &n))
            return 0;
        if (filhos)
            XFree(filhos);
        if (pai == raiz)
            return w;
        w = pai;
    }
    return 0;
}

unsigned long TelaX::foco() const
{
    if (!dpy_)
        return 0;
    Window w = 0;
    int reverte = 0;
    XGetInputFocus(dpy_, &w, &reverte);
    const Window raiz = DefaultRootWindow(dpy_);
    // No focus gives 0.
    if (w == None)
        return 0;
    if (w == PointerRoot || w == raiz) {
        // No window holds the focus (there is no window manager to give it
        // back when a box closes): X sends the keys to the window under the
        // pointer.
        Window r = 0, filho = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int botoes = 0;
        XQueryPointer(dpy_, raiz, &r, &filho, &rx, &ry, &wx, &wy, &botoes);
        // The child of the root under the pointer, or None when the pointer is over the bare root.
        return filho;
    }
    return topoDe(w);
}

void TelaX::tecla(const char* simbolo, std::initializer_list<const char*> modificadores)
{
    if (!dpy_)
        return;
    std::vector<KeyCode> mods;
    for (const char* m : modificadores)
        mods.push_back(XKeysymToKeycode(dpy_, XStringToKeysym(m)));
    const KeyCode codigo = XKeysymToKeycode(dpy_, XStringToKeysym(simbolo));
    // Modifiers go down first and come up in reverse order after the key, as a person presses
    // them.
    for (KeyCode m : mods)
        XTestFakeKeyEvent(dpy_, m, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, codigo, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, codigo, False, CurrentTime);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        XTestFakeKeyEvent(dpy_, *it, False, CurrentTime);
    // The sync makes the server receive the events before the call returns.
    XSync(dpy_, False);
}

void TelaX::clica(const QPoint& ponto)
{
    if (!dpy_)
        return;
    const Window raiz = DefaultRootWindow(dpy_);
    Window r = 0, filho = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int botoes = 0;
    // The pointer's place is saved so it can be put back after the click.
    XQueryPointer(dpy_, raiz, &r, &filho, &rx, &ry, &wx, &wy, &botoes);
    XWarpPointer(dpy_, 0, raiz, 0, 0, 0, 0, ponto.x(), ponto.y());
    XSync(dpy_, False);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
    // The pause lets the program handle the click before the pointer moves away.
    QThread::msleep(100);
    XWarpPointer(dpy_, 0, raiz, 0, 0, 0, 0, rx, ry);
    XSync(dpy_, False);
}

void TelaX::digita(const QString& texto)
{
    // Characters with no key symbol are dropped silently.
    for (const QChar c : texto) {
        bool maiuscula = false;
        if (const char* s = Simbolo_Do_Caractere(c, maiuscula)) {
            if (maiuscula)
                tecla(s, {"Shift_L"});
            else
                tecla(s);
        }
    }
}

bool TelaX::captura(const QString& arquivo) const
{
    if (!dpy_)
        return false;
    const Window raiz = DefaultRootWindow(dpy_);
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, raiz, &a);
    // One image of the whole root window is read from the server.
    XImage* img = XGetImage(dpy_, raiz, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img)
        return false;
    QImage imagem(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y) {
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            // Each channel is taken with the image's mask and shifted by 16, 8 or 0 into qRgb.
            linha[x] = qRgb((p & img->red_mask) >> 16, (p & img->green_mask) >> 8, p & img->blue_mask);
        }
    }
    XDestroyImage(img);
    return imagem.save(arquivo, "PNG");
}
