/*
 * Keeps the INI file as a vector of Linha records, one per line, each holding the line's original
 * text and, for section headers and key lines, its parsed name and value. The constructor and
 * recarrega read the CP1252 bytes, and interpreta classifies each line. Every lookup goes through
 * achaChave, a linear scan that notes whether the current header matches. Writes change or insert
 * only the affected records, so salva rebuilds the file by joining every texto with CRLF.
 * alterado_ is set by each change that really alters a line, and cleared by recarrega and by a
 * successful salva.
 */
#include "base/arquivo_ini.h"

#include "base/caminhos.h"
#include "base/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

// Every section and key match goes through this case-insensitive comparison.
bool mesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString semAspas(const QString& v)
{
    // Only a matching pair is removed: "\"abc\"" gives abc, but "'abc\"" and a lone quote come
    // back unchanged.
    if (v.size() >= 2) {
        const QChar a = v.front();
        if ((a == QLatin1Char('"') || a == QLatin1Char('\'')) && v.back() == a)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

// Delphi's StrToIntDef after TIniFile.ReadInteger turned "0x" into "$".
bool paraInteiro(QString t, int& r)
{
    t = t.trimmed();
    // The sign is taken here once, so a second sign left at the front is rejected below ("--5" and
    // "-+5" give false).
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    // "0x" needs at least one digit after it (size > 2), so "0x" alone stays decimal and fails to
    // parse.
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.size() > 2 && t.at(0) == QLatin1Char('0')
               && (t.at(1) == QLatin1Char('x') || t.at(1) == QLatin1Char('X'))) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty() || t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong s = negativo ? -v : v;
    // The decimal range is checked after the sign is applied: "-2147483648" is accepted,
    // "2147483648" is not.
    if (base == 10 && (s < INT_MIN || s > INT_MAX))
        return false;
    // Hexadecimal is limited by its magnitude to 32 bits and then read as a signed 32-bit value,
    // so "$FFFFFFFF" gives -1.
    if (base == 16 && v > 0xFFFFFFFFLL)
        return false;
    r = base == 16 ? static_cast<int>(static_cast<quint32>(s)) : static_cast<int>(s);
    return true;
}

QString umaLinha(QString v)
{
    // CRLF is replaced before the lone characters, so one line break becomes one blank, not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

}  // namespace

ArquivoIni::ArquivoIni(const QString& caminho) : caminho_(Caminho_Local(caminho))
{
    // The result of recarrega is ignored: a missing file leaves linhas_ empty, and grava then
    // builds the file from nothing.
    recarrega();
}

bool ArquivoIni::recarrega()
{
    // The records are cleared before the open, so a failed read leaves an empty, unchanged object.
    linhas_.clear();
    alterado_ = false;
    QFile f(caminho_);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    interpreta(De_Cp1252(bytes));
    return true;
}

void ArquivoIni::interpreta(const QString& conteudo)
{
    QStringList partes = conteudo.split(QLatin1Char('\n'));
    // Without this, the empty part after a final LF would become an extra line, and each save
    // would add one more CRLF.
    if (!partes.isEmpty() && partes.back().isEmpty())
        partes.removeLast();  // the file ended with a line break
    // This becomes true at the first header and never goes back, so lines before any section are
    // never keys.
    bool dentroDeSecao = false;
    linhas_.reserve(static_cast<size_t>(partes.size()));
    for (QString& p : partes) {
        if (p.endsWith(QLatin1Char('\r')))
            p.chop(1);
        Linha l;
        l.texto = p;
        const QString t = p.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype fecha = t.indexOf(QLatin1Char(']'));
            // "[abc" without ']' stays an Outra line and leaves the current section unchanged;
            // anything after ']' is ignored.
            if (fecha > 0) {
                l.tipo = Tipo::Secao;
                l.nome = t.mid(1, fecha - 1).trimmed();
                dentroDeSecao = true;
            }
        } else if (dentroDeSecao && !t.startsWith(QLatin1Char(';'))) {
            const qsizetype igual = t.indexOf(QLatin1Char('='));
            // igual > 0 leaves a line such as "=x" as Outra, and the ';' test above keeps comments
            // out of the keys.
            if (igual > 0) {
                l.tipo = Tipo::Chave;
                l.nome = t.left(igual).trimmed();
                l.valor = t.mid(igual + 1).trimmed();
            }
        }
        // Every line is stored, including Outra lines, so salva writes them back as they were
        // read.
        linhas_.push_back(std::move(l));
    }
}

