/*
 * Keeps the simulated printer's memory in its INI file and works out a coupon's figures.
 * Le_Memoria_Ecf reads every section into a MemoriaEcfSimulado. It falls back to six payment forms
 * and four taxed rates when none are programmed, and turns any unknown stored state into free.
 * Grava_Memoria_Ecf writes it all back, deleting numbered lists and total maps before rewriting
 * them so removed entries do not linger. Money is rounded by Valor_Ecf at each step of a sum, and
 * free text inside '|' lists is percent-encoded. The coupon methods derive totals, change, GT
 * share, discounts, increases and per-form and per-rate splits from the items and payments alone.
 */
#include "fiscal/ecf_simulado_memoria.h"

#include "base/arquivo_ini.h"
#include "base/arredondamento.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "base/textos.h"

#include <QUrl>

#include <algorithm>

namespace {

// Variaveis holds the visible state and COO, Cabecalho the store header, Simulador the counters,
// day totals and tables, and SimuladorCupom the coupon in progress. UltimaZ is not a section but a
// key prefix inside Simulador.
const QString kVariaveis = QStringLiteral("Variaveis");
const QString kCabecalho = QStringLiteral("Cabecalho");
const QString kSimulador = QStringLiteral("Simulador");
const QString kCupom = QStringLiteral("SimuladorCupom");
const QString kUltimaZ = QStringLiteral("UltimaZ");

// Dates are stored with fixed ISO-like patterns, so reading them back does not depend on the
// locale.
const QString kFormatoData = QStringLiteral("yyyy-MM-dd");
const QString kFormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// A missing key reads as "0". Text that Texto_Para_Valor rejects also reads as 0 instead of
// throwing, so one damaged key does not stop the whole memory from loading.
double leValor(const ArquivoIni& ini, const QString& secao, const QString& chave)
{
    try {
        return Texto_Para_Valor(ini.le(secao, chave, QStringLiteral("0")));
    } catch (const EConvertError&) {
        return 0;
    }
}

// The same tolerance for fields cut out of '|' lists: an unreadable amount becomes 0.
double valorDoTexto(const QString& texto)
{
    try {
        return Texto_Para_Valor(texto);
    } catch (const EConvertError&) {
        return 0;
    }
}

void gravaValor(ArquivoIni& ini, const QString& secao, const QString& chave, double valor)
{
    ini.grava(secao, chave, Valor_Com_Ponto(valor));
}

// A missing or malformed date gives an invalid QDate, which the rest of the code treats as "no
// date".
QDate leData(const ArquivoIni& ini, const QString& secao, const QString& chave)
{
    return QDate::fromString(ini.le(secao, chave), kFormatoData);
}

QString textoData(const QDate& data)
{
    // An invalid date is written as empty text, which leData reads back as invalid again.
    return data.isValid() ? data.toString(kFormatoData) : QString();
}

// Free text inside a '|' list: percent-encoded, so separators, quotes at the
// ends and line breaks survive the INI file.
QString codifica(const QString& texto)
{
    // Letters, digits, "-._~" and the listed punctuation stay readable. Everything else, including
    // '|', '%', quotes and line breaks, becomes %XX of its UTF-8 bytes, so "a|b" is stored as
    // "a%7Cb" and cannot split a field.
    return QString::fromLatin1(QUrl::toPercentEncoding(texto, " .,-/()*+:;"));
}

QString decodifica(const QString& texto)
{
    // Reverses codifica: the %XX UTF-8 sequences decode back to the original characters.
    return QUrl::fromPercentEncoding(texto.toLatin1());
}

// Keys of a section that start with a prefix, to rewrite a list from scratch.
void apagaChavesComPrefixo(ArquivoIni& ini, const QString& secao, const QString& prefixo)
{
    // The match ignores case, so keys hand-edited in another case are removed as well.
    for (const QString& chave : ini.chaves(secao))
        if (chave.startsWith(prefixo, Qt::CaseInsensitive))
            ini.apagaChave(secao, chave);
}

// "<prefix>NN" keys in index order.
QStringList chavesNumeradas(const ArquivoIni& ini, const QString& secao, const QString& prefixo, int digitos)
{
    // A key counts only when it has the prefix followed by exactly `digitos` characters that parse
    // as an integer. With "Item" and 3 digits, "Item007" is kept, while "Item7" and "ItemX01" are
    // not.
    QStringList chaves;
    for (const QString& chave : ini.chaves(secao)) {
        const QString resto = chave.mid(prefixo.size());
        bool ok = false;
        resto.toInt(&ok);
        if (chave.startsWith(prefixo, Qt::CaseInsensitive) && ok && resto.size() == digitos)
            chaves << chave;
    }
    // Keys are sorted by their number rather than their text, so list order on reading follows the
    // stored indices.
    std::sort(chaves.begin(), chaves.end(), [&](const QString& a, const QString& b) {
        return a.mid(prefixo.size()).toInt() < b.mid(prefixo.size()).toInt();
    });
    return chaves;
}

std::map<QString, double> leTotais(const ArquivoIni& ini, const QString& prefixo)
{
    // Each key with the prefix and something after it becomes one code, upper-cased:
    // "TotalAliquota01" gives "01" and "TotalAliquotaf" gives "F". Because the open day's prefix
    // has nothing before "Total", keys under "UltimaZTotal..." never match it.
    std::map<QString, double> totais;
    for (const QString& chave : ini.chaves(kSimulador))
        if (chave.startsWith(prefixo, Qt::CaseInsensitive) && chave.size() > prefixo.size())
            totais[chave.mid(prefixo.size()).toUpper()] = leValor(ini, kSimulador, chave);
    return totais;
}

void gravaTotais(ArquivoIni& ini, const QString& prefixo, const std::map<QString, double>& totais)
{
    // Old keys go first so that a code no longer in the map also disappears from the file.
    apagaChavesComPrefixo(ini, kSimulador, prefixo);
    for (const auto& [codigo, valor] : totais)
        gravaValor(ini, kSimulador, prefixo + codigo, valor);
}

// The day totals under keys with `prefixo` before each name: none for the
// open day, "UltimaZ" for the day the last Z reduction closed.
TotaisDiaSimulado leDia(const ArquivoIni& ini, const QString& prefixo)
{
    // Every field of the day is read under the same prefix that gravaDia writes with, so one
    // function serves both the open day and the last Z.
    TotaisDiaSimulado d;
    d.movimento = leData(ini, kSimulador, prefixo + QStringLiteral("Movimento"));
    d.gtInicial = leValor(ini, kSimulador, prefixo + QStringLiteral("GTInicial"));
    d.cancelamentos = leValor(ini, kSimulador, prefixo + QStringLiteral("Cancelamentos"));
    d.descontos = leValor(ini, kSimulador, prefixo + QStringLiteral("Descontos"));
    d.acrescimos = leValor(ini, kSimulador, prefixo + QStringLiteral("Acrescimos"));
    d.sangrias = leValor(ini, kSimulador, prefixo + QStringLiteral("Sangrias"));
    d.suprimentos = leValor(ini, kSimulador, prefixo + QStringLiteral("Suprimentos"));
    d.cuponsCancelados = ini.leInteiro(kSimulador, prefixo + QStringLiteral("CuponsCancelados"));
    d.porAliquota = leTotais(ini, prefixo + QStringLiteral("TotalAliquota"));
    d.porPagamento = leTotais(ini, prefixo + QStringLiteral("TotalPagamento"));
    return d;
}

void gravaDia(ArquivoIni& ini, const QString& prefixo, const TotaisDiaSimulado& d)
{
    // Mirror of leDia: an empty prefix writes the open day, and kUltimaZ writes the day the last
    // reduction closed.
    ini.grava(kSimulador, prefixo + QStringLiteral("Movimento"), textoData(d.movimento));
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("GTInicial"), d.gtInicial);
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("Cancelamentos"), d.cancelamentos);
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("Descontos"), d.descontos);
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("Acrescimos"), d.acrescimos);
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("Sangrias"), d.sangrias);
    gravaValor(ini, kSimulador, prefixo + QStringLiteral("Suprimentos"), d.suprimentos);
    ini.gravaInteiro(kSimulador, prefixo + QStringLiteral("CuponsCancelados"), d.cuponsCancelados);
    gravaTotais(ini, prefixo + QStringLiteral("TotalAliquota"), d.porAliquota);
    gravaTotais(ini, prefixo + QStringLiteral("TotalPagamento"), d.porPagamento);
}

