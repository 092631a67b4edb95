#pragma once
// The customer and product look-up of the running program: the two search
// windows, each made on its first use and kept (grid, filters, position)
// until the program ends.
#include "util/busca_dados_padrao.h"
#include "util/tcon_pessoa_produto.h"

#include <QStringList>
#include <memory>
#include <optional>

class BuscaPessoaProduto : public ServicoBuscaDadosPadrao {
public:
    // Over the program's data modules (read at each use: they come up after
    // the service is installed) unless `bancos` is given.
    explicit BuscaPessoaProduto(std::optional<BancosConsulta> bancos = std::nullopt);
    ~BuscaPessoaProduto() override;

    // `parametros` starts with the kind (compared upper-cased): "CLIENTE" and
    // "PRODUTO" show their window and answer the code chosen with a leading
    // "0"; "SO_MONTA_PRODUTO" loads the product window without showing it.
    // "0" when nothing was chosen, and for any other kind.
    QString Busca_dados_padrao(const QStringList& parametros);

    // The same for the till and the payment screen: empty when nothing was
    // chosen, so that a search left with Esc keeps the customer they had.
    QString Busca(const QString& tipo) override;

    // The windows made so far (null before their first use).
    Tcon_pessoa_produto* janelaClientes() const { return clientes_.get(); }
    Tcon_pessoa_produto* janelaProdutos() const { return produtos_.get(); }

    // Drops both windows; the program does it before its data modules go.
    void descarta();

private:
    BancosConsulta bancos() const;
    Tcon_pessoa_produto& janela(std::unique_ptr<Tcon_pessoa_produto>& janela, const QString& opcao,
                                const QString& tipo);
    QString mostra(Tcon_pessoa_produto& janela);

    std::optional<BancosConsulta> bancos_;
    std::unique_ptr<Tcon_pessoa_produto> clientes_;
    std::unique_ptr<Tcon_pessoa_produto> produtos_;
};
