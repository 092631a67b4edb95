/*
 * Lays out the paper of the simulated fiscal printer by sending lines to one ESC/POS encoder on
 * the generic profile. A document begins with cabecalho, which calls the encoder's inicializa and
 * paginaCodigo before the store lines. The body pieces follow (item, cancelamentoItem, totais,
 * pagamento, consumidor, totaisDoDia), and rodape comes last with the hash line, the optional feed
 * and the cut. Text from data goes through limpa before its width is measured, so padding counts
 * only printable characters. The width is colunas, read from the encoder's profile, so a different
 * profile reflows every line.
 */
#include "fiscal/ecf_simulado_impressao.h"

#include "base/numeros.h"
#include "base/textos.h"

#include <QCryptographicHash>

namespace {

// Control characters out before measuring, so that padding stays exact (the
// encoder would strip them anyway).
QString limpa(const QString& texto)
{
    // Keeps every character from space upward except DEL. Tabs, line breaks and other codes below
    // 0x20 are dropped, so a label with an embedded newline comes out as a single line and its
    // length matches what is printed.
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            r += c;
    return r;
}

QString mascaraDecimais(int casas)
{
    // Number mask for a count of decimals: 3 gives "0.000", and 0 or a negative count gives "0"
    // with no decimal part.
    return casas > 0 ? QStringLiteral("0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("0");
}

QString contador(int numero, int digitos = 6)
{
    // Counters go through Zeros_A_Esquerda with six digits unless a caller asks otherwise: three
    // for item numbers, four for CRZ, CRO, CDC and CFC.
    return Zeros_A_Esquerda(numero, digitos);
}

} // namespace

QString Linha_Sem_Valor_Fiscal()
{
    return QStringLiteral("SEM VALOR FISCAL - SIMULADOR");
}

QString Formata_Valor_Ecf(double valor)
{
    return Formata_Numero(QStringLiteral("#,##0.00"), valor);
}

QString Simbolo_Aliquota_Ecf(const MemoriaEcfSimulado& memoria, const QString& codigo)
{
    // A programmed index shows its type letter, the rate under the mask "00.00" and a percent
    // sign. Any code not in the rate table, such as "F", "I" or "N", is printed exactly as given.
    if (const AliquotaEcf* a = memoria.aliquota(codigo))
        return a->tipo + Formata_Numero(QStringLiteral("00.00"), a->aliquota) + QLatin1Char('%');
    return codigo;
}

ImpressaoEcfSimulado::ImpressaoEcfSimulado() : encoder_(Perfil_Generico()) {}

int ImpressaoEcfSimulado::colunas() const
{
    return encoder_.perfil().colunas;
}

void ImpressaoEcfSimulado::cabecalho(const MemoriaEcfSimulado& m, const QDateTime& quando, int coo, int ccf,
                                     const QString& titulo)
{
    encoder_.inicializa().paginaCodigo();
    // Only non-blank lines reach the memory's header list, and each is trimmed here so centring is
    // not thrown off by stray spaces.
    for (const QString& linha : m.cabecalho)
        centro(linha.trimmed());
    // CNPJ, IE and IM share one centred line, each added only when non-blank. With all three blank
    // the line is left out entirely.
    QStringList documentos;
    if (!m.cnpj.trimmed().isEmpty())
        documentos << QStringLiteral("CNPJ:") + m.cnpj.trimmed();
    if (!m.ie.trimmed().isEmpty())
        documentos << QStringLiteral("IE:") + m.ie.trimmed();
    if (!m.im.trimmed().isEmpty())
        documentos << QStringLiteral("IM:") + m.im.trimmed();
    if (!documentos.isEmpty())
        centro(documentos.join(QLatin1Char(' ')));
    separador();
    const QString data = quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A ccf of zero or less drops the CCF part, which leaves only the COO for reports and other
    // non-coupon documents. The date goes on the left and the numbers on the right.
    const QString numeros = (ccf > 0 ? QStringLiteral("CCF:") + contador(ccf) + QLatin1Char(' ') : QString())
        + QStringLiteral("COO:") + contador(coo);
    valor(data, numeros);
    centro(titulo, true);
    centro(Linha_Sem_Valor_Fiscal(), true);
}

void ImpressaoEcfSimulado::cabecalhoItens()
{
    encoder_.linha(QStringLiteral("ITEM CÓDIGO DESCRIÇÃO"));
    valor(QStringLiteral("QTD. UN. VL.UNIT(R$) ST"), QStringLiteral("VL.ITEM(R$)"));
    separador();
}

void ImpressaoEcfSimulado::separador()
{
    encoder_.linha(QString(colunas(), QLatin1Char('-')));
}

void ImpressaoEcfSimulado::centro(const QString& texto, bool negrito)
{
    // Alignment returns to left and bold is switched off afterwards, so the lines that follow do
    // not inherit the centring.
    encoder_.alinhamento(Alinhamento::Centro);
    if (negrito)
        encoder_.negrito(true);
    encoder_.linha(limpa(texto));
    if (negrito)
        encoder_.negrito(false);
    encoder_.alinhamento(Alinhamento::Esquerda);
}

void ImpressaoEcfSimulado::valor(const QString& rotulo, const QString& valor, bool negrito)
{
    const QString direita = limpa(valor);
    // The value always keeps its full width. The label is cut to what remains minus one column, so
    // at least one space separates them. On a 48-column profile with the value "1.234,50" (8
    // characters), the label keeps at most 39 characters and one space of padding fills the line
    // to 48.
    const int espaco = std::max(0, colunas() - static_cast<int>(direita.size()) - 1);
    const QString esquerda = limpa(rotulo).left(espaco);
    if (negrito)
        encoder_.negrito(true);
    encoder_.linha(esquerda + Espacos(colunas() - static_cast<int>(esquerda.size() + direita.size())) + direita);
    if (negrito)
        encoder_.negrito(false);
}

void ImpressaoEcfSimulado::texto(const QString& texto)
{
    QString t = texto;
    // CRLF becomes LF first, then any lone CR does, so a CRLF pair gives one break, not two. Each
    // part becomes its own line: an empty text still prints one empty line, and a trailing break
    // adds an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linha : t.split(QLatin1Char('\n')))
        encoder_.linha(limpa(linha));
}

void ImpressaoEcfSimulado::item(const ItemCupomSimulado& item, const QString& simbolo, const FormatoItemEcf& f)
{
    const QString primeira = limpa(contador(item.numero, 3) + QLatin1Char(' ') + item.codigo.trimmed()
                                   + QLatin1Char(' ') + item.descricao.trimmed());
    // With descricaoGrande the first line is cut into chunks of colunas characters, each printed
    // as its own line. Otherwise whatever does not fit is cut off.
    if (f.descricaoGrande) {
        for (qsizetype i = 0; i < primeira.size(); i += colunas())
            encoder_.linha(primeira.mid(i, colunas()));
    } else {
        encoder_.linha(primeira.left(colunas()));
    }
    // The second line holds the quantity and unit price with the format's decimals, the unit and
    // the rate symbol, with the gross value on the right. The adjustment appears only when it is
    // non-zero: a negative one is a discount printed with a minus sign and its absolute value.
    const QString conta = Formata_Numero(mascaraDecimais(f.decimaisQuantidade), item.quantidade)
        + QLatin1Char(' ') + limpa(item.unidade.trimmed()) + QStringLiteral(" X ")
        + Formata_Numero(mascaraDecimais(f.decimaisPreco), item.valorUnitario) + QLatin1Char(' ') + simbolo;
    valor(QStringLiteral("    ") + conta, Formata_Valor_Ecf(item.bruto));
    if (item.ajuste < 0)
        valor(QStringLiteral("    desconto item"), QLatin1Char('-') + Formata_Valor_Ecf(-item.ajuste));
    else if (item.ajuste > 0)
        valor(QStringLiteral("    acréscimo item"), QLatin1Char('+') + Formata_Valor_Ecf(item.ajuste));
    if (f.legendaInmetro)
        encoder_.linha(QStringLiteral("    INMETRO"));
}

void ImpressaoEcfSimulado::cancelamentoItem(const ItemCupomSimulado& item)
{
    // The amount shown is bruto plus ajuste, the item's net before cancelling. liquido would give
    // 0 once the item is marked cancelled.
    valor(QStringLiteral("CANCELAMENTO ITEM ") + contador(item.numero, 3),
          QLatin1Char('-') + Formata_Valor_Ecf(Valor_Ecf(item.bruto + item.ajuste)));
}

void ImpressaoEcfSimulado::totais(const CupomSimulado& cupom)
{
    // SUBTOTAL and the adjustment lines appear only when a subtotal adjustment exists. TOTAL is
    // always printed, in bold.
    if (cupom.ajusteSubtotal != 0) {
        valor(QStringLiteral("SUBTOTAL R$"), Formata_Valor_Ecf(cupom.totalItens()));
        if (cupom.ajusteSubtotal < 0)
            valor(QStringLiteral("DESCONTO R$"), QLatin1Char('-') + Formata_Valor_Ecf(-cupom.ajusteSubtotal));
        else
            valor(QStringLiteral("ACRÉSCIMO R$"), QLatin1Char('+') + Formata_Valor_Ecf(cupom.ajusteSubtotal));
    }
    valor(QStringLiteral("TOTAL R$"), Formata_Valor_Ecf(cupom.total()), true);
}

void ImpressaoEcfSimulado::pagamento(const QString& descricao, double v, const QString& observacao)
{
    // The observation is printed below the payment through texto, so it can span several lines.
    valor(descricao, Formata_Valor_Ecf(v));
    if (!observacao.trimmed().isEmpty())
        texto(observacao);
}

void ImpressaoEcfSimulado::consumidor(const CupomSimulado& c)
{
    // With all three consumer fields blank nothing is printed, not even the separator.
    if (c.documentoConsumidor.trimmed().isEmpty() && c.nomeConsumidor.trimmed().isEmpty()
        && c.enderecoConsumidor.trimmed().isEmpty())
        return;
    separador();
    if (!c.documentoConsumidor.trimmed().isEmpty())
        texto(QStringLiteral("CPF/CNPJ consumidor: ") + c.documentoConsumidor.trimmed());
    if (!c.nomeConsumidor.trimmed().isEmpty())
        texto(QStringLiteral("Nome: ") + c.nomeConsumidor.trimmed());
    if (!c.enderecoConsumidor.trimmed().isEmpty())
        texto(QStringLiteral("Endereço: ") + c.enderecoConsumidor.trimmed());
}

void ImpressaoEcfSimulado::totaisDoDia(const MemoriaEcfSimulado& m)
{
    const TotaisDiaSimulado& d = m.dia;
    // The date line is printed only when the day has a valid movement date.
    if (d.movimento.isValid())
        valor(QStringLiteral("MOVIMENTO DO DIA"), d.movimento.toString(QStringLiteral("dd/MM/yyyy")));
    separador();
    centro(QStringLiteral("CONTADORES"), true);
    valor(QStringLiteral("Contador de Ordem de Operação  COO"), contador(m.coo));
    valor(QStringLiteral("Contador de Cupom Fiscal       CCF"), contador(m.ccf));
    valor(QStringLiteral("Contador de Redução Z          CRZ"), contador(m.crz, 4));
    valor(QStringLiteral("Contador de Reinício           CRO"), contador(m.cro, 4));
    valor(QStringLiteral("Geral de Operação Não Fiscal   GNF"), contador(m.gnf));
    valor(QStringLiteral("Geral de Relatório Gerencial   GRG"), contador(m.grg));
    valor(QStringLiteral("Comprovante Crédito ou Débito  CDC"), contador(m.cdc, 4));
    valor(QStringLiteral("Cupons Fiscais Cancelados      CFC"), contador(d.cuponsCancelados, 4));
    separador();
    centro(QStringLiteral("TOTALIZADORES"), true);
    // Gross sales are the growth of the grand total since the day opened. For example, a GT of
    // 1500.00 with gtInicial 1200.00 gives 300.00. Net sales then take off cancellations and
    // discounts but not increases: with 20.00 cancelled and 5.00 in discounts the net is 275.00.
    const double bruta = Valor_Ecf(m.gt - d.gtInicial);
    valor(QStringLiteral("GRANDE TOTAL FINAL"), Formata_Valor_Ecf(m.gt));
    valor(QStringLiteral("GRANDE TOTAL INICIAL"), Formata_Valor_Ecf(d.gtInicial));
    valor(QStringLiteral("VENDA BRUTA DIÁRIA"), Formata_Valor_Ecf(bruta));
    valor(QStringLiteral("CANCELAMENTOS"), Formata_Valor_Ecf(d.cancelamentos));
    valor(QStringLiteral("DESCONTOS"), Formata_Valor_Ecf(d.descontos));
    valor(QStringLiteral("ACRÉSCIMOS"), Formata_Valor_Ecf(d.acrescimos));
    valor(QStringLiteral("VENDA LÍQUIDA"), Formata_Valor_Ecf(Valor_Ecf(bruta - d.cancelamentos - d.descontos)));
    separador();
    centro(QStringLiteral("TOTALIZADORES PARCIAIS"), true);
    // A code with no entry in the day map prints as 0.
    const auto total = [&](const std::map<QString, double>& mapa, const QString& codigo) {
        const auto it = mapa.find(codigo);
        return it == mapa.end() ? 0.0 : it->second;
    };
    for (const AliquotaEcf& a : m.aliquotas)
        valor(a.indice + QLatin1Char(' ') + Simbolo_Aliquota_Ecf(m, a.indice),
              Formata_Valor_Ecf(total(d.porAliquota, a.indice)));
    valor(QStringLiteral("F  SUBSTITUIÇÃO TRIBUTÁRIA"), Formata_Valor_Ecf(total(d.porAliquota, QStringLiteral("F"))));
    valor(QStringLiteral("I  ISENTO"), Formata_Valor_Ecf(total(d.porAliquota, QStringLiteral("I"))));
    valor(QStringLiteral("N  NÃO TRIBUTADO"), Formata_Valor_Ecf(total(d.porAliquota, QStringLiteral("N"))));
    separador();
    centro(QStringLiteral("MEIOS DE PAGAMENTO"), true);
    // Payment forms are listed the same way, one line per programmed form in table order.
    for (const FormaPagamentoEcf& f : m.formasPagamento)
        valor(f.indice + QLatin1Char(' ') + f.descricao, Formata_Valor_Ecf(total(d.porPagamento, f.indice)));
    valor(QStringLiteral("SANGRIAS"), Formata_Valor_Ecf(d.sangrias));
    valor(QStringLiteral("SUPRIMENTOS"), Formata_Valor_Ecf(d.suprimentos));
}

void ImpressaoEcfSimulado::rodape(const MemoriaEcfSimulado& m, const QDateTime& quando, const QString& conteudo,
                                  int linhasEntreCupons)
{
    separador();
    // The MD-5 line hashes the serial number, a '|' and the caller's content as UTF-8, and shows
    // the result in uppercase hex. The same serial and content always give the same line.
    const QByteArray md5 = QCryptographicHash::hash((m.numSerie + QLatin1Char('|') + conteudo).toUtf8(),
                                                    QCryptographicHash::Md5);
    encoder_.linha(QStringLiteral("MD-5: ") + QString::fromLatin1(md5.toHex()).toUpper());
    encoder_.linha(QStringLiteral("SIMULADOR ECF-IF VERSÃO:") + m.versao + QStringLiteral(" ECF:") + m.numEcf
                   + QStringLiteral(" LJ:") + m.numLoja);
    valor(limpa(m.numSerie), quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    centro(Linha_Sem_Valor_Fiscal(), true);
    // The feed happens only for a positive count. The cut is always sent.
    if (linhasEntreCupons > 0)
        encoder_.avanca(linhasEntreCupons);
    encoder_.corte();
}
