#include "util/importacao_dados.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/cp1252.h"
#include "base/datas.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/senhas.h"
#include "data/sql_texto.h"
#include "util/linha_atualizacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int LINHAS_POR_PAUSA = 500;
const QString CAMPO_MARCA = QStringLiteral("at_reg");

QString Arquivo_Programa(const QString& nome) { return Caminho_Local(Pasta_Programa() + nome); }

// The lines of the update file (CP1252, CR LF or LF), numbered from 1.
class LeitorLinhas {
public:
    explicit LeitorLinhas(const QString& caminho) : arquivo_(caminho)
    {
        if (!arquivo_.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, arquivo_.errorString()));
        total_ = contaLinhas();
    }

    int numero() const { return numero_; }
    int total() const { return total_; }

    // The next line that is not blank; false at the end of the file.
    bool proxima(QString& linha)
    {
        while (!arquivo_.atEnd()) {
            QByteArray bytes = arquivo_.readLine();
            if (arquivo_.error() != QFileDevice::NoError)
                throw EInOutError(QStringLiteral("Erro de leitura: %1").arg(arquivo_.errorString()));
            ++numero_;
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            linha = De_Cp1252(bytes);
            if (!linha.trimmed().isEmpty())
                return true;
        }
        return false;
    }

private:
    int contaLinhas()
    {
        int n = 0;
        char ultimo = '\n';
        for (;;) {
            const QByteArray pedaco = arquivo_.read(1 << 20);
            if (pedaco.isEmpty())
                break;
            n += int(pedaco.count('\n'));
            ultimo = pedaco.back();
        }
        if (ultimo != '\n')
            ++n;
        arquivo_.seek(0);
        return n;
    }

    QFile arquivo_;
    int numero_ = 0;
    int total_ = 0;
};

class Importacao {
public:
    Importacao(TdtmPDV& modulo, const ProgressoImportacao& progresso)
        : modulo_(modulo), progresso_(progresso), existe_(modulo.ibtPDV)
    {
    }

    // Everything up to the commit; any error leaves the transaction to roll back.
    void executa()
    {
        leitor_.emplace(Arquivo_Programa(ARQUIVO_ATUALIZACAO));
        LeitorLinhas& leitor = *leitor_;
        marca_ = Marca_Da_Carga();
        modulo_.INSERTFILE_EM_BLOCO(QStringLiteral("Abre Bloco"), {});

        QString texto;
        int pausas = 0;
        while (leitor.proxima(texto)) {
            trataLinha(Le_Linha_Atualizacao(texto));
            if (leitor.numero() / LINHAS_POR_PAUSA > pausas) {
                pausas = leitor.numero() / LINHAS_POR_PAUSA;
                pausa();
                Ponto_Controle(QStringLiteral("importacao: linha"));
            }
        }
        modulo_.INSERTFILE_EM_BLOCO(QStringLiteral("Fecha Bloco"), {});

        const QDateTime agora = relogio().agora();
        const QString quando = Formata_Data(QStringLiteral("MM/DD/AAAA"), agora) + QLatin1Char(' ') +
                               Formata_Data(QStringLiteral("HH:MM:SS"), agora);
        Grava_Valor_Referencia(modulo_, QStringLiteral("data_ult_at_vlr_do_bd"), QStringLiteral("S"), quando);
        if (clientes_)
            Grava_Valor_Referencia(modulo_, QStringLiteral("data_ult_at_vlr_do_bd_cli"), QStringLiteral("S"), quando);

        // A full file leaves exactly its rows; a file of other tables leaves these alone.
        const QString ausentes = QStringLiteral("at_reg is null or at_reg<>") + Inteiro_Sql(marca_);
        if (produtos_)
            modulo_.DeleteRegistro(QStringLiteral("produto"), ausentes);
        if (clientes_)
            modulo_.DeleteRegistro(QStringLiteral("Pessoa"), ausentes);

        Protege_Senhas();
        modulo_.ibtPDV.commit();
        if (progresso_)
            progresso_(leitor.numero(), leitor.total());
    }

    int linha() const { return leitor_ ? leitor_->numero() : 0; }

private:
    void trataLinha(LinhaAtualizacao l)
    {
        switch (l.tipo) {
        case TipoLinhaAtualizacao::Exclusao:
            // Rows still waiting in the block must meet the delete as the file orders them.
            descarregaBloco();
            modulo_.DeleteRegistro(l.tabela, l.condicao);
            break;
        case TipoLinhaAtualizacao::Produto:
            produtos_ = true;
            produtoCompleto(l);
            break;
        case TipoLinhaAtualizacao::Pessoa:
            clientes_ = true;
            insereNoBloco(l);
            break;
        case TipoLinhaAtualizacao::ProdutoSoPrecos:
            produtos_ = true;
            precos(l);
            break;
        case TipoLinhaAtualizacao::FormaPagamento:
            if (!existe(l))
                modulo_.INSERTFILE(l.tabela, l.pares);
            break;
        case TipoLinhaAtualizacao::Outra:
            substituiSenha(l);
            if (existe(l))
                modulo_.UPDATEFILE_Matriz(l.tabela, l.condicao, l.pares);
            else
                modulo_.INSERTFILE(l.tabela, l.pares);
            break;
        }
    }

