// The simulated fiscal printer's documents other than the coupon (X reading,
// Z reduction, management report, linked receipt, withdrawal and supply) and
// its tables.
#include "fiscal/ecf_simulado.h"

#include "base/arredondamento.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "fiscal/ecf_simulado_impressao.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the payment form table: ProgramaFormaPagamento refuses a new form once this many exist, and
// an explicit position must lie in 1..20.
const int kMaximoFormas = 20;
// Caps the rate table by count; ProgramaAliquota also refuses when the highest index already used
// is 99.
const int kMaximoAliquotas = 16;

// True only for a non-empty text made of digits alone: "05" passes, while "" and "5a" fail.
bool numerico(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// Resolves a payment form given as a number or a name. All-digit text becomes a two-digit index
// ("1" or "001" -> "01"). Otherwise a case-insensitive match on a table description returns that
// form's index, so "dinheiro" finds "DINHEIRO". Anything else comes back upper-cased as given, and
// a later m.formaPagamento lookup on it finds nothing.
QString EcfSimulado::formaIndice(const MemoriaEcfSimulado& m, const QString& forma) const
{
    const QString t = forma.trimmed();
    if (numerico(t))
        return Indice_Ecf(t.toInt());
    for (const FormaPagamentoEcf& f : m.formasPagamento)
        if (f.descricao.compare(t, Qt::CaseInsensitive) == 0)
            return f.indice;
    return t.toUpper();
}

// ---- readings -----------------------------------------------------------

void EcfSimulado::relatorioDoDia(bool reducao)
{
    // A reading takes a new document number, prints the day's totals and leaves them untouched. A
    // reduction closes the day: it snapshots the totals and counters that DadosUltimaReducaoZ
    // later reports, then resets the day.
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeLivre(m, true);
        const QDateTime agora = relogio().agora();
        if (!reducao) {
            novoDocumento(m);
            papel.cabecalho(m, agora, m.coo, 0, QStringLiteral("LEITURA X"));
            papel.totaisDoDia(m);
            papel.rodape(m, agora, QStringLiteral("X|%1").arg(m.coo), linhasEntreCupons_);
            return;
        }
        // A Z of an earlier day (pending) leaves today open; one of today closes it.
        const bool pendente = m.dia.movimento.isValid() && m.dia.movimento < agora.date();
        // The COO wraps from 999999 back to 1.
        m.coo = m.coo >= 999999 ? 1 : m.coo + 1;
        m.crz++;
        papel.cabecalho(m, agora, m.coo, 0, QStringLiteral("REDUÇÃO Z"));
        papel.totaisDoDia(m);
        papel.rodape(m, agora, QStringLiteral("Z|%1|%2").arg(m.coo).arg(m.crz), linhasEntreCupons_);
        // Everything from here to the reset copies the day before it is cleared. Moving the reset
        // above these lines would leave the snapshot empty.
        m.ultimaZData = pendente ? m.dia.movimento : agora.date();
        m.ultimaZCoo = m.coo;
        m.ultimaZGt = m.gt;
        // The snapshot takes the whole day, but its movement date is replaced by the date the Z
        // was booked to.
        m.ultimaZDia = m.dia;
        m.ultimaZDia.movimento = m.ultimaZData;
        m.ultimaZHora = agora;
        m.ultimaZCrz = m.crz;
        m.ultimaZCro = m.cro;
        m.ultimaZCcf = m.ccf;
        m.ultimaZGnf = m.gnf;
        m.ultimaZGrg = m.grg;
        m.ultimaZCdc = m.cdc;
        if (!pendente)
            m.diaBloqueado = agora.date();
        // The new day starts from the current grand total. The next Z's gross sale is then the
        // growth of the grand total since this point.
        m.dia = TotaisDiaSimulado{};
        m.dia.gtInicial = m.gt;
        // Clearing the coupon also makes AbreCupomVinculado fail until a new coupon is closed.
        m.cupom = CupomSimulado{};  // no coupon of a closed day can be cancelled
    });
}

void EcfSimulado::LeituraX()
{
    relatorioDoDia(false);
}