std::vector<FormaPagamentoEcf> formasPadrao()
{
    std::vector<FormaPagamentoEcf> formas;
    // Six forms indexed "01" to "06", used only when the file programs none.
    const QStringList nomes = {QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO"),
                               QStringLiteral("CREDIARIO"), QStringLiteral("TICKET"), QStringLiteral("OUTROS")};
    for (int i = 0; i < nomes.size(); ++i)
        formas.push_back({Indice_Ecf(i + 1), nomes[i]});
    return formas;
}

std::vector<AliquotaEcf> aliquotasPadrao()
{
    std::vector<AliquotaEcf> aliquotas;
    // Four taxed ("T") rates at "01" to "04", used only when the file programs none.
    const double valores[] = {7, 12, 18, 25};
    for (int i = 0; i < 4; ++i)
        aliquotas.push_back({Indice_Ecf(i + 1), valores[i], QStringLiteral("T")});
    return aliquotas;
}

// "T18,00" <-> rate
QString textoAliquota(const AliquotaEcf& a)
{
    // Type letter followed by the rate under the mask "00.00", the form aliquotaDoTexto parses
    // back.
    return a.tipo + Formata_Numero(QStringLiteral("00.00"), a.aliquota);
}

AliquotaEcf aliquotaDoTexto(const QString& indice, const QString& texto)
{
    AliquotaEcf a;
    a.indice = indice;
    const QString t = texto.trimmed().toUpper();
    // Text starting with S is a service rate, and anything else, including another letter, becomes
    // "T". A leading letter is dropped before the number, so "T18" gives 18, and text that does
    // not parse gives 0.
    a.tipo = t.startsWith(QLatin1Char('S')) ? QStringLiteral("S") : QStringLiteral("T");
    a.aliquota = valorDoTexto(t.at(0).isLetter() ? t.mid(1) : t);
    return a;
}