bool ArquivoIni::salva()
{
    QString texto;
    for (const Linha& l : linhas_) {
        texto += l.texto;
        // A CRLF goes after every line, so a file whose last line had no line break gains one.
        texto += QLatin1String("\r\n");
    }
    const QFileInfo info(caminho_);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // QSaveFile writes to a temporary file that commit renames over the target; cancelWriting
    // discards it, so the old file stays intact.
    QSaveFile f(caminho_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Para_Cp1252(texto);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return false;
    alterado_ = false;
    return true;
}

qsizetype ArquivoIni::achaChave(const QString& secao, const QString& chave) const
{
    const QString s = secao.trimmed();
    const QString c = chave.trimmed();
    bool naSecao = false;
    for (size_t i = 0; i < linhas_.size(); ++i) {
        const Linha& l = linhas_[i];
        // naSecao is recomputed at each header, so a section name that appears twice is searched
        // in file order, and the first match wins.
        if (l.tipo == Tipo::Secao)
            naSecao = mesmoNome(l.nome, s);
        else if (naSecao && l.tipo == Tipo::Chave && mesmoNome(l.nome, c))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

qsizetype ArquivoIni::fimDaSecao(qsizetype inicio) const
{
    qsizetype i = inicio + 1;
    while (i < static_cast<qsizetype>(linhas_.size()) && linhas_[static_cast<size_t>(i)].tipo != Tipo::Secao)
        ++i;
    return i;
}

QString ArquivoIni::le(const QString& secao, const QString& chave, const QString& padrao) const
{
    const qsizetype i = achaChave(secao, chave);
    // Quotes are removed only when the value is read; the stored valor keeps them.
    return i < 0 ? padrao : semAspas(linhas_[static_cast<size_t>(i)].valor);
}

int ArquivoIni::leInteiro(const QString& secao, const QString& chave, int padrao) const
{
    int r = padrao;
    // A missing key gives an empty string, which paraInteiro rejects, so the default comes back.
    return paraInteiro(le(secao, chave), r) ? r : padrao;
}

bool ArquivoIni::leBool(const QString& secao, const QString& chave, bool padrao) const
{
    // The default is passed as 1 or 0, so "2" reads as true, while "true" is not an integer and
    // gives padrao.
    return leInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

void ArquivoIni::grava(const QString& secao, const QString& chave, const QString& valor)
{
    const QString s = secao.trimmed();
    const QString c = chave.trimmed();
    const QString v = umaLinha(valor);
    const qsizetype i = achaChave(s, c);
    // Only the first matching key line is updated. Its text is rebuilt as name=value, which drops
    // the spacing of the original line.
    if (i >= 0) {
        // The same value leaves the line as it is ("Banco = x" stays).
        Linha& l = linhas_[static_cast<size_t>(i)];
        if (l.valor != v.trimmed()) {
            l.texto = l.nome + QLatin1Char('=') + v;
            l.valor = v.trimmed();
            alterado_ = true;
        }
        return;
    }
    Linha nova;
    nova.tipo = Tipo::Chave;
    nova.nome = c;
    nova.valor = v.trimmed();
    nova.texto = c + QLatin1Char('=') + v;
    alterado_ = true;
    for (size_t j = 0; j < linhas_.size(); ++j) {
        if (linhas_[j].tipo != Tipo::Secao || !mesmoNome(linhas_[j].nome, s))
            continue;
        // After the last key of the section, or right under its header.
        qsizetype pos = static_cast<qsizetype>(j) + 1;
        const qsizetype fim = fimDaSecao(static_cast<qsizetype>(j));
        // pos ends just after the last key line of the first section with that name. For "[A]",
        // "k=1", ";c" the new key goes between k=1 and ;c; a section with no keys gets it right
        // under the header.
        for (qsizetype k = pos; k < fim; ++k)
            if (linhas_[static_cast<size_t>(k)].tipo == Tipo::Chave)
                pos = k + 1;
        linhas_.insert(linhas_.begin() + pos, std::move(nova));
        return;
    }
    // A blank separator goes before the new header only when the file is not empty and its last
    // line is not already blank.
    if (!linhas_.empty() && !linhas_.back().texto.trimmed().isEmpty())
        linhas_.push_back(Linha{});
    Linha cab;
    cab.tipo = Tipo::Secao;
    cab.nome = s;
    cab.texto = QLatin1Char('[') + s + QLatin1Char(']');
    linhas_.push_back(std::move(cab));
    linhas_.push_back(std::move(nova));
}

void ArquivoIni::gravaInteiro(const QString& secao, const QString& chave, int valor)
{
    // QString::number writes plain decimal, which leInteiro reads back.
    grava(secao, chave, QString::number(valor));
}

void ArquivoIni::gravaBool(const QString& secao, const QString& chave, bool valor)
{
    grava(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ArquivoIni::existeSecao(const QString& secao) const
{
    const QString s = secao.trimmed();
    for (const Linha& l : linhas_)
        if (l.tipo == Tipo::Secao && mesmoNome(l.nome, s))
            return true;
    return false;
}

bool ArquivoIni::existeChave(const QString& secao, const QString& chave) const
{
    return achaChave(secao, chave) >= 0;
}

QStringList ArquivoIni::chaves(const QString& secao) const
{
    const QString s = secao.trimmed();
    QStringList r;
    bool naSecao = false;
    for (const Linha& l : linhas_) {
        if (l.tipo == Tipo::Secao)
            naSecao = mesmoNome(l.nome, s);
        else if (naSecao && l.tipo == Tipo::Chave && !r.contains(l.nome, Qt::CaseInsensitive))
            r << l.nome;
    }
    return r;
}

QStringList ArquivoIni::secoes() const
{
    QStringList r;
    for (const Linha& l : linhas_)
        if (l.tipo == Tipo::Secao && !r.contains(l.nome, Qt::CaseInsensitive))
            r << l.nome;
    return r;
}

void ArquivoIni::apagaChave(const QString& secao, const QString& chave)
{
    // Every line of that key under every section of that name.
    for (qsizetype i; (i = achaChave(secao, chave)) >= 0;) {
        // Each erase shifts the indices, so the search starts again from the top until no matching
        // key is left.
        linhas_.erase(linhas_.begin() + i);
        alterado_ = true;
    }
}

void ArquivoIni::apagaSecao(const QString& secao)
{
    const QString s = secao.trimmed();
    for (qsizetype i = 0; i < static_cast<qsizetype>(linhas_.size());) {
        const Linha& l = linhas_[static_cast<size_t>(i)];
        if (l.tipo == Tipo::Secao && mesmoNome(l.nome, s)) {
            // i is not advanced after the erase, because the line that followed the removed block
            // now sits at i.
            linhas_.erase(linhas_.begin() + i, linhas_.begin() + fimDaSecao(i));
            alterado_ = true;
        } else {
            ++i;
        }
    }
}

void ArquivoIni::esvaziaSecao(const QString& secao)
{
    const QString s = secao.trimmed();
    for (qsizetype i = 0; i < static_cast<qsizetype>(linhas_.size()); ++i) {
        const Linha& l = linhas_[static_cast<size_t>(i)];
        if (l.tipo != Tipo::Secao || !mesmoNome(l.nome, s))
            continue;
        const qsizetype fim = fimDaSecao(i);
        if (fim > i + 1) {
            // After the erase, i + 1 is the next header (or the end), so the loop moves on to any
            // later section with the same name.
            linhas_.erase(linhas_.begin() + i + 1, linhas_.begin() + fim);
            alterado_ = true;
        }
    }
}
