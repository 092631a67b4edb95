/*
 * Prints an NFC-e's DANFE. Imprimir_a_NFC_E rewrites the company header file, then imprimeVia
 * picks the thermal, spooler or A4 route by the printer kind, and repeats once for the
 * establishment copy after the first copy prints. The DANFENFE row is marked printed only after a
 * copy has printed. The spooler and A4 routes build the QR picture in a per-note file, delete it
 * when done, and keep in arquivoPdf_ the PDF name that the last printed copy reports.
 */
#include "nfce/danfe_nfce.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"
#include "fiscal/documento_spooler.h"
#include "fiscal/tfrm_print_nfce.h"
#include "nfce/danfe_a4.h"
#include "nfce/danfe_spooler.h"
#include "nfce/danfe_termica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString k_naoImpressa = QStringLiteral("DANFE da NFC-e não foi impressa.");

bool E_Termica(const QString& tipo)
{
    // The comparison is exact, so the kind must already be trimmed and upper-cased, as imprimeVia
    // does.
    return tipo == TfrmPrintNFC_E::DARUMA || tipo == TfrmPrintNFC_E::BEMATECH || tipo == TfrmPrintNFC_E::EPSON;
}

}  // namespace

bool Grava_Cabecalho_Nfce(const ConfigNfe& empresa)
{
    const QString arquivo = TfrmPrintNFC_E::Arquivo_Cabecalho();
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Lines are joined with CRLF, with one more after the last, and encoded as code page 1252; the
    // result is true only when every byte was written.
    const QByteArray dados = Para_Cp1252(Linhas_Cabecalho_Nfce(empresa).join(QStringLiteral("\r\n")) +
                                         QStringLiteral("\r\n"));
    return f.write(dados) == dados.size();
}

QString Arquivo_Qr_Code_Nfce(const QString& numero)
{
    return Caminho_Local(QStringLiteral("c:\\pelvacor\\qrCodekzt") + numero.trimmed() + QStringLiteral(".bmp"));
}

bool DanfeNfce::Imprimir_a_NFC_E(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                                 const ValoresEmissorDanfe& emissor)
{
    // The header file of the other documents follows the company of this note.
    Grava_Cabecalho_Nfce(empresa);
    // Cleared first so arquivoPdf() does not report a file from an earlier print.
    arquivoPdf_.clear();
    bool impressa = imprimeVia(args, nota, empresa, emissor);
    // The second copy is tried only if the first printed; with via 2 the layouts leave the items
    // out unless imprimirItens is set.
    if (impressa && args.viaEstabelecimento) {
        ArgumentosDanfe segunda = args;
        segunda.via = 2;
        segunda.viaEstabelecimento = false;
        segunda.textoVia = QStringLiteral("Via estabelecimento");
        impressa = imprimeVia(segunda, nota, empresa, emissor);
    }
    if (!impressa)
        Dialogos().Mensagem(k_naoImpressa);
    return impressa;
}

bool DanfeNfce::imprimeVia(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                           const ValoresEmissorDanfe& emissor)
{
    const QString tipo = args.tipoImpressora.trimmed().toUpper();
    // An unknown kind reaches no route and returns false, leaving the row unmarked.
    frmPrintNFC_E().setTipoImpressora(tipo);
    bool impressa = false;
    if (E_Termica(tipo))
        impressa = imprimeTermica(args, nota, empresa, emissor);
    else if (tipo == TfrmPrintNFC_E::SPOOLER)
        impressa = imprimeSpooler(args, nota, empresa, emissor);
    else if (tipo == TfrmPrintNFC_E::A4)
        impressa = imprimeA4(args, nota, empresa, emissor);
    if (impressa)
        Dar_update_de_impressao(nota.tblNotas);
    return impressa;
}

bool DanfeNfce::imprimeTermica(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                               const ValoresEmissorDanfe& emissor)
{
    TfrmPrintNFC_E& impressora = frmPrintNFC_E();
    // The form is closed even when opening failed.
    if (!impressora.Open_nfce(args.porta)) {
        impressora.Fecha_nfce();
        return false;
    }
    // A block that did not print ends the DANFE: the rest would be a receipt
    // with a hole in it, and the note must stay printable again.
    bool ok = true;
    for (const BlocoDanfe& b : Blocos_Danfe_Termica(args, nota, empresa, emissor)) {
        if (!impressora.Print_Line_nfce(b.texto, b.estilo, b.alinhamento)) {
            ok = false;
            break;
        }
    }
    // Closing runs whatever the blocks did; true needs both a successful close and every block
    // printed.
    return impressora.Fecha_nfce() && ok;
}

bool DanfeNfce::imprimeSpooler(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                               const ValoresEmissorDanfe& emissor)
{
    if (!frmPrintNFC_E().Open_nfce(args.porta))
        return false;
    DocumentoSpooler documento;
    if (!documento.abre(args.porta))
        return false;
    // The QR file is removed after fecha, whether or not closing succeeded.
    const QString qr = Arquivo_Qr_Code_Nfce(nota.tblNotas.nro_not);
    Compoe_Danfe_Spooler(documento, args, nota, empresa, emissor, qr);
    const bool ok = documento.fecha();
    QFile::remove(qr);
    if (ok)
        arquivoPdf_ = documento.arquivoPdf();
    return ok;
}

bool DanfeNfce::imprimeA4(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                          const ValoresEmissorDanfe& emissor)
{
    const QString qr = Arquivo_Qr_Code_Nfce(nota.tblNotas.nro_not);
    const ResultadoA4 r = Imprime_Danfe_A4(args, nota, empresa, emissor, qr);
    QFile::remove(qr);
    // A printer name the spooler lacks gets its own message; the general not-printed message then
    // follows if impresso is false.
    if (!r.impressoraAchada)
        Dialogos().Mensagem(QStringLiteral("Impressora: ") + args.porta +
                            QStringLiteral(" não foi localizada no Spooler do windows."));
    if (r.impresso)
        arquivoPdf_ = r.arquivoPdf;
    return r.impresso;
}

bool DanfeNfce::Dar_update_de_impressao(const RegistroNotas& nota)
{
    try {
        // Number and series are trimmed and passed through Inteiro_Zero before entering the
        // condition; modelo_nf=65 keeps other models' rows out.
        const QString condicao = QStringLiteral("     nro_nota=") + Inteiro_Zero(nota.nro_not.trimmed()) +
                                 QStringLiteral(" and serie_nota=") + Inteiro_Zero(nota.serie_not.trimmed()) +
                                 QStringLiteral(" and modelo_nf=65");
        dtm_.UPDATEFILE(QStringLiteral("DANFENFE"),
                        QStringLiteral("Status_nfe=5, des_Status_nfe=") + Aspas(QStringLiteral("NFCE IMPRESSA")),
                        condicao);
    } catch (const Exception&) {
        return false;
    }
    // An Exception from the update returns false without committing; otherwise the result is the
    // commit's.
    return dtm_.dtmNFECommit();
}
