/*
 * Reads a scenario text into per-kind lists of answers, parses request file names into kind,
 * digits, number and series, and builds the name and text of each answer. De_Texto fills
 * respostas_, and proxima then hands out a kind's answers in order, counting them in usadas_ so
 * that the last answer repeats; a kind with no lines falls back to Padrao. Texto_Resposta turns
 * the chosen answer into KEY=VALUE lines. For an authorised nfce or consulta it first adds a
 * made-up access key, a DANFE memo and a protocol, unless the scenario already gives them.
 */
#include "cenario_emissor.h"

#include "base/cp1252.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <stdexcept>

// The series is the first three of twelve digits and the number is the last nine. For example,
// "nfce001000000042#123.txt" gives meio "001000000042", numero 42, serie 1 and cnpj "123". A
// nine-digit middle gives serie 0. A name that does not match returns an empty tipo, which callers
// use to skip the file.
PedidoEmissor Le_Nome_Pedido(const QString& nomeArquivo)
{
    static const QRegularExpression padrao(
        QStringLiteral("^(nfce|cancel|consulta|email|status|restart)(\\d{9}|\\d{12})#(\\d*)\\.txt$"),
        QRegularExpression::CaseInsensitiveOption);
    PedidoEmissor p;
    const QRegularExpressionMatch m = padrao.match(nomeArquivo);
    if (!m.hasMatch())
        return p;
    p.tipo = m.captured(1).toLower();
    p.meio = m.captured(2);
    p.cnpj = m.captured(3);
    p.numero = p.meio.right(9).toLongLong();
    p.serie = p.meio.size() == 12 ? p.meio.left(3).toInt() : 0;
    return p;
}

QString Nome_Resposta(const PedidoEmissor& pedido, bool alternativo)
{
    static const QMap<QString, QString> nomes{{QStringLiteral("nfce"), QStringLiteral("resp-nota")},
                                              {QStringLiteral("cancel"), QStringLiteral("resp-cancel")},
                                              {QStringLiteral("consulta"), QStringLiteral("resp-consulta")},
                                              {QStringLiteral("status"), QStringLiteral("resp-status")}};
    // email and restart are not in the map, so they get "" and no answer file is written.
    const QString nome = nomes.value(pedido.tipo);
    if (nome.isEmpty())
        return {};
    // The alternative name keeps only the last nine digits, so "001000000042" becomes "000000042".
    const QString meio = alternativo ? pedido.meio.right(9) : pedido.meio;
    return nome + meio + QLatin1Char('#') + pedido.cnpj + QStringLiteral(".txt");
}

