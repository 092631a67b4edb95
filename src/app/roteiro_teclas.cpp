/*
 * Turns the text of a keystroke script into PassoRoteiro steps, and maps a key combination to the
 * text it types. Le_Roteiro splits the text into lines, skips blanks and "#" lines, and cuts each
 * remaining line into a command word and its argument. Passo_De checks that pair and builds one
 * step, throwing ErroRoteiro with the 1-based line number at the first problem. Le_Arquivo_Roteiro
 * only reads a file as UTF-8 and hands the text on. Texto_Da_Tecla stands apart from the parser.
 */
#include "app/roteiro_teclas.h"

#include <QFile>
#include <QKeySequence>
#include <QStringList>

// The number goes both into what(), as "roteiro, linha N: ...", and into linha_, so callers need
// not parse the message.
ErroRoteiro::ErroRoteiro(int linha, const QString& motivo)
    : std::runtime_error(QStringLiteral("roteiro, linha %1: %2").arg(linha).arg(motivo).toStdString()), linha_(linha)
{
}

namespace {

using Tipo = PassoRoteiro::Tipo;

QKeyCombination Tecla_De(const QString& nome, int linha)
{
    // PortableText reads names such as "Ctrl+F3" the same on every platform; a list such as
    // "Ctrl+A, B" gives two combinations and fails the count test.
    const QKeySequence seq = QKeySequence::fromString(nome, QKeySequence::PortableText);
    if (nome.isEmpty() || seq.count() != 1 || seq[0].key() == Qt::Key_unknown)
        throw ErroRoteiro(linha, QStringLiteral("tecla desconhecida \"%1\"").arg(nome));
    return seq[0];
}

PassoRoteiro Passo_De(const QString& comando, const QString& argumento, int linha)
{
    PassoRoteiro p;
    p.linha = linha;
    // Both checks throw out of Passo_De, so one bad argument ends the reading of the whole script.
    auto exigeArgumento = [&] {
        if (argumento.isEmpty())
            throw ErroRoteiro(linha, QStringLiteral("\"%1\" pede um argumento").arg(comando));
    };
    auto semArgumento = [&] {
        if (!argumento.isEmpty())
            throw ErroRoteiro(linha, QStringLiteral("\"%1\" não leva argumento").arg(comando));
    };
    // "tecla" needs no exigeArgumento: Tecla_De rejects an empty name itself.
    if (comando == QLatin1String("tecla")) {
        p.tipo = Tipo::Tecla;
        p.tecla = Tecla_De(argumento, linha);
    } else if (comando == QLatin1String("texto") || comando == QLatin1String("codigo")) {
        exigeArgumento();
        p.tipo = comando == QLatin1String("texto") ? Tipo::Texto : Tipo::Codigo;
        p.texto = argumento;
    } else if (comando == QLatin1String("responde")) {
        // Only lowercase "sim" and "nao" pass; "Sim" or "não" throws.
        if (argumento != QLatin1String("sim") && argumento != QLatin1String("nao"))
            throw ErroRoteiro(linha, QStringLiteral("\"responde\" pede sim ou nao"));
        p.tipo = Tipo::Responde;
        p.sim = argumento == QLatin1String("sim");
    } else if (comando == QLatin1String("responde-texto")) {
        p.tipo = Tipo::RespondeTexto;  // an empty answer is a valid one
        p.texto = argumento;
    } else if (comando == QLatin1String("responde-cancela")) {
        semArgumento();
        p.tipo = Tipo::RespondeCancela;
    } else if (comando == QLatin1String("espera")) {
        bool ok = false;
        // toInt fails on text such as "1s"; "-5" converts but is then rejected as negative.
        p.ms = argumento.toInt(&ok);
        if (!ok || p.ms < 0)
            throw ErroRoteiro(linha, QStringLiteral("\"espera\" pede milissegundos"));
        p.tipo = Tipo::Espera;
    } else if (comando == QLatin1String("captura")) {
        exigeArgumento();
        p.tipo = Tipo::Captura;
        p.texto = argumento;
    } else if (comando == QLatin1String("fim")) {
        semArgumento();
        p.tipo = Tipo::Fim;
    } else if (comando == QLatin1String("operador")) {
        semArgumento();
        p.tipo = Tipo::Operador;
    } else {
        throw ErroRoteiro(linha, QStringLiteral("comando desconhecido \"%1\"").arg(comando));
    }
    return p;
}

}  // namespace

std::vector<PassoRoteiro> Le_Roteiro(const QString& texto)
{
    std::vector<PassoRoteiro> passos;
    // Splitting on '\n' and chopping a trailing '\r' reads both Unix and Windows line ends;
    // skipped lines are still counted, so reported numbers match an editor's.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const QString limpa = linha.trimmed();
        if (limpa.isEmpty() || limpa.startsWith(QLatin1Char('#')))
            continue;
        // The argument keeps its inner spaces: typed text may have them.
        const qsizetype espaco = limpa.indexOf(QLatin1Char(' '));
        const QString comando = espaco < 0 ? limpa : limpa.left(espaco);
        // For "texto  a b", espaco is 5, the command is "texto", and mid(6) gives " a b", trimmed
        // to "a b".
        const QString argumento = espaco < 0 ? QString() : limpa.mid(espaco + 1).trimmed();
        passos.push_back(Passo_De(comando, argumento, i + 1));
    }
    return passos;
}

std::vector<PassoRoteiro> Le_Arquivo_Roteiro(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroRoteiro(0, QStringLiteral("não foi possível ler %1").arg(caminho));
    return Le_Roteiro(QString::fromUtf8(arquivo.readAll()));
}

QString Texto_Da_Tecla(QKeyCombination tecla)
{
    switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    const int codigo = tecla.key();
    // With Ctrl, Alt or Meta held a key types nothing.
    if (tecla.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Qt's codes for printable Latin-1 keys equal their character codes, and letters carry the
    // uppercase code: Key_A (0x41) gives "a", and Shift+A gives "A".
    if (codigo < 0x20 || codigo > 0xff)
        return {};  // function and movement keys carry no text
    const QString c(QChar(static_cast<char16_t>(codigo)));
    return (tecla.keyboardModifiers() & Qt::ShiftModifier) ? c : c.toLower();
}
