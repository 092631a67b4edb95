#pragma once
// The look of the program's styled screens: font and colours of the utility
// module, taken from the settings over the defaults.
#include "util/tger_confirma.h"

#include <QColor>
#include <QString>

class TdtmPDV;

struct EstiloUteis {
    QString fonte = QStringLiteral("Segoe UI");
    int tamanhoFonte = 9;
    QColor corFonte = QColor(22, 22, 22);      // 1447446
    QColor corEdicao = QColor(255, 221, 204);  // 13426175: the field being edited
    QColor corFundo;                           // invalid: the system button face
    QColor corZebra;                           // invalid: the system button face

    EstiloDialogos paraDialogos() const { return {fonte, tamanhoFonte, corFonte, corFundo}; }
};

// A colour as the settings hold it: a Delphi colour number (decimal or "$"
// hex, bytes in blue-green-red order) or a colour name such as "clBtnFace";
// `padrao` when the text is empty or unknown.
QColor Cor_Delphi(const QString& texto, const QColor& padrao);

// The defaults above, each replaced by its setting when present:
// "ger_nomedafonte", "ger_tam_dafonte" (only when > 0), "ger_cor_dafonte",
// "ger_cor_opcao_edicao", "ger_cor_daGrade", "ger_cor_daLinhaZebrada".
EstiloUteis Carrega_Estilo_Uteis(TdtmPDV& pdv);
