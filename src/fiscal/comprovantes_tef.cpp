// Card-transaction receipts: on the fiscal printer (Bematech and Daruma
// models), on the NFC-e printer by brand, or on the spooler.
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/documento_spooler.h"
#include "fiscal/escpos/texto_marcado.h"
#include "fiscal/estado_fiscal_interno.h"
#include "fiscal/framework_daruma.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_daruma100.h"
#include "fiscal/tlib_mp40fi300.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Function-local static spooler document that lives for the whole program. Abrir_Gerencial_TEF
// opens it, Imprime_Spooler writes to it and Fechar_Relatorio_TEF closes it, so a document left
// open stays open between these calls.
DocumentoSpooler& Documento_Tef()
{
    static DocumentoSpooler documento;
    return documento;
}

// Read from the shared fiscal state on every call. Ativa_Nfce sets it, and activating a device
// that is not NFC-e clears it, so no brand branch below matches after that.
QString Marca() { return libFiscal().marcaNfce; }

// The amount of a linked receipt as the screen writes it ("1.234,56") or
// with a decimal point ("1234.56"): with a comma, points only group
// thousands; without one, several points group thousands too.
std::optional<double> Valor_Do_Comprovante(const QString& texto)
{
    // Example: "1.234,56" has a comma at index 5, so the whole part "1.234" passes the grouping
    // pattern and t becomes "1234.56". "1.234.567" has no comma but two points and becomes
    // "1234567". "1234.56" skips this block.
    QString t = texto.trimmed();
    if (t.contains(',') || t.count('.') > 1) {
        const qsizetype virgula = t.lastIndexOf(',');
        const QString inteira = (virgula < 0 ? t : t.left(virgula));
        // A malformed whole part such as "12,34,5" (whole part "12,34") or ",5" (empty whole part)
        // returns nullopt before any conversion.
        if (!QRegularExpression("^[0-9]{1,3}(\\.[0-9]{3})*$|^[0-9]+$").match(inteira).hasMatch())
            return std::nullopt;
        t = QString(inteira).remove('.') + (virgula < 0 ? QString() : "." + t.mid(virgula + 1));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0 || !QRegularExpression("^[0-9]+(\\.[0-9]*)?$").match(t).hasMatch())
        return std::nullopt;
    return v;
}

int Imprime_Daruma(const QString& texto)
{
    QString t = texto;
    t.replace("\r\n", "\n");
    // After CRLF is normalised, a trailing line break would leave one empty last element. It is
    // dropped so that no blank block is sent, and empty text sends nothing and returns 0.
    QStringList linhas = t.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (int i = 0; i < linhas.size(); i += 10) {
        const QString bloco = "<c>" + Escapa_Texto_Marcado(linhas.mid(i, 10).join("\n")) + "</c>";
        libFiscal().retornoDaruma = iImprimirTexto_DUAL_DarumaFramework(bloco, 0);
        // Stops at the first block the framework does not answer with 1. Blocks sent before it
        // stay printed.
        if (libFiscal().retornoDaruma != 1)
            return 1;
    }
    return 0;
}

int Imprime_Spooler(const QString& texto, int tamanho)
{
    DocumentoSpooler& doc = Documento_Tef();
    // Only works after Abrir_Gerencial_TEF opened the document. Otherwise it fails without
    // printing.
    if (!doc.aberto())
        return 1;
    doc.fonte(tamanho, false);
    // Pen width 1 for sizes up to 7 and 2 above; Imprimir_Vinculado_TEF passes 7.
    doc.larguraCaneta(tamanho <= 7 ? 1 : 2);
    QString t = texto;
    t.replace("\r\n", "\n");
    for (const QString& linha : t.split('\n')) {
        // A new page starts once the position passes the page height less 5, and printing resumes
        // at 5.
        if (doc.posicao() > doc.alturaPagina() - 5) {
            doc.novaPagina();
            doc.setPosicao(5);
        }
        doc.textoEm(5, doc.posicao(), linha);
        doc.setPosicao(doc.posicao() + doc.alturaFonte());
    }
    // The last position is kept in the shared state so later printing continues below this text.
    libFiscal().posicaoLinha = doc.posicao();
    return 0;
}

} // namespace

