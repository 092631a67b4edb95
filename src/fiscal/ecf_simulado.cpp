/*
 * Simulates a fiscal printer whose memory (counters, rates, day totals, the current coupon) lives
 * in an INI file and whose paper goes out through a PortaImpressora. Every fiscal command goes
 * through executa: it rereads the file if another writer changed it, works on a copy of the memory
 * while building the printed bytes, sends those bytes, and only then keeps the copy and saves it.
 * So a refused print or a failed check leaves the memory as it was. Ativar must succeed before any
 * command, and the state checks decide which commands a given memory allows.
 */
#include "fiscal/ecf_simulado.h"

#include "base/arquivo_ini.h"
#include "base/arredondamento.h"
#include "base/caminhos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "fiscal/ecf_simulado_impressao.h"
#include "fiscal/escpos/porta_impressora.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Money as the coupon shows it, e.g. in the "faltam" message of FechaCupom.
QString dinheiro(double valor)
{
    return QStringLiteral("R$ ") + Formata_Valor_Ecf(valor);
}

} // namespace

// An empty path falls back to AcbrECF001.ini in the program folder; the memory is read once here
// and read again on each activation.
EcfSimulado::EcfSimulado(const QString& arquivoIni)
    : ini_(std::make_unique<ArquivoIni>(arquivoIni.isEmpty() ? Pasta_Programa() + QStringLiteral("AcbrECF001.ini")
                                                             : arquivoIni))
    , memoria_(Le_Memoria_Ecf(*ini_))
{
}

EcfSimulado::~EcfSimulado()
{
    if (dispositivo_)
        dispositivo_->fecha();
}

QString EcfSimulado::arquivoIni() const
{
    return ini_->caminho();
}

// ---- set-up -------------------------------------------------------------

void EcfSimulado::Ativar()
{
    if (Ativo())
        return;
    // The model is checked first, before any port is created or opened.
    if (modelo_ == ModeloEcf::ecfNenhum)
        throw ErroEcf(QStringLiteral("Modelo de ECF não definido"));
    std::unique_ptr<PortaImpressora> dispositivo = Cria_Porta_Impressora(porta_, velocidade_);
    if (!dispositivo)
        throw ErroEcf(QStringLiteral("Porta do ECF inválida: \"%1\"").arg(porta_));
    if (!dispositivo->abre()) {
        const QString erro = dispositivo->ultimoErro();
        throw ErroEcf(QStringLiteral("Impressora não responde na porta %1%2")
                          .arg(porta_, erro.isEmpty() ? QString() : QStringLiteral(": ") + erro));
    }
    // The file is read fresh after the port opens, so a memory changed while inactive is not
    // overwritten by the copy read at construction.
    ini_->recarrega();
    memoria_ = Le_Memoria_Ecf(*ini_);
    try {
        // If saving fails, the port just opened is closed before the error goes on, so the object
        // stays inactive.
        grava();  // a first activation writes the default tables
    } catch (...) {
        dispositivo->fecha();
        throw;
    }
    // The device is kept only after the save succeeds; until then commands that call exigeAtivo
    // still refuse.
    dispositivo_ = std::move(dispositivo);
}

void EcfSimulado::Desativar()
{
    if (!dispositivo_)
        return;
    dispositivo_->fecha();
    dispositivo_.reset();
}

bool EcfSimulado::EmLinha(int milissegundos)
{
    Q_UNUSED(milissegundos);  // opening is the whole test: a file port never waits
    if (dispositivo_)
        return dispositivo_->aberta();
    // While inactive, being online means the port can be opened now; it is closed again at once.
    std::unique_ptr<PortaImpressora> dispositivo = Abre_Porta_Impressora(porta_, velocidade_);
    if (!dispositivo)
        return false;
    dispositivo->fecha();
    return true;
}

