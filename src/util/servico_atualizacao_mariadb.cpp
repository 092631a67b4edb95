/*
 * Implements the update service over the MariaDB client library's prepared statements. ConectBanco
 * opens one TLS connection held in con_, and DisConectBanco closes it. Every query runs through
 * Executa, which selects the configured database, binds each parameter as text and returns every
 * row as a list of strings. The four service calls only build their SQL and parameter lists and
 * map rows to fields, so each needs ConectBanco to have succeeded first, or Executa throws.
 */
#include "util/servico_atualizacao_mariadb.h"

#include <QDate>

#include <mysql.h>

#include <memory>
#include <stdexcept>

namespace {

// Deleter that lets std::unique_ptr close a statement handle on every exit path, including the
// throws from Falha.
struct LiberaComando {
    void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
// Deleter that frees the result metadata the same way.
struct LiberaResultado {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};

// Every failure message starts with the service prefix, then the step that failed (onde), then the
// library's text.
[[noreturn]] void Falha(const char* onde, const char* mensagem)
{
    throw std::runtime_error(std::string("serviço de atualização: ") + onde + ": " + mensagem);
}

}  // namespace

bool ServicoAtualizacaoMariaDb::ConectBanco()
{
    // Any earlier connection is closed first, so calling ConectBanco again reconnects without
    // leaking a handle.
    DisConectBanco();
    erro_.clear();
    con_ = mysql_init(nullptr);
    if (!con_) {
        erro_ = QStringLiteral("sem memória para a conexão");
        return false;
    }
    const my_bool sim = 1;
    const unsigned int limite = 10;
    // TLS is enforced and the server certificate is verified. A CA file replaces the system store
    // only when the setting is not empty.
    mysql_optionsv(con_, MYSQL_OPT_SSL_ENFORCE, &sim);
    mysql_optionsv(con_, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
    const QByteArray ca = config_.arquivoCa.toLocal8Bit();
    if (!ca.isEmpty())
        mysql_optionsv(con_, MYSQL_OPT_SSL_CA, ca.constData());
    // The 10-second limit applies to connecting, reading and writing alike.
    mysql_optionsv(con_, MYSQL_OPT_CONNECT_TIMEOUT, &limite);
    mysql_optionsv(con_, MYSQL_OPT_READ_TIMEOUT, &limite);
    mysql_optionsv(con_, MYSQL_OPT_WRITE_TIMEOUT, &limite);
    mysql_optionsv(con_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = config_.host.toUtf8(), usuario = config_.usuario.toUtf8(),
                     senha = config_.senha.toUtf8();
    // No database is named here. selecionaBanco selects it before each statement. The QByteArrays
    // above keep the UTF-8 texts alive for this call.
    if (!mysql_real_connect(con_, host.constData(), usuario.constData(), senha.constData(), nullptr,
                            static_cast<unsigned>(config_.porta), nullptr, 0)) {
        erro_ = QString::fromUtf8(mysql_error(con_));
        // After a failed connect the handle is closed and con_ is reset, so a later query fails
        // with "não conectado" rather than using a dead handle.
        mysql_close(con_);
        con_ = nullptr;
        return false;
    }
    return true;
}

void ServicoAtualizacaoMariaDb::DisConectBanco()
{
    // Safe to call when already disconnected. The destructor relies on this.
    if (con_)
        mysql_close(con_);
    con_ = nullptr;
}

void ServicoAtualizacaoMariaDb::selecionaBanco()
{
    if (!con_)
        Falha("conexão", "não conectado");
    // The database is selected again on every Executa, so a statement always runs against
    // config_.banco.
    if (mysql_select_db(con_, config_.banco.toUtf8().constData()) != 0)
        Falha("banco", mysql_error(con_));
}

std::vector<QStringList> ServicoAtualizacaoMariaDb::Executa(const QString& sql, const QStringList& parametros)
{
    selecionaBanco();
    std::unique_ptr<MYSQL_STMT, LiberaComando> cmd(mysql_stmt_init(con_));
    if (!cmd)
        Falha("comando", mysql_error(con_));
    const QByteArray texto = sql.toUtf8();
    if (mysql_stmt_prepare(cmd.get(), texto.constData(), static_cast<unsigned long>(texto.size())) != 0)
        Falha("preparo", mysql_stmt_error(cmd.get()));
    // The placeholder count must equal the list size. For example, two "?" with three values
    // throws before anything is bound.
    if (mysql_stmt_param_count(cmd.get()) != static_cast<unsigned long>(parametros.size()))
        Falha("preparo", "número de parâmetros");

    std::vector<QByteArray> valores;
    // tamanhos and entrada are sized up front rather than grown, so the &tamanhos[i] pointers
    // handed to the library stay fixed until execute.
    std::vector<unsigned long> tamanhos(parametros.size());
    std::vector<MYSQL_BIND> entrada(parametros.size());
    valores.reserve(parametros.size());
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        // Every parameter goes as a UTF-8 string. An empty QString is sent as an empty string, not
        // as NULL.
        valores.push_back(parametros[i].toUtf8());
        tamanhos[i] = static_cast<unsigned long>(valores.back().size());
        MYSQL_BIND& b = entrada[i];
        b = MYSQL_BIND{};
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = const_cast<char*>(valores.back().constData());
        b.buffer_length = tamanhos[i];
        b.length = &tamanhos[i];
    }
    // A statement with no placeholders skips binding.
    if (!entrada.empty() && mysql_stmt_bind_param(cmd.get(), entrada.data()) != 0)
        Falha("parâmetros", mysql_stmt_error(cmd.get()));
    if (mysql_stmt_execute(cmd.get()) != 0)
        Falha("execução", mysql_stmt_error(cmd.get()));

    std::vector<QStringList> linhas;
    std::unique_ptr<MYSQL_RES, LiberaResultado> meta(mysql_stmt_result_metadata(cmd.get()));
    // No metadata means the statement produces no result set, as with an insert, so an empty row
    // list is returned.
    if (!meta)
        return linhas;
    // The whole result is buffered on the client before fetching.
    if (mysql_stmt_store_result(cmd.get()) != 0)
        Falha("leitura", mysql_stmt_error(cmd.get()));
    const unsigned colunas = mysql_num_fields(meta.get());
    std::vector<MYSQL_BIND> saida(colunas);
    // Each column gets a 256-byte buffer. length receives the value's full size, even when it did
    // not fit.
    std::vector<QByteArray> buffers(colunas, QByteArray(256, '\0'));
    std::vector<unsigned long> comprimentos(colunas);
    std::vector<my_bool> nulos(colunas), truncados(colunas);
    for (unsigned i = 0; i < colunas; ++i) {
        MYSQL_BIND& b = saida[i];
        b = MYSQL_BIND{};
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = buffers[i].data();
        b.buffer_length = static_cast<unsigned long>(buffers[i].size());
        b.length = &comprimentos[i];
        b.is_null = &nulos[i];
        b.error = &truncados[i];
    }
    if (mysql_stmt_bind_result(cmd.get(), saida.data()) != 0)
        Falha("leitura", mysql_stmt_error(cmd.get()));
    for (;;) {
        const int rc = mysql_stmt_fetch(cmd.get());
        if (rc == MYSQL_NO_DATA)
            break;
        // A return of 1 is an error. MYSQL_DATA_TRUNCATED falls through, and the per-column length
        // check below handles it.
        if (rc == 1)
            Falha("leitura", mysql_stmt_error(cmd.get()));
        QStringList linha;
        for (unsigned i = 0; i < colunas; ++i) {
            if (nulos[i]) {
                linha << QString();
                continue;
            }
            // A value fits when its full length is at most the buffer size. For example, 40 bytes
            // are read straight from the 256-byte buffer.
            if (comprimentos[i] <= saida[i].buffer_length) {
                linha << QString::fromUtf8(buffers[i].constData(), static_cast<qsizetype>(comprimentos[i]));
                continue;
            }
            // A long text: read again whole.
            QByteArray longo(static_cast<qsizetype>(comprimentos[i]), '\0');
            // For example, a 1000-byte memo reports 1000 > 256, so that one column is fetched
            // again from offset 0 into a buffer of exactly 1000 bytes.
            MYSQL_BIND b{};
            unsigned long tamanho = 0;
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = longo.data();
            b.buffer_length = comprimentos[i];
            b.length = &tamanho;
            if (mysql_stmt_fetch_column(cmd.get(), &b, i, 0) != 0)
                Falha("leitura", mysql_stmt_error(cmd.get()));
            linha << QString::fromUtf8(longo.constData(), static_cast<qsizetype>(tamanho));
        }
        linhas.push_back(linha);
    }
    return linhas;
}

std::vector<AtualizacaoPublicada> ServicoAtualizacaoMariaDb::Atualizacoes_Publicadas()
{
    std::vector<AtualizacaoPublicada> lista;
    // The row indexes below follow the column order of this select. Only rows with at_ativa=3 are
    // returned, ordered by Id.
    for (const QStringList& l :
         Executa(QStringLiteral(" select Id, data_at, descricao, memo_operacao, memo_quem, at_ativa, versao_at, "
                                "release_at  from atualiza_nfe  where (at_ativa=3)  order by Id "))) {
        AtualizacaoPublicada a;
        a.id = l[0].toLongLong();
        // Only the first 10 characters, the "yyyy-MM-dd" part, are parsed. A null or unparsable
        // date becomes an empty string.
        const QDate data = QDate::fromString(l[1].left(10), QStringLiteral("yyyy-MM-dd"));
        a.dataAt = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        a.descricao = l[2];
        a.memoOperacao = l[3];
        a.memoQuem = l[4];
        a.ativa = l[5].toInt();
        a.versao = l[6];
        a.release = l[7];
        lista.push_back(a);
    }
    return lista;
}

QString ServicoAtualizacaoMariaDb::Id_Cliente(const QString& cnpjFormatado)
{
    const auto linhas = Executa(QStringLiteral(" select Id from cliente  where cnpjcpf=?"), {cnpjFormatado});
    // Only the first matching row is used. No row, or a null Id, yields "0".
    return linhas.empty() || linhas.front().value(0).isEmpty() ? QStringLiteral("0") : linhas.front().value(0);
}

void ServicoAtualizacaoMariaDb::Grava_Resultado(qint64 idAt, const QString& resultado, const QString& codigo,
                                                const QString& dataHora, const QString& cnpj)
{
    // The five values bind to the five placeholders in the order listed.
    Executa(QStringLiteral("insert into atualiza_nfe_cnpj (id_at,at_ok,log_ok_at,data_execucao,cnpj) values "
                           "(?,?,?,?,?)"),
            {QString::number(idAt), resultado, codigo, dataHora, cnpj});
}

void ServicoAtualizacaoMariaDb::Abre_Atendimento(const QString& idCliente, const QString& solicitacao,
                                                 const QDateTime& quando)
{
    // The one moment supplies the opening, conclusion and registration date and time. The
    // parameter list repeats dia and hora to match the placeholder order.
    const QString dia = quando.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString hora = quando.time().toString(QStringLiteral("HH:mm:ss"));
    Executa(QStringLiteral("insert into atendimento (idCliente, contato, dataAbertura, horaAbertura, idTipo,idForma, "
                           "solicitacao, idStatus,idTecnicoAbertura,idTecnicoConclusao,dataConclusao,horaConclusao,"
                           "dataCadastro,idUsuarioCadastro)  values (?,?,?,?,6,3,?,1,40,40,?,?,?,40)"),
            {idCliente, QStringLiteral("Atualizacao Automatica - Merkal-PDV"), dia, hora, solicitacao, dia, hora, dia});
}
