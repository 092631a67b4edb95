/*
 * Builds the thermal DANFE as a vector of BlocoDanfe that DanfeNfce sends one block at a time.
 * Montagem collects lines, and envia joins them with CRLF into one left-aligned block of a given
 * style. comando pushes a block as it is, and is used for the QR content and the "gav" and "gui"
 * commands. Item lines keep quantity, price and value at the end of a fixed width by cutting or
 * padding the description. The header, item, number, key, consumer and protocol helpers are shared
 * with the spooler layout and the header file.
 */
#include "nfce/danfe_termica.h"

#include "base/numeros.h"

#include <cstdlib>

namespace {

// Text columns of a line; the dash rule and the name, address and documents lines are cut or
// filled to it.
constexpr int k_largura = 56;
// An item of quantity other than 1 is laid on two lines of a 71-character
// text; a longer one, and a long one of quantity 1, on two lines of 109.
constexpr int k_duasLinhas = 71;
constexpr int k_duasLinhasLongas = 109;
// 41 plus the 15 characters of " 1 ", a 3-wide unit, a space and an 8-wide value make 56.
constexpr int k_descricaoUmaLinha = 41;
// Items are flushed as a block after every tenth one, so a long sale goes out in several blocks;
// the rest joins the closing rule.
constexpr int k_itensPorBloco = 10;

const QString k_traco = QString(k_largura, QLatin1Char('-'));

QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }

}  // namespace

QString Descricao_Item_Danfe(const RegistroItens& item)
{
    const QString codigo = item.cod_bar.trimmed().isEmpty() ? QString::number(item.cod_mer) : item.cod_bar.trimmed();
    QString d = codigo + QLatin1Char(' ') + item.nom_pro.trimmed();
    const QString cfop = item.cfop_item.trimmed();
    if (cfop == QLatin1String("5656") || cfop == QLatin1String("5667"))
        d += QStringLiteral(" Enc.: ") + item.adc9.trimmed();  // the pump meter reading
    return d;
}

namespace {

// A text of 109 characters as line 1 (1 to 56) and line 2 (three spaces and 57 to 109).
QStringList Duas_Linhas(const QString& texto)
{
    // With 109 characters the second line is 3 + 53 = 56, as wide as the first.
    return {texto.left(k_largura), QStringLiteral("   ") + texto.mid(k_largura)};
}

// The description cut or padded so that the values part ends the text at
// `tamanho`: quantity, price and value are never lost to a long name.
QString Com_Valores_Ao_Fim(const QString& descricao, const QString& valores, int tamanho)
{
    // E.g. tamanho 109 and 30 characters of values leave 79 for the description; values longer
    // than tamanho make espaco 0 and are kept whole, so the text grows past tamanho.
    const int espaco = std::max(0, tamanho - static_cast<int>(valores.size()));
    return descricao.left(espaco).leftJustified(espaco) + valores;
}


// The sale's tax line comes with its own line break.
QString Sem_Quebra_Final(QString texto)
{
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    return texto;
}

class Montagem {
public:
    explicit Montagem(std::vector<BlocoDanfe>& blocos) : blocos_(blocos) {}
    void linha(const QString& texto) { linhas_ << texto; }
    void linhas(const QStringList& textos) { linhas_ << textos; }
    void envia(const QString& estilo = QStringLiteral("n"))
    {
        blocos_.push_back({linhas_.join(QStringLiteral("\r\n")), estilo, QStringLiteral("E")});
        linhas_.clear();
    }
    void comando(const QString& texto, const QString& estilo, const QString& alinhamento)
    {
        blocos_.push_back({texto, estilo, alinhamento});
    }

private:
    std::vector<BlocoDanfe>& blocos_;
    QStringList linhas_;
};

}  // namespace

QString Centraliza_Danfe(const QString& texto)
{
    // Halving is integer: a 20-character text gets 29 - 10 = 19 spaces, and a 60-character one
    // gets |29 - 30| = 1.
    const int espacos = std::abs(28 + 1 - static_cast<int>(texto.size()) / 2);
    return QString(espacos, QLatin1Char(' ')) + texto;
}

