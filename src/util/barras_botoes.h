#pragma once
// Tool bars with picture buttons and the title bars of the program's windows.
// Pictures come from the program's "Imagens" folder; a missing picture leaves
// the button without one. The Tger_uteis methods configuraBotoesSpeed,
// configuraImagemSpeed/Bit, configuraEnableBotoesSpeed, configuraBotoesSpeedBD
// and Criar_Tol_Bar_titulo forward here.
#include "util/estilo_uteis.h"

#include <QList>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QWidget;

// A picture of the program folder ("Imagens\ico-ok.bmp"); null when missing.
QPixmap Imagem_Programa(const QString& arquivo);

// Picture and hint of a tool bar button kind (upper-cased): "SAIR",
// "VOLTAR", "INCLUIR", ... as in the module's table; the hint is the kind's
// prefix followed by `dica`, or `dica` alone for kinds without a prefix.
struct BotaoBarra {
    QString imagem;        // "Imagens\ico-sair.bmp"; empty for an unknown kind
    QString dica;
    QString imagemDesabilitada;  // "-desable" picture of the first seven kinds
};
BotaoBarra Botao_Da_Barra(const QString& tipo, const QString& dica);

// Lays a tool bar out: the panel 30 high, raised. "PIPE" adds a 2-wide
// separator at posicao*10 + posicao*h + 5 (h = panel height); any other kind
// places `botao` at left posicao*10 + posicao*h - h, top 2, h - 3 high, h wide,
// flat, with its picture (and the "-desable" picture shown while disabled),
// hint and hand cursor.
void Configura_Botao_Barra(const QString& tipo, const QString& dica, QFrame* painel, int posicao,
                           QAbstractButton* botao);

// One picture button: picture "Imagens\" + imagem when given; hint and hand
// cursor when the hint is given; flat.
void Configura_Imagem_Botao(QAbstractButton* botao, const QString& imagem, const QString& dica);

// "HABILITADO" enables and "DESABILITADO" disables the buttons (upper-cased);
// another state changes nothing.
void Habilita_Botoes(const QList<QAbstractButton*>& botoes, const QString& estado);

// Data-set navigation buttons by kind (upper-cased): "PRIMEIRO", "ANTERIOR",
// "PROXIMO", "ULTIMO", "EDITAR", "SALVAR", "CANCELAR", "ELIMINAR" get their
// picture and hint ("Primeiro", ..., "Eliminar"); other kinds nothing.
void Configura_Botao_Navegacao(const QString& tipo, QAbstractButton* botao);

// A window's title bar: borders removed, `base` in the background colour,
// `titulo` 29 high with a black 3-pixel strip at its top and the picture
// "Imagens\titlebar-main-3.bmp" filling it behind a bold white label at
// (10, 7); `rodape`, when given, 33 high with a black 3-pixel strip at its
// bottom. Returns the label.
QLabel* Cria_Barra_Titulo(QWidget* base, QWidget* titulo, const QString& legenda, QWidget* rodape,
                          const EstiloUteis& estilo);
