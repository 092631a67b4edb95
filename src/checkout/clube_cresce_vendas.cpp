/*
 * Holds the discount club's customer state for the sale in progress and exchanges request files
 * with the club manager through TrocaClube. The configuration function is called on every
 * exchange, so changed folders take effect on the next request. enviar_file_txt clears the
 * voucher, sends a request, and copies the answer's customer, points, balance, voucher and
 * discount lines into the public fields. consultaCadastro must succeed, setting consultado, before
 * consultaDescontos asks for discounts. The installed instance is reached through
 * Clube_Cresce_Vendas, which returns null until Instala_Clube_Cresce_Vendas runs.
 */
#include "checkout/clube_cresce_vendas.h"

#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/textos.h"
#include "checkout/mensagens_cupom.h"
#include "checkout/venda_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"

#include <stdexcept>

namespace {

// Function-local static, created on first use; it owns the installed club.
std::unique_ptr<ClubeCresceVendas>& Instalado()
{
    static std::unique_ptr<ClubeCresceVendas> clube;
    return clube;
}

}  // namespace

ConfiguracaoClube Configuracao_Clube(TdtmPDV& pdv, TdtmMerkal& merkal)
{
    ConfiguracaoClube c;
    // The two settings are joined. When this function is the club's configuration, an empty result
    // throws into the catch of enviar_file_txt or enviaFinal.
    const QString pasta = merkal.Busca_Valor_Referencia_merkal(QStringLiteral("pathCresceVendas1")) +
                          merkal.Busca_Valor_Referencia_merkal(QStringLiteral("pathCresceVendas2"));
    if (pasta.trimmed().isEmpty())
        throw std::runtime_error("pasta de troca do clube (pathCresceVendas1) não configurada");
    c.pasta = Caminho_Local(Barra_Final(pasta.trimmed()));
    c.numero = Busca_Valor_Referencia(pdv, QStringLiteral("edtPdvCresceVendas"), QStringLiteral("I")).toInt();
    c.pastaLocal = Pasta_Programa() + QStringLiteral("CresceVendas");
    return c;
}

ClubeCresceVendas::ClubeCresceVendas(std::function<ConfiguracaoClube()> configuracao)
    : configuracao_(std::move(configuracao))
{
}

TrocaClube ClubeCresceVendas::troca() const
{
    const ConfiguracaoClube c = configuracao_();
    // A fresh exchange is built for each request from current settings and the stored waits.
    return TrocaClube(c.pasta, c.numero, c.pastaLocal, esperas_);
}

void ClubeCresceVendas::mostraErro(const TrocaClube::Envio& envio)
{
    switch (envio.resultado) {
    case TrocaClube::Resultado::SemConfirmacao:
        Dialogos().Mensagem(QStringLiteral("Gerenciador Cresce Vendas não responde"));
        break;
    case TrocaClube::Resultado::SemResposta:
        Dialogos().Mensagem(QStringLiteral("Tempo de resposta esgotado"));
        break;
    case TrocaClube::Resultado::ErroArquivo:
        Dialogos().Mensagem(envio.erro);
        break;
    // Enviado and Respondido show nothing here.
    default:
        break;
    }
}

bool ClubeCresceVendas::enviar_file_txt(const QString& texto, bool espera)
{
    // Cleared before each send, so a failed exchange never leaves an earlier answer's voucher
    // behind.
    vale = 0;
    valeUsado = false;
    TrocaClube::Envio envio;
    try {
        envio = troca().envia(texto, espera);
    } catch (const std::exception& e) {
        // Settings or folders out of reach: the sale goes on without the club.
        envio.erro = QStringLiteral("Clube de descontos: ") + QString::fromUtf8(e.what());
    }
    // A request sent without waiting counts as success and touches no answer fields.
    if (envio.resultado == TrocaClube::Resultado::Enviado)
        return true;
    if (envio.resultado != TrocaClube::Resultado::Respondido) {
        mostraErro(envio);
        return false;
    }
    const RespostaClube& r = *envio.resposta;
    // An answer without the customer keeps the one the lookup gave.
    if (r.user)
        edtCliente = *r.user;
    if (r.point)
        edtPontos = *r.point;
    if (r.balance)
        edtsaldo = *r.balance;
    vale = r.vale;
    // Customer, points, balance and voucher are kept even from an unsuccessful answer; only the
    // discount lines are skipped.
    if (!r.sucesso()) {
        Dialogos().Mensagem(QStringLiteral("Clube de descontos:\r\n") + r.message);
        return false;
    }
    tblItens = r.linhas;
    return true;
}

