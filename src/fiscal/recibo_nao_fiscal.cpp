/*
 * Builds a non-fiscal receipt by sending keyword commands to the print window's extra-document
 * printing. "ABRIR" opens the document, "PRINT" takes groups of four strings, "FONTE" changes size
 * and weight, "IMAGEM" prints a logo, and "FECHAR" or "CANCELA" end it. Abre_Recibo_Nao_Fiscal has
 * to come first; the title, footer and cancel calls print into the open document. The receipt
 * counter lives in the state file under [Variaveis] numCupom.
 */
#include "fiscal/recibo_nao_fiscal.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"
#include "base/relogio.h"
#include "fiscal/estado_fiscal_interno.h"
#include "fiscal/tfrm_print_nfce.h"

#include <QDir>
#include <QFileInfo>

QStringList Grupo(int posicao, const QString& texto, const QString& marca, const QString& alinhamento)
{
    // The position is padded to three digits, e.g. 5 becomes "005" and 570 stays "570".
    return {QString("%1").arg(posicao, 3, 10, QChar('0')), texto, marca, alinhamento};
}

bool Imprime_Grupos(const QStringList& grupos)
{
    return frmPrintNFC_E().Imprimir_Documento_Extra("PRINT", libFiscal().porta, grupos);
}

void Fonte_Recibo(int tamanho, bool negrito)
{
    frmPrintNFC_E().Imprimir_Documento_Extra("FONTE", libFiscal().porta,
                                             {QString::number(tamanho), negrito ? "NEGRITO" : "NORMAL"});
}

namespace {

QString Data_Hora_Recibo()
{
    const QDateTime agora = relogio().agora();
    return agora.date().toString("dd/MM/yyyy") + "  " + agora.time().toString("hh:mm:ss");
}

} // namespace

int Abre_Recibo_Nao_Fiscal(std::optional<QDate> data, std::optional<QTime> hora)
{
    TLibFiscal& lib = libFiscal();
    TfrmPrintNFC_E& impressao = frmPrintNFC_E();
    // The printer type is set to the spooler before "ABRIR", so the document opens on the spooler.
    impressao.setTipoImpressora(TfrmPrintNFC_E::SPOOLER);
    if (!impressao.Imprimir_Documento_Extra("ABRIR", lib.porta, {}))
        return 0;

    const QString mais = Caminho_Local(QDir(Pasta_Programa()).filePath("imagens/LogoNfceClienteMais.bmp"));
    const QString logo = Caminho_Local(QDir(Pasta_Programa()).filePath("imagens/LogoNfceCliente.bmp"));
    ArquivoIni ini(Arquivo_Estado_Ecf());
    const char* chaves[] = {"LIN000", "LIN004", "LIN001", "LIN002", "LIN003"};
    for (int i = 0; i < 5; ++i)
        lib.cabecalhoNaoFiscal[i] = ini.le("Cabecalho", chaves[i]);

    bool linhas = true;
    // With the "Mais" logo the header lines still print under it; the plain logo replaces them;
    // with no logo only the lines print.
    if (QFileInfo::exists(mais)) {
        impressao.Imprimir_Documento_Extra("IMAGEM", lib.porta, {"0", mais});
    } else if (QFileInfo::exists(logo)) {
        impressao.Imprimir_Documento_Extra("IMAGEM", lib.porta, {"0", logo});
        linhas = false;
    }
    if (linhas)
        for (const QString& linha : lib.cabecalhoNaoFiscal)
            if (!linha.trimmed().isEmpty())
                Imprime_Grupos(Grupo(5, linha, "+", "C"));

    // The counter is read, raised by one and saved before the header prints it, e.g. numCupom 41
    // gives "COO: 000042"; a missing key starts the count at 1.
    lib.numeroNaoFiscal = ini.leInteiro("Variaveis", "numCupom", 0) + 1;
    ini.gravaInteiro("Variaveis", "numCupom", lib.numeroNaoFiscal);
    ini.salva();

    const QDateTime agora = relogio().agora();
    // A date or a time given alone is completed from the clock; with neither, both come from the
    // clock.
    const QString quando = data || hora
        ? data.value_or(agora.date()).toString("dd/MM/yyyy") + "  " + hora.value_or(agora.time()).toString("hh:mm:ss")
        : Data_Hora_Recibo();
    Imprime_Grupos(Grupo(5, quando, "=", "E") +
                   Grupo(570, "COO: " + QString("%1").arg(lib.numeroNaoFiscal, 6, 10, QChar('0')), "+", "D") +
                   Grupo(5, "Comprovante * Não Fiscal *", "+", "C"));
    return lib.numeroNaoFiscal;
}

void Titulos_Recibo_Venda()
{
    Imprime_Grupos(Grupo(5, "Item Descrição", "=", "E") + Grupo(340, "Qtde. Un.", "=", "D") +
                   Grupo(455, "Vl.Unit", "=", "D") + Grupo(570, "Vl.Total", "+", "D") +
                   Grupo(5, QString("- ").repeated(50), "+", "E"));
}

void Rodape_Recibo_Nao_Fiscal()
{
    QString serie;
    // A failing serial-number query leaves the series blank in the footer instead of stopping the
    // receipt.
    try {
        serie = Ecf().NumSerie();
    } catch (const std::exception&) {
    }
    Imprime_Grupos(Grupo(5, "N.serie " + serie, "=", "E") + Grupo(570, Data_Hora_Recibo(), "+", "D"));
    Fonte_Recibo(8, true);
    Imprime_Grupos(Grupo(5, "** Nao e cupom fiscal **", "+", "C"));
    Fonte_Recibo(8, false);
}

bool Fecha_Recibo_Nao_Fiscal()
{
    return frmPrintNFC_E().Imprimir_Documento_Extra("FECHAR", libFiscal().porta, {});
}

void Cancela_Recibo_Nao_Fiscal()
{
    // With no open document there is nothing to cancel, so nothing prints.
    if (!frmPrintNFC_E().documentoAberto())
        return;
    Imprime_Grupos(Grupo(5, " ", "+", "E"));
    Fonte_Recibo(12, true);
    Imprime_Grupos(Grupo(5, " Cupom cancelado", "+", "E"));
    Fonte_Recibo(8, false);
    Rodape_Recibo_Nao_Fiscal();
    frmPrintNFC_E().Imprimir_Documento_Extra("CANCELA", libFiscal().porta, {});
}
