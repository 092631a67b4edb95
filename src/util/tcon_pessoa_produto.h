#pragma once
// "Consulta de cliente" / "Consulta de produto": the search window over the
// store's customers or products. Its grid, search orders and filters come
// from the quick-grid metadata of its option; the window only adds the
// outcome: the code of the row chosen, or of a customer registered on the
// spot with "Incluir".
#include <QDialog>
#include <memory>

class GradeRapida;
class GridRapido;
class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;
class Tger_uteis;

// The databases the window works with: the local one (metadata, settings),
// the store (products), the receivables (customers) and the invoice
// database (postal codes of the registration form; may be null).
struct BancosConsulta {
    TdtmPDV* pdv = nullptr;
    TdtmMerkal* merkal = nullptr;
    TdtmReceber* receber = nullptr;
    TdtmNFE* nfe = nullptr;
};

class Tcon_pessoa_produto : public QDialog {
    Q_OBJECT
public:
    // `tipo` "cliente" (rows from the receivables) or "produto" (from the store).
    Tcon_pessoa_produto(const QString& opcao, const QString& tipo, const BancosConsulta& bancos,
                        QWidget* parent = nullptr);
    ~Tcon_pessoa_produto() override;

    // Builds the grid, its search box and side panel once (database errors
    // reach the caller: done before showing, never inside a show event).
    void monta();
    // Runs on every showing: builds the window the first time, then resets
    // the outcome and puts the focus in the search box.
    void ativa();
    // Builds the window and loads every row without showing it, so the first
    // real search opens at once.
    void prepara();

    void btnPageClick();
    void btnIncluirClienteClick();

    // The chosen code with a leading "0" ("0" alone when no row is current).
    const QString& resultado() const { return resultado_; }
    const QString& visao() const { return visao_; }
    const QString& colunaChave() const { return colunaChave_; }
    bool primeiraAtivacao() const { return primeiraAtivacao_; }
    const QString& tipo() const { return tipo_; }

    QAbstractButton* btnSair = nullptr;
    QAbstractButton* btnOk = nullptr;
    QAbstractButton* btnCancelar = nullptr;
    QAbstractButton* btnPage = nullptr;
    QAbstractButton* btnIncluirCliente = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    GradeRapida* grid = nullptr;

public slots:
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostraPagina();
    void pesquisa(const QString& texto);
    void navega(int passo);
    Tger_uteis& uteis();

    BancosConsulta bancos_;
    QString opcao_;
    QString tipo_;
    bool primeiraAtivacao_ = true;
    bool montado_ = false;
    bool focaPesquisa_ = true;
    QString resultado_ = QStringLiteral("0");
    QString visao_ = QStringLiteral("GRADE");
    QString novoCliente_ = QStringLiteral("0");
    QString colunaChave_;

    std::unique_ptr<Tger_uteis> uteisProprio_;
    GridRapido* gridRapido_ = nullptr;
    QFrame* tolBar_ = nullptr;
    QFrame* pnlTitulo_ = nullptr;
    QFrame* tolBarDeBaixo_ = nullptr;
    QStackedWidget* visoes_ = nullptr;
    QWidget* pnlPage = nullptr;
    QLabel* lblcod = nullptr;
    QWidget* lateral_ = nullptr;
    QWidget* pesquisaRapida_ = nullptr;
};