namespace {

// Used when the scenario has no line for the kind; email and restart get mode "nenhuma".
RespostaEmissor Padrao(const QString& tipo)
{
    RespostaEmissor r;
    if (tipo == QLatin1String("nfce") || tipo == QLatin1String("consulta"))
        r.campos = {{QStringLiteral("RESULTADO"), QStringLiteral("100")},
                    {QStringLiteral("MENSAGEM"), QStringLiteral("Autorizado o uso da NF-e")}};
    else if (tipo == QLatin1String("cancel"))
        r.campos = {{QStringLiteral("RESULTADO"), QStringLiteral("101")},
                    {QStringLiteral("MENSAGEM"), QStringLiteral("Cancelamento de NF-e homologado")}};
    else if (tipo == QLatin1String("status"))
        r.campos = {{QStringLiteral("RESULTADO"), QStringLiteral("107")},
                    {QStringLiteral("MENSAGEM"), QStringLiteral("Servico em Operacao")}};
    else
        r.modo = QStringLiteral("nenhuma");
    return r;
}

// Modulo-11 check digit of an access key's 43 digits.
int Digito_Chave(const QString& digitos)
{
    // The weights run 2 to 9 from the rightmost digit and then start again at 2. For "12": 2·2 +
    // 1·3 = 7, 7 % 11 = 7, so the digit is 11 − 7 = 4. A remainder of 0 or 1 gives 0.
    int soma = 0, peso = 2;
    for (int i = int(digitos.size()) - 1; i >= 0; --i) {
        soma += digitos[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

CenarioEmissor CenarioEmissor::De_Texto(const QString& texto)
{
    CenarioEmissor c;
    int numero = 0;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        // This counts every raw line, blank ones included, so error messages give the line's
        // number in the file.
        ++numero;
        const QString linha = bruta.trimmed();
        // Only a line that starts with "#" is skipped; a "#" later in a line stays part of a
        // value.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList partes = linha.split(QLatin1Char(';'));
        const QString tipo = partes[0].trimmed().toLower();
        static const QStringList tipos{QStringLiteral("nfce"),   QStringLiteral("cancel"), QStringLiteral("consulta"),
                                       QStringLiteral("email"),  QStringLiteral("status"), QStringLiteral("restart")};
        if (!tipos.contains(tipo))
            throw std::runtime_error(QStringLiteral("linha %1: tipo de pedido desconhecido: %2").arg(numero).arg(tipo).toStdString());
        RespostaEmissor r;
        for (int i = 1; i < partes.size(); ++i) {
            const qsizetype igual = partes[i].indexOf(QLatin1Char('='));
            if (igual <= 0)
                throw std::runtime_error(QStringLiteral("linha %1: campo sem '=': %2").arg(numero).arg(partes[i]).toStdString());
            const QString chave = partes[i].left(igual).trimmed();
            // Keys are trimmed but values are not, so spaces around a response field's value reach
            // the answer as written.
            const QString valor = partes[i].mid(igual + 1);
            if (chave == QLatin1String("atraso"))
                r.atrasoMs = valor.trimmed().toInt();
            else if (chave == QLatin1String("nome"))
                r.nomeAlternativo = valor.trimmed() == QLatin1String("alternativo");
            else if (chave == QLatin1String("resposta"))
                r.modo = valor.trimmed();
            else
                r.campos << qMakePair(chave, valor);
        }
        static const QStringList modos{QStringLiteral("normal"), QStringLiteral("nenhuma"), QStringLiteral("meia"),
                                       QStringLiteral("lixo")};
        // The mode is checked only after the whole line is read, so the last resposta= on a line
        // wins.
        if (!modos.contains(r.modo))
            throw std::runtime_error(QStringLiteral("linha %1: resposta desconhecida: %2").arg(numero).arg(r.modo).toStdString());
        c.respostas_[tipo] << r;
    }
    return c;
}

RespostaEmissor CenarioEmissor::proxima(const PedidoEmissor& pedido)
{
    const QList<RespostaEmissor>& lista = respostas_.value(pedido.tipo);
    if (lista.isEmpty())
        return Padrao(pedido.tipo);
    // With two nfce lines, successive calls return the first line, then the second, then the
    // second again; the counter keeps growing while the index is capped at the last line.
    const int n = usadas_[pedido.tipo]++;
    return lista[std::min<qsizetype>(n, lista.size() - 1)];
}

QByteArray Texto_Resposta(const RespostaEmissor& r, const PedidoEmissor& pedido)
{
    // "lixo" ignores the scenario's fields and returns this fixed malformed text.
    if (r.modo == QLatin1String("lixo"))
        return QByteArrayLiteral("isto nao e uma resposta\r\n=\r\nRESULTADO=abc\r\n");
    QList<QPair<QString, QString>> campos = r.campos;
    auto tem = [&](const char* chave) {
        for (const auto& c : campos)
            if (c.first.compare(QLatin1String(chave), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString resultado;
    // If RESULTADO appears more than once, the last one decides.
    for (const auto& c : campos)
        if (c.first.compare(QLatin1String("RESULTADO"), Qt::CaseInsensitive) == 0)
            resultado = c.second.trimmed();
    if ((pedido.tipo == QLatin1String("nfce") || pedido.tipo == QLatin1String("consulta")) && resultado == QLatin1String("100")) {
        // A made-up access key: state 35, year and month, company, model 65,
        // series, number, emission type 1, numeric code, check digit.
        const QString cnpj = pedido.cnpj.rightJustified(14, QLatin1Char('0')).right(14);
        // The parts have 2+4+14+2+3+9+1+8 = 43 digits, and the check digit makes 44. The cnpj is
        // padded or cut to 14 digits, and the numeric code is the number modulo 100000000.
        const QString base = QStringLiteral("35") + QDate::currentDate().toString(QStringLiteral("yyMM")) + cnpj +
                             QStringLiteral("65") + QString::number(pedido.serie).rightJustified(3, QLatin1Char('0')) +
                             QString::number(pedido.numero).rightJustified(9, QLatin1Char('0')) + QStringLiteral("1") +
                             QString::number(pedido.numero % 100000000).rightJustified(8, QLatin1Char('0'));
        const QString chave = base + QString::number(Digito_Chave(base));
        // A field the scenario gives, matched without regard to case, is kept as is; only the
        // missing ones are added.
        if (!tem("CHAVENFE"))
            campos << qMakePair(QStringLiteral("CHAVENFE"), chave);
        // What the DANFE needs from the authorisation: the QR content (test
        // environment: "tpAmb=2" is its third parameter), the time of receipt
        // and the state's consultation address.
        if (pedido.tipo == QLatin1String("nfce") && !tem("MEMO"))
            campos << qMakePair(QStringLiteral("MEMO"),
                                QStringLiteral("Linha_Url_Pesquisa:https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?"
                                               "chNFe=") + chave +
                                    QStringLiteral("&nVersao=100&tpAmb=2&cIdToken=000001^dhRecebimento:") +
                                    QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                                    QStringLiteral("^url_Estado:https://www.nfce.fazenda.sp.gov.br/consulta"));
        // For example, number 42 gives "135000000000042".
        if (!tem("NPROTOCOLO"))
            campos << qMakePair(QStringLiteral("NPROTOCOLO"),
                                QStringLiteral("135") + QString::number(pedido.numero).rightJustified(12, QLatin1Char('0')));
    }
    QString texto;
    // Fields keep their order: the scenario's first, then any that were added.
    for (const auto& c : campos)
        texto += c.first + QLatin1Char('=') + c.second + QStringLiteral("\r\n");
    return Para_Cp1252(texto);
}