EstadoEcf EcfSimulado::Estado()
{
    // An inactive device always reports not initialised, whatever the stored memory says.
    return Ativo() ? estadoDe(memoria_) : EstadoEcf::estNaoInicializada;
}

bool EcfSimulado::PoucoPapel()
{
    // Without an open device there is no status to ask, so it answers false; SemPapel does the
    // same.
    return dispositivo_ && dispositivo_->status().poucoPapel;
}

bool EcfSimulado::SemPapel()
{
    return dispositivo_ && dispositivo_->status().semPapel;
}

// ---- the machinery ------------------------------------------------------

void EcfSimulado::exigeAtivo() const
{
    if (!dispositivo_)
        throw ErroEcf(QStringLiteral("ECF não está ativo"));
}

// Order matters: check active, reload, change a copy, print, then commit and save. An exception
// anywhere before the commit leaves memoria_ and the file untouched.
void EcfSimulado::executa(const Operacao& operacao)
{
    exigeAtivo();
    releMemoria();
    // The operation sees only this copy, so a check that throws halfway leaves no partial change
    // behind.
    MemoriaEcfSimulado nova = memoria_;
    ImpressaoEcfSimulado papel;
    operacao(nova, papel);
    const QByteArray bytes = papel.tira();
    // Operations that print nothing, such as naming the consumer of an open coupon, skip the
    // device and only save.
    if (!bytes.isEmpty() && !dispositivo_->escreve(bytes)) {
        const QString erro = dispositivo_->ultimoErro();
        throw ErroEcf(QStringLiteral("Impressora não responde") + (erro.isEmpty() ? QString() : QStringLiteral(": ") + erro));
    }
    // The memory is committed only after the printer took the bytes; grava can still throw after
    // this, with memoria_ already changed.
    memoria_ = std::move(nova);
    grava();
}

// The non-fiscal receipts of the spooler mode number themselves in the same
// file ("numCupom"): what is there is the device's memory.
void EcfSimulado::releMemoria()
{
    const QFileInfo arquivo(ini_->caminho());
    // Skips the reload while the file still has the size and modification time recorded by the
    // last grava; a size of -1 forces the reload.
    if (tamanhoGravado_ >= 0 && arquivo.exists() && arquivo.size() == tamanhoGravado_
        && arquivo.lastModified() == gravadoEm_)
        return;
    if (ini_->recarrega())
        memoria_ = Le_Memoria_Ecf(*ini_);
}

void EcfSimulado::grava()
{
    Grava_Memoria_Ecf(*ini_, memoria_, estadoDe(memoria_));
    // Cleared before saving, so a failed save makes the next releMemoria read the file again
    // instead of trusting an old stamp.
    tamanhoGravado_ = -1;
    if (!ini_->salva())
        throw ErroEcf(QStringLiteral("Não foi possível gravar a memória do ECF em %1").arg(ini_->caminho()));
    const QFileInfo arquivo(ini_->caminho());
    // The stamp taken right after our own save lets releMemoria tell our writes from another
    // writer's.
    tamanhoGravado_ = arquivo.size();
    gravadoEm_ = arquivo.lastModified();
}

EstadoEcf EcfSimulado::estadoDe(const MemoriaEcfSimulado& m) const
{
    // Only a free memory is checked against the calendar; an open coupon or report keeps its
    // stored state.
    if (m.estado != EstadoEcf::estLivre)
        return m.estado;
    const QDate hoje = relogio().hoje();
    // After a Redução Z the day is blocked through the blocked date itself, e.g. blocked on the
    // 10th: refused on the 10th, free on the 11th.
    if (m.diaBloqueado.isValid() && hoje <= m.diaBloqueado)
        return EstadoEcf::estBloqueada;
    // A movement day earlier than today means the previous day was never closed, so a Z is needed
    // before selling.
    if (m.dia.movimento.isValid() && m.dia.movimento < hoje)
        return EstadoEcf::estRequerZ;
    return EstadoEcf::estLivre;
}

