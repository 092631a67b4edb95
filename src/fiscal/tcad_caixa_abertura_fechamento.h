#pragma once
// "Caixa - abertura e fechamento": the grid of the counter-cash periods and
// the page of one period. The work is CaixaBalcao and the routines of
// caixa_balcao.h; the screen copies fields and reopens the grid.
#include "data/grid_sql.h"
#include "fiscal/caixa_balcao.h"

#include <QWidget>
#include <memory>

class GradeRapida;
class GridRapido;
class QAbstractButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TdtmPDV;
class Tger_uteis;

class Tcad_caixa_abertura_fechamento : public QWidget {
    Q_OBJECT
public:
    // Over the program's local module when `pdv` is null.
    explicit Tcad_caixa_abertura_fechamento(TdtmPDV* pdv = nullptr, QWidget* parent = nullptr);
    ~Tcad_caixa_abertura_fechamento() override;

    void btnIncluirClick();
    void btnFechaClick();
    void btnSalvarClick();
    void btnCancelarClick();
    // Summary (false) or detailed (true) cash report of the selected period.
    void Imprimir_relatorio_de_caixa(bool detalhado);
    // Quick-menu codes: 1 supply, 2 withdrawal.
    void menuRapido(int codigo);
    void alternaPagina();

    // cx_id of the period selected in the grid, 0 without one.
    qint64 selecionado() const;
    const CaixaBalcao& caixa() const { return *caixa_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostra(const PeriodoCaixa& p);
    void mostraSelecionado();
    void leCampos();
    void modoEdicao(EdicaoCaixa edicao);
    void reabreGrade();
    void escondeCopiaDaChave();
    void navega(int passo);

    TdtmPDV& pdv_;
    std::unique_ptr<Tger_uteis> uteisProprio_;
    std::unique_ptr<CaixaBalcao> caixa_;
    GradeRapida* grade_ = nullptr;
    GridRapido* grid_ = nullptr;
    GradeRapida* itens_ = nullptr;
    OpcaoGrid opcaoItens_;
    QStackedWidget* paginas_ = nullptr;
    QAbstractButton* btnIncluir_ = nullptr;
    QAbstractButton* btnFecha_ = nullptr;
    QAbstractButton* btnSalvar_ = nullptr;
    QAbstractButton* btnCancelar_ = nullptr;
    QAbstractButton* btnImprimir_ = nullptr;
    QAbstractButton* btnImprimirDetalhado_ = nullptr;
    QAbstractButton* btnPagina_ = nullptr;
    QLineEdit* edtOperador_ = nullptr;
    QDateEdit* edtDataAbe_ = nullptr;
    QLineEdit* edtHoraAbe_ = nullptr;
    QLineEdit* edtVlrAbe_ = nullptr;
    QDateEdit* edtDataFec_ = nullptr;
    QLineEdit* edtHoraFec_ = nullptr;
    QLabel* lblVlrEnt_ = nullptr;
    QLabel* lblVlrSai_ = nullptr;
    QLabel* lblVlrTro_ = nullptr;
    QLabel* lblVlrFec_ = nullptr;
    QLabel* lblVlrParc_ = nullptr;
};

// The screen for the main window's option "cad_caixa_abertura_fechamento",
// over the program's local module; nullptr (the operator told) when that
// module is not there.
QWidget* Abre_Caixa_Abertura_Fechamento(QWidget* pai = nullptr);
