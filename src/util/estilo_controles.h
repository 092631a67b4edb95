#pragma once
// The utility module's look applied to controls: font, colours, flat borders,
// modal window frames. The Tger_uteis methods ConfiguraFonte_*,
// Definir_borda_de_* and ConfiguraPadraoModal forward here.
#include "util/estilo_uteis.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

// The background colour of styled controls (the system button face when the
// style leaves it unset).
QColor Cor_Fundo_Estilo(const EstiloUteis& estilo);

// Labels, check boxes, groups, lists, memos, panels: background colour, own
// colour and font (not the parent's), font name, size and colour of the style;
// the font's weight and slant stay.
void Aplica_Estilo_Controle(QWidget* controle, const EstiloUteis& estilo);

// Edit boxes and combo boxes: the same, with a flat one-pixel border; the
// field being edited takes the edit colour.
void Aplica_Estilo_Edicao(QWidget* controle, const EstiloUteis& estilo);

// A read-only edit is shown as text: it is hidden and a label of the style
// takes its place (left-aligned, sized to its text) and follows its text.
// Returns the label (nullptr for an editable edit, which gets Aplica_Estilo_Edicao).
QLabel* Aplica_Estilo_Edit_Dados(QLineEdit* edit, const EstiloUteis& estilo);

// A date edit of the style showing four-digit years.
void Aplica_Estilo_Data(QDateEdit* edit, const EstiloUteis& estilo);

// No border and no bevels (null entries are skipped).
void Remove_Borda(QFrame* painel);

// A modal window: fixed single border, no title-bar buttons, empty caption;
// `completo` places it at left 5, top 70, screen width - 10 wide and screen
// height - 140 high.
void Aplica_Padrao_Modal(QWidget* janela, bool completo);
