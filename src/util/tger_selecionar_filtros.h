#pragma once
// The filter dialog: turns the operator's answer to one configured filter of
// a quick grid into an SQL condition; in its password mode it is the
// program's password prompt (pede_senha).
//
// The caller fills `filtro` (and, for the password mode, the prompt and the
// expected text) before every showing; each showing lays the dialog out for
// the mode in `filtro.tem_sql`:
//   "F" value boxes by type (pnlTexto, pnlData, pnlNumero), labelled by operator;
//   "O" the option group rgOpcoes, one entry per caption=value line of script_sql;
//   "T" the look-up list pnlLookup/cbxLookup from the select in script_sql;
//   "S" the password panel pnlSenha with the masked edtSenha1.
// "Confirma" (or Enter in the password box) acts on the panel shown; OK means
// condicao() holds the condition. "Cancela" ends with Cancel; Esc only in the
// password mode.
#include "base/dialogos.h"
#include "data/condicao_filtro.h"
#include "util/estilo_uteis.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdtmPDV;

class Tger_Selecionar_Filtros : public QDialog {
    Q_OBJECT
public:
    explicit Tger_Selecionar_Filtros(QWidget* parent = nullptr);

    // Filled by the caller before every showing.
    DefinicaoFiltro filtro;
    QString rotuloSenha;    // password mode: the prompt
    ConfereSenha confereSenha;  // password mode: checks the typed text
    TdtmPDV* pdv = nullptr; // its transaction runs the look-up list of mode "T"
    EstiloUteis estilo;

    // The condition built by the last "Confirma" that ended with OK.
    const QString& condicao() const { return condicao_; }

    // Every showing refills the dialog for its mode.
    void setVisible(bool visivel) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ativa();
    void aplicaEstilo();
    void mostraSenha();
    void mostraOpcoes();
    void mostraLookup();
    void carregaLookup();
    void mostraLivre();
    void confirma();
    void confirmaSenha();
    QLineEdit* primeiraCaixaVisivel() const;

    QString condicao_;
    QList<OpcaoFiltro> opcoes_;
    bool operadorProibido_ = false;

    QLabel* imgCabecalho_;
    QLabel* imgBarra_;
    QFrame* pnlSenha_;
    QLabel* lblSenha1_;
    QLineEdit* edtSenha1_;
    QFrame* pnlTexto_;
    QLabel* lblTexto1_;
    QLineEdit* edtTexto1_;
    QLabel* lblTexto2_;
    QLineEdit* edtTexto2_;
    QFrame* pnlData_;
    QLabel* lblData1_;
    QLineEdit* edtData1_;
    QLabel* lblData2_;
    QLineEdit* edtData2_;
    QFrame* pnlNumero_;
    QLabel* lblNumero1_;
    QLineEdit* edtNumero1_;
    QLabel* lblNumero2_;
    QLineEdit* edtNumero2_;
    QGroupBox* rgOpcoes_;
    QList<QRadioButton*> radios_;
    QFrame* pnlLookup_;
    QLabel* lblLookup_;
    QComboBox* cbxLookup_;
    QPushButton* btnConfirma_;
    QPushButton* btnCancela_;
};

// The dialog of the process: created at its first use and kept; each use
// takes the utility module's style when the module exists.
Tger_Selecionar_Filtros& Dialogo_Selecionar_Filtros();

// The password prompt on screen (what DialogosQt::Pede_Senha shows): the dialog
// in password mode under the caption "Senha", the label showing `rotulo`. True
// only when the operator typed exactly `esperada` (a wrong one shows
// Confirma("Senha inválida", "", 3) and asks again); false when the operator
// pressed Esc or "Cancela". Callers use pede_senha (base/dialogos.h).
bool Pede_Senha_Na_Tela(const QString& rotulo, const ConfereSenha& confere);

// What the grid does after a box of its filter list changed.
struct ResultadoFiltroGrid {
    bool desmarcar = false;  // the operator cancelled: untick the box, the grid stays as it is
    bool reabrir = false;    // put `linhaWhere` in line 5 of the statement and reopen the grid, keeping its row
    QString linhaWhere;
};

// A box of the filter list of the grid of `opcao` changed to `marcado`;
// `filtrosMarcados` are the ticked filters after the change, in list order.
// Ticked: the filter's dialog is shown; OK remembers its condition for this
// workstation and the grid recomposes, Cancel unticks. Unticked: the grid
// recomposes.
ResultadoFiltroGrid AtivaFiltroSql(TdtmPDV& pdv, const QString& opcao, qint64 nroMrgFil, bool marcado,
                                   const QList<qint64>& filtrosMarcados);