void EcfSimulado::ReducaoZ(std::optional<QDateTime> dataHora)
{
    Q_UNUSED(dataHora);
    relatorioDoDia(true);
}

// Reloads the memory and answers from the snapshot taken by the last reduction, not from the
// running day. It throws when no Z was ever printed.
DadosReducaoZEcf EcfSimulado::DadosUltimaReducaoZ()
{
    exigeAtivo();
    releMemoria();
    const MemoriaEcfSimulado& m = memoria_;
    if (!m.ultimaZHora.isValid())
        throw ErroEcf(QStringLiteral("Nenhuma Redução Z emitida"));
    const TotaisDiaSimulado& d = m.ultimaZDia;
    auto total = [](const std::map<QString, double>& totais, const QString& codigo) {
        const auto it = totais.find(codigo);
        return it == totais.end() ? 0.0 : it->second;
    };
    DadosReducaoZEcf r;
    r.dataMovimento = d.movimento;
    r.dataHora = m.ultimaZHora;
    r.numSerie = m.numSerie;
    r.numEcf = m.numEcf;
    r.coo = m.ultimaZCoo;
    r.crz = m.ultimaZCrz;
    r.cro = m.ultimaZCro;
    r.ccf = m.ultimaZCcf;
    r.cfc = d.cuponsCancelados;
    r.gnf = m.ultimaZGnf;
    r.grg = m.ultimaZGrg;
    r.cdc = m.ultimaZCdc;
    r.grandeTotal = m.ultimaZGt;
    // Example: a grand total of 1500.00 at the Z against 1000.00 at the start of the day gives a
    // gross sale of 500.00. Cancellations of 20.00 and discounts of 5.00 then leave 475.00 as the
    // net sale.
    r.vendaBruta = Valor_Ecf(m.ultimaZGt - d.gtInicial);
    r.vendaLiquida = Valor_Ecf(r.vendaBruta - d.cancelamentos - d.descontos);
    r.cancelamentoIcms = d.cancelamentos;
    r.descontoIcms = d.descontos;
    r.acrescimoIcms = d.acrescimos;
    for (const AliquotaEcf& a : m.aliquotas) {
        // The description joins type and rate, so type "T" at 18 gives "T18.00". A rate with no
        // sales that day totals 0.
        TotalizadorEcf t{a.indice, a.tipo + QString::number(a.aliquota, 'f', 2), a.aliquota, total(d.porAliquota, a.indice)};
        // Type "S" rates feed the ISSQN list and its running total. Every other type goes to the
        // ICMS list.
        if (a.tipo == QLatin1String("S")) {
            r.issqn.push_back(t);
            r.totalIssqn = Valor_Ecf(r.totalIssqn + t.total);
        } else {
            r.icms.push_back(t);
        }
    }
    r.substituicaoIcms = total(d.porAliquota, QStringLiteral("F"));
    r.isencaoIcms = total(d.porAliquota, QStringLiteral("I"));
    r.naoTributadoIcms = total(d.porAliquota, QStringLiteral("N"));
    // Withdrawals and supplies sit under fixed indexes 01 and 02, whatever the payment table
    // holds.
    r.naoFiscais = {{QStringLiteral("01"), QStringLiteral("SANGRIA"), 0, d.sangrias},
                    {QStringLiteral("02"), QStringLiteral("SUPRIMENTO"), 0, d.suprimentos}};
    // One management report totalizer is listed, with a total of 0.
    r.relatoriosGerenciais = {{QStringLiteral("01"), QStringLiteral("RELATORIO GERENCIAL"), 0, 0}};
    // Payment forms with a blank description are left out of the answer.
    for (const FormaPagamentoEcf& f : m.formasPagamento)
        if (!f.descricao.trimmed().isEmpty())
            r.pagamentos.push_back({f.indice, f.descricao, 0, total(d.porPagamento, f.indice)});

    // The answer as the device gives it: sections of name=value lines.
    QStringList t;
    auto valor = [](double v) { return Valor_Com_Virgula(v); };
    t << QStringLiteral("[ECF]") << QStringLiteral("DataMovimento=") + r.dataMovimento.toString(QStringLiteral("dd/MM/yyyy"))
      << QStringLiteral("DataHoraEmissao=") + r.dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
      << QStringLiteral("NumSerie=") + r.numSerie << QStringLiteral("NumECF=") + r.numEcf
      << QStringLiteral("NumCOO=") + QString::number(r.coo);
    t << QStringLiteral("[Contadores]") << QStringLiteral("CRZ=%1").arg(r.crz) << QStringLiteral("CRO=%1").arg(r.cro)
      << QStringLiteral("CCF=%1").arg(r.ccf) << QStringLiteral("CFC=%1").arg(r.cfc) << QStringLiteral("GNF=%1").arg(r.gnf)
      << QStringLiteral("GRG=%1").arg(r.grg) << QStringLiteral("CDC=%1").arg(r.cdc);
    t << QStringLiteral("[Totalizadores]") << QStringLiteral("GrandeTotal=") + valor(r.grandeTotal)
      << QStringLiteral("VendaBruta=") + valor(r.vendaBruta) << QStringLiteral("VendaLiquida=") + valor(r.vendaLiquida)
      << QStringLiteral("CancelamentoICMS=") + valor(r.cancelamentoIcms)
      << QStringLiteral("DescontoICMS=") + valor(r.descontoIcms) << QStringLiteral("AcrescimoICMS=") + valor(r.acrescimoIcms)
      << QStringLiteral("TotalISSQN=") + valor(r.totalIssqn);
    t << QStringLiteral("[Aliquotas]");
    // ICMS rates are listed first, then ISSQN. Index and description are joined with no separator
    // ("01T18.00=..."), unlike the underscore used in the sections below.
    for (const auto* lista : {&r.icms, &r.issqn})
        for (const TotalizadorEcf& a : *lista)
            t << a.indice + a.descricao + QLatin1Char('=') + valor(a.total);
    t << QStringLiteral("[OutrasICMS]") << QStringLiteral("TotalSubstituicaoTributaria=") + valor(r.substituicaoIcms)
      << QStringLiteral("TotalIsencao=") + valor(r.isencaoIcms)
      << QStringLiteral("TotalNaoTributado=") + valor(r.naoTributadoIcms);
    t << QStringLiteral("[TotalizadoresNaoFiscais]");
    for (const TotalizadorEcf& n : r.naoFiscais)
        t << n.indice + QLatin1Char('_') + n.descricao + QLatin1Char('=') + valor(n.total);
    t << QStringLiteral("[MeiosPagamento]");
    for (const TotalizadorEcf& p : r.pagamentos)
        t << p.indice + QLatin1Char('_') + p.descricao + QLatin1Char('=') + valor(p.total);
    t << QStringLiteral("TotalTroco=") + valor(r.totalTroco);
    // Lines are joined with CR LF.
    r.retorno = t.join(QStringLiteral("\r\n"));
    return r;
}

