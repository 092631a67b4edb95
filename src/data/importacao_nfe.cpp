/*
 * Reads the installation's data files through ArquivoDeLinhas and loads them into the invoice
 * database. CEP lines are checked by a regular expression and run as statements; the rate and NCM
 * tables are split on ";" and written as NcmImposto rows through INSERTFILE. Each import tallies
 * lines read, rows written and invalid lines in a ResultadoImportacao, catching only Firebird
 * errors per line. Progress goes to an optional ProgressoAtualizacao, commits use commitRetaining
 * on ibtNFE, and the count of skipped lines ends in a dialog.
 */
#include "data/importacao_nfe.h"

#include "base/erros.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "base/dialogos.h"
#include "base/textos.h"
#include "data/atualizacao.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"
#include "data/tabelas_ibge.h"

#include <QRegularExpression>

ArquivoDeLinhas::ArquivoDeLinhas(const QString& caminho) : arquivo_(Caminho_Local(caminho))
{
    // The open is in binary mode, so readLine keeps the line endings. A failed open only surfaces
    // in exigeAberto; until then proxima returns false at once.
    aberto_ = arquivo_.open(QIODevice::ReadOnly);
}

void ArquivoDeLinhas::exigeAberto(const QString& caminho) const
{
    // A file that is there but cannot be read is a failure, never "concluído".
    if (!aberto_)
        throw EInOutError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo_.errorString()));
}

bool ArquivoDeLinhas::proxima(QString& linha)
{
    if (!aberto_ || arquivo_.atEnd())
        return false;
    QByteArray bytes = arquivo_.readLine();
    // Every trailing CR and LF is removed, not only one, so "abc\r\n" and "abc\n" both give "abc".
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    linha = De_Cp1252(bytes);
    // Counts from 1: after the first proxima numeroLinha is 1, which the imports use to skip the
    // header.
    ++numero_;
    return true;
}

QString Aviso_Linhas_Invalidas(const QString& arquivo, int linhas)
{
    return QStringLiteral("Arquivo %1: %2 linha(s) inválida(s) ignorada(s).").arg(arquivo).arg(linhas);
}

