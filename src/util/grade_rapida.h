#pragma once
// The grid of a quick-grid screen: the rows of its statement, with titles,
// row lines, the selection always shown, numbers right-aligned as "#,##0.00"
// (as many decimals as the column has) and striped rows.
#include <QTableWidget>

namespace fb { class Consulta; }

class GradeRapida : public QTableWidget {
    Q_OBJECT
public:
    explicit GradeRapida(QWidget* parent = nullptr);

    // Fixed grid options and the stripe colour (invalid: the palette's).
    void ConfigColunasGrid(const QColor& corZebra = QColor());

    // Runs the query and shows every row; the first column is the key and stays hidden.
    void carrega(fb::Consulta& consulta);

    // Runs the query again and goes back to the row that was current.
    void ReopenGrid(fb::Consulta& consulta);

    // Moves the current row: -2 the first, -1 the one before, 1 the next, 2 the last.
    void navega(int passo);

    // The key (first column) of the current row, empty without one.
    QString chaveAtual() const;

private:
    QStringList chaves_;
};