// Acts on the state as Estado() reports it, which may include the date-derived Z-required state.
// An open coupon is cancelled, an open report is closed and a required Z is printed. Any other
// state is left as it is.
void EcfSimulado::CorrigeEstadoErro()
{
    exigeAtivo();
    switch (Estado()) {
    case EstadoEcf::estVenda:
    case EstadoEcf::estPagamento:
        CancelaCupom();
        break;
    case EstadoEcf::estRelatorio:
        FechaRelatorio();
        break;
    case EstadoEcf::estRequerZ:
        // No date is passed; ReducaoZ ignores it in any case.
        ReducaoZ(std::nullopt);
        break;
    default:
        break;
    }
}

// ---- management report and linked receipt -------------------------------

void EcfSimulado::AbreRelatorioGerencial()
{
    // The GRG counts when the report opens. The Relatorio state together with the GERENCIAL tag is
    // what LinhaRelatorioGerencial checks for.
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeLivre(m);
        novoDocumento(m);
        m.grg++;
        m.estado = EstadoEcf::estRelatorio;
        m.relatorioAberto = Relatorio_Gerencial;
        papel.cabecalho(m, relogio().agora(), m.coo, 0, QStringLiteral("RELATÓRIO GERENCIAL"));
    });
}

void EcfSimulado::LinhaRelatorioGerencial(const QString& linhas)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        // Both the state and the report kind must match, so lines for an open linked receipt are
        // refused here.
        if (m.estado != EstadoEcf::estRelatorio || m.relatorioAberto != Relatorio_Gerencial)
            throw ErroEcf(QStringLiteral("Relatório gerencial não está aberto"));
        papel.texto(linhas);
    });
}

