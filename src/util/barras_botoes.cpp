/*
 * Builds tool bars, navigation buttons and window title bars from pictures in the program's
 * "Imagens" folder. Each button kind is looked up in one of two constant tables that give its
 * picture, hint prefix and whether a greyed picture exists. A missing picture leaves the button as
 * it was; tool bar kinds then fall back to a style icon. Title bars get a borderless look, a black
 * 3-pixel strip and a scaled background picture. An AjustaBarraTitulo child follows every resize
 * of the bar to keep the strip and picture fitted.
 */
#include "util/barras_botoes.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "util/estilo_controles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

namespace {

// One tool bar kind; the table is searched in order with the kind already upper-cased, so the
// first matching entry wins.
struct TipoBarra {
    const char* tipo;
    const char* imagem;
    // With a prefix, the hint is "Sair " followed by the caller's text.
    const char* prefixo;  // nullptr: the hint is the given text alone
    // When true, a "-desable" picture is derived from `imagem` and shown while the button is
    // disabled.
    bool temDesabilitada;
};

constexpr TipoBarra TIPOS_BARRA[] = {
    {"SAIR", "ico-sair.bmp", "Sair ", true},
    {"VOLTAR", "ico-back.bmp", "Voltar ", true},
    {"INCLUIR", "ico-add.bmp", "Incluir ", true},
    {"ELIMINAR", "ico-delete.bmp", "Eliminar ", true},
    {"EDITAR", "ico-edit.bmp", "Editar ", true},
    {"SALVAR", "ico-save.bmp", "Salvar ", true},
    {"CANCELAR", "ico-cancel.bmp", "Cancelar ", true},
    {"IMPRIMIR", "ico-print.bmp", "Imprimir ", false},
    {"LISTA", "ico-list.bmp", nullptr, false},
    {"PAGINA", "ico-page.bmp", nullptr, false},
    {"CONSULTAR", "ico-search.bmp", "Consultar ", false},
    {"CONFIRMAR", "ico-ok.bmp", "Confirmar ", false},
    {"DEFAULT", "ico-default.bmp", nullptr, false},
    {"EXPORTA", "ico-export.bmp", nullptr, false},
    {"CONFIG", "ico-config.bmp", nullptr, false},
    {"GAVETA", "ico-gaveta.bmp", nullptr, false},
};

struct TipoNavegacao {
    const char* tipo;
    const char* imagem;
    const char* dica;
};

constexpr TipoNavegacao TIPOS_NAVEGACAO[] = {
    {"PRIMEIRO", "ico-navbar-first.bmp", "Primeiro"}, {"ANTERIOR", "ico-navbar-prior.bmp", "Anterior"},
    {"PROXIMO", "ico-navbar-next.bmp", "Próximo"},    {"ULTIMO", "ico-navbar-last.bmp", "Último"},
    {"EDITAR", "ico-edit.bmp", "Editar"},             {"SALVAR", "ico-save.bmp", "Salvar"},
    {"CANCELAR", "ico-cancel.bmp", "Cancelar"},       {"ELIMINAR", "ico-delete.bmp", "Eliminar"},
};

// Turns a table file name into the folder-relative path, e.g. "ico-ok.bmp" gives
// "Imagens\ico-ok.bmp".
QString Em_Imagens(const char* arquivo) { return QStringLiteral("Imagens\\") + QString::fromUtf8(arquivo); }

// A tool button gets auto-raise and a push button gets flat, so neither draws a bevel until
// hovered or pressed; other button classes only lose their filled background.
void Torna_Plano(QAbstractButton* botao)
{
    if (auto* b = qobject_cast<QToolButton*>(botao))
        b->setAutoRaise(true);
    else if (auto* b = qobject_cast<QPushButton*>(botao))
        b->setFlat(true);
    botao->setAutoFillBackground(false);
}

void Define_Imagem(QAbstractButton* botao, const QString& arquivo, const QString& desabilitada = {})
{
    // A missing main picture returns here and leaves the button's current icon and size untouched.
    const QPixmap imagem = Imagem_Programa(arquivo);
    if (imagem.isNull())
        return;
    QIcon icone(imagem);
    // The disabled picture is added only when a name was given and the file exists; otherwise Qt
    // greys the normal picture itself.
    const QPixmap cinza = desabilitada.isEmpty() ? QPixmap() : Imagem_Programa(desabilitada);
    if (!cinza.isNull())
        icone.addPixmap(cinza, QIcon::Disabled);
    botao->setIcon(icone);
    // The icon is drawn at the picture's own size rather than the button's default.
    botao->setIconSize(imagem.size());
}

void Define_Dica(QAbstractButton* botao, const QString& dica)
{
    botao->setToolTip(dica);
    botao->setCursor(Qt::PointingHandCursor);
}

// Keeps the title bar's picture and strips the size of their panel.
class AjustaBarraTitulo : public QObject {
public:
    // Parented to the panel, so it is deleted with it; the first ajusta() fits the strip before
    // any resize arrives.
    AjustaBarraTitulo(QWidget* painel, QLabel* fundo, QFrame* faixa, bool faixaEmBaixo)
        : QObject(painel), painel_(painel), fundo_(fundo), faixa_(faixa), emBaixo_(faixaEmBaixo)
    {
        painel->installEventFilter(this);
        ajusta();
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == painel_ && evento->type() == QEvent::Resize)
            ajusta();
        // Returning false lets the resize reach the panel as usual; the filter only watches it.
        return false;
    }

private:
    void ajusta()
    {
        const int w = painel_->width();
        const int h = painel_->height();
        if (fundo_)
            fundo_->setGeometry(0, 0, w, h);
        // The strip is 3 high across the full width, either at the top or at h - 3: a 33-high
        // footer puts it at y 30.
        faixa_->setGeometry(0, emBaixo_ ? h - 3 : 0, w, 3);
    }
    QWidget* painel_;
    QLabel* fundo_;
    QFrame* faixa_;
    bool emBaixo_;
};