void EcfSimulado::exigeLivre(const MemoriaEcfSimulado& m, bool reducaoOuLeitura) const
{
    switch (estadoDe(m)) {
    case EstadoEcf::estLivre:
        return;
    case EstadoEcf::estVenda:
    case EstadoEcf::estPagamento:
        throw ErroEcf(QStringLiteral("Cupom fiscal aberto: feche-o ou cancele-o antes"));
    case EstadoEcf::estRelatorio:
        throw ErroEcf(m.relatorioAberto == Relatorio_Vinculado
                          ? QStringLiteral("Comprovante vinculado aberto: feche-o antes")
                          : QStringLiteral("Relatório gerencial aberto: feche-o antes"));
    case EstadoEcf::estBloqueada:
        throw ErroEcf(QStringLiteral("ECF bloqueado até o próximo dia: Redução Z já emitida"));
    case EstadoEcf::estRequerZ:
        // Only a reduction or reading may run while a Z is pending; every other command gets the
        // error with the pending day.
        if (reducaoOuLeitura)
            return;
        throw ErroEcf(QStringLiteral("ECF requer Redução Z do dia %1")
                          .arg(m.dia.movimento.toString(QStringLiteral("dd/MM/yyyy"))));
    default:
        throw ErroEcf(QStringLiteral("ECF em estado inesperado"));
    }
}

void EcfSimulado::exigeCupom(const MemoriaEcfSimulado& m, EstadoEcf estado) const
{
    // Distinguishes the two open-coupon stages so the message says whether the coupon is too early
    // or too late for the command.
    if (m.estado == estado)
        return;
    if (estado == EstadoEcf::estVenda && m.estado == EstadoEcf::estPagamento)
        throw ErroEcf(QStringLiteral("Cupom fiscal já foi subtotalizado"));
    if (estado == EstadoEcf::estPagamento && m.estado == EstadoEcf::estVenda)
        throw ErroEcf(QStringLiteral("Cupom fiscal não foi subtotalizado"));
    throw ErroEcf(QStringLiteral("Cupom fiscal não está aberto"));
}

void EcfSimulado::novoDocumento(MemoriaEcfSimulado& m) const
{
    // The COO wraps from 999999 back to 1; the CCF in AbreCupom wraps the same way.
    m.coo = m.coo >= 999999 ? 1 : m.coo + 1;
    // The first document after a Z (no movement day) starts the new movement day.
    if (!m.dia.movimento.isValid())
        m.dia.movimento = relogio().hoje();
}

QString EcfSimulado::codigoAliquota(const MemoriaEcfSimulado& m, const QString& aliquota) const
{
    QString t = aliquota.trimmed().toUpper();
    for (const QString& especial : {QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("N")})
        if (t == especial || t == especial + especial || t == especial + QLatin1Char('1'))
            return especial;
    QString tipo;
    // A leading T or S picks the rate type only when more follows, so "T" or "S" alone is parsed
    // as a number.
    if (t.size() > 1 && (t.startsWith(QLatin1Char('T')) || t.startsWith(QLatin1Char('S')))) {
        tipo = t.left(1);
        t = t.mid(1);
    }
    t.remove(QLatin1Char('%'));
    const bool inteiro = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    // "07" is index 07 when there is one; the checkout sends rates as "7" or "12".
    if (tipo.isEmpty() && inteiro && t.size() == 2 && t.startsWith(QLatin1Char('0')) && m.aliquota(t))
        return t;
    // The text without its type and "%" must parse as a number, e.g. "T18%" gives type T and 18.
    double valor = 0;
    try {
        valor = Texto_Para_Valor(t);
    } catch (const EConvertError&) {
        throw ErroEcf(QStringLiteral("Alíquota inválida: \"%1\"").arg(aliquota));
    }
    const QString tipoProcurado = tipo.isEmpty() ? QStringLiteral("T") : tipo;
    // Rates match within 0.001 and by type, T when none was given; e.g. "S5" only finds an S rate
    // of 5.
    for (const AliquotaEcf& a : m.aliquotas)
        if (a.tipo == tipoProcurado && std::abs(a.aliquota - valor) < 0.001)
            return a.indice;
    // A whole number of at most two digits that matches no rate value is tried as a table index as
    // a last resort.
    if (tipo.isEmpty() && inteiro && t.size() <= 2 && m.aliquota(Indice_Ecf(t.toInt())))
        return Indice_Ecf(t.toInt());
    throw ErroEcf(QStringLiteral("Alíquota %1 não programada no ECF").arg(aliquota.trimmed()));
}

