/*
 * Wraps a Firebird statement as a cursor that keeps fetched rows in memory. prepara compiles the
 * SQL (lines joined, converted to CP1252) and records, for each output column, its type, scale,
 * charset and its offsets in the message buffer. abre opens a cursor and fetches the first row for
 * a select, or executes any other statement into a single row. Rows are fetched on demand into
 * linhas_, one message-sized slot per row, so primeiro can go back without fetching again. Campo
 * is a (query, column) handle that decodes the current row on every read. Each Consulta registers
 * itself in its Transacao's consultas_ list for its lifetime.
 */
#include "data/consulta.h"

#include "base/cp1252.h"
#include "data/firebird_interno.h"

#include <ibase.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace fb {

// Layout of one output column inside a row of the message buffer.
struct Consulta::Coluna {
    QString nome;  // the alias as the statement wrote it
    // tipo is the SQL type with the nullable bit cleared (see prepara).
    unsigned tipo = 0;
    int escala = 0;
    unsigned charset = 0;
    unsigned comprimento = 0;
    // offset and offsetNulo are byte positions, within one row slot, of the value and of its short
    // null flag.
    unsigned offset = 0;
    unsigned offsetNulo = 0;
};

namespace {

// Text in this charset is mapped byte for byte as Latin-1 instead of being decoded from CP1252.
constexpr unsigned CHARSET_OCTETS = 1;

QDate Data_De(ISC_DATE d)
{
    unsigned a, m, dia;
    utilitarios()->decodeDate(d, &a, &m, &dia);
    return QDate(int(a), int(m), int(dia));
}

QTime Hora_De(ISC_TIME t)
{
    unsigned h, m, s, frac;
    utilitarios()->decodeTime(t, &h, &m, &s, &frac);
    // Firebird time fractions are in ten-thousandths of a second; dividing by 10 gives
    // milliseconds.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

QString Texto_Bytes(const char* p, unsigned n, unsigned charset)
{
    QByteArray b(p, int(n));
    return charset == CHARSET_OCTETS ? QString::fromLatin1(b) : De_Cp1252(b);
}

}  // namespace

// The Transacao is held by reference and its list is edited again in the destructor, so the
// transaction must outlive every Consulta built on it.
Consulta::Consulta(Transacao& transacao) : transacao_(transacao) { transacao_.consultas_.push_back(this); }

Consulta::~Consulta()
{
    fecha();
    auto& v = transacao_.consultas_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Each handle is released even when its close or free call fails, and the state is reset whatever
// happens. That makes fecha callable at any time, more than once, and from the destructor.
void Consulta::fecha() noexcept
{
    Status st;
    if (cursor_) {
        try {
            cursor_->close(&st.wrapper);  // releases on success
        } catch (const Firebird::FbException&) {
            cursor_->release();
        }
        cursor_ = nullptr;
    }
    if (meta_) {
        meta_->release();
        meta_ = nullptr;
    }
    if (stmt_) {
        // The status is reset so an error left by the cursor close does not carry into free.
        st.base->init();
        try {
            stmt_->free(&st.wrapper);
        } catch (const Firebird::FbException&) {
            stmt_->release();
        }
        stmt_ = nullptr;
    }
    colunas_.clear();
    linhas_.clear();
    nLinhas_ = 0;
    atual_ = 0;
    // fimCursor_ is set to true so buscaLinha fetches nothing until the next abre.
    fimCursor_ = true;
    ativa_ = false;
}

void Consulta::prepara()
{
    fecha();
    const QByteArray texto = Para_Cp1252(SQL.join(QLatin1Char('\n')));
    Firebird::ITransaction* tra = transacao_.atual();
    Firebird::IAttachment* att = transacao_.banco().anexo();
    Chama([&](auto* st) {
        stmt_ = att->prepare(st, tra, 0, texto.constData(), SQL_DIALECT_V6,
                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        meta_ = stmt_->getOutputMetadata(st);
        const unsigned n = meta_->getCount(st);
        colunas_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Coluna& c = colunas_[i];
            c.nome = De_Cp1252(QByteArray(meta_->getAlias(st, i)));
            // Clearing bit 0 removes the nullable flag, so a nullable VARCHAR (SQL_VARYING + 1)
            // matches SQL_VARYING in the switches below.
            c.tipo = meta_->getType(st, i) & ~1u;
            c.escala = meta_->getScale(st, i);
            c.charset = meta_->getCharSet(st, i);
            c.comprimento = meta_->getLength(st, i);
            c.offset = meta_->getOffset(st, i);
            c.offsetNulo = meta_->getNullOffset(st, i);
        }
        // Every row slot in linhas_ has exactly this size.
        tamanhoLinha_ = meta_->getMessageLength(st);
        return 0;
    });
}

void Consulta::abre()
{
    prepara();
    Firebird::ITransaction* tra = transacao_.atual();
    try {
        const unsigned tipo = Chama([&](auto* st) { return stmt_->getType(st); });
        if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
            cursor_ = Chama([&](auto* st) { return stmt_->openCursor(st, tra, nullptr, nullptr, meta_, 0); });
            fimCursor_ = false;
            ativa_ = true;
            buscaLinha();
        } else {
            // A procedure or RETURNING statement gives at most one row.
            linhas_.assign(tamanhoLinha_, 0);
            Chama([&](auto* st) {
                return stmt_->execute(st, tra, nullptr, nullptr, colunas_.empty() ? nullptr : meta_,
                                      colunas_.empty() ? nullptr : linhas_.data());
            });
            // A statement with no output columns leaves the query active but empty.
            nLinhas_ = colunas_.empty() ? 0 : 1;
            if (!nLinhas_)
                linhas_.clear();
            ativa_ = true;
        }
    } catch (...) {
        fecha();
        throw;
    }
}

void Consulta::executa()
{
    prepara();
    Firebird::ITransaction* tra = transacao_.atual();
    try {
        // executa keeps no result. A select is opened and closed immediately; other statements
        // write into a scratch buffer. The final fecha releases the statement either way.
        std::vector<unsigned char> saida(tamanhoLinha_);
        Chama([&](auto* st) {
            const unsigned tipo = stmt_->getType(st);
            if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
                Firebird::IResultSet* rs = stmt_->openCursor(st, tra, nullptr, nullptr, meta_, 0);
                rs->close(st);
            } else {
                stmt_->execute(st, tra, nullptr, nullptr, colunas_.empty() ? nullptr : meta_,
                               colunas_.empty() ? nullptr : saida.data());
            }
            return 0;
        });
    } catch (...) {
        fecha();
        throw;
    }
    fecha();
}