bool Impressora_Ativa_TEF()
{
    try {
        // Connected within the 1000 passed to EmLinha counts as active. Any exception answers
        // false.
        if (Ecf_Com_Tef())
            return Ecf().EmLinha(1000);
        if (Nfce_Com_Tef()) {
            if (Marca() == "DARUMA") return rStatusImpressora_DUAL_DarumaFramework() == 1;
            if (Marca() == "BEMATECH") return LibMp40fi300().InitComm(libFiscal().porta, "NFCE");
            // A SPOOLER brand, an unknown brand, or a device with neither card mode all fall
            // through to true.
            if (Marca() == "EPSON") return LibDaruma100().ImpressoraEstaAtiva_TEF(libFiscal().porta);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool Fim_de_Papel_TEF()
{
    try {
        if (Ecf_Com_Tef())
            return !Ecf().EmLinha(1000);
        if (Nfce_Com_Tef()) {
            if (Marca() == "DARUMA") {
                QString resposta;
                rConsultaStatusImpressora_DUAL_DarumaFramework("4", "0", resposta);
                // The status reply starting with '1' is read as end of paper.
                return resposta.startsWith('1');
            }
            if (Marca() == "BEMATECH") {
                LibMp40fi300().InitComm(libFiscal().porta, "NFCE");
                return LibMp40fi300().Fim_de_Papel_TEF();
            }
            if (Marca() == "EPSON") return LibDaruma100().Fim_de_Papel_TEF();
        }
    } catch (const std::exception&) {
        // An error counts as out of paper.
        return true;
    }
    return false;
}

int Abrir_Vinculado_TEF(const QString& indicePagamento, const QString& valor, const QString& coo)
{
    if (Ecf_Com_Tef()) {
        // Unparseable amounts fail with 1 before the device is touched.
        const std::optional<double> v = Valor_Do_Comprovante(valor);
        if (!v)
            return 1;
        try {
            Ecf().AbreCupomVinculado(coo, indicePagamento, *v);
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    }
    if (Nfce_Com_Tef())
        return Abrir_Gerencial_TEF();
    return 0;
}

int Abrir_Gerencial_TEF()
{
    TLibFiscal& lib = libFiscal();
    if (Ecf_Com_Tef()) {
        try {
            Ecf().AbreRelatorioGerencial();
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    }
    if (!Nfce_Com_Tef())
        return 0;
    int r = 1;
    if (Marca() == "DARUMA") {
        // The port is written to the framework's settings before the search. Success sets
        // relatorioAberto, which Fechar_Relatorio_TEF checks before feeding the paper.
        regAlterarValor_Daruma("DUAL\\PortaComunicacao", lib.porta);
        lib.retornoDaruma = eBuscarPortaVelocidade_DUAL_DarumaFramework();
        lib.relatorioAberto = lib.retornoDaruma == 1;
        r = lib.relatorioAberto ? 0 : 1;
    } else if (Marca() == "BEMATECH") {
        r = LibMp40fi300().AbreRelatorioGerencial_NFC_e(lib.porta);
    } else if (Marca() == "EPSON") {
        r = LibDaruma100().AbreRelatorioGerencial_NFC_e();
    } else if (Marca() == "SPOOLER") {
        DocumentoSpooler& doc = Documento_Tef();
        // A document left open from an earlier receipt is discarded rather than reused.
        if (doc.aberto())
            doc.cancela();
        r = doc.abre(lib.porta) ? 0 : 1;
        // The position is reset even when opening failed. relatorioAberto follows the result.
        doc.setPosicao(5);
        lib.posicaoLinha = 5;
        lib.relatorioAberto = r == 0;
    }
    // The card services start their receipts with the company's short
    // header themselves: opening prints none, so it is never printed twice.
    return r;
}

int Imprimir_Gerencial_TEF(const QString& texto, int tamanhoFonte)
{
    if (Ecf_Com_Tef()) {
        try {
            // Blocks of 3 lines each, per Blocos_De_Texto. An exception midway returns 1 with the
            // earlier blocks already printed.
            for (const QString& bloco : Blocos_De_Texto(texto, "TEF"))
                Ecf().LinhaRelatorioGerencial(bloco);
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    }
    if (!Nfce_Com_Tef())
        return 0;
    if (Marca() == "DARUMA") return Imprime_Daruma(texto);
    if (Marca() == "BEMATECH") return LibMp40fi300().RelatorioGerencial_NFC_e(texto);
    if (Marca() == "EPSON") return LibDaruma100().RelatorioGerencial_NFC_e(texto);
    // The font size is used only by the spooler, and an unknown brand returns 0.
    if (Marca() == "SPOOLER") return Imprime_Spooler(texto, tamanhoFonte);
    return 0;
}

int Imprimir_Vinculado_TEF(const QString& texto)
{
    if (Ecf_Com_Tef()) {
        try {
            for (const QString& bloco : Blocos_De_Texto(texto, "TEF"))
                Ecf().LinhaCupomVinculado(bloco);
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    }
    if (Nfce_Com_Tef())
        return Imprimir_Gerencial_TEF(texto, 7);
    return 0;
}

int Fechar_Relatorio_TEF()
{
    TLibFiscal& lib = libFiscal();
    if (Ecf_Com_Tef()) {
        try {
            // Nothing open is nothing to close: the device refuses the
            // command then, which is no failure of the receipt.
            if (Ecf().Estado() != EstadoEcf::estRelatorio)
                return 0;
            Ecf().FechaRelatorio();
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    }
    if (!Nfce_Com_Tef())
        return 0;
    if (Marca() == "DARUMA") {
        if (lib.relatorioAberto) {
            // The flag is cleared first, so a second close does nothing. The feed and cut results
            // are ignored and 0 is always returned.
            lib.relatorioAberto = false;
            iImprimirTexto_DUAL_DarumaFramework("<c>\r\n\r\n</c>", 0);
            iImprimirTexto_DUAL_DarumaFramework("<gui></gui>", 0);
        }
        return 0;
    }
    if (Marca() == "BEMATECH") return LibMp40fi300().FechaRelatorioGerencial_NFC_e();
    if (Marca() == "EPSON") return LibDaruma100().FechaRelatorioGerencial_NFC_e();
    if (Marca() == "SPOOLER") {
        DocumentoSpooler& doc = Documento_Tef();
        // A document that is not open counts as printed. The flag is cleared even when closing
        // fails.
        const bool impresso = !doc.aberto() || doc.fecha();
        lib.relatorioAberto = false;
        return impresso ? 0 : 1;
    }
    return 0;
}
