// The coupon: open, sell, close, cancel.
#include "base/dialogos.h"
#include "base/numeros.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/estado_fiscal_interno.h"
#include "fiscal/recibo_nao_fiscal.h"

namespace {

QString Codigo_Tributario(double aliquota, const QString& situacao)
{
    // A positive rate goes as its text with a decimal point. A zero or negative rate falls to the
    // tax situation, where "16" gives "FF", "18" gives "NN" and anything else, empty included,
    // gives "II".
    if (aliquota > 0) {
        const QString texto = Valor_Com_Ponto(aliquota);
        // On a real fiscal printer the rate is used as given. On the non-fiscal model a missing
        // rate is programmed as "T" first, so that VendeItem finds it.
        if (libFiscal().ecfReal)
            return texto;
        ComponenteEcf& ecf = Ecf();
        ecf.LerTotaisAliquota();
        if (ecf.AchaICMSAliquota(aliquota).isEmpty())
            ecf.ProgramaAliquota(aliquota, "T");
        return texto;
    }
    if (situacao == "16")
        return "FF";
    if (situacao == "18")
        return "NN";
    return "II";
}

// The discount lines of the fiscal footer and the totals text.
QString Rodape_Fiscal(const FechamentoCupom& d)
{
    QString r;
    const QString lista = d.listaDescontos.trimmed();
    if (!lista.isEmpty()) {
        r += QString(48, '-') + "\r\n";
        for (QString linha : lista.split('\n')) {
            linha.remove('\r');
            if (linha.isEmpty())
                continue;
            const QStringList p = linha.split('^');
            // A leading space, then fields padded or cut to 26, 11 and 11 characters, giving 49 in
            // all. Missing fields print as blanks.
            r += " " + p.value(0).leftJustified(26, ' ', true) + p.value(1).leftJustified(11, ' ', true) +
                 p.value(2).leftJustified(11, ' ', true) + "\r\n";
        }
    }
    r += "Vlr.aprox.trib.: Fed.:" + Formata_Numero("#0.00", d.impostoFederal) + " Est.:" +
         Formata_Numero("#0.00", d.impostoEstadual) + " (IBPT)";
    if (!d.mensagem.isEmpty())
        r += "\r\n" + d.mensagem;
    return r;
}

double Ajuste(const FechamentoCupom& d)
{
    // A positive discount wins over a surcharge and is negative: desconto 5 gives -5, and
    // acrescimo 3 alone gives 3.
    if (d.desconto > 0)
        return -d.desconto;
    if (d.acrescimo > 0)
        return d.acrescimo;
    return 0;
}

const PagamentoCupom* Pagamento_Vinculado(const FechamentoCupom& d)
{
    // Index "00" is no payment of the device: the receipt goes with the next one marked "sim".
    for (const PagamentoCupom& p : d.pagamentos)
        if (p.marca.trimmed().compare("sim", Qt::CaseInsensitive) == 0 && p.indice.trimmed() != "00")
            return &p;
    // The pointer points into d.pagamentos and is only valid while d lives. Payments marked "tef"
    // are never chosen.
    return nullptr;
}

QString Texto_Vinculado(const FechamentoCupom& d)
{
    // The copy comes first, then a blank line, then the receipt.
    return d.copia.isEmpty() ? d.comprovante : d.copia + "\r\n\r\n" + d.comprovante;
}

QStringList Linhas(const QString& texto)
{
    QString t = texto;
    // CRLF and lone CR both become LF, so one split handles every source. Empty text gives one
    // empty line.
    t.replace("\r\n", "\n").replace('\r', '\n');
    return t.split('\n');
}

int Fecha_Na_Impressora_Fiscal(const FechamentoCupom& d)
{
    int resultado = 0;
    try {
        ComponenteEcf& ecf = Ecf();
        // The order is drawer, consumer, subtotal with its adjustment, payments, footer and close.
        ecf.AbreGaveta();
        if (!d.documentoConsumidor.trimmed().isEmpty())
            ecf.IdentificaConsumidor(d.documentoConsumidor, d.nomeConsumidor, d.cidadeConsumidor);
        ecf.SubtotalizaCupom(Ajuste(d));
        for (const PagamentoCupom& p : d.pagamentos) {
            const QString marca = p.marca.trimmed().toLower();
            try {
                // Each payment's failure is swallowed so the remaining payments are still sent.
                // Marks "sim" and "tef" both pass true in the last argument.
                ecf.EfetuaPagamento(p.indice, p.valor, QString(), marca == "sim" || marca == "tef");
            } catch (const std::exception&) {
            }
        }
        // Cleared first so that the number from a previous coupon never carries over.
        ecf.setRodapePreVenda(QString());
        if (d.numeroRodape > 0)
            ecf.setRodapePreVenda(QString::number(d.numeroRodape));
        ecf.FechaCupom(Rodape_Fiscal(d));
        // Read only after closing. An exception before this leaves 0 as the result.
        resultado = Info_Impressora("nroCupom").toInt();

        const PagamentoCupom* vinculado = Pagamento_Vinculado(d);
        if (vinculado && !d.comprovante.isEmpty()) {
            const QString texto = Texto_Vinculado(d);
            try {
                Imprimir_Comprovante(QString::number(resultado), vinculado->indice, texto, "sim", vinculado->valor);
            } catch (const std::exception&) {
                // If the linked receipt is refused, the same text is retried with "nao" and zeroed
                // values. An error there is caught by the outer handler and the coupon number is
                // still returned.
                Imprimir_Comprovante("0", "0", texto, "nao", 0);
            }
        }
    } catch (const std::exception&) {
    }
    return resultado;
}

void Linha_Valor(const QString& rotulo, double valor)
{
    Imprime_Grupos(Grupo(150, rotulo, "=", "E") + Grupo(550, Formata_Numero("#0.00", valor), "+", "D"));
}

// Ends the receipt; the sale stands either way, but a receipt the spooler
// refused is said to the operator.
void Fecha_Recibo_Impresso()
{
    if (!Fecha_Recibo_Nao_Fiscal())
        Dialogos().Mensagem("Recibo não foi impresso.");
}

int Fecha_No_Spooler(const FechamentoCupom& d)
{
    // The receipt number is read before printing and returned whatever the printing does.
    const int resultado = libFiscal().numeroNaoFiscal;
    const QString lista = d.listaDescontos.trimmed();
    if (!lista.isEmpty()) {
        bool primeira = true;
        for (QString linha : Linhas(lista)) {
            if (linha.isEmpty())
                continue;
            const QStringList p = linha.split('^');
            Imprime_Grupos(Grupo(5, p.value(0), "=", "E") + Grupo(455, p.value(1), "=", "D") +
                           Grupo(560, p.value(2), primeira ? "L" : "+", "D"));
            primeira = false;
        }
    }
    const double ajuste = Ajuste(d);
    if (ajuste != 0) {
        // Example: subtotal 100 and desconto 10 print "Sub total 100.00", then "Desconto 10.00",
        // and then "Valor total 90.00". Without an adjustment only the total prints.
        Linha_Valor("Sub total", d.subtotal);
        Linha_Valor(ajuste > 0 ? "Acréscimo" : "Desconto", ajuste > 0 ? ajuste : -ajuste);
    }
    Fonte_Recibo(10, true);
    Linha_Valor("Valor total", d.subtotal + ajuste);
    Fonte_Recibo(8, false);
    for (const PagamentoCupom& p : d.pagamentos)
        Linha_Valor(p.nome, p.valor);
    // The sum of payments is printed only when there is more than one payment.
    if (d.pagamentos.size() > 1)
        Linha_Valor("Soma pagamento______________", d.totalPago);
    if (d.troco > 0) {
        Fonte_Recibo(10, true);
        Linha_Valor("Troco", d.troco);
        Fonte_Recibo(8, false);
    }
    Imprime_Grupos(Grupo(5, "Vlr.aprox.trib.: Fed.:" + Formata_Numero("#0.00", d.impostoFederal) + " Est.:" +
                                Formata_Numero("#0.00", d.impostoEstadual) + " (IBPT)", "+", "E"));
    if (!d.mensagem.isEmpty())
        for (const QString& linha : Linhas(d.mensagem))
            Imprime_Grupos(Grupo(5, linha, "+", "E"));
    Rodape_Recibo_Nao_Fiscal();
    Fecha_Recibo_Impresso();

    // The linked text is printed as a second, separate receipt, and only when opening it returns a
    // positive number.
    if (Pagamento_Vinculado(d) && !d.comprovante.isEmpty() && Abre_Recibo_Nao_Fiscal() > 0) {
        for (const QString& linha : Linhas(Texto_Vinculado(d)))
            Imprime_Grupos(Grupo(5, linha, "+", "E"));
        Rodape_Recibo_Nao_Fiscal();
        Fecha_Recibo_Impresso();
    }
    return resultado;
}

} // namespace