bool Consulta::buscaLinha()
{
    if (fimCursor_ || !cursor_)
        return false;
    // The buffer grows by one slot before the fetch and shrinks back if no row arrives, so linhas_
    // always holds exactly nLinhas_ rows.
    linhas_.resize(std::size_t(nLinhas_ + 1) * tamanhoLinha_);
    unsigned char* destino = linhas_.data() + std::size_t(nLinhas_) * tamanhoLinha_;
    const int r = Chama([&](auto* st) { return cursor_->fetchNext(st, destino); });
    // Any result other than RESULT_OK is taken as the end of the cursor.
    if (r == Firebird::IStatus::RESULT_OK) {
        ++nLinhas_;
        return true;
    }
    linhas_.resize(std::size_t(nLinhas_) * tamanhoLinha_);
    fimCursor_ = true;
    return false;
}

// Because proximo fetches when it steps past the buffered rows, eof becomes true only after a
// fetch has found no row.
bool Consulta::eof() const { return !ativa_ || atual_ >= nLinhas_; }

// abre has already fetched the first row of a select, so zero buffered rows means the result is
// empty.
bool Consulta::vazia() const { return !ativa_ || nLinhas_ == 0; }

void Consulta::proximo()
{
    if (eof())
        return;
    ++atual_;
    if (atual_ >= nLinhas_)
        buscaLinha();
}

void Consulta::primeiro() { atual_ = 0; }

int Consulta::totalLinhas()
{
    // Fetches every remaining row without moving the current position.
    while (buscaLinha()) {
    }
    return nLinhas_;
}

int Consulta::numeroCampos() const { return int(colunas_.size()); }

QString Consulta::nomeCampo(int i) const { return colunas_.at(std::size_t(i)).nome; }

bool Consulta::campoNumerico(int i) const
{
    switch (colunas_.at(std::size_t(i)).tipo) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
        return true;
    default:
        return false;
    }
}

int Consulta::casasDecimais(int i) const
{
    const Coluna& c = colunas_.at(std::size_t(i));
    // Floating-point columns report 2 places. Scaled integers report minus the scale, so
    // DECIMAL(18,2), stored with scale -2, reports 2.
    if (c.tipo == SQL_FLOAT || c.tipo == SQL_DOUBLE || c.tipo == SQL_D_FLOAT)
        return 2;
    return c.escala < 0 ? -c.escala : 0;
}

bool Consulta::temCampo(const QString& nome) const
{
    for (const Coluna& c : colunas_)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Campo Consulta::campo(const QString& nome) const
{
    // Names match case-insensitively and the first match wins. An unknown name throws instead of
    // returning an empty field.
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return Campo(this, int(i));
    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(nome));
}