// ---- coupon -------------------------------------------------------------

void EcfSimulado::AbreCupom()
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        // The copy's state is checked, so a coupon opened by another writer of the file is also
        // seen.
        exigeLivre(m);
        novoDocumento(m);
        m.ccf = m.ccf >= 999999 ? 1 : m.ccf + 1;
        m.cupom = CupomSimulado{};
        m.cupom.situacao = SituacaoCupom::Aberto;
        m.cupom.coo = m.coo;
        m.cupom.ccf = m.ccf;
        m.cupom.abertura = relogio().agora();
        m.cupom.documentoConsumidor = documentoPendente_;
        m.cupom.nomeConsumidor = nomePendente_;
        m.cupom.enderecoConsumidor = enderecoPendente_;
        m.estado = EstadoEcf::estVenda;
        papel.cabecalho(m, m.cupom.abertura, m.coo, m.ccf, QStringLiteral("CUPOM FISCAL"));
        papel.cabecalhoItens();
    });
    // Pending consumer data is cleared only when the coupon opened; if executa throws, these lines
    // are skipped and the data waits for the next try.
    documentoPendente_.clear();
    nomePendente_.clear();
    enderecoPendente_.clear();
}

void EcfSimulado::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                            double quantidade, double valorUnitario, double valorDesconto,
                            const QString& unidade, const QString& tipoDesconto,
                            const QString& descontoAcrescimo, int departamento)
{
    Q_UNUSED(departamento);
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeCupom(m, EstadoEcf::estVenda);
        if (descricao.trimmed().isEmpty())
            throw ErroEcf(QStringLiteral("Descrição do item não informada"));
        // Written as a negation so NaN is refused as well as zero and negatives; the unit value
        // below likewise.
        if (!(quantidade > 0))
            throw ErroEcf(QStringLiteral("Quantidade inválida: %1").arg(Valor_Com_Virgula(quantidade)));
        if (!(valorUnitario >= 0))
            throw ErroEcf(QStringLiteral("Valor unitário inválido: %1").arg(Valor_Com_Virgula(valorUnitario)));
        if (m.cupom.itens.size() >= 999)
            throw ErroEcf(QStringLiteral("Cupom fiscal com o número máximo de itens"));

        ItemCupomSimulado item;
        item.numero = static_cast<int>(m.cupom.itens.size()) + 1;
        item.codigo = codigo.trimmed();
        item.descricao = descricao.trimmed();
        item.unidade = unidade.trimmed().isEmpty() ? QStringLiteral("UN") : unidade.trimmed();
        item.aliquota = codigoAliquota(m, aliquota);
        item.quantidade = quantidade;
        item.valorUnitario = valorUnitario;
        // Without item rounding the gross value is truncated to cents: 3 × 1.999 = 5.997 gives
        // 5.99.
        item.bruto = configuracao_.arredondamentoItemMFD ? Valor_Ecf(quantidade * valorUnitario)
                                                         : Trunca(quantidade * valorUnitario, 2);
        // A type starting with "%" takes a percentage of the gross value: 10 on 5.99 gives
        // Valor_Ecf(0.599); otherwise the value itself.
        if (valorDesconto > 0) {
            const double valor = tipoDesconto.trimmed().startsWith(QLatin1Char('%'))
                ? Valor_Ecf(item.bruto * valorDesconto / 100)
                : Valor_Ecf(valorDesconto);
            const bool acrescimo = descontoAcrescimo.trimmed().toUpper().startsWith(QLatin1Char('A'));
            // A discount must leave the item above zero; a surcharge has no limit here.
            if (!acrescimo && valor >= item.bruto)
                throw ErroEcf(QStringLiteral("Desconto maior ou igual ao valor do item"));
            item.ajuste = acrescimo ? valor : -valor;
        }
        // The grand total grows with each item as sold; cancelling an item or coupon later adds to
        // the cancellations instead of lowering it.
        m.gt = Valor_Ecf(m.gt + item.valorGt());
        m.cupom.itens.push_back(item);
        FormatoItemEcf formato;
        formato.decimaisQuantidade = configuracao_.decimaisQuantidade;
        formato.decimaisPreco = configuracao_.decimaisPreco;
        formato.descricaoGrande = configuracao_.descricaoGrande;
        formato.legendaInmetro = legendaInmetro_;
        papel.item(item, Simbolo_Aliquota_Ecf(m, item.aliquota), formato);
    });
    // The INMETRO legend applies to one item only; it is reset only after a sale that succeeded.
    legendaInmetro_ = false;
}

