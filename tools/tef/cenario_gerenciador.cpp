/*
 * Parses a scenario text into lists of answers per request kind, hands those answers out in turn,
 * and builds the status and response INTPOS files from a request and one answer. De_Texto turns
 * each line into one RespostaGerenciador and appends it to respostas_ under its kind. proxima
 * keeps a counter per kind in usadas_, so answers come in file order and the last one repeats.
 * Monta_Resposta first lays down made-up fields derived from the request and `nsu`, then drops the
 * codes in `sem`, then writes the scenario's own fields over the result, so scenario fields always
 * win.
 */
#include "cenario_gerenciador.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace gerenciador_tef {

namespace {

// A line whose first item is not one of these kinds is refused, so a misspelt kind fails when the
// scenario is read instead of going unused.
const QStringList TIPOS{QStringLiteral("atv"), QStringLiteral("crt"), QStringLiteral("cartdigi"),
                        QStringLiteral("adm"), QStringLiteral("cnf"), QStringLiteral("ncn")};

// Every parse error carries the 1-based line number, e.g. "linha 4: ...".
[[noreturn]] void Erro(int numero, const QString& texto)
{
    throw std::runtime_error(QStringLiteral("linha %1: %2").arg(numero).arg(texto).toStdString());
}

// One of `opcoes`, or an error naming the line.
int Opcao(int numero, const QString& chave, const QString& valor, const QStringList& opcoes)
{
    // The value is trimmed and lowered first, so " Sim " picks index 1 of {"nao","sim"}. Callers
    // turn the index into a bool, a count or an enum, so each list's order must match those
    // meanings.
    const int i = int(opcoes.indexOf(valor.trimmed().toLower()));
    if (i < 0)
        Erro(numero, QStringLiteral("%1=%2: esperado %3").arg(chave, valor, opcoes.join(QLatin1Char('|'))));
    return i;
}

int Milissegundos(int numero, const QString& chave, const QString& valor)
{
    bool ok = false;
    // Accepts only a whole non-negative number after trimming: "250" gives 250, while "-1", "1.5"
    // or "" fail with the line named.
    const int ms = valor.trimmed().toInt(&ok);
    if (!ok || ms < 0)
        Erro(numero, QStringLiteral("%1=%2: esperado um número de milissegundos").arg(chave, valor));
    return ms;
}

// "R$ 1.234,56" from cents as digits.
QString Reais(const QString& centavos)
{
    // Example: "123456" gives c = 123456, integer part "1234" and cents 56, so the result is "R$
    // 1.234,56".
    const qint64 c = centavos.toLongLong();
    QString inteiro = QString::number(c / 100);
    // Dots go in from the right every three digits while the position stays above 0: "1234567"
    // gets dots at 4 and then 1, giving "1.234.567".
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return QStringLiteral("R$ ") + inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// One copy of the receipt, as a card network prints it.
QStringList Via(const QString& tipo, const ArquivoIntpos& pedido, const QString& nsu, const QString& autorizacao,
                const QString& nomeVia)
{
    // A sale copy has 7 lines: the header, the kind, the copy name, DOC from field 002, NSU and
    // AUT, VALOR from field 003, and the approval line. An administrative copy has 5 lines. An
    // empty copy name still adds an empty line.
    QStringList linhas;
    linhas << QStringLiteral("REDE TESTE");
    if (tipo == QLatin1String("adm")) {
        linhas << QStringLiteral("RELATORIO ADMINISTRATIVO") << nomeVia << QStringLiteral("NSU: ") + nsu
               << QStringLiteral("FUNCAO CONCLUIDA");
        return linhas;
    }
    linhas << (tipo == QLatin1String("cartdigi") ? QStringLiteral("PAGAMENTO PIX") : QStringLiteral("CREDITO A VISTA"))
           << nomeVia << QStringLiteral("DOC: ") + pedido.valor(2)
           << QStringLiteral("NSU: %1  AUT: %2").arg(nsu, autorizacao)
           << QStringLiteral("VALOR: ") + Reais(pedido.valor(3)) << QStringLiteral("TRANSACAO APROVADA");
    return linhas;
}

}  // namespace

CenarioGerenciador CenarioGerenciador::De_Texto(const QString& texto)
{
    // A field key is a three-digit code with an optional "-iii" index. For "028", the second
    // capture is empty, so toInt gives index 0.
    static const QRegularExpression codigoCampo(QStringLiteral("^(\\d{3})(?:-(\\d{3}))?$"));
    CenarioGerenciador c;
    int numero = 0;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        // Blank lines and comment lines are counted too, so error numbers match the file as
        // written.
        ++numero;
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // Items are split on ";", so a value can never contain a semicolon.
        const QStringList partes = linha.split(QLatin1Char(';'));
        const QString tipo = partes[0].trimmed().toLower();
        if (!TIPOS.contains(tipo))
            Erro(numero, QStringLiteral("tipo de pedido desconhecido: ") + partes[0].trimmed());
        RespostaGerenciador r;
        for (int i = 1; i < partes.size(); ++i) {
            if (partes[i].trimmed().isEmpty())
                continue;  // a ";" at the end
            const qsizetype igual = partes[i].indexOf(QLatin1Char('='));
            // Rejects both an item with no "=" and an empty key such as "=x".
            if (igual <= 0)
                Erro(numero, QStringLiteral("item sem '=': ") + partes[i].trimmed());
            const QString chave = partes[i].left(igual).trimmed().toLower();
            // The value is not trimmed, so spaces after "=" reach field values as written. Opcao
            // and Milissegundos trim on their own.
            const QString valor = partes[i].mid(igual + 1);
            const QRegularExpressionMatch campo = codigoCampo.match(chave);
            if (campo.hasMatch())
                r.campos << CampoIntpos{campo.captured(1).toInt(), campo.captured(2).toInt(), valor};
            else if (chave == QLatin1String("resultado"))
                r.aprovada = Opcao(numero, chave, valor, {QStringLiteral("recusada"), QStringLiteral("aprovada")}) == 1;
            else if (chave == QLatin1String("comprovante"))
                r.comprovante = Opcao(numero, chave, valor, {QStringLiteral("nao"), QStringLiteral("sim")});
            else if (chave == QLatin1String("vias"))
                r.vias = Opcao(numero, chave, valor, {QStringLiteral("1"), QStringLiteral("2")}) + 1;
            else if (chave == QLatin1String("status"))
                r.status = Opcao(numero, chave, valor, {QStringLiteral("nenhum"), QStringLiteral("sim")}) == 1;
            else if (chave == QLatin1String("resposta"))
                r.entrega = RespostaGerenciador::Entrega(
                    Opcao(numero, chave, valor,
                          {QStringLiteral("normal"), QStringLiteral("nenhuma"), QStringLiteral("id_errado"),
                           QStringLiteral("antiga")}));
            else if (chave == QLatin1String("queda"))
                r.queda = RespostaGerenciador::Queda(
                    Opcao(numero, chave, valor,
                          {QStringLiteral("nenhuma"), QStringLiteral("pedido"), QStringLiteral("status"),
                           QStringLiteral("resposta")}));
            else if (chave == QLatin1String("atraso"))
                r.atrasoMs = Milissegundos(numero, chave, valor);
            else if (chave == QLatin1String("atraso_status"))
                r.atrasoStatusMs = Milissegundos(numero, chave, valor);
            else if (chave == QLatin1String("sem")) {
                for (const QString& cod : valor.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    // The size check rejects a code with an index such as "028-001", which the
                    // pattern alone would accept. Empty items are skipped, so "030,,600" is
                    // accepted.
                    if (!codigoCampo.match(cod.trimmed()).hasMatch() || cod.trimmed().size() != 3)
                        Erro(numero, QStringLiteral("sem=%1: esperados códigos de campo (030,600)").arg(valor));
                    r.sem << cod.trimmed().toInt();
                }
            } else
                Erro(numero, QStringLiteral("item desconhecido: ") + chave);
        }
        // A bare "crt" line still appends a default answer, which takes its turn like any other.
        c.respostas_[tipo] << r;
    }
    return c;
}