const unsigned char* Consulta::linhaAtual() const
{
    if (eof())
        throw EDatabaseError(QStringLiteral("Nenhum registro corrente"));
    // Reading a field with no current row, including on an inactive query, throws.
    return linhas_.data() + std::size_t(atual_) * tamanhoLinha_;
}

bool Consulta::nulo(int i) const
{
    // The null flag alone: no text to convert, no blob to read.
    return *reinterpret_cast<const short*>(linhaAtual() + colunas_.at(std::size_t(i)).offsetNulo) != 0;
}

QVariant Consulta::decodifica(int i) const
{
    const Coluna& c = colunas_.at(std::size_t(i));
    const unsigned char* linha = linhaAtual();
    if (nulo(i))
        return QVariant();
    const unsigned char* p = linha + c.offset;
    auto escalado = [&](qint64 v) -> QVariant {
        // A negative scale divides, e.g. stored 12345 with scale -2 gives 123.45 as a double. A
        // scale of zero or more returns the integer unchanged.
        if (c.escala >= 0)
            return QVariant::fromValue(v);
        return QVariant(double(v) / std::pow(10.0, -c.escala));
    };
    switch (c.tipo) {
    case SQL_TEXT: {
        // CHAR columns come blank-padded to their length: the program reads them trimmed.
        unsigned n = c.comprimento;
        // The trim stops at the first non-blank byte from the end, so leading blanks are kept.
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return Texto_Bytes(reinterpret_cast<const char*>(p), n, c.charset);
    }
    case SQL_VARYING: {
        unsigned short n;
        // The value starts with a 2-byte length, followed by that many bytes.
        std::memcpy(&n, p, sizeof n);
        return Texto_Bytes(reinterpret_cast<const char*>(p + 2), n, c.charset);
    }
    case SQL_SHORT: { qint16 v; std::memcpy(&v, p, sizeof v); return escalado(v); }
    case SQL_LONG: { qint32 v; std::memcpy(&v, p, sizeof v); return escalado(v); }
    case SQL_INT64: { qint64 v; std::memcpy(&v, p, sizeof v); return escalado(v); }
    case SQL_FLOAT: { float v; std::memcpy(&v, p, sizeof v); return double(v); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double v; std::memcpy(&v, p, sizeof v); return v; }
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, sizeof d); return Data_De(d); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, sizeof t); return Hora_De(t); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return QDateTime(Data_De(ts.timestamp_date), Hora_De(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return bool(*p);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        QByteArray dados;
        Firebird::IAttachment* att = transacao_.banco().anexo();
        Firebird::ITransaction* tra = transacao_.atual();
        // The blob is read in 16 KB pieces. RESULT_SEGMENT means the buffer held only part of a
        // longer segment, so the loop continues; any other result ends the loop.
        Chama([&](auto* st) {
            Firebird::IBlob* blob = att->openBlob(st, tra, &id, 0, nullptr);
            char buf[16384];
            for (;;) {
                unsigned lidos = 0;
                const int r = blob->getSegment(st, sizeof buf, buf, &lidos);
                if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT)
                    break;
                dados.append(buf, int(lidos));
            }
            blob->close(st);
            return 0;
        });
        // Blob bytes are decoded as CP1252 whatever the column's charset.
        return De_Cp1252(dados);
    }
    default:
        throw EDatabaseError(QStringLiteral("Tipo de coluna não suportado em '%1'").arg(c.nome));
    }
}

// ---- Campo -------------------------------------------------------------------

QString Campo::nome() const { return consulta_->nomeCampo(indice_); }

bool Campo::isNull() const { return consulta_->nulo(indice_); }

QVariant Campo::valor() const { return consulta_->decodifica(indice_); }

QString Campo::asString() const
{
    const QVariant v = valor();
    switch (v.typeId()) {
    case QMetaType::UnknownType: return QString();
    // Doubles, including scaled decimals, use 15 significant digits, so 123.45 prints as "123.45".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

qint64 Campo::asInteger() const
{
    const QVariant v = valor();
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Campo::asFloat() const
{
    const QVariant v = valor();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

QDate Campo::asDate() const
{
    const QVariant v = valor();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Campo::asDateTime() const
{
    const QVariant v = valor();
    // A bare date becomes midnight of that day.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Campo::asBoolean() const
{
    const QVariant v = valor();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        // Only "T", "TRUE" and "1" (any case, trimmed) count as true for text.
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
    }
    return v.toBool();
}

}  // namespace fb
