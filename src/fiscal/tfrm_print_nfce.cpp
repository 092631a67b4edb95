/*
 * Sends receipt printing to the printer kind held in tipo_: Daruma, Bematech and Epson go through
 * their vendor layers, spooler printers go through a DocumentoSpooler, and A4 does nothing.
 * Open_nfce, Print_Line_nfce and Fecha_nfce are used in that order for one print job.
 * Imprimir_Documento_Extra sends a command to either the thermal path or the spooler document.
 * Imprimir_comandos_NFC_E switches the kind only while it opens the drawer. The single instance is
 * shared through frmPrintNFC_E.
 */
#include "fiscal/tfrm_print_nfce.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "base/dialogos.h"
#include "fiscal/escpos/texto_marcado.h"
#include "fiscal/framework_daruma.h"
#include "fiscal/tlib_daruma100.h"
#include "fiscal/tlib_mp40fi300.h"

#include <QFile>

namespace {

// Only these three kinds take Print_Line_nfce blocks; SPOOLER and A4 do not.
bool E_Termica(const QString& tipo)
{
    return tipo == TfrmPrintNFC_E::DARUMA || tipo == TfrmPrintNFC_E::BEMATECH ||
           tipo == TfrmPrintNFC_E::EPSON;
}

} // namespace

QString Texto_Daruma(const QString& texto, const QString& estilo, const QString& alinhamento)
{
    // The text is escaped before any tag is wrapped around it. The QR code escapes with the second
    // argument false, so its payload is not changed the same way plain text is.
    const QString seguro = Escapa_Texto_Marcado(texto);
    QString r;
    if (estilo == "N")
        r = "<b><c>" + seguro + "</b></c>";
    else if (estilo == "n")
        r = "<c>" + seguro + "</c>";
    else if (estilo == "qrc")
        r = "<qrcode>" + Escapa_Texto_Marcado(texto, false) + "<lmodulo>3</lmodulo></qrcode>";
    else if (estilo == "gui")
        r = "<gui></gui>";
    else if (estilo == "gav")
        r = "<g></g>";
    else if (estilo == "bmp")
        r = "<ggg></ggg>";
    else
        r = seguro;
    // Centring wraps whatever the style produced, tags included, so "qrc" with "C" becomes
    // <ce><qrcode>…</qrcode></ce>.
    if (alinhamento == "C")
        r = "<ce>" + r + "</ce>";
    return r;
}

TfrmPrintNFC_E& frmPrintNFC_E()
{
    // A function-local static, built on the first call and kept until the program exits.
    static TfrmPrintNFC_E instancia;
    return instancia;
}

QString TfrmPrintNFC_E::Arquivo_Cabecalho()
{
    return Caminho_Local(QStringLiteral("c:\\pelvacor\\Cab_Nfce.txt"));
}

QString TfrmPrintNFC_E::dados_cab_nfce() const
{
    QFile arquivo(Arquivo_Cabecalho());
    if (!arquivo.open(QIODevice::ReadOnly))
        return QString();
    QString texto = De_Cp1252(arquivo.readAll());
    // Lines are normalised to "\n" here and joined with "\r\n" below. A final newline leaves one
    // empty last element, which is dropped. For example, "A\r\nB\r\n" becomes "A\r\nB\r\n"
    // followed by 56 dashes. An empty file still returns the dash line alone.
    texto.replace("\r\n", "\n");
    QStringList linhas = texto.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    linhas << QString(56, '-');
    return linhas.join("\r\n");
}

bool TfrmPrintNFC_E::Open_nfce(const QString& porta)
{
    if (tipo_ == DARUMA) {
        eDefinirProduto_Daruma("DUAL");
        regAlterarValor_Daruma("DUAL\\ControleAutomatico", "1");
        regAlterarValor_Daruma("DUAL\\PortaComunicacao", porta);
        return eBuscarPortaVelocidade_DUAL_DarumaFramework() == 1;
    }
    if (tipo_ == BEMATECH) {
        LibMp40fi300().EndComm("NFCE");
        return LibMp40fi300().InitComm(porta, "NFCE");
    }
    if (tipo_ == EPSON) {
        LibDaruma100().EndComm("NFCE");
        return LibDaruma100().InitComm(porta, "NFCE");
    }
    if (tipo_ == SPOOLER) {
        const QString achada = DocumentoSpooler::Localiza_Impressora(porta);
        // Succeeds when the spooler reports "PDF" or the same name in any case. Any other name, or
        // nothing found, fails.
        if (achada.isEmpty() || (achada != "PDF" && achada.compare(porta, Qt::CaseInsensitive) != 0)) {
            Dialogos().Mensagem("Impressora: " + porta + " não foi localizada no Spooler do windows.");
            return false;
        }
        impressoraSpooler_ = porta;
        return true;
    }
    // Any kind not listed above counts as ready.
    return true; // A4
}