QFrame* Faixa_Preta(QWidget* painel)
{
    auto* faixa = new QFrame(painel);
    faixa->setFrameShape(QFrame::NoFrame);
    QPalette p = faixa->palette();
    p.setColor(QPalette::Window, Qt::black);
    faixa->setPalette(p);
    // Without auto-fill the black Window colour of the palette would not be painted.
    faixa->setAutoFillBackground(true);
    faixa->show();
    return faixa;
}

void Sem_Borda(QWidget* w)
{
    // Only frames have a border to remove; any other widget is left as it is.
    if (auto* f = qobject_cast<QFrame*>(w))
        Remove_Borda(f);
}

}  // namespace

QPixmap Imagem_Programa(const QString& arquivo)
{
    const QString caminho = Caminho_Local(arquivo);
    // Existence is checked first, so a missing file gives a null pixmap that callers test with
    // isNull().
    if (!Existe_Arquivo(caminho))
        return {};
    return QPixmap(caminho);
}

BotaoBarra Botao_Da_Barra(const QString& tipo, const QString& dica)
{
    const QString t = tipo.toUpper();
    for (const TipoBarra& b : TIPOS_BARRA) {
        if (t != QLatin1String(b.tipo))
            continue;
        BotaoBarra r;
        r.imagem = Em_Imagens(b.imagem);
        r.dica = b.prefixo ? QString::fromUtf8(b.prefixo) + dica : dica;
        if (b.temDesabilitada)
            r.imagemDesabilitada = r.imagem.left(r.imagem.size() - 4) + QStringLiteral("-desable.bmp");
        return r;
    }
    // An unknown kind gets no picture and the caller's hint unchanged.
    return {QString(), dica, QString()};
}

// Until the program folder has the pictures, a kind shows the style's icon
// of the same meaning (a caption would not fit the square button).
QStyle::StandardPixmap Icone_Padrao(const QString& tipo)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("SAIR") || t == QLatin1String("VOLTAR")) return QStyle::SP_DialogCloseButton;
    if (t == QLatin1String("INCLUIR")) return QStyle::SP_FileIcon;
    if (t == QLatin1String("ELIMINAR")) return QStyle::SP_TrashIcon;
    if (t == QLatin1String("EDITAR")) return QStyle::SP_FileDialogDetailedView;
    if (t == QLatin1String("SALVAR")) return QStyle::SP_DialogSaveButton;
    if (t == QLatin1String("CANCELAR")) return QStyle::SP_DialogCancelButton;
    if (t == QLatin1String("IMPRIMIR") || t == QLatin1String("PAGINA")) return QStyle::SP_FileDialogContentsView;
    if (t == QLatin1String("LISTA")) return QStyle::SP_FileDialogListView;
    if (t == QLatin1String("CONSULTAR")) return QStyle::SP_FileDialogInfoView;
    if (t == QLatin1String("CONFIRMAR")) return QStyle::SP_DialogOkButton;
    // SP_CustomBase marks a kind with no fallback icon; Configura_Botao_Barra tests for it before
    // asking the style.
    return QStyle::SP_CustomBase;
}