QString textoSituacao(SituacaoCupom s)
{
    switch (s) {
    case SituacaoCupom::Aberto: return QStringLiteral("ABERTO");
    case SituacaoCupom::Fechado: return QStringLiteral("FECHADO");
    case SituacaoCupom::Cancelado: return QStringLiteral("CANCELADO");
    case SituacaoCupom::Nenhum: break;
    }
    // Nenhum has no text; gravaCupom stops before writing a situation for it.
    return QString();
}

SituacaoCupom situacaoDoTexto(const QString& t)
{
    // Empty or unknown text reads as Nenhum, which makes leCupom return an empty coupon.
    const QString s = t.trimmed().toUpper();
    if (s == QLatin1String("ABERTO"))
        return SituacaoCupom::Aberto;
    if (s == QLatin1String("FECHADO"))
        return SituacaoCupom::Fechado;
    if (s == QLatin1String("CANCELADO"))
        return SituacaoCupom::Cancelado;
    return SituacaoCupom::Nenhum;
}

CupomSimulado leCupom(const ArquivoIni& ini)
{
    CupomSimulado c;
    c.situacao = situacaoDoTexto(ini.le(kCupom, QStringLiteral("Situacao")));
    if (c.situacao == SituacaoCupom::Nenhum)
        return c;
    c.coo = ini.leInteiro(kCupom, QStringLiteral("COO"));
    c.ccf = ini.leInteiro(kCupom, QStringLiteral("CCF"));
    c.abertura = QDateTime::fromString(ini.le(kCupom, QStringLiteral("Abertura")), kFormatoDataHora);
    c.subtotalizado = ini.leBool(kCupom, QStringLiteral("Subtotalizado"));
    c.ajusteSubtotal = leValor(ini, kCupom, QStringLiteral("AjusteSubtotal"));
    c.documentoConsumidor = decodifica(ini.le(kCupom, QStringLiteral("DocumentoConsumidor")));
    c.nomeConsumidor = decodifica(ini.le(kCupom, QStringLiteral("NomeConsumidor")));
    c.enderecoConsumidor = decodifica(ini.le(kCupom, QStringLiteral("EnderecoConsumidor")));
    // Each item is nine '|' fields in the order gravaCupom writes them. Shorter records are
    // skipped and extra fields are ignored.
    for (const QString& chave : chavesNumeradas(ini, kCupom, QStringLiteral("Item"), 3)) {
        const QStringList f = ini.le(kCupom, chave).split(QLatin1Char('|'));
        if (f.size() < 9)
            continue;
        ItemCupomSimulado item;
        // The item number comes from the key's digits, not from a field: "Item012" gives 12.
        item.numero = chave.mid(4).toInt();
        item.codigo = decodifica(f[0]);
        item.descricao = decodifica(f[1]);
        item.unidade = decodifica(f[2]);
        // The rate code is stored unencoded; only the free-text fields pass through codifica.
        item.aliquota = f[3];
        item.quantidade = valorDoTexto(f[4]);
        item.valorUnitario = valorDoTexto(f[5]);
        item.bruto = valorDoTexto(f[6]);
        item.ajuste = valorDoTexto(f[7]);
        item.cancelado = f[8] == QLatin1String("1");
        c.itens.push_back(item);
    }
    // A payment is five fields: index, amount, observation, and the linked and linked-issued flags
    // as "1" or anything else.
    for (const QString& chave : chavesNumeradas(ini, kCupom, QStringLiteral("Pagamento"), 2)) {
        const QStringList f = ini.le(kCupom, chave).split(QLatin1Char('|'));
        if (f.size() < 5)
            continue;
        c.pagamentos.push_back({f[0], valorDoTexto(f[1]), decodifica(f[2]), f[3] == QLatin1String("1"),
                                f[4] == QLatin1String("1")});
    }
    return c;
}