bool TfrmPrintNFC_E::Fecha_nfce()
{
    if (tipo_ == DARUMA) {
        regAlterarValor_Daruma("START\\Produto", "FS345");
        eFecharSerial_Daruma();
    } else if (tipo_ == BEMATECH) {
        LibMp40fi300().EndComm("NFCE");
    } else if (tipo_ == EPSON) {
        LibDaruma100().EndComm("NFCE");
    }
    return true;
}

bool TfrmPrintNFC_E::Print_Line_nfce(const QString& texto, const QString& estilo,
                                     const QString& alinhamento)
{
    if (tipo_ == DARUMA)
        return iImprimirTexto_DUAL_DarumaFramework(Texto_Daruma(texto, estilo, alinhamento), 0) == 1;
    if (tipo_ == BEMATECH)
        return LibMp40fi300().ComandoTX_bema(estilo, texto, alinhamento) == 1;
    // Epson needs both the sent flag and a successful last write to the port.
    if (tipo_ == EPSON)
        return LibDaruma100().ComandoTX_Epson(estilo, texto, alinhamento) == 1 &&
               LibDaruma100().ultimoEnvio() == 1;
    return false;
}

bool TfrmPrintNFC_E::Imprimir_Documento_Extra(const QString& comando, const QString& porta,
                                              const QStringList& textos)
{
    const QString cmd = comando.trimmed().toUpper();
    if (E_Termica(tipo_)) {
        if (cmd == "PRINT") {
            bool ok = true;
            // Groups of four are read from the start, and a short trailing group is ignored. With
            // 9 texts, only the groups at 0 and 4 print. The call comes before "&& ok" so that
            // every line is still printed after one fails.
            for (int i = 0; i + 3 < textos.size(); i += 4)
                ok = Print_Line_nfce(textos[i + 1], "n", textos[i + 3]) && ok;
            return ok;
        }
        if (cmd == "FECHAR") {
            // The drawer and cut results are ignored; only closing decides the return value.
            Print_Line_nfce(QString(), "gav", "E");
            Print_Line_nfce(QString(), "gui", "E");
            return Fecha_nfce();
        }
        return false;
    }
    if (tipo_ != SPOOLER)
        return false;
    if (cmd == "ABRIR") {
        // A document that is still open is dropped before a new one starts, so two documents never
        // overlap.
        if (documento_.aberto())
            documento_.cancela();
        if (!documento_.abre(porta)) {
            Dialogos().Mensagem("Impressora: " + porta + " não foi localizada no Spooler do windows.");
            return false;
        }
        return true;
    }
    // Every command after ABRIR needs an open document, so they return false until ABRIR succeeds.
    if (!documento_.aberto())
        return false;
    if (cmd == "PRINT") {
        for (int i = 0; i + 3 < textos.size(); i += 4)
            documento_.linha(textos[i].trimmed().toInt(), textos[i + 1], textos[i + 2].trimmed(),
                             textos[i + 3].trimmed().toUpper());
        return true;
    }
    if (cmd == "FONTE") {
        const int tamanho = textos.value(0).trimmed().toInt();
        // A size of zero, a negative size or an unreadable size falls back to 8.
        documento_.fonte(tamanho > 0 ? tamanho : 8,
                         textos.value(1).trimmed().toUpper() == "NEGRITO");
        return true;
    }
    if (cmd == "IMAGEM") {
        documento_.imagem(Caminho_Local(textos.value(1)));
        return true;
    }
    if (cmd == "FECHAR") {
        // Closes with a 65-underscore line at position 5 with mark "+".
        documento_.linha(5, QString(65, '_'), "+", "E");
        return documento_.fecha();
    }
    if (cmd == "CANCELA") {
        documento_.cancela();
        return true;
    }
    return false;
}

int TfrmPrintNFC_E::Imprimir_comandos_NFC_E(const QString& comando, const QString& porta,
                                            const QString& tipo)
{
    if (comando.trimmed().compare("gav", Qt::CaseInsensitive) != 0)
        return 1;
    // The kind is changed only for this command. It is restored directly afterwards, without
    // upper-casing, so the caller's setting comes back exactly as it was.
    const QString anterior = tipo_;
    setTipoImpressora(tipo);
    if (E_Termica(tipo_)) {
        if (Open_nfce(porta))
            Print_Line_nfce(QString(), "gav", "E");
        // The port is closed even when opening it failed.
        Fecha_nfce();
    } else if (tipo_ == SPOOLER) {
        DocumentoSpooler gaveta;
        if (gaveta.abre(porta)) {
            int y = 5;
            for (const QString& linha : QStringList{"... Gaveta ...", "...", "...", "..."}) {
                gaveta.textoEm(5, y, linha);
                // Each line goes below the last one by the font height plus 5.
                y += gaveta.alturaFonte() + 5;
            }
            gaveta.fecha();
        }
    }
    tipo_ = anterior;
    return 1;
}
