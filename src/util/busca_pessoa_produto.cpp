/*
 * Carries out customer and product look-ups with two search windows. Each window is created on its
 * first use and then kept, so a later search reopens it as it was left. The databases are either
 * the set given to the constructor or the program's global data modules, which are read again for
 * each new window.
 */
#include "util/busca_pessoa_produto.h"

#include "data/modulos.h"

BuscaPessoaProduto::BuscaPessoaProduto(std::optional<BancosConsulta> bancos) : bancos_(bancos) {}

BuscaPessoaProduto::~BuscaPessoaProduto() = default;

BancosConsulta BuscaPessoaProduto::bancos() const
{
    // A set given at construction always takes precedence over the globals.
    if (bancos_)
        return *bancos_;
    BancosConsulta b;
    b.pdv = dtmPDV;
    b.merkal = dtmMerkal;
    b.receber = dtmReceber;
    b.nfe = dtmNFE;
    return b;
}

Tcon_pessoa_produto& BuscaPessoaProduto::janela(std::unique_ptr<Tcon_pessoa_produto>& janela, const QString& opcao,
                                                const QString& tipo)
{
    // The option and kind matter only when the window is created; later calls return the existing
    // window unchanged.
    if (!janela)
        janela = std::make_unique<Tcon_pessoa_produto>(opcao, tipo, bancos());
    return *janela;
}

QString BuscaPessoaProduto::mostra(Tcon_pessoa_produto& janela)
{
    // The window is rebuilt before each showing, so its contents are refreshed each time it opens.
    janela.monta();
    // The window keeps a result whatever way it ends; only OK chooses it.
    return janela.exec() == QDialog::Accepted ? janela.resultado() : QStringLiteral("0");
}

QString BuscaPessoaProduto::Busca_dados_padrao(const QStringList& parametros)
{
    const QString tipo = parametros.value(0).toUpper();
    if (tipo == QLatin1String("CLIENTE"))
        return mostra(janela(clientes_, QStringLiteral("cad_pessoa_cliente_merkal"), QStringLiteral("cliente")));
    if (tipo == QLatin1String("PRODUTO"))
        return mostra(janela(produtos_, QStringLiteral("cad_produto_merkal"), QStringLiteral("produto")));
    if (tipo == QLatin1String("SO_MONTA_PRODUTO"))
        janela(produtos_, QStringLiteral("cad_produto_merkal"), QStringLiteral("produto")).prepara();
    return QStringLiteral("0");
}

QString BuscaPessoaProduto::Busca(const QString& tipo)
{
    const QString codigo = Busca_dados_padrao({tipo});
    bool ok = false;
    // "0", an empty text, a non-number or a code of zero or less all become empty. A code such as
    // "0123" parses to 123 and is returned with its leading zero.
    return codigo.toLongLong(&ok) > 0 && ok ? codigo : QString();
}

void BuscaPessoaProduto::descarta()
{
    clientes_.reset();
    produtos_.reset();
}
