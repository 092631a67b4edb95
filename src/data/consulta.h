#pragma once
// A statement on a module's transaction, like a query component: its text is
// a list of lines; `abre` runs a select and keeps its rows for reading,
// `executa` runs a command. Rows are fetched as the caller moves forward and
// kept, so the caller may go back to the first one.
#include "data/firebird.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace fb {

class Consulta;

// One column of the current row. A null reads as 0, empty text or an invalid date.
class Campo {
public:
    bool isNull() const;
    QVariant valor() const;          // null -> invalid QVariant
    QString asString() const;        // numbers with a point, dates dd/MM/yyyy
    qint64 asInteger() const;        // numbers rounded; text parsed, 0 when not a number
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QString nome() const;

private:
    friend class Consulta;
    Campo(const Consulta* c, int i) : consulta_(c), indice_(i) {}
    const Consulta* consulta_;
    int indice_;
};

class Consulta {
public:
    explicit Consulta(Transacao& transacao);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    // The statement, one entry per line.
    QStringList SQL;
    QString texto() const { return SQL.join(QLatin1Char('\n')); }

    // Runs the select and positions on its first row. Throws ErroFirebird.
    void abre();
    // Runs a command (insert, update, delete, DDL, EXECUTE BLOCK). Throws ErroFirebird.
    void executa();
    void fecha() noexcept;

    bool ativa() const { return ativa_; }
    bool eof() const;               // past the last row (or no row at all)
    bool vazia() const;             // opened with no row
    void proximo();
    void primeiro();
    int totalLinhas();              // fetches what is left

    int numeroCampos() const;
    QString nomeCampo(int i) const;
    // A number column (integer or decimal) and its decimal places.
    bool campoNumerico(int i) const;
    int casasDecimais(int i) const;
    bool temCampo(const QString& nome) const;
    // The column of that name, compared case-insensitively; throws EDatabaseError when missing.
    Campo campo(const QString& nome) const;
    Campo campo(int i) const { return Campo(this, i); }

    Transacao& transacao() const { return transacao_; }

private:
    friend class Campo;
    friend class Transacao;
    struct Coluna;
    void prepara();
    bool buscaLinha();
    QVariant decodifica(int coluna) const;
    bool nulo(int coluna) const;
    const unsigned char* linhaAtual() const;

    Transacao& transacao_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    std::vector<Coluna> colunas_;
    unsigned tamanhoLinha_ = 0;
    std::vector<unsigned char> linhas_;  // fetched rows, one after the other
    int nLinhas_ = 0;
    int atual_ = 0;
    bool fimCursor_ = true;
    bool ativa_ = false;
};

}  // namespace fb
