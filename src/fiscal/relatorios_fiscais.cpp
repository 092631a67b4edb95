// Reports, linked receipts and cash withdrawal/supply.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/estado_fiscal_interno.h"
#include "fiscal/recibo_nao_fiscal.h"
#include "fiscal/tfrm_print_nfce.h"

namespace {

// True only when the dialog's answer is exactly "SIM"; any other answer counts as no.
bool Sim(const QString& titulo, const QString& texto)
{
    return Dialogos().Caixa_Mensagem(titulo, texto, 2, 4) == "SIM";
}

// Each block goes to the management report when `tipo` is "Gerencial" and to the linked coupon
// otherwise, so the matching document must already be open on the ECF.
void Imprime_Blocos(const QString& texto, const QString& tipo, const QString& dispositivo)
{
    for (const QString& bloco : Blocos_De_Texto(texto, dispositivo)) {
        if (tipo == "Gerencial")
            Ecf().LinhaRelatorioGerencial(bloco);
        else
            Ecf().LinhaCupomVinculado(bloco);
    }
}

// Converts CRLF first and then any lone CR into LF before splitting. For example, "a\r\nb\rc"
// gives three lines, and a text ending in a line break gives a final empty line.
QStringList Linhas(const QString& texto)
{
    QString t = texto;
    t.replace("\r\n", "\n").replace('\r', '\n');
    return t.split('\n');
}

// A receipt on the NFC-e printer or the spooler, under the company header.
// False when any part of it did not reach the printer.
bool Comprovante_Com_Cabecalho(const QString& texto)
{
    TfrmPrintNFC_E& impressao = frmPrintNFC_E();
    const QString cabecalho = impressao.dados_cab_nfce();
    // The header is left out when it is empty, so the receipt does not start with a blank line.
    QString completo = cabecalho.isEmpty() ? texto : cabecalho + "\r\n" + texto;
    const QString porta = libFiscal().porta;
    bool ok = true;
    // In spooler mode each line is sent on its own between the "ABRIR" and "FECHAR" documents.
    // Writing `ok = call && ok` makes the call run first, so every line is still attempted after
    // one has failed.
    if (impressao.tipoImpressora() == TfrmPrintNFC_E::SPOOLER) {
        if (!impressao.Imprimir_Documento_Extra("ABRIR", porta, {}))
            return false;
        for (const QString& linha : Linhas(completo))
            ok = Imprime_Grupos(Grupo(5, linha, "+", "E")) && ok;
        // "FECHAR" is sent even when a line has failed, and its result is combined with the
        // earlier ones.
        return impressao.Imprimir_Documento_Extra("FECHAR", porta, {}) && ok;
    }
    if (!impressao.Open_nfce(porta))
        return false;
    const QStringList linhas = Linhas(completo);
    for (int i = 0; i < linhas.size(); i += 16)
        ok = impressao.Print_Line_nfce(linhas.mid(i, 16).join("\r\n"), "n", "E") && ok;
    // One more call with empty text in mode "gui" is made before closing, and its result also
    // counts toward the return value.
    ok = impressao.Print_Line_nfce(QString(), "gui", "E") && ok;
    return impressao.Fecha_nfce() && ok;
}

} // namespace

// Splits text into blocks of 3 lines for the "TEF" device (in any letter case) and 30 lines
// otherwise. A trailing empty line is dropped, so 65 lines give blocks of 30, 30 and 5, and an
// empty text gives no blocks at all.
QStringList Blocos_De_Texto(const QString& texto, const QString& dispositivo)
{
    const int tamanho = dispositivo.compare("TEF", Qt::CaseInsensitive) == 0 ? 3 : 30;
    QStringList linhas = Linhas(texto);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QStringList blocos;
    for (int i = 0; i < linhas.size(); i += tamanho)
        blocos << linhas.mid(i, tamanho).join("\r\n");
    return blocos;
}