void gravaCupom(ArquivoIni& ini, const CupomSimulado& c)
{
    // The whole section is removed first, so a finished or absent coupon leaves no stale items or
    // payments. With Nenhum nothing more is written.
    ini.apagaSecao(kCupom);
    if (c.situacao == SituacaoCupom::Nenhum)
        return;
    ini.grava(kCupom, QStringLiteral("Situacao"), textoSituacao(c.situacao));
    ini.gravaInteiro(kCupom, QStringLiteral("COO"), c.coo);
    ini.gravaInteiro(kCupom, QStringLiteral("CCF"), c.ccf);
    ini.grava(kCupom, QStringLiteral("Abertura"), c.abertura.toString(kFormatoDataHora));
    ini.gravaBool(kCupom, QStringLiteral("Subtotalizado"), c.subtotalizado);
    gravaValor(ini, kCupom, QStringLiteral("AjusteSubtotal"), c.ajusteSubtotal);
    ini.grava(kCupom, QStringLiteral("DocumentoConsumidor"), codifica(c.documentoConsumidor));
    ini.grava(kCupom, QStringLiteral("NomeConsumidor"), codifica(c.nomeConsumidor));
    ini.grava(kCupom, QStringLiteral("EnderecoConsumidor"), codifica(c.enderecoConsumidor));
    for (const ItemCupomSimulado& i : c.itens)
        ini.grava(kCupom, QStringLiteral("Item") + Zeros_A_Esquerda(i.numero, 3),
                  QStringList{codifica(i.codigo), codifica(i.descricao), codifica(i.unidade), i.aliquota,
                              Valor_Com_Ponto(i.quantidade), Valor_Com_Ponto(i.valorUnitario),
                              Valor_Com_Ponto(i.bruto), Valor_Com_Ponto(i.ajuste),
                              i.cancelado ? QStringLiteral("1") : QStringLiteral("0")}
                      .join(QLatin1Char('|')));
    // Payments are renumbered from "01" in vector order. Reading them back in numeric key order
    // restores that order, which porPagamento relies on to take the change from the last payment.
    for (std::size_t n = 0; n < c.pagamentos.size(); ++n) {
        const PagamentoCupomSimulado& p = c.pagamentos[n];
        ini.grava(kCupom, QStringLiteral("Pagamento") + Indice_Ecf(static_cast<int>(n) + 1),
                  QStringList{p.indice, Valor_Com_Ponto(p.valor), codifica(p.observacao),
                              p.vinculado ? QStringLiteral("1") : QStringLiteral("0"),
                              p.vinculadoEmitido ? QStringLiteral("1") : QStringLiteral("0")}
                      .join(QLatin1Char('|')));
    }
}

} // namespace