bool ClubeCresceVendas::consultaCadastro()
{
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Consulta cadastro."));
    const bool ok = enviar_file_txt(Pedido_Consulta_Cadastro(edtCpf_cnpj), true);
    if (ok) {
        // Masked only after success, so a failed lookup keeps the document as typed for another
        // try.
        edtCpf_cnpj = Documento_Mascarado(edtCpf_cnpj);
        consultado = true;
    }
    Dialogos().Aguarde(QStringLiteral("Fechar"), QString());
    return ok;
}

void ClubeCresceVendas::defineCliente(const QString& cpfCnpj, const QString& nome)
{
    edtCpf_cnpj = cpfCnpj;
    edtCliente = nome;
    consultado = false;
}

void ClubeCresceVendas::ZeraCresceVendas()
{
    edtCpf_cnpj.clear();
    edtCliente.clear();
    edtPontos = QStringLiteral("0");
    edtsaldo = QStringLiteral("0");
    vale = 0;
    valeUsado = false;
    consultado = false;
}

void ClubeCresceVendas::consultaDescontos(VendaPdv& venda, const ExtensaoClube& extensao)
{
    // Cleared even without a consultation, so the previous sale's discounts are never applied
    // again.
    tblItens.clear();
    if (!consultado)
        return;
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Consulta lista de descontos."));
    const QString pedido = Pedido_Envio_Inicial(edtCpf_cnpj, venda.tblItens());
    // An empty request sends nothing, and the wait box is just closed.
    if (!pedido.isEmpty()) {
        // The answer also brings the voucher back, which the send cleared.
        if (enviar_file_txt(pedido, true))
            Aplica_Descontos_Clube(venda, tblItens, extensao);
        else
            Dialogos().Confirma(QStringLiteral("Não foi possivel coletar a lista de descontos"),
                                QStringLiteral("Mensagem"), 3);
    }
    Dialogos().Aguarde(QStringLiteral("Fechar"), QString());
}

void ClubeCresceVendas::enviaFinal(DadosFinalClube dados, const std::vector<ItemVenda>& itens)
{
    // dados arrives by value and gets the document and voucher-used flag before the request is
    // built. The flag is cleared only afterwards, so the request still carries it.
    dados.cpfCnpj = edtCpf_cnpj;
    dados.valeUsado = valeUsado;
    const QString pedido = Pedido_Envio_Final(dados, itens, tblItens);
    vale = 0;
    valeUsado = false;
    TrocaClube::Envio envio;
    try {
        envio = troca().enviaFinal(pedido);
    } catch (const std::exception& e) {
        envio.erro = QStringLiteral("Clube de descontos: ") + QString::fromUtf8(e.what());
    }
    // A manager that does not take it now gets it before the next request.
    if (envio.resultado == TrocaClube::Resultado::ErroArquivo)
        mostraErro(envio);
}

bool ClubeCresceVendas::cancelaCompra(const QString& cupom)
{
    return enviar_file_txt(Pedido_Cancela_Compra(cupom), true);
}

ClubeCresceVendas* Clube_Cresce_Vendas() { return Instalado().get(); }

// Installing again replaces and destroys the previous club.
void Instala_Clube_Cresce_Vendas(std::unique_ptr<ClubeCresceVendas> clube) { Instalado() = std::move(clube); }