// A linked receipt can only follow the last coupon, and only while that coupon is Fechado.
void EcfSimulado::AbreCupomVinculado(const QString& coo, const QString& indicePagamento, double valor)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeLivre(m);
        const CupomSimulado& cupom = m.cupom;
        if (cupom.situacao != SituacaoCupom::Fechado)
            throw ErroEcf(QStringLiteral("Não há cupom fiscal para o comprovante vinculado"));
        // A blank, zero or non-numeric COO (toInt gives 0) means the last coupon. Example: "123"
        // while the last coupon is 124 raises the error.
        if (coo.trimmed().toInt() != 0 && coo.trimmed().toInt() != cupom.coo)
            throw ErroEcf(QStringLiteral("COO %1 não é o do último cupom fiscal (%2)")
                              .arg(coo.trimmed(), Zeros_A_Esquerda(cupom.coo, 6)));
        const QString indice = formaIndice(m, indicePagamento);
        PagamentoCupomSimulado* pagamento = nullptr;
        // Takes the first payment in that form that is flagged for a linked receipt and has none
        // yet. Two such payments in one form therefore allow two receipts, one each.
        for (PagamentoCupomSimulado& p : m.cupom.pagamentos)
            if (p.indice == indice && p.vinculado && !p.vinculadoEmitido) {
                pagamento = &p;
                break;
            }
        if (!pagamento)
            throw ErroEcf(QStringLiteral("Forma de pagamento %1 não tem comprovante vinculado a emitir no último cupom")
                              .arg(indicePagamento.trimmed()));
        // The rounded value may not exceed the payment. A value of zero or less prints the full
        // payment value instead.
        if (Valor_Ecf(valor) > pagamento->valor)
            throw ErroEcf(QStringLiteral("Valor do comprovante maior que o do pagamento"));
        pagamento->vinculadoEmitido = true;
        const double valorComprovante = valor > 0 ? Valor_Ecf(valor) : pagamento->valor;
        const FormaPagamentoEcf* forma = m.formaPagamento(indice);
        novoDocumento(m);
        m.cdc++;
        m.estado = EstadoEcf::estRelatorio;
        m.relatorioAberto = Relatorio_Vinculado;
        papel.cabecalho(m, relogio().agora(), m.coo, 0, QStringLiteral("COMPROVANTE CRÉDITO OU DÉBITO"));
        // This prints the fiscal coupon's number; m.coo now holds the receipt's own number.
        papel.valor(QStringLiteral("COO do cupom fiscal"), Zeros_A_Esquerda(m.cupom.coo, 6));
        papel.valor(forma ? forma->descricao : indice, Formata_Valor_Ecf(valorComprovante));
        papel.separador();
    });
}

void EcfSimulado::LinhaCupomVinculado(const QString& linhas)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        if (m.estado != EstadoEcf::estRelatorio || m.relatorioAberto != Relatorio_Vinculado)
            throw ErroEcf(QStringLiteral("Comprovante vinculado não está aberto"));
        papel.texto(linhas);
    });
}

// Closes either kind of report; the footer code is "R|" followed by the COO.
void EcfSimulado::FechaRelatorio()
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        if (m.estado != EstadoEcf::estRelatorio)
            throw ErroEcf(QStringLiteral("Não há relatório aberto"));
        m.estado = EstadoEcf::estLivre;
        m.relatorioAberto.clear();
        papel.rodape(m, relogio().agora(), QStringLiteral("R|%1").arg(m.coo), linhasEntreCupons_);
    });
}