QString Indice_Ecf(int numero)
{
    return Zeros_A_Esquerda(numero, 2);
}

double Valor_Ecf(double valor)
{
    return Arredonda_Decimal(valor, 2);
}

double ItemCupomSimulado::liquido() const
{
    // A cancelled item counts 0. Otherwise the net is bruto plus ajuste, with a negative ajuste as
    // a discount: 10.00 with -1.50 gives 8.50.
    return cancelado ? 0 : Valor_Ecf(bruto + ajuste);
}

double ItemCupomSimulado::valorGt() const
{
    // Only a positive adjustment adds to the GT share, and a discount does not lower it: 10.00
    // with -1.50 gives 10.00, and with +2.00 gives 12.00. Cancellation is not checked here;
    // CupomSimulado::valorGt skips cancelled items.
    return Valor_Ecf(bruto + std::max(ajuste, 0.0));
}

double CupomSimulado::totalItens() const
{
    double soma = 0;
    for (const auto& i : itens)
        soma += i.liquido();
    return Valor_Ecf(soma);
}

double CupomSimulado::total() const
{
    // The total is the net of the items plus the subtotal adjustment, which is negative for a
    // discount.
    return Valor_Ecf(totalItens() + ajusteSubtotal);
}

double CupomSimulado::pago() const
{
    double soma = 0;
    for (const auto& p : pagamentos)
        soma += p.valor;
    return Valor_Ecf(soma);
}

double CupomSimulado::troco() const
{
    // Change is never negative: 50.00 paid on 42.30 gives 7.70, and an underpaid coupon gives 0.
    return std::max(0.0, Valor_Ecf(pago() - total()));
}

double CupomSimulado::valorGt() const
{
    // The coupon's GT share is the items' shares plus the subtotal adjustment when that adjustment
    // is an increase.
    double soma = std::max(ajusteSubtotal, 0.0);
    for (const auto& i : itens)
        if (!i.cancelado)
            soma += i.valorGt();
    return Valor_Ecf(soma);
}

double CupomSimulado::descontos() const
{
    // Discounts are reported as a positive sum: a subtotal of -2.00 and an item of -1.50 give
    // 3.50. Cancelled items do not count.
    double soma = -std::min(ajusteSubtotal, 0.0);
    for (const auto& i : itens)
        if (!i.cancelado)
            soma -= std::min(i.ajuste, 0.0);
    return Valor_Ecf(soma);
}

double CupomSimulado::acrescimos() const
{
    double soma = std::max(ajusteSubtotal, 0.0);
    for (const auto& i : itens)
        if (!i.cancelado)
            soma += std::max(i.ajuste, 0.0);
    return Valor_Ecf(soma);
}