QStringList Linhas_Cabecalho_Nfce(const ConfigNfe& e)
{
    QStringList r;
    // The NOM_EMI, FAN_EMI and address lines are cut to 56; the city, phone and CNPJ lines are
    // not.
    r << e.NOM_EMI.left(k_largura);
    if (!e.FAN_EMI.trimmed().isEmpty())
        r << e.FAN_EMI.left(k_largura);
    r << (e.END_EMI + QStringLiteral(", ") + e.NRO_END_EMI + QStringLiteral("  ") + e.BAI_EMI).left(k_largura);
    r << e.MUN_EMI + QStringLiteral(" / ") + e.UF_EMI + QStringLiteral(" - ") + e.CEP_EMI;
    r << QStringLiteral("Fone: ") + e.FONE_EMI;
    r << QStringLiteral("CNPJ: ") + e.CNPJ_EMI + QStringLiteral("  IE: ") + e.IE_EMI;
    return r;
}

QString Preco_Unitario_Danfe(double preco)
{
    const QString tres = Formata_Numero(QStringLiteral("#0.000"), preco);
    // E.g. 2.5 formats as "2,500", which ends in 0, so "2,50" is returned; 1.235 keeps three
    // decimals.
    return tres.endsWith(QLatin1Char('0')) ? Formata_Numero(QStringLiteral("#0.00"), preco) : tres;
}

QStringList Linhas_Item_Danfe(const RegistroItens& item)
{
    const QString descricao = Descricao_Item_Danfe(item);
    const QString unidade = item.un_pro.trimmed();
    const QString valor = Dinheiro(item.sub_tot_pro);
    QStringList r;
    // The test is exact on the double quantity, so 1.0 takes the one-unit layout and 1.5 the
    // detailed one.
    if (item.qtd_pro != 1) {
        const QString qtd = Valor_Com_Virgula(item.qtd_pro);
        const QString preco = Preco_Unitario_Danfe(item.vlr_uni_pro);
        // Over 71 characters, the values "  qtd un x preço = valor" are put at the end of 109
        // characters and split into two lines.
        if (descricao.size() > k_duasLinhas) {
            const QString valores = QStringLiteral("  ") + qtd + QLatin1Char(' ') + unidade + QStringLiteral(" x ") +
                                    preco + QStringLiteral(" = ") + valor;
            r << Duas_Linhas(Com_Valores_Ao_Fim(descricao, valores, k_duasLinhasLongas));
        } else {
            const QString valores = qtd.rightJustified(8) + QLatin1Char(' ') + unidade.leftJustified(4) +
                                    preco.rightJustified(10) + valor.rightJustified(15);
            const QString texto = descricao.leftJustified(k_duasLinhas);
            r << texto.left(k_largura)
              << QStringLiteral("   ") + texto.mid(k_largura, k_duasLinhas - 1 - k_largura) + QLatin1Char(' ') + valores;
        }
    } else {
        const QString valores = QStringLiteral(" 1 ") + unidade.leftJustified(3) + QLatin1Char(' ') + valor.rightJustified(8);
        // Up to 41 characters, the description is padded to 41 and fills one line; one that does
        // not fit with its values on 56 goes to two lines of 109.
        if (descricao.size() <= k_descricaoUmaLinha)
            r << descricao.leftJustified(k_descricaoUmaLinha) + valores;
        else if (descricao.size() + valores.size() <= k_largura)
            r << descricao.leftJustified(k_largura - valores.size()) + valores;
        else
            r << Duas_Linhas(Com_Valores_Ao_Fim(descricao, valores, k_duasLinhasLongas));
    }
    if (item.pis_qtdvnd > 0)
        r << QStringLiteral("    Valor descontado: - ") + Dinheiro(item.pis_qtdvnd);
    return r;
}

QString Chave_Em_Grupos(const QString& chave)
{
    QStringList grupos;
    const QString digitos = chave.trimmed();
    // A 44-digit key gives 11 groups; a length not divisible by 4 leaves a shorter last group, and
    // an empty key gives an empty string.
    for (qsizetype i = 0; i < digitos.size(); i += 4)
        grupos << digitos.mid(i, 4);
    return grupos.join(QLatin1Char('.'));
}

