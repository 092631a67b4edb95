/*
 * Supplies the default fiscal-option services and the access point that picks either these
 * defaults or an installed implementation. Each default that represents an action tells the
 * operator it is unavailable and returns a failure or empty value; estornaCaixaGeral and
 * clubeDescontoAtivo only return false, without a message.
 */
#include "fiscal/servicos_opcoes_fiscais.h"

#include "base/dialogos.h"

namespace {

// Not owned. Null means the static defaults are returned.
ServicosOpcoesFiscais* instalados = nullptr;

}  // namespace

void ServicosOpcoesFiscais::Avisa_Indisponivel(const QString& recurso)
{
    Dialogos().Mensagem(recurso + QStringLiteral(" não disponível nesta versão."));
}

QString ServicosOpcoesFiscais::escolheVenda(TdtmPDV&, const QString&, QWidget*)
{
    Avisa_Indisponivel(QStringLiteral("Lista de vendas"));
    // "0" is the answer that means no sale was chosen.
    return QStringLiteral("0");
}

bool ServicosOpcoesFiscais::cancelaNfce(qint64, qint64)
{
    Avisa_Indisponivel(QStringLiteral("Cancelamento de NFC-e"));
    return false;
}

bool ServicosOpcoesFiscais::reimprimeNfce(TdtmPDV&, qint64, qint64, const QDate&, bool, bool)
{
    Avisa_Indisponivel(QStringLiteral("Reimpressão de NFC-e"));
    return false;
}

bool ServicosOpcoesFiscais::estornaCaixaGeral(qint64, const QString&, double, const QString&)
{
    return false;  // without the store's cash book there is nothing to reverse
}

bool ServicosOpcoesFiscais::clubeDescontoAtivo()
{
    return false;
}

bool ServicosOpcoesFiscais::cancelaCompraClube(const QString&)
{
    Avisa_Indisponivel(QStringLiteral("Clube de desconto"));
    return false;
}

ResumoSincronizacao ServicosOpcoesFiscais::sincronizaVendas(TdtmPDV&, const QString&,
                                                            const std::function<void(const QString&)>&)
{
    Avisa_Indisponivel(QStringLiteral("Sincronização de vendas"));
    return {};
}

ServicosOpcoesFiscais& Servicos_Opcoes_Fiscais()
{
    // The defaults are built on the first call. Installing services later takes effect on the next
    // call without destroying this object.
    static ServicosOpcoesFiscais padrao;
    return instalados ? *instalados : padrao;
}

void Instala_Servicos_Opcoes_Fiscais(ServicosOpcoesFiscais* servicos)
{
    instalados = servicos;
}
