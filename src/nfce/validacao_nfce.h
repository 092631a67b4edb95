#pragma once
// The checks an NFC-e passes: a note before it is written (`ValidarNotas`)
// and an item before it takes a number on the coupon
// (`Testar_campo_dos_itens`). Each gives the messages found, empty when fine.
#include "nfce/nota_nfce.h"

#include <QString>
#include <QStringList>

// The note's CFOP must start with "5" for model 65; each item needs its PIS
// and COFINS kinds and an NCM that is more than a chapter (1 to 99).
QStringList ValidarNotas(const NotaNfce& nota);

// What an item must carry to go into an NFC-e.
struct ItemParaNfce {
    bool servico = false;
    QString cstIcms;      // origin digit and tax situation ("060", "0102"); a service's list code
    double aliquotaIcms = 0;
    QString cfop;
    QString ncm;          // as the item has it
    QString unidade;
    QString cstPisCofins;
    double aliquotaPis = 0;
    double aliquotaCofins = 0;
};

// The NCM as the note writes it: digits only, zero-padded to 8.
QString Ncm_Oito_Digitos(const QString& ncm);

// The messages, each after a line break, as the till shows them under
// "Campos para NFC-e não informados:".
QString Testar_campo_dos_itens(const ItemParaNfce& item);
