/*
 * Drives the Epson printer through BibliotecaEpson. Text blocks and managerial-report lines are
 * wrapped in tags after escaping. Resultado_Epson holds the last library result for outside
 * readers. The stored port lets the report and paper routines reopen the printer. The managerial
 * report is opened, written and then closed, and relatorioAberto_ tracks whether it is open.
 */
#include "fiscal/tlib_daruma100.h"

#include "fiscal/biblioteca_epson.h"
#include "fiscal/blocos_relatorio.h"
#include "fiscal/escpos/texto_marcado.h"

int Resultado_Epson = 0;

namespace {

constexpr int k_statusPronta = 24;
constexpr int k_statusSemPapel = 32;

// Every text from data is escaped before it is tagged: a customer named
// "<gui></gui>" must print, not cut the paper.
QString texto(const QString& t) { return Escapa_Texto_Marcado(t, true); }

}  // namespace

TLibDaruma100::TLibDaruma100() : biblioteca_(std::make_unique<BibliotecaEpson>()) {}

TLibDaruma100::~TLibDaruma100() = default;

int TLibDaruma100::ultimoEnvio() const { return biblioteca_->ultimaEscrita(); }

bool TLibDaruma100::InitComm(const QString& porta, const QString& tipo)
{
    if (tipo != QLatin1String("NFCE"))
        return false;
    // The port is kept even if opening fails, and the report routines reopen with it later.
    porta_ = porta;
    Resultado_Epson = biblioteca_->IniciaPorta(porta_);
    return Resultado_Epson == 1;
}

void TLibDaruma100::EndComm(const QString& tipo)
{
    if (tipo == QLatin1String("NFCE"))
        Resultado_Epson = biblioteca_->FechaPorta();
}

int TLibDaruma100::ComandoTX_Epson(const QString& estilo, const QString& t, const QString& alinhamento)
{
    // enviado_ is not reset here. Once a text has gone out, later calls return 1 and send the
    // buffer, and the buffer is empty for "gav" or an unknown style.
    buffer_.clear();
    const bool centro = alinhamento == QLatin1String("C");
    // "</ce>" closes every text, centred or not, as the printer expects.
    if (estilo == QLatin1String("N")) {
        buffer_ = (centro ? QStringLiteral("<ce><c><b>") : QStringLiteral("<c><b>")) + texto(t) +
                  QStringLiteral("</b></c></ce>\n");
        enviado_ = 1;
    } else if (estilo == QLatin1String("n")) {
        buffer_ = (centro ? QStringLiteral("<ce><c>") : QStringLiteral("<c>")) + texto(t) +
                  QStringLiteral("</c></ce>\n");
        enviado_ = 1;
    } else if (estilo == QLatin1String("qrc")) {
        buffer_ = QStringLiteral("<ce><qrcode>") + Escapa_Texto_Marcado(t, false) +
                  QStringLiteral("<lmodulo>4</lmodulo></qrcode></ce>\n");
        enviado_ = 1;
    } else if (estilo == QLatin1String("gui")) {
        buffer_ = QStringLiteral("<gui></gui>\n");
        enviado_ = 1;
    } else if (estilo == QLatin1String("gav")) {
        Resultado_Epson = biblioteca_->Gaveta();
    }
    // Once something was sent, every command goes to the library, even with
    // an empty buffer.
    if (enviado_ == 1)
        Resultado_Epson = biblioteca_->ImprimeTextoTag(buffer_);
    return enviado_;
}

int TLibDaruma100::AbreRelatorioGerencial_NFC_e()
{
    if (relatorioAberto_)
        return 0;
    // Reopens on the last port given to InitComm. The 1 comes back only when that opening fails.
    if (!InitComm(porta_, QStringLiteral("NFCE")))
        return 1;
    relatorioAberto_ = true;
    return 0;
}

int TLibDaruma100::RelatorioGerencial_NFC_e(const QString& t)
{
    // Each block is condensed and written separately. Write failures stay in Resultado_Epson and
    // the return value is still 0.
    for (const QString& bloco : Blocos_Relatorio(t, 10))
        Resultado_Epson = biblioteca_->ImprimeTextoTag(QStringLiteral("<c>") + texto(bloco) +
                                                       QStringLiteral("</c></ce>\n"));
    return 0;
}

int TLibDaruma100::FechaRelatorioGerencial_NFC_e()
{
    buffer_.clear();
    // Three blank lines and the cut are sent only while a report is open, but the port is closed
    // in every case.
    if (relatorioAberto_) {
        relatorioAberto_ = false;
        Resultado_Epson = biblioteca_->ImprimeTextoTag(
            QStringLiteral("<c> \r\n \r\n \r\n</c></ce>\n<gui></gui>\n"));
    }
    Resultado_Epson = biblioteca_->FechaPorta();
    return 0;
}

bool TLibDaruma100::Fim_de_Papel_TEF()
{
    // Reading the status opens the port and marks the report open, so a later
    // FechaRelatorioGerencial_NFC_e will feed and cut.
    if (!relatorioAberto_ && InitComm(porta_, QStringLiteral("NFCE")))
        relatorioAberto_ = true;
    Resultado_Epson = biblioteca_->Le_Status();
    return Resultado_Epson == k_statusSemPapel;
}

bool TLibDaruma100::ImpressoraEstaAtiva_TEF(const QString& porta)
{
    // The result of opening is ignored, and the port given here replaces the stored one.
    InitComm(porta, QStringLiteral("NFCE"));
    Resultado_Epson = biblioteca_->Le_Status();
    const bool pronta = Resultado_Epson == k_statusPronta;
    EndComm(QStringLiteral("NFCE"));
    return pronta;
}

TLibDaruma100& LibDaruma100()
{
    static TLibDaruma100 instancia;
    return instancia;
}