void EcfSimulado::CancelaItemVendido(int numero)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeCupom(m, EstadoEcf::estVenda);
        // Items are numbered from 1 in the order sold; cancelled ones keep their number.
        if (numero < 1 || numero > static_cast<int>(m.cupom.itens.size()))
            throw ErroEcf(QStringLiteral("Item %1 não existe no cupom").arg(numero));
        ItemCupomSimulado& item = m.cupom.itens[static_cast<std::size_t>(numero - 1)];
        if (item.cancelado)
            throw ErroEcf(QStringLiteral("Item %1 já foi cancelado").arg(numero));
        // The item stays in the list marked cancelled, so numbers of later items do not shift.
        m.dia.cancelamentos = Valor_Ecf(m.dia.cancelamentos + item.valorGt());
        item.cancelado = true;
        papel.cancelamentoItem(item);
    });
}

void EcfSimulado::IdentificaConsumidor(const QString& documento, const QString& nome, const QString& endereco)
{
    exigeAtivo();
    // With no coupon open the data waits in memory for the next AbreCupom; nothing is printed or
    // saved.
    if (memoria_.estado == EstadoEcf::estLivre) {
        documentoPendente_ = documento.trimmed();
        nomePendente_ = nome.trimmed();
        enderecoPendente_ = endereco.trimmed();
        return;
    }
    // For an open coupon the data is stored in it without printing; consumer prints it at closing.
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado&) {
        if (m.estado != EstadoEcf::estVenda && m.estado != EstadoEcf::estPagamento)
            throw ErroEcf(QStringLiteral("Cupom fiscal não está aberto"));
        m.cupom.documentoConsumidor = documento.trimmed();
        m.cupom.nomeConsumidor = nome.trimmed();
        m.cupom.enderecoConsumidor = endereco.trimmed();
    });
}

void EcfSimulado::SubtotalizaCupom(double descontoAcrescimo)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeCupom(m, EstadoEcf::estVenda);
        const double itens = m.cupom.totalItens();
        if (itens <= 0)
            throw ErroEcf(QStringLiteral("Cupom fiscal sem itens vendidos"));
        const double ajuste = Valor_Ecf(descontoAcrescimo);
        // A negative value is a discount and may not reach the item total: items 10.00 with -10.00
        // is refused, -9.99 passes.
        if (ajuste < 0 && -ajuste >= itens)
            throw ErroEcf(QStringLiteral("Desconto maior ou igual ao total do cupom"));
        m.cupom.ajusteSubtotal = ajuste;
        m.cupom.subtotalizado = true;
        // A surcharge raises the grand total at once; a discount leaves it as it is.
        if (ajuste > 0)
            m.gt = Valor_Ecf(m.gt + ajuste);
        m.estado = EstadoEcf::estPagamento;
        papel.separador();
        papel.totais(m.cupom);
    });
}

