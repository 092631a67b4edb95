/*
 * Drives a receipt printer through a BibliotecaBematech object owned by one process-wide instance.
 * InitComm or AbreRelatorioGerencial_NFC_e opens the port and clears the once-per-job error flag.
 * ComandoTX_bema sends one styled piece (text, QR code, cut or drawer) and pauses after each.
 * RelatorioGerencial_NFC_e splits a report into blocks and feeds them through ComandoTX_bema, and
 * FechaRelatorioGerencial_NFC_e feeds blank lines, cuts and closes the port. Every library call
 * stores its result in the global Resultado_Bematech, so it holds the last status (1 = done).
 */
#include "fiscal/tlib_mp40fi300.h"

#include "base/dialogos.h"
#include "base/relogio.h"
#include "fiscal/biblioteca_bematech.h"
#include "fiscal/blocos_relatorio.h"
#include "fiscal/escpos/porta_impressora.h"

// Each call below overwrites it, so it reflects only the most recent library call, not a whole
// sequence.
int Resultado_Bematech = 0;

namespace {

const QByteArray k_centro = QByteArray::fromHex("1b6101");
const QByteArray k_espacamento18 = QByteArray::fromHex("1b3312");
// Printer reset and carriage return: also ends the centring.
const QByteArray k_reinicia = QByteArray::fromHex("1b400d");
const QByteArray k_gaveta = QByteArray::fromHex("1b768c");

constexpr int k_modeloMp4200 = 7;
constexpr int k_larguraPapel = 58;
constexpr int k_statusSemPapel = 32;
constexpr int k_esperaComando = 500;

// Windows port names are kept upper-cased as the library took them; Linux
// paths, addresses and files keep their case.
QString portaGuardada(const QString& porta)
{
    const EnderecoPorta e = Interpreta_Porta(porta);
    // A port that Interpreta_Porta classifies as serial, parallel or USB is upper-cased; any other
    // kind is stored exactly as given.
    const bool nomeWindows =
        e.tipo == TipoPorta::Serial || e.tipo == TipoPorta::Paralela || e.tipo == TipoPorta::Usb;
    return nomeWindows ? porta.toUpper() : porta;
}

}  // namespace

TLibmp40fi300::TLibmp40fi300() : biblioteca_(std::make_unique<BibliotecaBematech>()) {}

TLibmp40fi300::~TLibmp40fi300() = default;

bool TLibmp40fi300::InitComm(const QString& porta, const QString& tipo)
{
    // Any other kind returns false without touching porta_, the error flag or the port.
    if (tipo != QLatin1String("NFCE"))
        return false;
    porta_ = portaGuardada(porta);
    erroMostrado_ = false;
    Resultado_Bematech = biblioteca_->ConfiguraModeloImpressora(k_modeloMp4200);
    // This overwrites the model-selection result, so only the port opening decides the return
    // value.
    Resultado_Bematech = biblioteca_->IniciaPorta(porta_);
    return Resultado_Bematech == 1;
}

void TLibmp40fi300::EndComm(const QString& tipo)
{
    // For other kinds the port stays open.
    if (tipo == QLatin1String("NFCE"))
        Resultado_Bematech = biblioteca_->FechaPorta();
}

int TLibmp40fi300::ComandoTX_bema(const QString& estilo, const QString& texto, const QString& alinhamento)
{
    BibliotecaBematech& b = *biblioteca_;
    const bool centro = alinhamento == QLatin1String("C");
    // "N" and "n" take the same path and differ only in the last FormataTX argument (1 for "N", 0
    // for "n"); the reset is sent last so the next piece starts unformatted.
    if (estilo == QLatin1String("N") || estilo == QLatin1String("n")) {
        if (centro)
            Resultado_Bematech = b.ComandoTX(k_centro);
        Resultado_Bematech = b.AjustaLarguraPapel(k_larguraPapel);
        Resultado_Bematech = b.ComandoTX(k_espacamento18);
        Resultado_Bematech = b.FormataTX(texto + QStringLiteral("\r\n"), 1, 0, 0, 0,
                                         estilo == QLatin1String("N") ? 1 : 0);
        Resultado_Bematech = b.ComandoTX(k_reinicia);
    } else if (estilo == QLatin1String("qrc")) {
        Resultado_Bematech = b.ComandoTX(k_centro);
        Resultado_Bematech = b.ImprimeCodigoQRCODE(1, 5, 0, 10, 1, texto);
        Resultado_Bematech = b.ComandoTX(k_reinicia);
    } else if (estilo == QLatin1String("gui")) {
        Resultado_Bematech = b.AcionaGuilhotina(0);
    } else if (estilo == QLatin1String("gav")) {
        Resultado_Bematech = b.ComandoTX(k_gaveta);
    }
    // The pause runs for every style. An unknown style sends nothing and returns the previous
    // Resultado_Bematech unchanged.
    esperador().espera(k_esperaComando);
    // One box per print job: a printer that went away would otherwise stop
    // the operator once for every line of the receipt.
    if (Resultado_Bematech == 0 && !erroMostrado_) {
        erroMostrado_ = true;
        Dialogos().Caixa_Mensagem(QStringLiteral("Erro"),
                                  QStringLiteral("Problemas na impressão do caracter gráfico.\n"
                                                 "Possíveis causas: Impressora desligada, off-line ou sem papel"),
                                  1, 0);
    }
    return Resultado_Bematech;
}

int TLibmp40fi300::AbreRelatorioGerencial_NFC_e(const QString& porta)
{
    porta_ = portaGuardada(porta);
    erroMostrado_ = false;
    Resultado_Bematech = biblioteca_->IniciaPorta(porta_);
    // On failure the report is not marked open, and relatorioAberto_ keeps its old value.
    if (Resultado_Bematech != 1)
        return 1;
    relatorioAberto_ = true;
    return 0;
}

int TLibmp40fi300::RelatorioGerencial_NFC_e(const QString& texto)
{
    // Stops at the first block whose print does not return 1; blocks already sent stay printed.
    for (const QString& bloco : Blocos_Relatorio(texto, 10)) {
        if (ComandoTX_bema(QStringLiteral("n"), bloco, QStringLiteral("E")) != 1)
            return 1;
    }
    return 0;
}

int TLibmp40fi300::FechaRelatorioGerencial_NFC_e()
{
    // With no report open it only closes the port and reports success.
    if (!relatorioAberto_) {
        Resultado_Bematech = biblioteca_->FechaPorta();
        return 0;
    }
    // The flag is cleared before printing, so a failed feed still leaves the report closed. The
    // cut and close run either way, and only the feed's result decides the return.
    relatorioAberto_ = false;
    const int avanco = ComandoTX_bema(QStringLiteral("n"), QStringLiteral(" \r\n \r\n \r\n \r\n"),
                                      QStringLiteral("E"));
    Resultado_Bematech = biblioteca_->AcionaGuilhotina(0);
    Resultado_Bematech = biblioteca_->FechaPorta();
    return avanco == 1 ? 0 : 1;
}

bool TLibmp40fi300::Fim_de_Papel_TEF()
{
    Resultado_Bematech = biblioteca_->Le_Status();
    // Any other status, including a failed read, counts as having paper.
    return Resultado_Bematech == k_statusSemPapel;
}

TLibmp40fi300& LibMp40fi300()
{
    // Created on the first call and destroyed at program exit.
    static TLibmp40fi300 instancia;
    return instancia;
}
