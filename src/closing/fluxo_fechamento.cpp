// The closing of a sale at the till: from the close key to the payment
// screen, the fiscal close on the device and the recording of the sale.
#include "closing/fluxo_fechamento.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/documentos.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "base/rotina_atual.h"
#include "base/textos.h"
#include "checkout/diario_fechamento.h"
#include "checkout/gravacao_venda.h"
#include "checkout/reconciliacao_venda.h"
#include "checkout/sincronizacao_vendas.h"
#include "checkout/itens_spooler.h"
#include "closing/cartoes_servico.h"
#include "closing/etapa_cartao.h"
#include "closing/etapa_nfce.h"
#include "closing/leitura_subtotal.h"
#include "closing/lista_descontos.h"
#include "checkout/promocoes_loja.h"
#include "checkout/clube_cresce_vendas.h"
#include "checkout/tmov_pdv.h"
#include "closing/tmov_pdv_fechamento.h"
#include "closing/tmov_pdv_ler_dados_cartao.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "checkout/recebimento_conta_tef.h"
#include "fiscal/caixa_balcao.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"

#include <QLabel>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <QLineEdit>

namespace {

// The customer record the message templates read.
ClienteMensagem Cliente_Das_Mensagens(TdtmPDV& pdv, qint64 codigo)
{
    ClienteMensagem c;
    try {
        if (codigo < 1 || !pdv.SelecionaPessoa(codigo, QStringLiteral("*")))
            return c;
    } catch (const std::exception&) {
        return c;  // no receivables database: the texts go without the customer
    }
    const fb::Consulta& q = pdv.qryPessoa();
    auto texto = [&](const char* campo) {
        const QString nome = QString::fromLatin1(campo).toUpper();
        return q.temCampo(nome) ? q.campo(nome).asString().trimmed() : QString();
    };
    auto numero = [&](const char* campo) {
        const QString nome = QString::fromLatin1(campo).toUpper();
        return q.temCampo(nome) ? q.campo(nome).asFloat() : 0.0;
    };
    c.pes_cod = codigo;
    c.pes_nom = texto("pes_nom");
    c.pes_fan = texto("pes_fan");
    c.pes_tipo = texto("pes_tipo");
    c.pes_cnpj = texto("pes_cnpj");
    c.pes_cpf = texto("pes_cpf");
    c.pes_ie = texto("pes_ie");
    c.pes_end = texto("pes_end");
    c.pes_bai = texto("pes_bai");
    c.pes_cid = texto("pes_cid");
    c.pes_uf = texto("pes_uf");
    c.pes_cep = texto("pes_cep");
    c.pes_fon1 = texto("pes_fon1");
    c.pes_cel1 = texto("pes_cel1");
    c.pes_lim_cre = numero("pes_lim_cre");
    c.pes_saldo_total = numero("pes_saldo_total");
    return c;
}

// The club's prices for the sale's items; a split-off item takes the fiscal
// layer's next item number and is completed from its product.
void Consulta_Clube(EstadoFechamento& estado)
{
    ExtensaoClube extensao;
    extensao.proximoItem = [] { return ++libFiscal().contadorItens; };
    BuscaProduto& busca = estado.registro.busca();
    VendaPdv& venda = estado.venda;
    extensao.completaDoProduto = [&busca, &venda](ItemVenda& novo) {
        try {
            if (const std::optional<Produto> produto = busca.Produto_Por_Codigo(novo.cod_pro))
                busca.Completa_Item(*produto, novo, false, venda.recebimentoCartao());
        } catch (const std::exception&) {
            // The store out of reach: the item keeps the texts of the one it came from.
        }
    };
    estado.clube->consultaDescontos(venda, extensao);
}

double Soma_Subtotais(const std::vector<ItemVenda>& itens)
{
    double soma = 0;
    for (const ItemVenda& i : itens)
        if (i.item_ativo && i.cod_item > 0 && i.cod_pro > 0)
            soma += i.sub_tot;
    return Arredonda_Decimal(soma, 2);
}

struct AoSair {
    explicit AoSair(std::function<void()> f) : f_(std::move(f)) {}
    ~AoSair() { f_(); }
    std::function<void()> f_;
};


}  // namespace