RespostaGerenciador CenarioGerenciador::proxima(const QString& tipo)
{
    const QString chave = tipo.toLower();
    // Indexing the non-const map inserts an empty list for an unseen kind. An empty list gives the
    // default answer and leaves the counter untouched.
    const QList<RespostaGerenciador>& lista = respostas_[chave];
    if (lista.isEmpty())
        return {};
    const int n = usadas_[chave]++;
    return lista[std::min<qsizetype>(n, lista.size() - 1)];
}

QString Tipo_Pedido(const ArquivoIntpos& pedido)
{
    // The kind comes from field 000-000, trimmed and lowered.
    return pedido.valor(0).trimmed().toLower();
}

bool Tem_Resposta(const QString& tipo)
{
    // Only these kinds get Monta_Resposta's file. The other kinds in TIPOS ("atv", "cnf", "ncn")
    // get only the status.
    return tipo == QLatin1String("crt") || tipo == QLatin1String("cartdigi") || tipo == QLatin1String("adm");
}

ArquivoIntpos Monta_Status(const ArquivoIntpos& pedido)
{
    ArquivoIntpos s;
    s.define(0, 0, pedido.valor(0));
    s.define(1, 0, pedido.valor(1));
    return s;
}

ArquivoIntpos Monta_Resposta(const ArquivoIntpos& pedido, const RespostaGerenciador& r, int nsu)
{
    const QString tipo = Tipo_Pedido(pedido);
    const QString id = pedido.valor(1);
    // nsu 42 gives "000042", and nsu 0 gives "000000".
    const QString textoNsu = QStringLiteral("%1").arg(nsu, 6, 10, QLatin1Char('0'));
    // The authorisation always has six digits: nsu 42 gives "100042", and nsu 900001 wraps back to
    // "100001".
    const QString autorizacao = QString::number(100000 + nsu % 900000);
    ArquivoIntpos a;
    a.define(0, 0, pedido.valor(0));
    // IdErrado answers with the identifier one step on, e.g. "0007" becomes "0008".
    a.define(1, 0, r.entrega == RespostaGerenciador::Entrega::IdErrado ? Outro_Id(id, 1) : id);
    if (pedido.tem(2))
        a.define(2, 0, pedido.valor(2));
    if (pedido.tem(3))
        a.define(3, 0, pedido.valor(3));
    a.define(9, 0, r.aprovada ? QStringLiteral("0") : QStringLiteral("5"));
    a.define(10, 0, QStringLiteral("REDE TESTE"));
    if (r.aprovada) {
        a.define(12, 0, textoNsu);
        // For id "17" and nsu 42, field 027 is "FIN17.000042".
        a.define(27, 0, QStringLiteral("FIN%1.%2").arg(id, textoNsu));
    }
    // comprovante -1 adds receipt lines only when approved, 0 never adds them, and 1 adds them
    // even on refusal.
    if (r.comprovante == 1 || (r.comprovante == -1 && r.aprovada)) {
        bool sitef = false;
        for (const CampoIntpos& c : pedido.campos)
            sitef = sitef || c.codigo == 565;
        // When the scenario does not set vias, a request with a field 565 gets two copies and any
        // other request gets one.
        const int vias = r.vias > 0 ? r.vias : (sitef ? 2 : 1);
        const QStringList cliente =
            Via(tipo, pedido, textoNsu, autorizacao, vias == 2 ? QStringLiteral("VIA CLIENTE") : QString());
        QStringList linhas = cliente;
        if (vias == 2)
            linhas << Via(tipo, pedido, textoNsu, autorizacao, QStringLiteral("VIA ESTABELECIMENTO"));
        // With two sale copies, 028-000 is 14 and 028-001 is "7:7".
        a.define(28, 0, QString::number(linhas.size()));
        if (vias == 2)  // the customer copy's line count, then the establishment's
            a.define(28, 1, QStringLiteral("%1:%2").arg(cliente.size()).arg(linhas.size() - cliente.size()));
        // The lines are numbered from 029-001 and quoted.
        for (int i = 0; i < linhas.size(); ++i)
            a.define(29, i + 1, QLatin1Char('"') + linhas[i] + QLatin1Char('"'));
    }
    a.define(30, 0, r.aprovada ? QStringLiteral("TRANSACAO APROVADA") : QStringLiteral("TRANSACAO NEGADA"));
    if (r.aprovada) {
        a.define(600, 0, QStringLiteral("11222333000181"));
        a.define(601, 0, QStringLiteral("1"));
        a.define(602, 0, autorizacao);
    }
    // Codes in `sem` are removed before the scenario's fields are written, so a code that is both
    // listed in `sem` and given as a field ends up with the scenario's value.
    for (int codigo : r.sem)
        a.remove(codigo);
    // Receipt lines of the scenario replace the made-up receipt as a whole.
    bool recibo = false;
    for (const CampoIntpos& c : r.campos)
        recibo = recibo || c.codigo == 29;
    if (recibo) {
        a.remove(28);
        a.remove(29);
    }
    for (const CampoIntpos& c : r.campos)
        a.define(c.codigo, c.indice, c.valor);
    // Example: a scenario giving 029-001 and 029-002 but no 028 gets "028-000 = 2" inserted just
    // before the first 029 field. `primeira` is found because the scenario's 029 fields were
    // written just above.
    if (recibo && !a.tem(28)) {
        int quantas = 0, primeira = -1;
        for (int i = 0; i < a.campos.size(); ++i)
            if (a.campos[i].codigo == 29) {
                ++quantas;
                primeira = primeira < 0 ? i : primeira;
            }
        a.campos.insert(primeira, CampoIntpos{28, 0, QString::number(quantas)});
    }
    return a;
}

QString Outro_Id(const QString& id, int passo)
{
    // An identifier counts as numeric only with 1 to 18 digits, so both it and 10^width fit in a
    // qint64. Any other identifier, including an empty one, just gets "9" appended.
    bool numerico = !id.isEmpty() && id.size() <= 18;
    for (const QChar ch : id)
        numerico = numerico && ch.isDigit();
    if (!numerico)
        return id + QStringLiteral("9");
    qint64 modulo = 1;
    for (qsizetype i = 0; i < id.size(); ++i)
        modulo *= 10;
    // Wraps within the width: "0000" with step -1 gives ((-1 % 10000) + 10000) % 10000 = 9999, and
    // "9999" with step +1 gives 0.
    const qint64 outro = ((id.toLongLong() + passo) % modulo + modulo) % modulo;
    // Padding to the original width keeps leading zeros: "0042" with step +1 gives "0043".
    return QStringLiteral("%1").arg(outro, int(id.size()), 10, QLatin1Char('0'));
}

}  // namespace gerenciador_tef