// Outside ECF mode, the receipt goes to the NFC-e printer under the company header, switching to
// the spooler first when the fiscal library is set to it. In ECF mode the result is true once the
// calls return; an exception from them is not caught here and reaches the caller.
bool Imprimir_Comprovante(const QString& coo, const QString& indicePagamento, const QString& texto,
                          const QString& vinculado, double valor)
{
    if (!Modo_Ecf()) {
        if (libFiscal().spooler)
            frmPrintNFC_E().setTipoImpressora(TfrmPrintNFC_E::SPOOLER);
        return Comprovante_Com_Cabecalho(texto);
    }
    ComponenteEcf& ecf = Ecf();
    // "sim", trimmed and in any letter case, opens a coupon linked to `coo` and the payment index
    // for `valor`. Any other text opens a management report, and FechaRelatorio closes either one.
    if (vinculado.trimmed().compare("sim", Qt::CaseInsensitive) == 0) {
        ecf.AbreCupomVinculado(coo, indicePagamento, valor);
        Imprime_Blocos(texto, "Vinculado", QString());
    } else {
        ecf.AbreRelatorioGerencial();
        Imprime_Blocos(texto, "Gerencial", QString());
    }
    ecf.FechaRelatorio();
    return true;
}

// The command is trimmed, lowercased and compared exactly. Outside ECF mode, with an unknown
// command, or after an exception (which is shown to the operator), the result is false.
bool Relatorio_Fiscal(const QString& comandoInformado, const QString&)
{
    if (!Modo_Ecf())
        return false;
    const QString comando = comandoInformado.trimmed().toLower();
    try {
        ComponenteEcf& ecf = Ecf();
        if (comando == "leitura x") {
            ecf.LeituraX();
            return true;
        }
        if (comando == "reducao z") {
            const QDateTime agora = relogio().agora();
            // The time shown in this question is not the one sent. The clock is read again when
            // the Z is issued, after the confirmation.
            const bool comHora = Sim("Pergunta", "Enviar hora atual " + agora.time().toString("HH:mm:ss") + "?");
            // The confirmation text depends on the device state: a device that already requires
            // the Z gets a plain confirmation, and otherwise the operator is warned that the
            // device may be blocked until midnight.
            const bool requerZ = ecf.Estado() == EstadoEcf::estRequerZ;
            const bool confirma = requerZ
                ? Sim("Pergunta", "Confirma emissão da Redução Z ?")
                : Sim("Pergunta", "A Redução Z pode bloquear o seu ECF até as 24:00:00\nDeseja continuar?");
            if (!confirma)
                return false;
            ecf.ReducaoZ(comHora ? std::optional<QDateTime>(relogio().agora()) : std::nullopt);
            return true;
        }
        if (comando == "corrige erro ecf") {
            ecf.CorrigeEstadoErro();
            return true;
        }
        if (comando == "fecha gerencial/adicional") {
            ecf.FechaRelatorio();
            return true;
        }
        if (comando == "muda horario de verao") {
            const bool verao = ecf.HorarioVerao();
            if (!Sim("Pergunta", verao ? "Deseja sair do horário de verão?" : "Deseja entrar em horário de verão?"))
                return false;
            // Switches to the opposite of the device's current daylight-saving state, and only
            // after the operator confirms.
            ecf.MudaHorarioVerao(!verao);
            return true;
        }
    } catch (const std::exception& e) {
        Dialogos().Mensagem(QString::fromUtf8(e.what()));
    }
    return false;
}

// Returns 1 when the ECF accepted the entry, and 0 outside ECF mode or on any exception.
// "sangria", trimmed and in any letter case, is a withdrawal; any other `tipo` is a supply, both
// recorded under "DINHEIRO".
int Sangria_Suprimento(const QString& tipo, const QString& descricao, double valor)
{
    if (!Modo_Ecf())
        return 0;
    try {
        if (tipo.trimmed().compare("sangria", Qt::CaseInsensitive) == 0)
            Ecf().Sangria(valor, descricao, "SANGRIA", "DINHEIRO");
        else
            Ecf().Suprimento(valor, descricao, "SUPRIMENTO", "DINHEIRO");
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