Tmov_PDV_Fechamento& FechamentoVenda::tela(Tmov_PDV& t) { return *telaPagamento(t); }

Tmov_PDV_Fechamento* FechamentoVenda::telaPagamento(Tmov_PDV& t)
{
    return static_cast<Tmov_PDV_Fechamento*>(t.estadoFechamento().fechamento.get());
}

void FechamentoVenda::preparaTelas(Tmov_PDV& t)
{
    EstadoFechamento estado = t.estadoFechamento();
    estado.fechamento = std::make_unique<Tmov_PDV_Fechamento>(estado.pdv, estado.receber, estado.venda.pagamento(), &t);
    estado.dadosCartao = std::make_unique<TMov_pdv_ler_dados_cartao>(estado.merkal, &t);
}

void FechamentoVenda::leDadosCartoes(Tmov_PDV& t, int cartoesDigitados)
{
    EstadoFechamento estado = t.estadoFechamento();
    t.Zera_Crt_band_autorizacao();
    if (!(estado.bandeiraNoPdv || tela(t).lerCartaoTef()) || !estado.dadosCartao)
        return;
    auto& cartao = static_cast<TMov_pdv_ler_dados_cartao&>(*estado.dadosCartao);
    // Once, and again for a second and a third card paid that way.
    const int vezes = std::clamp(cartoesDigitados, 1, 3);
    int lidos = 0;
    for (int vez = 0; vez < vezes; ++vez)
        if (cartao.exec() == QDialog::Accepted)
            estado.venda.cartoes()[lidos++] = {cartao.bandeira(), cartao.cnpjBandeira(), cartao.autorizacao()};
}

bool FechamentoVenda::documentoValido(const QString& documento)
{
    const QString digitos = Apenas_Digitos(documento);
    if (digitos.isEmpty())
        return true;
    const bool cpf = digitos.size() < 12;
    if (Valida_Cpf_Cnpj(digitos, cpf ? QStringLiteral("F") : QStringLiteral("J"), false))
        return true;
    Dialogos().Confirma(cpf ? QStringLiteral("CPF do cliente não é válido.") : QStringLiteral("CNPJ do cliente não é válido."),
                        QString(), 3);
    return false;
}

void FechamentoVenda::desfazPrecos(Tmov_PDV& t)
{
    EstadoFechamento estado = t.estadoFechamento();
    // The Scantech discounts go; quantity promotions are settled again by
    // the next closing. The total is the items' again.
    Desfaz_Promocoes_Scantech(estado.venda.tblItens());
    if (estado.clube)
        Desfaz_Descontos_Clube(estado.venda.tblItens());
    estado.venda.recalculaTotal();
    t.mostraTotal(estado.venda.total());
}