    // Prices of a product: updated in place when it exists (its full line,
    // which follows, is then skipped), else the full line adds it.
    void precos(LinhaAtualizacao& l)
    {
        Define_Par(l.pares, CAMPO_MARCA, Inteiro_Sql(marca_));
        // Rows of this file still in the block count as existing.
        descarregaBloco();
        const QString codigo = Codigo_Produto_Da_Linha(l);
        if (!codigo.isEmpty() && produtosDaCarga_.contains(codigo))
            // Written by this file already: that row, not an older one it replaces.
            l.condicao = QStringLiteral("( ") + l.condicao + QStringLiteral(" ) and at_reg=") + Inteiro_Sql(marca_);
        QString texto;
        if (existe(l)) {
            modulo_.UPDATEFILE_Matriz(l.tabela, l.condicao, l.pares);
            if (!codigo.isEmpty())
                produtosDaCarga_.insert(codigo);
            leitor_->proxima(texto);
            return;
        }
        if (!leitor_->proxima(texto))
            throw EDatabaseError(QStringLiteral("Fim do arquivo: faltou a linha do produto após a linha de preços"));
        LinhaAtualizacao produto = Le_Linha_Atualizacao(texto);
        if (produto.tipo != TipoLinhaAtualizacao::Produto)
            throw EDatabaseError(QStringLiteral("Linha de produto esperada após a linha de preços: ") + texto);
        Define_Par(produto.pares, CAMPO_MARCA, Inteiro_Sql(marca_));
        if (existe(produto)) {
            modulo_.UPDATEFILE_EM_BLOCO(produto.tabela, produto.condicao, produto.pares);
            const QString seu = Codigo_Produto_Da_Linha(produto);
            if (!seu.isEmpty())
                produtosDaCarga_.insert(seu);
        } else {
            produtoCompleto(produto);
        }
    }

    // A full product line. A code the file already wrote is written again
    // in place of that row, so a product is there once whatever the order of
    // its lines.
    void produtoCompleto(LinhaAtualizacao& l)
    {
        const QString codigo = Codigo_Produto_Da_Linha(l);
        if (!codigo.isEmpty()) {
            if (produtosDaCarga_.contains(codigo)) {
                descarregaBloco();
                modulo_.DeleteRegistro(QStringLiteral("produto"),
                                       QStringLiteral("pro_cod=") + Aspas(codigo) + QStringLiteral(" and at_reg=") +
                                           Inteiro_Sql(marca_));
            }
            produtosDaCarga_.insert(codigo);
        }
        insereNoBloco(l);
    }

    // A file that brings an operator password replaces that one; the others
    // stay as they are (an empty password means no check at all).
    void substituiSenha(const LinhaAtualizacao& l)
    {
        if (l.tabela.compare(QLatin1String("CONFIG_GERAL"), Qt::CaseInsensitive) != 0)
            return;
        for (qsizetype i = 0; i + 1 < l.pares.size(); i += 2) {
            if (l.pares[i].trimmed().compare(QLatin1String("CAMPO_REF"), Qt::CaseInsensitive) != 0)
                continue;
            const QString chave = l.pares[i + 1].trimmed().toUpper();
            if (chave == QLatin1String("SENHA_CANCELA_CF") || chave == QLatin1String("SENHA_CANCELA_ITEM_CF") ||
                chave == QLatin1String("SENHA_LIBERACAO"))
                modulo_.DeleteRegistro(QStringLiteral("CONFIG_GERAL"),
                                       QStringLiteral("upper(CAMPO_REF)=") + Aspas(chave));
        }
    }

    void insereNoBloco(LinhaAtualizacao& l)
    {
        Define_Par(l.pares, CAMPO_MARCA, Inteiro_Sql(marca_));
        modulo_.INSERTFILE_EM_BLOCO(l.tabela, l.pares);
    }

    void descarregaBloco()
    {
        if (modulo_.statementsNoBloco() == 0)
            return;
        modulo_.INSERTFILE_EM_BLOCO(QStringLiteral("Fecha Bloco"), {});
        modulo_.INSERTFILE_EM_BLOCO(QStringLiteral("Abre Bloco"), {});
    }

    bool existe(const LinhaAtualizacao& l)
    {
        const bool r = Abre_Select(existe_, {QStringLiteral("select first 1 1 from ") + Exige_Identificador(l.tabela),
                                             QStringLiteral("where ( ") + l.condicao + QStringLiteral(" )")});
        existe_.fecha();
        return r;
    }

    bool marcaEmUso(const QString& tabela, int marca)
    {
        return existe({TipoLinhaAtualizacao::Outra, tabela, QStringLiteral("at_reg=") + Inteiro_Sql(marca), {}});
    }

