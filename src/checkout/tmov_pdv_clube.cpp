// The till's discount club button and dialog.
#include "base/rotina_atual.h"
#include "checkout/clube_cresce_vendas.h"
#include "checkout/tmov_pdv.h"
#include "checkout/tmov_pdv_cresce_vendas.h"

#include <QPushButton>

void Tmov_PDV::montaBotaoClube()
{
    btnCresceVendas = new QPushButton(QStringLiteral("Clube"), this);
    btnCresceVendas->setObjectName(QStringLiteral("btnCresceVendas"));
    btnCresceVendas->setToolTip(QStringLiteral("Clube de Descontos"));
    // The button starts hidden and takes no focus, so the till's code field keeps the keyboard.
    btnCresceVendas->setGeometry(780, 10, 54, 30);
    btnCresceVendas->setFocusPolicy(Qt::NoFocus);
    btnCresceVendas->hide();
    connect(btnCresceVendas, &QPushButton::clicked, this, &Tmov_PDV::btnCresceVendasClick);
}

ClubeCresceVendas* Tmov_PDV::clube() const
{
    // While clubeAtivo_ is false this returns null, and the click handler does nothing.
    return clubeAtivo_ ? Clube_Cresce_Vendas() : nullptr;
}

void Tmov_PDV::btnCresceVendasClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.btnCresceVendasClick"));
    ClubeCresceVendas* c = clube();
    if (!c)
        return;
    TMov_pdv_cresce_Vendas dialogo(*c, &pdv_, this);
    dialogo.exec();
    // Focus goes back to product entry after the dialog closes, whether it was confirmed or
    // cancelled.
    Focodeproduto();
}
