/*
 * Fills a read-only, one-row-selection table from an fb::Consulta and keeps the first column of
 * each row in chaves_, indexed like the rows. carrega rebuilds cells, titles and keys from the
 * query. ReopenGrid calls it and restores the previous row position. navega and chaveAtual both
 * work from currentRow, so chaveAtual follows whatever row navega selects.
 */
#include "util/grade_rapida.h"

#include "base/numeros.h"
#include "data/consulta.h"

#include <QHeaderView>

GradeRapida::GradeRapida(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("grdGrade"));
    ConfigColunasGrid();
}

// Called from the constructor with an invalid colour, so a new grid keeps the palette's
// AlternateBase until it is called again with a valid one.
void GradeRapida::ConfigColunasGrid(const QColor& corZebra)
{
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setAlternatingRowColors(true);
    horizontalHeader()->setVisible(true);
    verticalHeader()->setVisible(false);
    if (corZebra.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::AlternateBase, corZebra);
        setPalette(p);
    }
}

void GradeRapida::carrega(fb::Consulta& consulta)
{
    consulta.abre();
    const int colunas = consulta.numeroCampos();
    // Keys are cleared together with the cells so that chaves_[n] always belongs to row n of the
    // current load.
    clear();
    chaves_.clear();
    setColumnCount(colunas);
    QStringList titulos;
    for (int c = 0; c < colunas; ++c)
        titulos << consulta.nomeCampo(c);
    setHorizontalHeaderLabels(titulos);
    setRowCount(consulta.totalLinhas());
    consulta.primeiro();
    for (int linha = 0; !consulta.eof(); consulta.proximo(), ++linha) {
        // One key per row, taken as text from field 0 before the cells, which keeps chaves_
        // aligned with row numbers.
        chaves_ << consulta.campo(0).asString();
        for (int c = 0; c < colunas; ++c) {
            const fb::Campo campo = consulta.campo(c);
            auto* item = new QTableWidgetItem;
            if (consulta.campoNumerico(c) && !campo.isNull()) {
                // Mask from the column's decimals: 2 gives "#,##0.00", 0 gives "#,##0". A null
                // numeric field takes the text branch instead.
                const int casas = consulta.casasDecimais(c);
                const QString mascara = casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0'))
                                                  : QStringLiteral("#,##0");
                item->setText(Formata_Numero(mascara, campo.asFloat()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(campo.asString());
            }
            setItem(linha, c, item);
        }
    }
    consulta.fecha();
    if (colunas > 0)
        setColumnHidden(0, true);
    resizeColumnsToContents();
}

void GradeRapida::ReopenGrid(fb::Consulta& consulta)
{
    // Restores the position, not the key: if the query now returns fewer rows, row 7 of a 5-row
    // result becomes row 4, and no current row (-1) becomes row 0.
    const int linha = currentRow();
    carrega(consulta);
    if (rowCount() > 0)
        selectRow(std::clamp(linha, 0, rowCount() - 1));
}

QString GradeRapida::chaveAtual() const
{
    const int linha = currentRow();
    return linha >= 0 && linha < chaves_.size() ? chaves_[linha] : QString();
}

void GradeRapida::navega(int passo)
{
    const int linhas = rowCount();
    if (linhas == 0)
        return;
    int linha = currentRow();
    // Only ±2 jump to the ends; any other step is added and bounded, so from row 0 a step of -1
    // stays on row 0.
    if (passo == -2)
        linha = 0;
    else if (passo == 2)
        linha = linhas - 1;
    else
        linha = qBound(0, linha + passo, linhas - 1);
    selectRow(linha);
}