std::map<QString, double> CupomSimulado::porPagamento() const
{
    std::map<QString, double> valores;
    for (const auto& p : pagamentos)
        valores[p.indice] = Valor_Ecf(valores[p.indice] + p.valor);
    // The change is taken off the last payment's form. With 30.00 on "01", then 20.00 on "03" and
    // a total of 42.30, the change is 7.70, so "01" stays at 30.00 and "03" becomes 12.30.
    // Payments on the same form are summed first.
    if (!pagamentos.empty())
        valores[pagamentos.back().indice] = Valor_Ecf(valores[pagamentos.back().indice] - troco());
    return valores;
}

std::map<QString, double> CupomSimulado::porAliquota() const
{
    std::map<QString, double> valores;
    for (const auto& i : itens)
        if (!i.cancelado)
            valores[i.aliquota] = Valor_Ecf(valores[i.aliquota] + i.liquido());
    // The subtotal adjustment is spread over the rates in proportion to each rate's net, in map
    // key order. The last code takes the remainder, so the parts add up exactly. With 60.00 on
    // "01", 40.00 on "F" and -10.00, "01" gets -6.00 (54.00) and "F" the remaining -4.00 (36.00).
    const double base = totalItens();
    // With no adjustment, or a zero base, the plain sums are returned and no division by zero
    // takes place.
    if (ajusteSubtotal == 0 || base == 0)
        return valores;
    double resto = ajusteSubtotal;
    std::size_t n = 0;
    for (auto& [codigo, valor] : valores) {
        const double parte = ++n == valores.size() ? resto : Valor_Ecf(ajusteSubtotal * valor / base);
        resto = Valor_Ecf(resto - parte);
        valor = Valor_Ecf(valor + parte);
    }
    return valores;
}

const FormaPagamentoEcf* MemoriaEcfSimulado::formaPagamento(const QString& indice) const
{
    // Linear search that returns the first match, or nullptr when the index is absent. The pointer
    // points into the vector and lasts only until the vector changes.
    for (const auto& f : formasPagamento)
        if (f.indice == indice)
            return &f;
    return nullptr;
}

const AliquotaEcf* MemoriaEcfSimulado::aliquota(const QString& indice) const
{
    for (const auto& a : aliquotas)
        if (a.indice == indice)
            return &a;
    return nullptr;
}

