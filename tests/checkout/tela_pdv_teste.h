#pragma once
// Fixture of the till screen tests: the screen over PdvTeste, shown on the
// offscreen platform, with helpers that type into it.
#include "checkout/tmov_pdv.h"
#include "data/dtm_receber.h"
#include "data/config_geral.h"
#include "fiscal/dispositivo_fiscal.h"
#include "pdv_teste.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

class TelaPdvTest : public PdvTeste {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        PdvTeste::SetUp();
        Grava_Valor_Referencia(*pdv, "ecfPorta1", "S", porta);
        Grava_Valor_Referencia(*pdv, "ecfModelo1", "S", "ecfBematech");
        Grava_Valor_Referencia(*pdv, "edtPreco_zero", "B", true);
        configura();
        ASSERT_TRUE(pdv->dtmPdvCommit());
        tela = std::make_unique<Tmov_PDV>(1, *pdv, *merkal, bancoNfe());
        tela->defineReceber(receber);
        tela->show();
        barras = tela->findChild<QLineEdit*>("edtBarras");
        total = tela->findChild<QLabel*>("lblTotal");
        ASSERT_TRUE(barras && total);
    }
    void TearDown() override
    {
        tela.reset();
        Desativar_Impressora();
        PdvTeste::TearDown();
    }

    // Settings a test needs before the screen opens.
    virtual void configura() {}
    // The invoice database the till uses (none unless a test makes one).
    virtual TdtmNFE* bancoNfe() { return nullptr; }
    // The receivables database the till uses (none unless a test sets it in configura).
    TdtmReceber* receber = nullptr;

    void menu(const QString& entrada)
    {
        for (QAction* a : tela->findChild<QMenu*>("PopupMenu1")->actions())
            if (a->text() == entrada)
                a->trigger();
        QCoreApplication::processEvents();  // entries run queued, after the menu closed
    }
    QString statusLinha() { return tela->findChild<QLabel*>("statusFrente")->text(); }
    QString campo(const char* nome) { return tela->findChild<QLineEdit*>(nome)->text(); }

    void tecla(QWidget* alvo, int codigo, const QString& texto = {})
    {
        QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &solta);
    }
    void digita(const QString& texto, int fim = Qt::Key_Return)
    {
        for (const QChar c : texto)
            tecla(barras, c.toUpper().unicode(), QString(c));
        tecla(barras, fim);
    }

    std::unique_ptr<Tmov_PDV> tela;
    QLineEdit* barras = nullptr;
    QLabel* total = nullptr;
};
