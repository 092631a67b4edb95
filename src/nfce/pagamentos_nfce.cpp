/*
 * Turns the sale's payment list into the note's tblFatura rows and the panel's payment lines.
 * Codigo_Pagamento_Nfce names each row by the first keyword found in the form's name.
 * Monta_Faturas_Nfce walks the payments in order, hands credit and debit rows the card slots one
 * by one, and lists missing card data in camposFaltando.
 */
#include "nfce/pagamentos_nfce.h"

#include "base/arredondamento.h"
#include "base/numeros.h"

QString Codigo_Pagamento_Nfce(const QString& nome)
{
    auto tem = [&](const char* palavra) { return nome.contains(QString::fromUtf8(palavra), Qt::CaseInsensitive); };
    // The tests run in a fixed order and the first match wins, so a name holding both "Crédito"
    // and "Prazo" becomes CREDITO.
    if (tem("Credito") || tem("Crédito"))
        return QStringLiteral("pgt-nfce-CREDITO");
    if (tem("Debito") || tem("Débito"))
        return QStringLiteral("pgt-nfce-DEBITO");
    if (tem("Cheque"))
        return QStringLiteral("pgt-nfce-CHEQUE");
    if (tem("Dinheiro"))
        return QStringLiteral("pgt-nfce-DINHEIRO");
    if (tem("Prazo"))
        return QStringLiteral("pgt-nfce-CREDLOJA");
    if (tem("Pix"))
        return QStringLiteral("pgt-nfce-PIX");
    return QStringLiteral("pgt-nfce-OUTROS");
}

FaturasNfce Monta_Faturas_Nfce(int nota, double total, const std::vector<PagamentoVendaNfce>& pagamentos,
                               const std::vector<CartaoVendaNfce>& cartoes, bool comDadosCartao)
{
    FaturasNfce f;
    double resta = total;
    std::size_t cartao = 0;
    for (const PagamentoVendaNfce& p : pagamentos) {
        // Once the total is covered, later payments get neither a row nor a panel line.
        if (resta <= 0)
            break;
        f.painel << QString(10, QLatin1Char(' ')) + p.nome + QStringLiteral("  =  ") +
                        Formata_Numero(QStringLiteral("#0.00"), p.valor);
        RegistroFatura r;
        r.nota = nota;
        r.nro_fat = Codigo_Pagamento_Nfce(p.nome);
        r.valor_fat = p.valor;
        r.crt_vinc = QStringLiteral("F");
        const bool cartaoPagamento =
            r.nro_fat == QLatin1String("pgt-nfce-CREDITO") || r.nro_fat == QLatin1String("pgt-nfce-DEBITO");
        if (cartaoPagamento && comDadosCartao) {
            // Card slots are used only by credit and debit rows, in order. A third card row with
            // two slots gets an empty slot: brand 0 and no authorisation, so both missing-field
            // messages.
            const CartaoVendaNfce c = cartao < cartoes.size() ? cartoes[cartao] : CartaoVendaNfce{};
            ++cartao;
            r.crt_vinc = QStringLiteral("T");
            r.crt_cnpj = c.cnpj;
            r.crt_tBand = QString::number(c.bandeira).rightJustified(2, QLatin1Char('0'));
            r.crt_cAut = c.autorizacao;
            if (c.bandeira == 0)
                f.camposFaltando << QStringLiteral("Bandeira não selecionada");
            if (c.autorizacao.trimmed().isEmpty())
                f.camposFaltando << QStringLiteral("Autorização não informada");
        }
        f.faturas.push_back(r);
        // Rounding to cents keeps float residue from leaving a tiny remainder or change. Example:
        // total 50, payment 70 gives resta -20 and one TROCO row of 20.
        resta = Arredonda(resta - p.valor, 2);
        if (resta < 0) {
            RegistroFatura troco;
            troco.nota = nota;
            troco.nro_fat = QStringLiteral("TROCO");
            troco.valor_fat = -resta;
            troco.crt_vinc = QStringLiteral("F");
            f.faturas.push_back(troco);
        }
    }
    return f;
}