QString Linha_Numero_Danfe(const RegistroNotas& nota, const ValoresEmissorDanfe& emissor)
{
    // The number is padded, never cut: a seventh digit is printed.
    return QStringLiteral("Número: ") + nota.nro_not.trimmed().rightJustified(6, QLatin1Char('0')) +
           QStringLiteral("  Série: ") + nota.serie_not.trimmed().rightJustified(3, QLatin1Char('0')) +
           QStringLiteral("  Emissão: ") + nota.Dat_emi_not + QLatin1Char(' ') + emissor.horaAutorizacao();
}

QString Linha_Protocolo_Danfe(const ValoresEmissorDanfe& emissor)
{
    if (emissor.emContingencia())
        return QStringLiteral("Prot. de autorização: ");
    return QStringLiteral("Prot. de autorização: ") + emissor.nProtocolo + QLatin1Char(' ') + emissor.horaAutorizacao();
}

QStringList Linhas_Consumidor_Danfe(const RegistroNotas& nota)
{
    const QString nome = nota.nom_not.trimmed();
    const QString documento = nota.cnpj_not.trimmed();
    // With a name there are two lines, and the document line prints even when empty; without a
    // name, the document line alone; with neither, the unidentified line.
    if (!nome.isEmpty())
        return {QStringLiteral("Consumidor: ") + nome, QStringLiteral("CNPJ/CPF: ") + documento};
    if (!documento.isEmpty())
        return {QStringLiteral("Consumidor: CNPJ/CPF: ") + documento};
    return {QStringLiteral("Consumidor: Não identificado")};
}