// ---- cash ---------------------------------------------------------------

void EcfSimulado::relatorioCaixa(bool sangria, double valor, const QString& observacao, const QString& descricao,
                                 const QString& formaPagamento)
{
    // Shared body of withdrawal and supply. Each one is a non-fiscal document that counts in GNF
    // and adds to its own day total.
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeLivre(m);
        // The value is rounded before the check, so 0.004 becomes 0.00 and is refused. A NaN also
        // fails the !(v > 0) test.
        const double v = Valor_Ecf(valor);
        if (!(v > 0))
            throw ErroEcf(QStringLiteral("Valor inválido: %1").arg(Valor_Com_Virgula(valor)));
        const QString titulo = sangria ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO");
        const FormaPagamentoEcf* forma = m.formaPagamento(formaIndice(m, formaPagamento));
        // The form's printed name comes from the table when it resolves. Otherwise the given text
        // is printed, or "DINHEIRO" when it is blank.
        const QString nomeForma = forma ? forma->descricao
            : formaPagamento.trimmed().isEmpty() ? QStringLiteral("DINHEIRO") : formaPagamento.trimmed();
        novoDocumento(m);
        m.gnf++;
        if (sangria)
            m.dia.sangrias = Valor_Ecf(m.dia.sangrias + v);
        else
            m.dia.suprimentos = Valor_Ecf(m.dia.suprimentos + v);
        const QDateTime agora = relogio().agora();
        papel.cabecalho(m, agora, m.coo, 0, titulo);
        papel.centro(QStringLiteral("COMPROVANTE NÃO FISCAL"));
        // The description is printed only when it is not blank and differs, ignoring case, from
        // the title.
        if (!descricao.trimmed().isEmpty() && descricao.trimmed().compare(titulo, Qt::CaseInsensitive) != 0)
            papel.texto(descricao.trimmed());
        papel.valor(nomeForma, Formata_Valor_Ecf(v));
        papel.valor(QStringLiteral("TOTAL R$"), Formata_Valor_Ecf(v), true);
        if (!observacao.trimmed().isEmpty()) {
            papel.separador();
            papel.texto(observacao);
        }
        // Footer code: title, COO and the value written by Valor_Com_Ponto, joined by "|".
        papel.rodape(m, agora, QStringLiteral("%1|%2|%3").arg(titulo).arg(m.coo).arg(Valor_Com_Ponto(v)),
                     linhasEntreCupons_);
    });
}

void EcfSimulado::Sangria(double valor, const QString& observacao, const QString& descricao,
                          const QString& formaPagamento)
{
    relatorioCaixa(true, valor, observacao, descricao, formaPagamento);
}

void EcfSimulado::Suprimento(double valor, const QString& observacao, const QString& descricao,
                             const QString& formaPagamento)
{
    relatorioCaixa(false, valor, observacao, descricao, formaPagamento);
}

void EcfSimulado::AbreGaveta()
{
    // Opening the drawer changes no memory and does not check the state.
    executa([](MemoriaEcfSimulado&, ImpressaoEcfSimulado& papel) { papel.gaveta(); });
}

void EcfSimulado::MudaHorarioVerao(bool ligado)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado&) {
        // Daylight saving can change only with no document open.
        if (m.estado != EstadoEcf::estLivre)
            throw ErroEcf(QStringLiteral("Feche o documento aberto antes de mudar o horário de verão"));
        m.horarioVerao = ligado;
    });
}

// ---- tables -------------------------------------------------------------