bool Abrir_Cupom(std::optional<QDate> data, std::optional<QTime> hora)
{
    TLibFiscal& lib = libFiscal();
    // NFC-e touches no device; only the item counter restarts.
    if (lib.nfce) {
        lib.contadorItens = 0;
        return true;
    }
    if (lib.spooler) {
        lib.contadorItens = 0;
        // The spooler uses the optional date and time. The fiscal printer below ignores them.
        if (Abre_Recibo_Nao_Fiscal(data, hora) <= 0)
            return false;
        Titulos_Recibo_Venda();
        return true;
    }
    try {
        Ecf().AbreCupom();
        // The counter is reset only after the device accepted the opening.
        lib.contadorItens = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Vender_Item(const QString& codigo, const QString& descricao, const QString& complemento,
                 const QString& unidade, bool legenda, double desconto, double valorUnitario,
                 double quantidade, double aliquota, const QString& situacaoTributaria)
{
    TLibFiscal& lib = libFiscal();
    if (!Modo_Ecf()) {
        // Outside ECF mode only the counter moves; it answers "nroitem" in Info_Impressora.
        ++lib.contadorItens;
        return true;
    }
    try {
        ComponenteEcf& ecf = Ecf();
        if (legenda)
            ecf.LegendaInmetroProximoItem();
        const QString tributo = Codigo_Tributario(aliquota, situacaoTributaria);
        ecf.VendeItem(codigo, descricao + " " + complemento, tributo, quantidade, valorUnitario, desconto,
                      unidade, "$", "D", -1);
        // Counted only after the device accepted the item.
        ++lib.contadorItens;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Fechar_Cupom(const FechamentoCupom& dados)
{
    TLibFiscal& lib = libFiscal();
    // NFC-e closing is not done here. The -1000 result tells the caller so.
    if (lib.nfce)
        return -1000;
    if (lib.spooler)
        return Fecha_No_Spooler(dados);
    return Fecha_Na_Impressora_Fiscal(dados);
}

bool Cancelar_Cupom()
{
    TLibFiscal& lib = libFiscal();
    if (lib.nfce)
        return true;
    if (lib.spooler) {
        Cancela_Recibo_Nao_Fiscal();
        return true;
    }
    try {
        Ecf().CancelaCupom();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Cancelar_Item(const QString& numeroItem)
{
    if (!Modo_Ecf())
        return true;
    bool ok = false;
    const int numero = numeroItem.trimmed().toInt(&ok);
    try {
        // A number that does not parse is sent as 0.
        Ecf().CancelaItemVendido(ok ? numero : 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