void FechamentoVenda::chama_Tela_Fechamento(Tmov_PDV& t, const QString& modo, int codigo)
{
    EstadoFechamento estado = t.estadoFechamento();
    if (!estado.guardaFechamento || !estado.fechamento)
        return;
    estado.guardaFechamento = false;
    // The final step, however the closing ends.
    const AoSair passoFinal([&estado] {
        estado.bloqueiaBuscaVazia = false;
        Travar_Teclado(false);
        estado.guardaFechamento = true;
    });

    if (!(estado.venda.total() > 0))
        return;

    // Promotions: quantity first, then Scantech, over the items as registered.
    PromocoesLoja* promocoes = estado.promocoes;
    const ResumoPromocoesQuantidade quantidade = Aplica_Promocoes_Quantidade(
        estado.venda.tblItens(), [promocoes](int grupo) { return promocoes ? promocoes->nomeGrupo(grupo) : QString(); });
    const ResumoPromocoesScantech scantech = Aplica_Promocoes_Scantech(
        estado.venda.tblItens(),
        [promocoes](int codigo) { return promocoes ? promocoes->promocaoScantech(codigo) : PromocaoScantech{}; });
    const bool comPromocoes = quantidade.temPromocoes || scantech.temPromocoes;
    // The club's prices, for the customer the club identified.
    double descontoClube = 0;
    if (estado.clube) {
        const double antes = Soma_Subtotais(estado.venda.tblItens());
        Consulta_Clube(estado);
        descontoClube = std::max(0.0, Arredonda_Decimal(antes - Soma_Subtotais(estado.venda.tblItens()), 2));
    }
    // A device that printed the items at their registered prices (fiscal
    // printer, non-fiscal printer on a port) gives the promotions' discount
    // at its close; the NFC-e and the spooler print the discounted items.
    const bool descontoNoDispositivo = !libFiscal().nfce && !libFiscal().spooler;
    const double descontoPromocoes =
        descontoNoDispositivo
            ? Arredonda_Decimal(Lista_Descontos_Tela(quantidade, scantech, 0).totalDescontos + descontoClube, 2)
            : 0;

    double federal = 0, estadual = 0, subtotais = 0;
    for (const ItemVenda& i : estado.venda.tblItens()) {
        if (!i.item_ativo || i.cod_item < 1 || i.cod_pro < 1)
            continue;
        federal += i.vlr_imposto_fed;
        estadual += i.vlr_imposto_est;
        subtotais += i.sub_tot;
    }
    federal = Arredonda_Decimal(federal, 2);
    estadual = Arredonda_Decimal(estadual, 2);
    subtotais = Arredonda_Decimal(subtotais, 2);

    double total = estado.venda.total();
    const bool impressoraFiscal = !libFiscal().nfce && !libFiscal().spooler
                                  && estado.modelo.compare(QLatin1String("ecfNaoFiscal"), Qt::CaseInsensitive) != 0;
    const double subtotalDispositivo = impressoraFiscal ? Le_Subtotal_Dispositivo(Info_Impressora(QStringLiteral("SubTotal"))) : 0;
    if (subtotalDispositivo > 0 && descontoPromocoes > 0) {
        // The device's subtotal is before the promotions' discount.
        total = std::max(subtotais, Arredonda_Decimal(subtotalDispositivo - descontoPromocoes, 2));
    } else if (subtotalDispositivo > 0) {
        total = Arredonda_Decimal(total, 2);
        total = std::max(total, Arredonda_Decimal(subtotalDispositivo, 2));
    } else if (subtotais > 0) {
        total = subtotais;
    }
    estado.venda.defineTotal(total);
    t.mostraTotal(total);

    // The discounts listed on the payment screen.
    const ListaDescontos lista = Lista_Descontos_Tela(quantidade, scantech, total);
    tela(t).mostraListaDescontos(comPromocoes ? lista.esquerda : QStringList(),
                                 comPromocoes ? lista.direita : QStringList());

    VendaPdv& venda = estado.venda;
    PagamentoVenda& pagamento = venda.pagamento();
    if (Centavos(total) != Centavos(pagamento.totalPreparado) || estado.atualizaValorFecha) {
        pagamento.Prepara_Total(total, modo, codigo);
        if (venda.cliente() > 0) {
            pagamento.cliente.codigo = venda.cliente();
            tela(t).Selecionacliente(venda.cliente(), false, false);
        }
    }

    // The club: no discount of an earlier try, its customer on the payment
    // screen and the voucher it offers.
    if (estado.clube) {
        ClubeCresceVendas& clube = *estado.clube;
        pagamento.descontoValor = 0;
        pagamento.descontoPercentual = 0;
        tela(t).Calcula_totais_desc_acres();
        if (clube.consultado) {
            pagamento.cliente.cpfCnpj = clube.edtCpf_cnpj;
            pagamento.cliente.nome = clube.edtCliente;
        }
        if (clube.vale > 0
            && Dialogos().Confirma(QStringLiteral("Clube de Descontos\r\n\r\nDeseja utilizar o Vale Compras disponivel: ")
                                       + Formata_Numero(QStringLiteral("#0.00"), clube.vale),
                                   QStringLiteral("Pergunta"), 12)) {
            pagamento.descontoValor = clube.vale;
            tela(t).Calcula_totais_desc_acres();
            clube.valeUsado = true;
        }
    }

    if (estado.fechamento->exec() != QDialog::Accepted || !documentoValido(pagamento.cliente.cpfCnpj)) {
        desfazPrecos(t);
        // A bill receiving given up leaves nothing behind: its coupon is
        // cancelled on the device before the till is cleared.
        if (venda.recebimentoCartao()) {
            if (Cancela_Recebimento_Tef(estado.pdv))
                t.zeraComponentes();
            else
                Dialogos().Confirma(QStringLiteral("Impressora fiscal com status: ") + Status_Impressora(),
                                    QStringLiteral("Erro da ECF"), 4);
        }
        return;
    }

    estado.bloqueiaBuscaVazia = true;
    FechamentoCupom dados;
    double pago = 0, parcelado = 0;
    bool comParcelas = false;
    for (const FormaPagamentoVenda& f : pagamento.formas) {
        if (f.Vlr_pago <= 0)
            continue;
        pago = Arredonda_Decimal(pago + f.Vlr_pago, 2);
        // Any card form but one typed by the cashier prints its card receipt.
        const bool cartao = !f.Tem_Tef.isEmpty() && f.Tem_Tef != QLatin1String("N") && f.Tem_Tef != QLatin1String("L");
        const QString marca = cartao ? QStringLiteral("TEF") : f.forma_vinc;
        dados.pagamentos.push_back({f.nome_ecf, f.Vlr_pago, marca, f.Ind_forma_no_ecf});
        const bool aPrazo = f.tem_parcelas == QLatin1String("S");
        if (aPrazo) {
            parcelado = Arredonda_Decimal(parcelado + f.Vlr_pago, 2);
            comParcelas = true;
        }
    }

    // Cards paid on a stand-alone terminal: their brand and authorisation go
    // into the NFC-e.
    int cartoesDigitados = 0;
    for (const FormaPagamentoVenda& f : pagamento.formas)
        if (f.Vlr_pago > 0 && f.Tem_Tef == QLatin1String("L"))
            ++cartoesDigitados;
    const bool servicoCartao = estado.formasServicoCartao;
    if (((cartoesDigitados > 0 && !servicoCartao) || tela(t).lerCartaoTef()) && libFiscal().nfce)
        leDadosCartoes(t, cartoesDigitados);

    // The consumer on the receipt and the texts of the coupon.
    const ClientePagamento& cliente = pagamento.cliente;
    if (!Apenas_Digitos(cliente.cpfCnpj).isEmpty()) {
        dados.documentoConsumidor = Documento_Mascarado(cliente.cpfCnpj);
        dados.nomeConsumidor = cliente.nome;
        dados.cidadeConsumidor = cliente.cidade;
    }
    ContextoMensagens contexto;
    contexto.config = estado.configMensagens;
    contexto.config.tem_Cartao_Fidelidade =
        Busca_Valor_Referencia(estado.pdv, QStringLiteral("tem_Cartao_Fidelidade"), QStringLiteral("B")).toBool();
    contexto.cliente = Cliente_Das_Mensagens(estado.pdv, pagamento.clienteAprovado);
    contexto.tela.edtCliente = cliente.nome;
    contexto.tela.edtCpfCnpj = cliente.cpfCnpj;
    contexto.tela.edtEndereco = cliente.endereco;
    contexto.tela.edtCidade = cliente.cidade;
    contexto.tela.total = pagamento.total;
    contexto.tela.troco = pagamento.troco;
    for (const FormaPagamentoVenda& f : pagamento.formas)
        if (f.Vlr_pago > 0)
            contexto.tela.pagamentos.push_back({f.nome_merkal, f.Vlr_pago});
    contexto.estado.numero_coo = Info_Impressora(QStringLiteral("nroCupom"));
    contexto.estado.data_cupom = Info_Impressora(QStringLiteral("data"));
    contexto.estado.valor_total = total;
    contexto.estado.valor_prazo = parcelado;
    contexto.operador_caixa = Texto_Operador_Caixa(estado.pdv);
    contexto.itens = estado.venda.itensVendidos();
    contexto.modo_descricao = estado.registro.opcoes().descricaoPorNome ? ModoDescricao::Nome : ModoDescricao::Apelido;
    dados.mensagem = Trata_Mensagem_do_ECF(contexto, QStringLiteral("CF"), comParcelas);
    dados.comprovante = Trata_Mensagem_do_ECF(contexto, QStringLiteral("C_ADC"), comParcelas);
    dados.copia = Trata_Mensagem_do_ECF(contexto, QStringLiteral("COPIA_CF"), comParcelas);

    dados.totalPago = pago;
    dados.acrescimo = pagamento.acrescimoValor;
    dados.desconto = Arredonda_Decimal(pagamento.descontoValor + descontoPromocoes, 2);
    // The printed list: on devices that print the coupon's own lines.
    if (!impressoraFiscal)
        dados.listaDescontos = Lista_Descontos_Cupom(quantidade, scantech);
    dados.impostoFederal = federal;
    dados.impostoEstadual = estadual;
    dados.troco = pagamento.troco;
    dados.subtotal = pagamento.subtotal;

    // The card-service rows: refused before anything is charged when the
    // service cannot take them.
    const CartoesServico cartoes = Cartoes_Servico(pagamento.formas, estado.formasServicoCartao, libFiscal().nfce);
    if (!cartoes.recusa.isEmpty()) {
        Dialogos().Mensagem(cartoes.recusa);
        desfazPrecos(t);
        return;
    }
    const bool ramoCartao = !cartoes.tipoCartao.isEmpty() && !tela(t).lerCartaoTef();

    DadosGravacao gravacao = Dados_Gravacao_Da_Venda(venda, estado.registro.opcoes().preVenda);

    // Sales an earlier closing could not record go first.
    ReconciliacaoVenda(estado.pdv, &estado.merkal, estado.receber, estado.nfe, estado.numero, estado.equipamento)
        .Reconcilia_Antes_Do_Fechamento();

    // The sale is journaled before the device closes its document: from here
    // on a crash or a failed recording can no longer lose it.
    const TLibFiscal& lib = libFiscal();
    const ModoDocumento modoDocumento =
        lib.nfce ? ModoDocumento::Nfce : lib.spooler ? ModoDocumento::Spooler : ModoDocumento::ImpressoraFiscal;
    // An NFC-e's number is reserved before the journal, which expects it.
    if (modoDocumento == ModoDocumento::Nfce && !Reserva_Numero_Nfce(estado.pdv, venda)) {
        desfazPrecos(t);
        return;
    }
    const qint64 documento = modoDocumento == ModoDocumento::Spooler ? lib.numeroNaoFiscal
                             : modoDocumento == ModoDocumento::Nfce
                                 ? venda.numeroNfce().numero
                                 : Apenas_Digitos(Info_Impressora(QStringLiteral("nroCupom"))).toLongLong();
    // The card transaction comes before the journal: a crash while it is
    // approved and unconfirmed leaves no sale, and the recovery undoes it.
    std::optional<EtapaCartao> cartao;
    if (ramoCartao) {
        cartao.emplace(t, estado, cartoes);
        if (!cartao->autoriza(QString::number(documento))) {
            desfazPrecos(t);
            t.Focodeproduto();
            return;
        }
        Ponto_Controle(QStringLiteral("cartao: aprovado"));
    }
    DiarioFechamento diario(estado.pdv);
    gravacao.diario = diario.abre(contexto.itens, gravacao, documento, modoDocumento);
    if (gravacao.diario == 0) {
        if (cartao)
            cartao->desfaz();
        desfazPrecos(t);
        return;
    }
    venda.documento() = {documento, gravacao.diario, false};
    Ponto_Controle(QStringLiteral("fechamento: antes do dispositivo"));

    if (lib.spooler && !lib.nfce)
        Imprime_itens_NF_Spooler(contexto.itens, contexto.modo_descricao);
    qint64 resultado = Fechar_Cupom(dados);
    EtapaNfce nfce(t, estado);
    if (resultado == -1000) {
        if (cartao)
            cartao->preencheCartoesNfce();
        nfce.comDadosCartao = servicoCartao || tela(t).lerCartaoTef() || venda.recebimentoCartao();
        resultado = nfce.executa(dados);
    }
    if (resultado < 1) {
        if (cartao)
            cartao->desfaz();
        // Nothing was closed: the items are the sale in progress again.
        (void)diario.devolveItens(gravacao.diario);
        venda.documento() = {};
        t.say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
        desfazPrecos(t);
        return;
    }
    venda.documento() = {resultado, gravacao.diario, true};
    Ponto_Controle(QStringLiteral("fechamento: depois do dispositivo"));
    if (modoDocumento == ModoDocumento::Nfce) {
        // Authorised: from here on the sale is recorded with this note,
        // whatever happens to the printing.
        (void)diario.documentoFechado(gravacao.diario, resultado);
        Ponto_Controle(QStringLiteral("fechamento: antes do DANFE"));
        nfce.imprimeDanfe(dados);
        Ponto_Controle(QStringLiteral("fechamento: depois do DANFE"));
    }

    t.say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    // The card's receipt confirms its transaction (or undoes it, and says so).
    if (cartao)
        cartao->conclui(QString::number(resultado));
    gravacao.coo = resultado;
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Gravar_a_venda"));
    GravacaoVenda gravador(estado.pdv, &estado.merkal, estado.receber, estado.nfe, estado.numero);
    gravador.defineEquipamento(estado.equipamento);
    // An NFC-e is dated by its authorisation.
    if (modoDocumento == ModoDocumento::Nfce)
        gravador.etapas().recebimentoNfce = [&nfce] { return nfce.recebimento(); };
    // An NFC-e's progress row goes to the store with the coupon.
    if (estado.nfe)
        gravador.etapas().sincronizaDanfe = Copia_Danfe_Da_Venda(estado.pdv, *estado.nfe);
    // With this sale in the store, what earlier sales left pending follows it.
    gravador.etapas().sincronizaPendentes = [&](const QString& status) {
        Sincroniza_Pendentes(estado.pdv, estado.merkal, estado.receber, estado.nfe, status, QStringLiteral("NAO"),
                             [&t](const QString& texto) { t.say_status_frente(texto); });
    };
    // The club's final report, once the sale is in the store.
    if (estado.clube) {
        gravador.etapas().exportaClube = [&](const QString& pagamentos) {
            DadosFinalClube final;
            final.textoPagamentos = pagamentos;
            final.numeroPdv = Info_Impressora(QStringLiteral("nroecf"));
            final.coupon = resultado;
            final.quando = relogio().agora();
            final.total = gravacao.total;
            estado.clube->enviaFinal(final, contexto.itens);
        };
    }
    // The coupon is already closed on the device: a sale that did not reach the
    // local database is tried again while the operator asks for it; given up,
    // its journal records it at the next closing or start.
    ResultadoGravacao gravada = gravador.Gravar_a_venda(contexto.itens, gravacao);
    // The recording marks its journal itself; one that failed leaves the
    // journal saying the document is closed, so that it is recorded without
    // asking the device (a failed mark leaves it to the comparison).
    if (!gravada.gravadaLocal)
        (void)diario.documentoFechado(gravacao.diario, resultado);
    while (!gravada.gravadaLocal
           && Dialogos().Pergunta(QStringLiteral("A venda foi fechada na impressora, mas não foi gravada no banco de dados "
                                                 "do PDV.\r\nTentar gravar novamente?")))
        gravada = gravador.Gravar_a_venda(contexto.itens, gravacao);
    if (libFiscal().spooler)
        esperador().espera(2000);
    pagamento.totalPreparado = 0;

    t.zeraComponentes();
    if (estado.entradaLiberada) {
        t.addItem();
        t.Focodeproduto();
    }
}
