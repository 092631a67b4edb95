#pragma once
// A small wrapper over the Firebird OO API: an attachment (Banco), its one
// long transaction (Transacao) and statements with their rows (Consulta).
// Errors surface as ErroFirebird with the server's message and codes.
#include "base/erros.h"

#include <QString>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IProvider;
class IUtil;
}

namespace fb {

class ErroFirebird : public EDatabaseError {
public:
    ErroFirebird(const QString& mensagem, std::vector<long> codigos);
    const char* classe() const override { return "EIBInterBaseError"; }
    const std::vector<long>& codigos() const { return codigos_; }
    bool temCodigo(long codigo) const;
    // Another transaction holds the row (no-wait lock, update conflict or deadlock).
    bool conflitoDeBloqueio() const;
    // The attachment is gone (network down, server stopped or shut down):
    // nothing more goes through it until it is connected again.
    bool conexaoPerdida() const;

private:
    std::vector<long> codigos_;
};

Firebird::IMaster* mestre();
Firebird::IUtil* utilitarios();

// User and password of every connection: ISC_USER/ISC_PASSWORD when set,
// else the suite's defaults. Never logged or shown.
QString Usuario_Banco();
QString Senha_Banco();

class Transacao;
class Consulta;

// One database attachment. The name is the connection string as the program
// knows it ("server:path", a local or drive path); it is mapped for Linux on
// connecting. Character set WIN1252, dialect 3.
class Banco {
public:
    Banco() = default;
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    void setNome(const QString& nome) { nome_ = nome; }
    const QString& nome() const { return nome_; }

    // Connects (throws ErroFirebird on failure). Does nothing when connected.
    void conecta();
    // Creates a new empty database file (dialect 3, default charset WIN1252) and
    // stays connected. Without forced writes the file is not synced at each
    // commit: only for throw-away databases (tests).
    void cria(int tamanhoPagina = 8192, bool gravacaoForcada = true);
    // Rolls back the transactions still open and detaches; never throws.
    void desconecta() noexcept;
    bool conectado() const { return att_ != nullptr; }

    Firebird::IAttachment* anexo() const;

private:
    friend class Transacao;
    QString nome_;
    Firebird::IAttachment* att_ = nullptr;
    std::vector<Transacao*> transacoes_;
};

// The module's one long transaction: read_committed, rec_version, nowait,
// write. Started on demand (connecting its database when needed); commit and
// rollback "retaining" keep it open.
class Transacao {
public:
    explicit Transacao(Banco& banco);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    Banco& banco() const { return banco_; }
    void inicia();
    bool ativa() const { return tra_ != nullptr; }
    void commitRetaining();
    void rollbackRetaining();
    // Ends the transaction (a later statement starts a new one).
    void commit();
    void rollback() noexcept;
    // The running transaction, started when needed.
    Firebird::ITransaction* atual();

private:
    friend class Banco;
    friend class Consulta;
    void fechaConsultas() noexcept;
    Banco& banco_;
    Firebird::ITransaction* tra_ = nullptr;
    std::vector<Consulta*> consultas_;
};

}  // namespace fb