    // The mark of this run: the seconds since midnight, moved on while rows of
    // an earlier run (another day, or the same second) already carry it, so
    // rows absent from this file never pass for imported.
    int Marca_Da_Carga()
    {
        int marca = relogio().segundosDoDia();
        while (marcaEmUso(QStringLiteral("produto"), marca) || marcaEmUso(QStringLiteral("Pessoa"), marca))
            ++marca;
        return marca;
    }

    // Operator passwords brought in the clear are kept only as hashes.
    void Protege_Senhas()
    {
        std::vector<std::pair<QString, QString>> claras;
        Abre_Select(existe_, {QStringLiteral("select CAMPO_REF, CAMPO_VALOR from CONFIG_GERAL"),
                              QStringLiteral("where CAMPO_REF in ('SENHA_CANCELA_CF', 'SENHA_CANCELA_ITEM_CF', "
                                             "'SENHA_LIBERACAO')")});
        for (; !existe_.eof(); existe_.proximo()) {
            const QString valor = existe_.campo(1).asString();
            if (!valor.isEmpty() && !E_Hash_Senha(valor))
                claras.emplace_back(existe_.campo(0).asString(), valor);
        }
        existe_.fecha();
        for (const auto& [chave, senha] : claras)
            Grava_Senha_Operador(modulo_, chave, senha);
    }

    void pausa()
    {
        if (progresso_)
            progresso_(leitor_->numero(), leitor_->total());
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    TdtmPDV& modulo_;
    const ProgressoImportacao& progresso_;
    fb::Consulta existe_;
    std::optional<LeitorLinhas> leitor_;
    int marca_ = 0;
    bool produtos_ = false;
    bool clientes_ = false;
    QSet<QString> produtosDaCarga_;  // codes of the product rows this file wrote
};

// Readable and writable by the till's account only.
constexpr QFileDevice::Permissions SO_DONO = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void Grava_Relatorio_De_Erro(int linha, const QStringList& bloco, const QString& mensagem)
{
    QFile::remove(Arquivo_Programa(ARQUIVO_ULTIMA_ATUALIZACAO));
    QStringList linhas{QStringLiteral("deu erro de atualizacao na linha: ") + QString::number(linha),
                       QStringLiteral("comando sql em bloco")};
    linhas << bloco << QString() << mensagem;
    QFile arquivo(Arquivo_Programa(ARQUIVO_ULTIMA_ATUALIZACAO));
    // The block may be a line with an operator's password: the till's account only.
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, SO_DONO))
        arquivo.write(Para_Cp1252(linhas.join(CRLF) + CRLF));
}

// The file imported becomes "UltimaAtualizacao.Txt".
void Guarda_Arquivo_Importado()
{
    const QString origem = Arquivo_Programa(ARQUIVO_ATUALIZACAO);
    const QString destino = Arquivo_Programa(ARQUIVO_ULTIMA_ATUALIZACAO);
    QFile::remove(destino);
    if (!QFile::rename(origem, destino) && Copia_Arquivo(origem, destino))
        QFile::remove(origem);
    // The file brings the operators' passwords in the clear: the till's account only.
    QFile::setPermissions(destino, SO_DONO);
}

bool Importa(TdtmPDV& pdv, const ProgressoImportacao& progresso)
{
    // A connection of its own: one transaction for the whole file, untouched
    // by what the screens commit while the import lets them repaint.
    TdtmPDV modulo(pdv.dtbPDV.nome());
    Importacao importacao(modulo, progresso);
    QString mensagem;
    try {
        importacao.executa();
        Guarda_Arquivo_Importado();
        return true;
    } catch (const std::exception& e) {
        mensagem = QString::fromUtf8(e.what());
    } catch (...) {
        mensagem = QStringLiteral("Erro desconhecido");
    }
    const QStringList bloco = modulo.qryProcessoBloco.SQL;
    modulo.ibtPDV.rollback();
    Grava_Relatorio_De_Erro(importacao.linha(), bloco, mensagem);
    Dialogos().Confirma(QStringLiteral("deu erro de atualizacao na linha: ") + QString::number(importacao.linha()) +
                            CRLF + mensagem,
                        QStringLiteral("Erro de importação de dados"), 3);
    return false;
}

}  // namespace

bool AtualizarPrecos(TdtmPDV& pdv, const ProgressoImportacao& progresso)
{
    static bool emAndamento = false;  // a timer firing while the screen repaints
    const QString gatilho = Arquivo_Programa(ARQUIVO_GATILHO_ATUALIZACAO);
    if (emAndamento || !Existe_Arquivo(gatilho))
        return true;
    struct Marca {
        Marca() { emAndamento = true; }
        ~Marca() { emAndamento = false; }
    } marca;
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Atualização de banco de dados."));
    const bool ok = Importa(pdv, progresso);
    // Only once the import ended, either way: one a crash cut short (nothing
    // of it committed) runs again at the next start.
    QFile::remove(gatilho);
    Dialogos().Aguarde(QStringLiteral("FECHAR"), QString());
    return ok;
}
