/*
 * Implements the Firebird wrapper: the master, util and dispatcher interfaces fetched on first
 * use, the translation of FbException into ErroFirebird with its gds codes, the hand-built attach
 * and create parameter block, and the lifetimes of attachments and transactions. A Banco keeps a
 * list of the Transacao objects built on it, and each Transacao a list of queries, so
 * disconnecting rolls back every transaction and ending a transaction closes its queries first.
 * Transactions start through inicia, which connects the database when needed.
 */
#include "data/firebird_interno.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "data/consulta.h"

#include <ibase.h>
#include <algorithm>

namespace fb {

Firebird::IMaster* mestre()
{
    // A function-local static, fetched on the first call and shared afterwards.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* utilitarios()
{
    static Firebird::IUtil* u = mestre()->getUtilInterface();
    return u;
}

static Firebird::IProvider* provedor()
{
    static Firebird::IProvider* p = mestre()->getDispatcher();
    return p;
}

ErroFirebird::ErroFirebird(const QString& mensagem, std::vector<long> codigos)
    : EDatabaseError(mensagem), codigos_(std::move(codigos))
{
}

bool ErroFirebird::temCodigo(long codigo) const
{
    return std::find(codigos_.begin(), codigos_.end(), codigo) != codigos_.end();
}

bool ErroFirebird::conflitoDeBloqueio() const
{
    return temCodigo(isc_lock_conflict) || temCodigo(isc_update_conflict) || temCodigo(isc_deadlock);
}

bool ErroFirebird::conexaoPerdida() const
{
    for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                   isc_shutdown, isc_att_shutdown, isc_net_connect_err})
        if (temCodigo(c))
            return true;
    return false;
}

ErroFirebird Traduz(const Firebird::FbException& e)
{
    Firebird::IStatus* st = e.getStatus();
    char texto[2048];
    // The server's message is formatted into the fixed 2048-byte buffer.
    utilitarios()->formatStatus(texto, sizeof texto, st);
    std::vector<long> codigos;
    // The error vector is a list of (kind, value) pairs ending with isc_arg_end.
    const intptr_t* v = st->getErrors();
    // Only isc_arg_gds entries are kept as codes; an isc_arg_cstring entry takes three slots
    // (kind, length, pointer), others two, so for {isc_arg_gds, c, isc_arg_end} the loop stores c
    // and stops.
    while (v && *v != isc_arg_end) {
        const intptr_t tipo = v[0];
        if (tipo == isc_arg_gds)
            codigos.push_back(static_cast<long>(v[1]));
        v += (tipo == isc_arg_cstring) ? 3 : 2;
    }
    // The formatted text is decoded as CP1252.
    return ErroFirebird(De_Cp1252(QByteArray(texto)), std::move(codigos));
}

QString Usuario_Banco()
{
    // An empty ISC_USER counts as unset.
    const QString v = qEnvironmentVariable("ISC_USER");
    return v.isEmpty() ? QStringLiteral("SYSDBA") : v;
}

QString Senha_Banco()
{
    // The suite's databases ship with this password; a site overrides it with ISC_PASSWORD.
    const QString v = qEnvironmentVariable("ISC_PASSWORD");
    return v.isEmpty() ? QStringLiteral("plumtiger") : v;
}

