/*
 * Turns the emitter's stored values of a note into a ValoresEmissorDanfe, and answers contingency,
 * test environment and authorisation time from them for every DANFE layout.
 */
#include "nfce/danfe_dados.h"

#include "nfce/frm_nfe_2g.h"

bool ValoresEmissorDanfe::emContingencia() const
{
    // Trimmed and compared without regard to case, so " sim " counts; any other text, empty
    // included, means normal issue.
    return Contingencia.trimmed().compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
}

bool ValoresEmissorDanfe::ambienteDeTeste() const
{
    // value(2) gives an empty string when there are fewer than three parts, and a part without "="
    // gives -1, so both read as not a test.
    const QString parametro = Linha_Url_Pesquisa.split(QLatin1Char('&')).value(2);
    const qsizetype igual = parametro.indexOf(QLatin1Char('='));
    return igual >= 0 && parametro.mid(igual + 1).trimmed() == QLatin1String("2");
}

QString ValoresEmissorDanfe::horaAutorizacao() const { return dhRecebimento.mid(11, 8); }

ValoresEmissorDanfe Le_Valores_Emissor_Danfe(TfrmNFE_2G& nfe, const QString& cnpj, qint64 numero,
                                             const QString& serie)
{
    const auto valor = [&](const char* coluna) {
        return nfe.Numero_do_Status(cnpj, QLatin1String(coluna), QStringLiteral("65"), numero, serie);
    };
    ValoresEmissorDanfe v;
    v.chave_nfe = valor("chave_nfe").trimmed();
    v.nProtocolo = valor("nProtocolo").trimmed();
    // The QR content goes to the printer exactly as the emitter wrote it.
    v.Linha_Url_Pesquisa = valor("memo_resp^Linha_Url_Pesquisa");
    v.dhRecebimento = valor("memo_resp^dhRecebimento").trimmed();
    v.msn_trib = valor("memo_resp^msn_trib").trimmed();
    v.url_Estado = valor("memo_resp^url_Estado").trimmed();
    v.Contingencia = valor("memo_resp^Contingencia").trimmed();
    return v;
}