std::vector<BlocoDanfe> Blocos_Danfe_Termica(const ArgumentosDanfe& args, const NotaNfce& nota,
                                             const ConfigNfe& e, const ValoresEmissorDanfe& emissor)
{
    std::vector<BlocoDanfe> blocos;
    Montagem m(blocos);

    // The first block is a lone "." in style "n", sent ahead of the bold "N" block with the
    // company name.
    m.linha(QStringLiteral("."));
    m.envia();
    m.linha(Centraliza_Danfe(e.NOM_EMI.left(k_largura)));
    m.envia(QStringLiteral("N"));

    if (!e.FAN_EMI.trimmed().isEmpty())
        m.linha(Centraliza_Danfe(e.FAN_EMI));
    m.linha(Centraliza_Danfe(
        (e.END_EMI + QStringLiteral(", ") + e.NRO_END_EMI + QStringLiteral("  ") + e.BAI_EMI).left(k_largura)));
    const QString cidade = e.MUN_EMI + QStringLiteral(" / ") + e.UF_EMI + QStringLiteral(" - ") + e.CEP_EMI;
    const QString fone = QStringLiteral("Fone: ") + e.FONE_EMI;
    // City and phone share a line only when together they are under 57 characters, that is at most
    // 56.
    if ((cidade + QStringLiteral("  ") + fone).size() < 57) {
        m.linha(Centraliza_Danfe(cidade + QStringLiteral("  ") + fone));
    } else {
        m.linha(Centraliza_Danfe(cidade));
        m.linha(Centraliza_Danfe(fone));
    }
    QString documentos = QStringLiteral("CNPJ: ") + e.CNPJ_EMI + QStringLiteral("  IE: ") + e.IE_EMI;
    if (!e.IM_EMI.trimmed().isEmpty())
        documentos += QStringLiteral("  IM: ") + e.IM_EMI;
    m.linha(Centraliza_Danfe(documentos.left(k_largura)));
    m.linha(k_traco);
    m.linha(QStringLiteral("DANFE NFC-e Documento Auxiliar Nota Fiscal de Consumidor"));
    m.linha(QStringLiteral("Eletrônica - Não permite aproveitamente de crédito ICMS"));
    m.envia();

    m.linha(k_traco);
    m.linha(QStringLiteral("Item Descrição              Qtde. Un.  Vl.Unit  Vl.Total"));
    m.linha(QStringLiteral("- ").repeated(28));
    m.envia();

    // Items print only on the first copy or when imprimirItens is set; "Total de itens" always
    // counts the full list.
    if (args.via == 1 || args.imprimirItens) {
        int noBloco = 0;
        for (const RegistroItens& item : nota.tblItens) {
            m.linhas(Linhas_Item_Danfe(item));
            if (++noBloco == k_itensPorBloco) {
                m.envia();
                noBloco = 0;
            }
        }
    }
    m.linha(k_traco);
    m.envia();

    // The totals take a 5-space indent, a 20-wide label and a 28-wide amount: 5 + 20 + 28 = 53
    // characters.
    m.linha((QStringLiteral("Total de itens: ") + QString::number(nota.tblItens.size())).leftJustified(20));
    m.linha(QStringLiteral("     ") + QStringLiteral("Valor total").leftJustified(20) + Dinheiro(args.total).rightJustified(28));
    m.linha(QStringLiteral("     Formas de pagamento:"));
    for (const auto& par : args.totais)
        m.linha(QStringLiteral("     ") + par.first.leftJustified(20) + par.second.rightJustified(28));

    if (!args.descontos.isEmpty()) {
        m.linha(k_traco);
        for (const QString& desconto : args.descontos) {
            const QStringList partes = desconto.split(QLatin1Char('^'));
            // 2 + 34 + 11 + 11 = 58 characters when the parts fit; missing "^" parts print as
            // blank columns.
            m.linha(QStringLiteral("  ") + partes.value(0).leftJustified(34) +
                    (QLatin1Char(' ') + partes.value(1) + QLatin1Char(' ')).rightJustified(11) +
                    (QLatin1Char(' ') + partes.value(2) + QLatin1Char(' ')).rightJustified(11));
        }
    }

    m.linha(k_traco);
    m.linha(QStringLiteral("Informação dos tributos ( Lei Federal 12.711 /2012 )"));
    m.linha(emissor.msn_trib);
    m.linha(Sem_Quebra_Final(args.linhaTributos));
    m.linha(k_traco);

    m.linha(QStringLiteral("Área de mensagem fiscal           ") + args.textoVia);
    if (emissor.ambienteDeTeste())
        m.linha(Centraliza_Danfe(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL")));
    if (emissor.emContingencia())
        m.linha(Centraliza_Danfe(QStringLiteral("EMITIDA EM CONTINGÊNCIA")));

    m.linha(Linha_Numero_Danfe(nota.tblNotas, emissor));
    m.linha(QStringLiteral("Acesse: ") + emissor.url_Estado);
    m.linha(Centraliza_Danfe(QStringLiteral("CHAVE DE ACESSO")));
    m.linha(Chave_Em_Grupos(emissor.chave_nfe));
    m.linha(k_traco);

    m.linhas(Linhas_Consumidor_Danfe(nota.tblNotas));
    m.linha(Centraliza_Danfe(QStringLiteral("------------ Consulta via leitor de QR Code ------------")));
    m.envia();

    // The QR content goes unaltered as its own centred "qrc" block, after the block holding its
    // heading.
    m.comando(emissor.Linha_Url_Pesquisa, QStringLiteral("qrc"), QStringLiteral("C"));

    m.linha(Linha_Protocolo_Danfe(emissor));
    m.linha(k_traco);
    // A linhasAvanco of 0 or less means 6, and one is always added, so the default feeds 7 lines
    // of ten spaces before the cut.
    const int avanco = (args.linhasAvanco > 0 ? args.linhasAvanco : 6) + 1;
    for (int i = 0; i < avanco; ++i)
        m.linha(QString(10, QLatin1Char(' ')));
    m.envia();

    // The "gav" and "gui" commands end the list, after the feed.
    m.comando(QString(), QStringLiteral("gav"), QStringLiteral("E"));
    m.comando(QString(), QStringLiteral("gui"), QStringLiteral("E"));
    return blocos;
}
