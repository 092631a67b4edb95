/*
 * Brackets card-receipt printing on the device layer. InitCom activates a separate printer and
 * Libera_Impressora_Tef releases it, both skipping the till's own device. The file also builds the
 * NFC-e receipt header and clamps the copy count.
 */
#include "tef/impressora_tef.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "fiscal/dispositivo_fiscal.h"

#include <QFile>
#include <QStringList>

bool InitCom(const ImpressoraTef& impressora)
{
    if (impressora.doCaixa)
        return true;
    return Ativar_Impressora(impressora.porta, impressora.modelo, false, impressora.decimaisPreco);
}

void Libera_Impressora_Tef(const ImpressoraTef& impressora)
{
    if (!impressora.doCaixa)
        Desativar_Impressora();
}

QString Retorna_cabecalho_NFC_e(int modelo)
{
    if (modelo != 23)
        return {};
    QFile f(Caminho_Local(QStringLiteral("c:\\pelvacor\\Cab_Nfce.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Lines are split on LF and trailing CRs are dropped, so CR LF and LF files read alike. For
    // example, lines "LOJA", "RUA" and "CNPJ: 1" keep only "LOJA" and "CNPJ: 1".
    QStringList linhas = De_Cp1252(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : linhas)
        while (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    QString cabecalho;
    for (int i = 0; i < linhas.size(); ++i)
        if (i == 0 || linhas[i].contains(QLatin1String("CNPJ:")))
            cabecalho += linhas[i] + QStringLiteral("\r\n");
    return cabecalho + QString(48, QLatin1Char('-')) + QStringLiteral("\r\n");
}

int Vias_Comprovante_Tef(int configuradas) { return configuradas < 1 ? 1 : configuradas; }
