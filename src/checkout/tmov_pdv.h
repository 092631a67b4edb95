#pragma once
// The till screen: code entry, the item grids and the running total. Thin:
// look-up is BuscaProduto, registration RegistroItem, the sale VendaPdv, the
// key map Comando_Da_Tecla; the screen only moves focus and shows results.
#include "checkout/busca_produto.h"
#include "checkout/formas_pagamento.h"
#include "checkout/registro_item.h"
#include "checkout/venda_pdv.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;
class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;

class Tmov_PDV : public QDialog {
    Q_OBJECT
public:
    // `numeroPdv` is appended to the till's settings ("ecfPorta1", ...).
    Tmov_PDV(int numeroPdv, TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, QWidget* pai = nullptr);
    ~Tmov_PDV() override;

    VendaPdv& venda() { return venda_; }
    bool entradaLiberada() const { return entradaLiberada_; }

    void addItem();
    void say_status_frente(const QString& texto);
    void Focodeproduto();
    void abrirGaveta();
    void cancelaItem();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void montaTela();
    void primeiraAtivacao();
    void edtBarrasExit();
    void saidaUnitario();
    void saidaQuantidade();
    void xQuantidade();
    void executa(int tecla, Qt::KeyboardModifiers modificadores);
    void naoDisponivel(const QString& recurso);
    void registra(const Produto& produto, bool recalculaPreco);
    void mostraItens();
    bool podeFechar();

    int numero_;
    TdtmPDV& pdv_;
    TdtmMerkal& merkal_;
    TdtmNFE* nfe_;
    VendaPdv venda_;
    std::unique_ptr<BuscaProduto> busca_;
    std::unique_ptr<RegistroItem> registro_;
    std::vector<FormaPagamentoVenda> formas_;
    std::optional<Produto> produtoPendente_;
    QString modelo_;
    bool primeiraAtivacao_ = true;
    bool entradaLiberada_ = false;
    bool fechando_ = false;
    int ultimaTecla_ = 0;

    QLineEdit* edtBarras = nullptr;
    QLineEdit* edtProduto = nullptr;
    QLineEdit* edtUnitario = nullptr;
    QLineEdit* edtQuantidade = nullptr;
    QLineEdit* edtSubTotal = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblOperador = nullptr;
    QTableWidget* gridItens1 = nullptr;
    QTableWidget* gridItens2 = nullptr;
    QTableWidget* gridItens3 = nullptr;
    QLabel* statusFrente = nullptr;
};

// Builds the till screen over the program's data modules and runs it.
int Abre_Tmov_PDV(int numeroPdv, QWidget* pai);