void EcfSimulado::EfetuaPagamento(const QString& indice, double valor, const QString& observacao, bool vinculado)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeCupom(m, EstadoEcf::estPagamento);
        const QString codigo = formaIndice(m, indice);
        const FormaPagamentoEcf* forma = m.formaPagamento(codigo);
        if (!forma)
            throw ErroEcf(QStringLiteral("Forma de pagamento %1 não programada no ECF").arg(indice.trimmed()));
        if (!(Valor_Ecf(valor) > 0))
            throw ErroEcf(QStringLiteral("Valor de pagamento inválido: %1").arg(Valor_Com_Virgula(valor)));
        // Further payments are refused once paid reaches the total; one payment above the
        // remainder is accepted and the excess becomes change.
        if (m.cupom.pago() >= m.cupom.total())
            throw ErroEcf(QStringLiteral("Cupom fiscal já está totalmente pago"));
        m.cupom.pagamentos.push_back({codigo, Valor_Ecf(valor), observacao.trimmed(), vinculado, false});
        papel.pagamento(forma->descricao, Valor_Ecf(valor), observacao);
    });
}

void EcfSimulado::FechaCupom(const QString& observacao)
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        exigeCupom(m, EstadoEcf::estPagamento);
        const CupomSimulado& c = m.cupom;
        // Closing needs payments covering the total, e.g. total 25.00 with 20.00 paid reports 5,00
        // missing.
        if (c.pago() < c.total())
            throw ErroEcf(QStringLiteral("Pagamento do cupom não concluído: faltam %1")
                              .arg(dinheiro(Valor_Ecf(c.total() - c.pago()))));
        // The day totals per rate and per payment form grow only when a coupon closes, never while
        // it is open.
        for (const auto& [codigo, valor] : c.porAliquota())
            m.dia.porAliquota[codigo] = Valor_Ecf(m.dia.porAliquota[codigo] + valor);
        for (const auto& [codigo, valor] : c.porPagamento())
            m.dia.porPagamento[codigo] = Valor_Ecf(m.dia.porPagamento[codigo] + valor);
        m.dia.descontos = Valor_Ecf(m.dia.descontos + c.descontos());
        m.dia.acrescimos = Valor_Ecf(m.dia.acrescimos + c.acrescimos());
        m.cupom.situacao = SituacaoCupom::Fechado;
        // c still refers to m.cupom, so the change, consumer and footer below read the closed
        // coupon.
        m.estado = EstadoEcf::estLivre;

        if (c.troco() > 0)
            papel.valor(QStringLiteral("TROCO R$"), Formata_Valor_Ecf(c.troco()));
        papel.consumidor(c);
        if (!rodapePreVenda_.trimmed().isEmpty())
            papel.texto(QStringLiteral("PV: ") + rodapePreVenda_.trimmed());
        if (!observacao.trimmed().isEmpty()) {
            papel.separador();
            papel.texto(observacao);
        }
        papel.rodape(m, relogio().agora(),
                     QStringLiteral("%1|%2|%3").arg(c.coo).arg(c.ccf).arg(Valor_Com_Ponto(c.total())),
                     linhasEntreCupons_);
    });
    // The pre-sale footer is used once and kept if closing failed.
    rodapePreVenda_.clear();
}