void EcfSimulado::ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao)
{
    // The flag is not stored; each payment records its own linked-receipt choice instead.
    Q_UNUSED(permiteVinculado);  // each payment says whether a linked receipt follows
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado&) {
        // Names are stored upper-cased and cut to 16 characters. A name already in the table,
        // compared ignoring case, returns without error even if a different position was asked
        // for.
        const QString nome = descricao.trimmed().toUpper().left(16);
        if (nome.isEmpty())
            throw ErroEcf(QStringLiteral("Descrição da forma de pagamento não informada"));
        for (const FormaPagamentoEcf& f : m.formasPagamento)
            if (f.descricao.compare(nome, Qt::CaseInsensitive) == 0)
                return;
        // A full table is refused before the position is looked at.
        if (static_cast<int>(m.formasPagamento.size()) >= kMaximoFormas)
            throw ErroEcf(QStringLiteral("Tabela de formas de pagamento do ECF está cheia"));
        QString indice;
        if (!posicao.trimmed().isEmpty()) {
            const int n = posicao.trimmed().toInt();
            // An explicit position must be all digits and lie within 1..20, so "5" gives "05" and
            // "21" is refused. A position already taken is also refused.
            if (!numerico(posicao.trimmed()) || n < 1 || n > kMaximoFormas)
                throw ErroEcf(QStringLiteral("Posição de forma de pagamento inválida: %1").arg(posicao));
            indice = Indice_Ecf(n);
            if (m.formaPagamento(indice))
                throw ErroEcf(QStringLiteral("Posição %1 de forma de pagamento já programada").arg(indice));
        } else {
            // Without a position, the form takes the lowest index from "01" up that no form is
            // using.
            for (int n = 1; indice.isEmpty(); ++n)
                if (!m.formaPagamento(Indice_Ecf(n)))
                    indice = Indice_Ecf(n);
        }
        m.formasPagamento.push_back({indice, nome});
        // Sorting the index texts keeps the table in numeric order, since every index has two
        // digits.
        std::sort(m.formasPagamento.begin(), m.formasPagamento.end(),
                  [](const FormaPagamentoEcf& a, const FormaPagamentoEcf& b) { return a.indice < b.indice; });
    });
}

void EcfSimulado::ProgramaAliquota(double aliquota, const QString& tipo)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado&) {
        // The rate must lie strictly between 0 and 100.
        if (!(aliquota > 0 && aliquota < 100))
            throw ErroEcf(QStringLiteral("Alíquota inválida: %1").arg(Valor_Com_Virgula(aliquota)));
        // A type starting with S means ISSQN; anything else, blank included, becomes ICMS ("T").
        const QString t = tipo.trimmed().toUpper().startsWith(QLatin1Char('S')) ? QStringLiteral("S")
                                                                                : QStringLiteral("T");
        // Rates are kept to 2 places. A rate of the same type within 0.001 of an existing one is
        // ignored, so 18 and 18.004 both count as 18.00.
        const double valor = Arredonda_Decimal(aliquota, 2);
        int maior = 0;
        for (const AliquotaEcf& a : m.aliquotas) {
            if (a.tipo == t && std::abs(a.aliquota - valor) < 0.001)
                return;
            // A new rate takes the highest index plus one, not the first gap: with 01, 02 and 05
            // in use it gets 06.
            maior = std::max(maior, a.indice.toInt());
        }
        if (static_cast<int>(m.aliquotas.size()) >= kMaximoAliquotas || maior >= 99)
            throw ErroEcf(QStringLiteral("Tabela de alíquotas do ECF está cheia"));
        m.aliquotas.push_back({Indice_Ecf(maior + 1), valor, t});
    });
}

void EcfSimulado::LerTotaisAliquota()
{
    // The day totals are kept current in memory, so only the active check remains.
    exigeAtivo();  // the totals are always current in memory
}

// Looks only at ICMS ("T") rates in the memory as last loaded, without reloading it. It returns an
// empty text when no rate matches within 0.001.
QString EcfSimulado::AchaICMSAliquota(double aliquota)
{
    for (const AliquotaEcf& a : memoria_.aliquotas)
        if (a.tipo == QLatin1String("T") && std::abs(a.aliquota - aliquota) < 0.001)
            return a.indice;
    return QString();
}

std::vector<FormaPagamentoEcf> EcfSimulado::FormasPagamento(bool recarrega)
{
    Q_UNUSED(recarrega);  // the memory is the device: nothing to fetch again
    // Returns the table as it stands in memory_; the flag makes no difference.
    return memoria_.formasPagamento;
}
