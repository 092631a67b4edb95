#pragma once
// The suite's menu tree in the local table MENU_MERKAL, rebuilt from the
// lines of `Linhas_menuPrincipal`. Each line is
// "position^type^caption^option^release^": the position is six dot-separated
// numbers ("1.05.01.00.0.0"), the type "P" top menu, "S" submenu, "M" menu
// entry or "L" separator line. The checkout itself never reads the table.
#include <QString>
#include <QStringList>
#include <array>

class TdtmPDV;

// One MENU_MERKAL row as read from a menu line.
struct LinhaMenuMerkal {
    QString codigoStr;         // the position as written
    qint64 codigo = 0;         // the position's digits read as one number: "1.05.01.00.0.0" -> 105010000
    std::array<int, 6> n{};    // the six numbers of the position
    int nivel = 0;             // 1 to 6: the last of them greater than 0 (0 when none is)
    QString tipoOpcao;
    QString captionOpcao;
    QString nomeOpcao;         // the option name the main window dispatches on
    QString liberacao;         // access class
};

// The menu lines: the five top menus, the checkout entries under "Movimento"
// and the "Gerencia" options.
const QStringList& Linhas_menuPrincipal();

// The fields of a line, trimmed; fields missing at the end are empty and
// numbers that are not numbers count as 0.
LinhaMenuMerkal Le_Linha_Menu(const QString& linha);

// Deletes every MENU_MERKAL row, inserts one per non-empty menu line and
// commits. False when the commit failed; statement errors reach the caller.
[[nodiscard]] bool AjustaMenu_no_BD(TdtmPDV& pdv);