MemoriaEcfSimulado Le_Memoria_Ecf(const ArquivoIni& ini)
{
    MemoriaEcfSimulado m;
    // A missing state key reads as free.
    const int estado = ini.leInteiro(kVariaveis, QStringLiteral("Estado"), static_cast<int>(EstadoEcf::estLivre));
    // Only sale, payment and report are taken from the file. Any other stored value, such as a
    // blocked or Z-required state written by Grava_Memoria_Ecf, is read back as free.
    switch (static_cast<EstadoEcf>(estado)) {
    case EstadoEcf::estVenda:
    case EstadoEcf::estPagamento:
    case EstadoEcf::estRelatorio:
        m.estado = static_cast<EstadoEcf>(estado);
        break;
    default:
        m.estado = EstadoEcf::estLivre;  // blocked/Z-required come from the dates
    }
    m.relatorioAberto = ini.le(kSimulador, QStringLiteral("RelatorioAberto")).toUpper();
    // A report state with no report name falls back to Relatorio_Gerencial, so an open report can
    // still be closed.
    if (m.estado == EstadoEcf::estRelatorio && m.relatorioAberto.isEmpty())
        m.relatorioAberto = Relatorio_Gerencial;

    m.coo = ini.leInteiro(kVariaveis, QStringLiteral("numCupom"), 0);
    m.ccf = ini.leInteiro(kSimulador, QStringLiteral("CCF"));
    m.crz = ini.leInteiro(kSimulador, QStringLiteral("CRZ"));
    // CRO defaults to 1 when the key is missing.
    m.cro = ini.leInteiro(kSimulador, QStringLiteral("CRO"), 1);
    m.gnf = ini.leInteiro(kSimulador, QStringLiteral("GNF"));
    m.grg = ini.leInteiro(kSimulador, QStringLiteral("GRG"));
    m.cdc = ini.leInteiro(kSimulador, QStringLiteral("CDC"));
    m.gt = leValor(ini, kSimulador, QStringLiteral("GT"));

    m.dia = leDia(ini, QString());

    m.ultimaZData = leData(ini, kSimulador, QStringLiteral("UltimaZData"));
    m.ultimaZCoo = ini.leInteiro(kSimulador, QStringLiteral("UltimaZCOO"));
    m.ultimaZGt = leValor(ini, kSimulador, QStringLiteral("UltimaZGT"));
    m.ultimaZDia = leDia(ini, kUltimaZ);
    m.ultimaZHora = QDateTime::fromString(ini.le(kSimulador, kUltimaZ + QStringLiteral("Hora")), kFormatoDataHora);
    m.ultimaZCrz = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("CRZ"));
    m.ultimaZCro = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("CRO"));
    m.ultimaZCcf = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("CCF"));
    m.ultimaZGnf = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("GNF"));
    m.ultimaZGrg = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("GRG"));
    m.ultimaZCdc = ini.leInteiro(kSimulador, kUltimaZ + QStringLiteral("CDC"));
    m.diaBloqueado = leData(ini, kSimulador, QStringLiteral("DiaBloqueado"));

    // A missing identity key keeps the value MemoriaEcfSimulado starts with.
    m.numSerie = ini.le(kSimulador, QStringLiteral("NumSerie"), m.numSerie);
    m.numEcf = ini.le(kSimulador, QStringLiteral("NumECF"), m.numEcf);
    m.numLoja = ini.le(kSimulador, QStringLiteral("NumLoja"), m.numLoja);
    m.versao = ini.le(kSimulador, QStringLiteral("Versao"), m.versao);
    m.horarioVerao = ini.leBool(kSimulador, QStringLiteral("HorarioVerao"));

    // mid(9) drops "Pagamento" and leaves the index, such as "01". Rates below use mid(8) to drop
    // "Aliquota".
    for (const QString& chave : chavesNumeradas(ini, kSimulador, QStringLiteral("Pagamento"), 2))
        m.formasPagamento.push_back({chave.mid(9), ini.le(kSimulador, chave)});
    // The defaults apply only when no form at all is programmed. A partial table is kept as it
    // stands.
    if (m.formasPagamento.empty())
        m.formasPagamento = formasPadrao();
    for (const QString& chave : chavesNumeradas(ini, kSimulador, QStringLiteral("Aliquota"), 2))
        m.aliquotas.push_back(aliquotaDoTexto(chave.mid(8), ini.le(kSimulador, chave)));
    if (m.aliquotas.empty())
        m.aliquotas = aliquotasPadrao();

    // Header keys run from LIN000 to LIN004. Blank lines are skipped, so the printed header never
    // has empty lines.
    for (int i = 0; i < 5; ++i) {
        const QString linha = ini.le(kCabecalho, QStringLiteral("LIN00") + QString::number(i));
        if (!linha.trimmed().isEmpty())
            m.cabecalho << linha;
    }
    m.cnpj = ini.le(kCabecalho, QStringLiteral("CNPJ"));
    m.ie = ini.le(kCabecalho, QStringLiteral("IE"));
    m.im = ini.le(kCabecalho, QStringLiteral("IM"));

    m.cupom = leCupom(ini);
    // A file left by another program may say "in sale" with no coupon of ours:
    // an empty open coupon lets it be cancelled.
    if ((m.estado == EstadoEcf::estVenda || m.estado == EstadoEcf::estPagamento)
        && m.cupom.situacao != SituacaoCupom::Aberto) {
        m.cupom = CupomSimulado{};
        m.cupom.situacao = SituacaoCupom::Aberto;
        m.cupom.coo = m.coo;
        m.cupom.ccf = m.ccf;
        // The empty coupon carries the current COO and CCF and counts as subtotalized when the
        // file said payment, so the coupon agrees with the state that was read.
        m.cupom.subtotalizado = m.estado == EstadoEcf::estPagamento;
    }
    return m;
}