namespace {

// Database parameter block built by hand: version byte, then tag/length/bytes.
class Dpb {
public:
    // The version byte must lead the block; each tag added afterwards follows it in call order.
    Dpb() { bytes_.push_back(isc_dpb_version1); }
    void texto(unsigned char tag, const QByteArray& valor)
    {
        bytes_.push_back(tag);
        // Lengths take one byte, so a value longer than 255 bytes is cut to its first 255.
        bytes_.push_back(static_cast<unsigned char>(std::min<qsizetype>(valor.size(), 255)));
        bytes_.insert(bytes_.end(), valor.begin(), valor.begin() + std::min<qsizetype>(valor.size(), 255));
    }
    void inteiro(unsigned char tag, quint32 valor)
    {
        bytes_.push_back(tag);
        // Integers are sent with length 4 and their bytes least significant first: 3 becomes 03 00
        // 00 00.
        bytes_.push_back(4);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<unsigned char>((valor >> (8 * i)) & 0xFF));
    }
    const unsigned char* dados() const { return bytes_.data(); }
    unsigned tamanho() const { return static_cast<unsigned>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

Dpb Parametros_Conexao()
{
    Dpb dpb;
    dpb.texto(isc_dpb_user_name, Usuario_Banco().toUtf8());
    dpb.texto(isc_dpb_password, Senha_Banco().toUtf8());
    // WIN1252 as client character set matches the CP1252 conversions of paths and messages in this
    // file.
    dpb.texto(isc_dpb_lc_ctype, QByteArrayLiteral("WIN1252"));
    dpb.inteiro(isc_dpb_sql_dialect, 3);
    return dpb;
}

}  // namespace

Banco::~Banco() { desconecta(); }

Firebird::IAttachment* Banco::anexo() const
{
    if (!att_)
        throw EDatabaseError(QStringLiteral("Banco de dados não conectado: %1").arg(nome_));
    return att_;
}

void Banco::conecta()
{
    // Connecting an attached Banco does nothing, so inicia can call it on every start.
    if (att_)
        return;
    // The stored name is mapped by Conexao_Firebird and encoded in CP1252 before the API sees it.
    const QByteArray caminho = Para_Cp1252(Conexao_Firebird(nome_));
    Dpb dpb = Parametros_Conexao();
    att_ = Chama([&](auto* st) { return provedor()->attachDatabase(st, caminho.constData(), dpb.tamanho(), dpb.dados()); });
}

void Banco::cria(int tamanhoPagina, bool gravacaoForcada)
{
    if (att_)
        throw EDatabaseError(QStringLiteral("Banco já conectado: %1").arg(nome_));
    const QByteArray caminho = Para_Cp1252(Conexao_Firebird(nome_));
    Dpb dpb = Parametros_Conexao();
    dpb.inteiro(isc_dpb_page_size, static_cast<quint32>(tamanhoPagina));
    dpb.inteiro(isc_dpb_set_db_sql_dialect, 3);
    dpb.texto(isc_dpb_set_db_charset, QByteArrayLiteral("WIN1252"));
    // Forced writes are switched off only when asked; otherwise the server's default applies.
    if (!gravacaoForcada)
        dpb.inteiro(isc_dpb_force_write, 0);
    att_ = Chama([&](auto* st) { return provedor()->createDatabase(st, caminho.constData(), dpb.tamanho(), dpb.dados()); });
}

void Banco::desconecta() noexcept
{
    // Transactions are rolled back first, so the detach finds none still open.
    for (Transacao* t : transacoes_)
        t->rollback();
    if (!att_)
        return;
    Status st;
    try {
        att_->detach(&st.wrapper);  // releases the interface on success
    } catch (const Firebird::FbException&) {
        // A failed detach still releases the interface; att_ is cleared either way, leaving the
        // Banco disconnected.
        att_->release();
    }
    att_ = nullptr;
}

// Registration lets Banco::desconecta roll this transaction back; the destructor unregisters it,
// and banco_ is a reference, so a Transacao must not outlive its Banco.
Transacao::Transacao(Banco& banco) : banco_(banco) { banco_.transacoes_.push_back(this); }

Transacao::~Transacao()
{
    rollback();
    auto& v = banco_.transacoes_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Transacao::inicia()
{
    if (tra_)
        return;
    // Read committed with record versions reads the latest committed data without waiting, and
    // nowait makes a locked row fail at once with a conflict instead of blocking.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    // A statement on a closed database opens it first, as the query components did.
    banco_.conecta();
    Firebird::IAttachment* att = banco_.anexo();
    tra_ = Chama([&](auto* st) { return att->startTransaction(st, sizeof tpb, tpb); });
}

Firebird::ITransaction* Transacao::atual()
{
    inicia();
    return tra_;
}

void Transacao::commitRetaining()
{
    // Retaining calls do nothing when no transaction has started.
    if (tra_)
        Chama([&](auto* st) { tra_->commitRetaining(st); });
}

void Transacao::rollbackRetaining()
{
    if (tra_)
        Chama([&](auto* st) { tra_->rollbackRetaining(st); });
}

void Transacao::commit()
{
    if (!tra_)
        return;
    // Queries are closed before the commit because their cursors belong to this transaction.
    fechaConsultas();
    Chama([&](auto* st) { tra_->commit(st); });
    tra_ = nullptr;  // commit released the interface
}

void Transacao::rollback() noexcept
{
    if (!tra_)
        return;
    fechaConsultas();
    Status st;
    try {
        tra_->rollback(&st.wrapper);
    } catch (const Firebird::FbException&) {
        // A failed rollback still releases the interface; tra_ is cleared either way, so the next
        // statement starts a new transaction.
        tra_->release();
    }
    tra_ = nullptr;
}

void Transacao::fechaConsultas() noexcept
{
    for (Consulta* c : consultas_)
        c->fecha();
}

}  // namespace fb