void Configura_Botao_Barra(const QString& tipo, const QString& dica, QFrame* painel, int posicao,
                           QAbstractButton* botao)
{
    if (!painel)
        return;
    // Fixing the height to 30 resizes the panel, so `h` below is 30 for every layout position.
    painel->setFixedHeight(30);
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setLineWidth(1);
    const int h = painel->height();
    if (tipo.toUpper() == QLatin1String("PIPE")) {
        auto* separador = new QFrame(painel);
        separador->setObjectName(QStringLiteral("pipe%1").arg(posicao));
        separador->setFrameShape(QFrame::VLine);
        separador->setFrameShadow(QFrame::Sunken);
        // With h 30, position 1 puts the separator at x 45, in the 10-pixel gap between button 1
        // (x 10 to 40) and button 2 (x 50 to 80).
        separador->setGeometry(posicao * 10 + posicao * h + 5, 2, 2, h - 4);
        separador->show();
        return;
    }
    if (!botao)
        return;
    // A button created elsewhere is moved onto the panel so its geometry is relative to the bar.
    if (botao->parentWidget() != painel)
        botao->setParent(painel);
    // Each position advances by h + 10: with h 30, position 1 starts at x 10 and position 2 at x
    // 50; each button is 30 wide and 27 high.
    botao->setGeometry(posicao * 10 + posicao * h - h, 2, h, h - 3);
    Torna_Plano(botao);
    const BotaoBarra b = Botao_Da_Barra(tipo, dica);
    if (!b.imagem.isEmpty())
        Define_Imagem(botao, b.imagem, b.imagemDesabilitada);
    // The style icon is used only when no picture was set, either because the kind is unknown or
    // because its file is missing.
    if (botao->icon().isNull() && Icone_Padrao(tipo) != QStyle::SP_CustomBase) {
        botao->setIcon(botao->style()->standardIcon(Icone_Padrao(tipo)));
        botao->setIconSize(QSize(h - 10, h - 10));
    }
    // The hint from Botao_Da_Barra is set even for unknown kinds, where it is the caller's text
    // alone.
    Define_Dica(botao, b.dica);
    botao->show();
}

void Configura_Imagem_Botao(QAbstractButton* botao, const QString& imagem, const QString& dica)
{
    if (!botao)
        return;
    // No disabled picture is given here, so Qt greys the normal one.
    if (!imagem.isEmpty())
        Define_Imagem(botao, QStringLiteral("Imagens\\") + imagem);
    if (!dica.isEmpty())
        Define_Dica(botao, dica);
    Torna_Plano(botao);
}

void Habilita_Botoes(const QList<QAbstractButton*>& botoes, const QString& estado)
{
    const QString e = estado.toUpper();
    // Any other state returns at once, so a misspelled state leaves every button as it was.
    if (e != QLatin1String("HABILITADO") && e != QLatin1String("DESABILITADO"))
        return;
    for (QAbstractButton* b : botoes) {
        // Null entries in the list are skipped.
        if (b)
            b->setEnabled(e == QLatin1String("HABILITADO"));
    }
}

void Configura_Botao_Navegacao(const QString& tipo, QAbstractButton* botao)
{
    if (!botao)
        return;
    const QString t = tipo.toUpper();
    for (const TipoNavegacao& n : TIPOS_NAVEGACAO) {
        if (t != QLatin1String(n.tipo))
            continue;
        // Navigation pictures have no "-desable" variant; Qt greys them when disabled.
        Define_Imagem(botao, Em_Imagens(n.imagem));
        Define_Dica(botao, QString::fromUtf8(n.dica));
        Torna_Plano(botao);
        // An unknown kind matches no entry and leaves the button untouched, not even made flat.
        return;
    }
}

QLabel* Cria_Barra_Titulo(QWidget* base, QWidget* titulo, const QString& legenda, QWidget* rodape,
                          const EstiloUteis& estilo)
{
    // The base is coloured even when no title widget is given.
    if (base) {
        Sem_Borda(base);
        QPalette p = base->palette();
        p.setColor(QPalette::Window, Cor_Fundo_Estilo(estilo));
        base->setPalette(p);
        base->setAutoFillBackground(true);
    }
    // Without a title widget there is no label to return.
    if (!titulo)
        return nullptr;
    Sem_Borda(titulo);
    titulo->setFixedHeight(29);

    QLabel* fundo = nullptr;
    const QPixmap imagem = Imagem_Programa(QStringLiteral("Imagens\\titlebar-main-3.bmp"));
    // The background label exists only when the picture file is found; AjustaBarraTitulo accepts a
    // null `fundo` and then fits only the strip.
    if (!imagem.isNull()) {
        fundo = new QLabel(titulo);
        fundo->setObjectName(QStringLiteral("imgTitulo"));
        fundo->setPixmap(imagem);
        fundo->setScaledContents(true);
        fundo->show();
        // The picture is lowered behind its siblings so the strip and caption stay visible on top
        // of it.
        fundo->lower();
    }
    QFrame* faixa = Faixa_Preta(titulo);
    new AjustaBarraTitulo(titulo, fundo, faixa, false);

    auto* rotulo = new QLabel(legenda, titulo);
    rotulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = rotulo->font();
    f.setFamily(estilo.fonte);
    f.setPointSize(estilo.tamanhoFonte);
    f.setBold(true);
    rotulo->setFont(f);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    rotulo->setPalette(p);
    rotulo->setAutoFillBackground(false);
    rotulo->move(10, 7);
    rotulo->adjustSize();
    rotulo->show();
    // Raised above the picture, which was created earlier and would otherwise cover it.
    rotulo->raise();

    if (rodape) {
        Sem_Borda(rodape);
        rodape->setFixedHeight(33);
        // The footer gets no picture, only its strip, placed at the bottom edge.
        new AjustaBarraTitulo(rodape, nullptr, Faixa_Preta(rodape), true);
    }
    return rotulo;
}