void Grava_Memoria_Ecf(ArquivoIni& ini, const MemoriaEcfSimulado& m, EstadoEcf estadoVisivel)
{
    // The state written is estadoVisivel from the caller, not m.estado, so other readers of the
    // file can see states that Le_Memoria_Ecf later turns back into free.
    ini.gravaInteiro(kVariaveis, QStringLiteral("Estado"), static_cast<int>(estadoVisivel));
    ini.gravaInteiro(kVariaveis, QStringLiteral("numCupom"), m.coo);

    // The report name is written only while a report is open, and empty otherwise.
    ini.grava(kSimulador, QStringLiteral("RelatorioAberto"),
              m.estado == EstadoEcf::estRelatorio ? m.relatorioAberto : QString());
    ini.gravaInteiro(kSimulador, QStringLiteral("CCF"), m.ccf);
    ini.gravaInteiro(kSimulador, QStringLiteral("CRZ"), m.crz);
    ini.gravaInteiro(kSimulador, QStringLiteral("CRO"), m.cro);
    ini.gravaInteiro(kSimulador, QStringLiteral("GNF"), m.gnf);
    ini.gravaInteiro(kSimulador, QStringLiteral("GRG"), m.grg);
    ini.gravaInteiro(kSimulador, QStringLiteral("CDC"), m.cdc);
    gravaValor(ini, kSimulador, QStringLiteral("GT"), m.gt);

    gravaDia(ini, QString(), m.dia);

    ini.grava(kSimulador, QStringLiteral("UltimaZData"), textoData(m.ultimaZData));
    ini.gravaInteiro(kSimulador, QStringLiteral("UltimaZCOO"), m.ultimaZCoo);
    gravaValor(ini, kSimulador, QStringLiteral("UltimaZGT"), m.ultimaZGt);
    // The last-Z details are written only once a reduction time exists. Before that their keys are
    // left as they are.
    if (m.ultimaZHora.isValid()) {
        gravaDia(ini, kUltimaZ, m.ultimaZDia);
        ini.grava(kSimulador, kUltimaZ + QStringLiteral("Hora"), m.ultimaZHora.toString(kFormatoDataHora));
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("CRZ"), m.ultimaZCrz);
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("CRO"), m.ultimaZCro);
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("CCF"), m.ultimaZCcf);
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("GNF"), m.ultimaZGnf);
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("GRG"), m.ultimaZGrg);
        ini.gravaInteiro(kSimulador, kUltimaZ + QStringLiteral("CDC"), m.ultimaZCdc);
    }
    ini.grava(kSimulador, QStringLiteral("DiaBloqueado"), textoData(m.diaBloqueado));

    ini.grava(kSimulador, QStringLiteral("NumSerie"), m.numSerie);
    ini.grava(kSimulador, QStringLiteral("NumECF"), m.numEcf);
    ini.grava(kSimulador, QStringLiteral("NumLoja"), m.numLoja);
    ini.grava(kSimulador, QStringLiteral("Versao"), m.versao);
    ini.gravaBool(kSimulador, QStringLiteral("HorarioVerao"), m.horarioVerao);

    // Existing numbered keys are deleted before writing, so a form or rate no longer in memory is
    // gone from the file.
    for (const QString& chave : chavesNumeradas(ini, kSimulador, QStringLiteral("Pagamento"), 2))
        ini.apagaChave(kSimulador, chave);
    for (const auto& f : m.formasPagamento)
        ini.grava(kSimulador, QStringLiteral("Pagamento") + f.indice, f.descricao);
    for (const QString& chave : chavesNumeradas(ini, kSimulador, QStringLiteral("Aliquota"), 2))
        ini.apagaChave(kSimulador, chave);
    for (const auto& a : m.aliquotas)
        ini.grava(kSimulador, QStringLiteral("Aliquota") + a.indice, textoAliquota(a));

    // The coupon goes last; gravaCupom clears its section before writing.
    gravaCupom(ini, m.cupom);
}