std::optional<QString> Comando_Insert_Cep(const QString& linha)
{
    // Values are quoted texts (apostrophes doubled inside) or plain numbers, so
    // the whole line is one insert into CEP and nothing else.
    static const QRegularExpression padrao(
        QStringLiteral(R"(^\s*(INSERT\s+INTO\s+CEP\s*)"
                       R"((?:\(\s*[A-Z_][A-Z0-9_$]*(?:\s*,\s*[A-Z_][A-Z0-9_$]*)*\s*\)\s*)?)"
                       R"(VALUES\s*\(\s*(?:'(?:[^']|'')*'|[+-]?[0-9]+(?:\.[0-9]+)?))"
                       R"((?:\s*,\s*(?:'(?:[^']|'')*'|[+-]?[0-9]+(?:\.[0-9]+)?))*\s*\)))"
                       R"(\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Group 1 is the statement without leading spaces or the final ";": «insert into cep values
    // ('A''B', 12);» gives «insert into cep values ('A''B', 12)». A table such as CEP2, or a
    // second statement after the ";", fails the anchored match.
    const QRegularExpressionMatch m = padrao.match(linha);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

namespace {

void Avanca(ProgressoAtualizacao* progresso, int atual)
{
    if (progresso)
        progresso->avanco(atual, 0);
}

void Etapa(ProgressoAtualizacao* progresso, const QString& texto)
{
    if (progresso)
        progresso->etapa(texto);
}

void Avisa_Invalidas(const QString& caminho, int linhas)
{
    if (linhas > 0)
        Dialogos().Mensagem(Aviso_Linhas_Invalidas(caminho.section(QLatin1Char('/'), -1), linhas));
}

// A rate as the file gives it: empty or a number with a decimal point.
bool Aliquota_Valida(const QString& valor)
{
    // Matches "", "12", "12.5" and ".5", but not "12.", "12,5" or "-1"; the callers put "0" in
    // front, so "" is written as "0" and ".5" as "0.5".
    static const QRegularExpression numero(QStringLiteral(R"(^[0-9]*(\.[0-9]+)?$)"));
    return numero.match(valor).hasMatch();
}

// The NCM of a field: its digits as a number; 0 without digits, -1 when they
// do not fit the integer column.
qint64 Ncm_Do_Campo(const QString& campo)
{
    const QString digitos = Apenas_Digitos(campo);
    // Nine digits reach at most 999999999, under the 32-bit limit 2147483647; a tenth digit could
    // pass it.
    if (digitos.size() > 9)
        return -1;
    return digitos.toLongLong();
}

// Runs a statement built from one line of a file; a statement the database
// refuses (a value too long, a bad number) makes the line invalid.
bool Grava_Linha(TdtmNFE& dtm, const QString& tabela, const QStringList& pares)
{
    try {
        dtm.INSERTFILE(tabela, pares);
        return true;
    } catch (const fb::ErroFirebird&) {
        return false;
    }
}

bool Existe_Ncm(TdtmNFE& dtm, const QString& condicao)
{
    const bool existe = dtm.SelectFile(QStringLiteral("2"), QStringLiteral("NcmImposto"), condicao);
    dtm.qrySelect2.fecha();
    return existe;
}

}  // namespace

const QStringList& Ufs_Importacao_Impostos()
{
    static const QStringList ufs{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PE", "PI", "PB", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs;
}

ResultadoImportacao Importa_Ceps(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso)
{
    ResultadoImportacao r;
    ArquivoDeLinhas leitor(arquivo);
    // An unreadable file throws here, before any line is counted or the closing message is shown.
    leitor.exigeAberto(arquivo);
    QString linha;
    while (leitor.proxima(linha)) {
        // Every line counts as read; only lines starting with "INSERT INTO" (any case, no leading
        // space) are tried, and only those can be written or invalid.
        ++r.linhasLidas;
        if (linha.left(11).toUpper() == QLatin1String("INSERT INTO")) {
            const std::optional<QString> comando = Comando_Insert_Cep(linha);
            bool gravou = false;
            if (comando) {
                try {
                    // qryprocesso is closed before its SQL is replaced; a refused statement leaves
                    // gravou false, so the line counts as invalid.
                    dtm.qryprocesso.fecha();
                    dtm.qryprocesso.SQL = QStringList{*comando};
                    dtm.qryprocesso.executa();
                    gravou = true;
                } catch (const fb::ErroFirebird&) {
                }
            }
            gravou ? ++r.registrosGravados : ++r.linhasInvalidas;
        }
        if (r.linhasLidas % 500 == 0) {
            Avanca(progresso, r.linhasLidas);
            dtm.ibtNFE.commitRetaining();
        }
    }
    dtm.ibtNFE.commitRetaining();
    Dialogos().Mensagem(QStringLiteral("Importacao de Ceps concluído."));
    Avisa_Invalidas(arquivo, r.linhasInvalidas);
    return r;
}

ResultadoImportacao Importa_Media_Impostos(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso)
{
    ResultadoImportacao r;
    ArquivoDeLinhas leitor(arquivo);
    leitor.exigeAberto(arquivo);
    QString linha;
    while (leitor.proxima(linha)) {
        // The first line and blank lines are skipped before counting, so linhasLidas holds data
        // lines only.
        if (leitor.numeroLinha() == 1 || linha.trimmed().isEmpty())
            continue;  // header
        ++r.linhasLidas;
        const QStringList campos = linha.split(QLatin1Char(';'));
        // Fewer than five fields give NCM 0, which the test below treats as invalid, like an NCM
        // that is too long (-1).
        const qint64 ncm = campos.size() >= 5 ? Ncm_Do_Campo(campos[0]) : 0;
        const QString nacional = campos.value(3).trimmed(), importado = campos.value(4).trimmed();
        if (ncm <= 0 || !Aliquota_Valida(nacional) || !Aliquota_Valida(importado)) {
            ++r.linhasInvalidas;
            continue;
        }
        // Any NcmImposto row with this NCM, of any state, stops the insert; such a line is neither
        // written nor invalid.
        if (!Existe_Ncm(dtm, QStringLiteral("nro_ncm=") + Inteiro_Sql(ncm))) {
            const bool gravou = Grava_Linha(dtm, QStringLiteral("NcmImposto"),
                                            {QStringLiteral("nro_ncm"), Inteiro_Sql(ncm),
                                             QStringLiteral("nro_ncm_str"), Zeros_A_Esquerda(ncm, 8),
                                             QStringLiteral("Aliq_Nac"), QLatin1Char('0') + nacional,
                                             QStringLiteral("Aliq_Imp"), QLatin1Char('0') + importado});
            gravou ? ++r.registrosGravados : ++r.linhasInvalidas;
        }
        // Lines rejected above continue before this test, so a multiple of 500 reached on one of
        // them shows no progress.
        if (r.linhasLidas % 500 == 0)
            Avanca(progresso, r.linhasLidas);
    }
    dtm.ibtNFE.commitRetaining();
    Avisa_Invalidas(arquivo, r.linhasInvalidas);
    return r;
}

namespace {

void Importa_Impostos_Do_Estado(TdtmNFE& dtm, const QString& caminho, const QString& nomeArquivo,
                                const QString& uf, ProgressoAtualizacao* progresso, ResultadoImportacao& r)
{
    const QString codigoUf = BuscaEstado(0, uf);
    Etapa(progresso, QStringLiteral("Importando NCM imposto de: ") + nomeArquivo);
    ArquivoDeLinhas leitor(caminho);
    leitor.exigeAberto(caminho);
    QString linha;
    int invalidas = 0;
    while (leitor.proxima(linha)) {
        const int n = leitor.numeroLinha();
        const QStringList campos = linha.split(QLatin1Char(';'));
        const qint64 ncm = Ncm_Do_Campo(campos.value(0));
        if (n > 1 && ncm < 0) {
            ++r.linhasLidas;
            ++invalidas;
        } else if (n > 1 && ncm > 0) {
            ++r.linhasLidas;
            const QString nacional = campos.value(4).trimmed(), importado = campos.value(5).trimmed(),
                          estadual = campos.value(6).trimmed();
            // campos.value gives "" for a missing field, which Aliquota_Valida accepts, so the
            // field count is checked on its own.
            if (campos.size() < 7 || !Aliquota_Valida(nacional) || !Aliquota_Valida(importado) ||
                !Aliquota_Valida(estadual)) {
                ++invalidas;
            } else if (!Existe_Ncm(dtm, QStringLiteral("c_uf=%1 and nro_ncm=0%2").arg(codigoUf, Inteiro_Sql(ncm)))) {
                const bool gravou = Grava_Linha(dtm, QStringLiteral("NcmImposto"),
                                                {QStringLiteral("nro_ncm"), Inteiro_Sql(ncm),
                                                 QStringLiteral("nro_ncm_str"), Zeros_A_Esquerda(ncm, 8),
                                                 QStringLiteral("c_uf"), codigoUf,
                                                 QStringLiteral("x_uf"), uf,
                                                 QStringLiteral("Aliq_Nac"), QLatin1Char('0') + nacional,
                                                 QStringLiteral("Aliq_Imp"), QLatin1Char('0') + importado,
                                                 QStringLiteral("Aliq_Est"), QLatin1Char('0') + estadual});
                gravou ? ++r.registrosGravados : ++invalidas;
            }
        }
        if (n % 1000 == 0) {
            dtm.ibtNFE.commitRetaining();
            Etapa(progresso, QStringLiteral("Importando NCM imposto de:%1   : %2").arg(nomeArquivo).arg(n));
        }
    }
    dtm.ibtNFE.commitRetaining();
    // This file's invalid lines join the shared total and get a message of their own.
    r.linhasInvalidas += invalidas;
    Avisa_Invalidas(nomeArquivo, invalidas);
}

}  // namespace

ResultadoImportacao Importa_Impostos_Estados(TdtmNFE& dtm, const QString& pasta, ProgressoAtualizacao* progresso)
{
    ResultadoImportacao r;
    for (const QString& uf : Ufs_Importacao_Impostos()) {
        const QString nome = QStringLiteral("TabelaIBPTax") + uf + QStringLiteral("14.2.a.csv");
        const QString caminho = Caminho_Local(Barra_Final(pasta) + QStringLiteral("Tabela_impostos/") + nome);
        // Only a missing file is skipped; a file that exists but cannot be opened throws in
        // exigeAberto and ends the remaining states.
        if (!QFile::exists(caminho)) {
            r.arquivosFaltando << nome;
            continue;
        }
        Importa_Impostos_Do_Estado(dtm, caminho, nome, uf, progresso, r);
    }
    if (!r.arquivosFaltando.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Tabelas de impostos não localizadas (estados não importados): ") +
                            r.arquivosFaltando.join(QStringLiteral(", ")));
    return r;
}

ResultadoImportacao Importa_Ncm_2017(TdtmNFE& dtm, const QString& arquivo, ProgressoAtualizacao* progresso)
{
    ResultadoImportacao r;
    ArquivoDeLinhas leitor(arquivo);
    leitor.exigeAberto(arquivo);
    QString linha;
    while (leitor.proxima(linha)) {
        if (leitor.numeroLinha() == 1 || linha.trimmed().isEmpty())
            continue;  // header
        ++r.linhasLidas;
        const QStringList campos = linha.split(QLatin1Char(';'));
        const qint64 ncm = Ncm_Do_Campo(campos.value(0));
        // A line with no NCM digits is counted as read but neither written nor invalid.
        if (ncm == 0)
            continue;
        if (ncm < 0) {
            ++r.linhasInvalidas;
            continue;
        }
        QString fim = campos.value(2).trimmed();
        if (fim.isEmpty())
            fim = QStringLiteral("01/01/2016");
        // Only the exact text "31/03/2017" excludes a code, so an empty end date, set to
        // "01/01/2016", is written.
        if (fim != QLatin1String("31/03/2017")) {
            // Here nro_ncm takes the eight-character Zeros_A_Esquerda form, and no existence test
            // is made: a row the database refuses counts as invalid.
            const bool gravou = Grava_Linha(dtm, QStringLiteral("NcmImposto"),
                                            {QStringLiteral("nro_ncm"), Zeros_A_Esquerda(ncm, 8),
                                             QStringLiteral("x_uf"), QStringLiteral("AT")});
            gravou ? ++r.registrosGravados : ++r.linhasInvalidas;
        }
        if (r.linhasLidas % 500 == 0)
            Avanca(progresso, r.linhasLidas);
    }
    // Written outside Grava_Linha, so a refusal of this marker row throws instead of being
    // counted.
    dtm.INSERTFILE(QStringLiteral("NcmImposto"),
                   {QStringLiteral("nro_ncm"), QStringLiteral("2017"), QStringLiteral("nro_ncm_str"),
                    QStringLiteral("NCM 2017")});
    dtm.ibtNFE.commitRetaining();
    Avisa_Invalidas(arquivo, r.linhasInvalidas);
    return r;
}