void EcfSimulado::CancelaCupom()
{
    executa([&](MemoriaEcfSimulado& m, ImpressaoEcfSimulado& papel) {
        const QDateTime agora = relogio().agora();
        // An open coupon is cancelled without a new COO: its value goes to the cancellations and
        // it ends on its own paper.
        if (m.estado == EstadoEcf::estVenda || m.estado == EstadoEcf::estPagamento) {
            // The open coupon ends on its own paper.
            const double valor = m.cupom.valorGt();
            m.dia.cancelamentos = Valor_Ecf(m.dia.cancelamentos + valor);
            m.dia.cuponsCancelados++;
            m.cupom.situacao = SituacaoCupom::Cancelado;
            m.estado = EstadoEcf::estLivre;
            papel.separador();
            papel.centro(QStringLiteral("CUPOM CANCELADO"), true);
            papel.valor(QStringLiteral("VALOR CANCELADO R$"), Formata_Valor_Ecf(valor));
            papel.rodape(m, agora, QStringLiteral("%1|%2|C").arg(m.cupom.coo).arg(m.cupom.ccf), linhasEntreCupons_);
            return;
        }
        // A closed coupon can be cancelled only from a free state and only once, and only if it
        // was the last coupon.
        exigeLivre(m);
        if (m.cupom.situacao == SituacaoCupom::Cancelado)
            throw ErroEcf(QStringLiteral("Último cupom fiscal já foi cancelado"));
        if (m.cupom.situacao != SituacaoCupom::Fechado)
            throw ErroEcf(QStringLiteral("Não há cupom fiscal para cancelar"));
        const CupomSimulado& c = m.cupom;
        // The closed coupon's rate and payment totals are taken back out of the day totals.
        for (const auto& [codigo, valor] : c.porAliquota())
            m.dia.porAliquota[codigo] = Valor_Ecf(m.dia.porAliquota[codigo] - valor);
        for (const auto& [codigo, valor] : c.porPagamento())
            m.dia.porPagamento[codigo] = Valor_Ecf(m.dia.porPagamento[codigo] - valor);
        // The discounts stay given; the net value is what gets cancelled.
        m.dia.cancelamentos = Valor_Ecf(m.dia.cancelamentos + c.total());
        m.dia.cuponsCancelados++;
        m.cupom.situacao = SituacaoCupom::Cancelado;
        // The cancellation of a closed coupon is a document of its own: new COO, CCF printed as 0,
        // naming the cancelled COO and CCF.
        novoDocumento(m);
        papel.cabecalho(m, agora, m.coo, 0, QStringLiteral("CUPOM CANCELADO"));
        papel.valor(QStringLiteral("COO do cupom cancelado"), Zeros_A_Esquerda(c.coo, 6));
        papel.valor(QStringLiteral("CCF do cupom cancelado"), Zeros_A_Esquerda(c.ccf, 6));
        papel.valor(QStringLiteral("VALOR CANCELADO R$"), Formata_Valor_Ecf(c.total()), true);
        papel.rodape(m, agora, QStringLiteral("%1|%2|C").arg(m.coo).arg(c.coo), linhasEntreCupons_);
    });
}

// ---- information --------------------------------------------------------

QString EcfSimulado::NumCupom()
{
    // Rereads while active because the spooler receipts advance the COO in the same file.
    if (Ativo())
        releMemoria();
    return Zeros_A_Esquerda(memoria_.coo, 6);
}

QString EcfSimulado::NumCCF()
{
    // Unlike NumCupom, this answers from memory as last read, without rereading the file.
    return Zeros_A_Esquerda(memoria_.ccf, 6);
}

double EcfSimulado::Subtotal()
{
    // Zero unless a coupon is open; the total is the coupon's own.
    return memoria_.cupom.situacao == SituacaoCupom::Aberto ? memoria_.cupom.total() : 0.0;
}

int EcfSimulado::NumUltItem()
{
    // Counts every item sold in the open coupon, cancelled ones included, as numbering continues
    // past them.
    return memoria_.cupom.situacao == SituacaoCupom::Aberto ? static_cast<int>(memoria_.cupom.itens.size()) : 0;
}

QDateTime EcfSimulado::DataHora()
{
    return relogio().agora();
}
