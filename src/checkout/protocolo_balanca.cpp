#include "checkout/protocolo_balanca.h"

#include "base/arredondamento.h"

#include <QStringList>

namespace {

bool E_Fim_De_Quadro(char c) { return c == ETX_BALANCA || c == '\r' || c == '\n'; }

// The complete frames of what was received (their ends dropped, STX too),
// oldest first; the text after the last end is still arriving and is left out.
QList<QByteArray> Quadros_Completos(const QByteArray& recebido)
{
    QList<QByteArray> quadros;
    QByteArray atual;
    for (const char c : recebido) {
        if (E_Fim_De_Quadro(c)) {
            if (!atual.isEmpty())
                quadros << atual;
            atual.clear();
        } else if (c == STX_BALANCA) {
            atual.clear();  // a new frame starts: what came before it was noise
        } else {
            atual += c;
        }
    }
    return quadros;
}

QString Digitos(const QByteArray& texto)
{
    QString r;
    for (const char c : texto)
        if (c >= '0' && c <= '9')
            r += QLatin1Char(c);
    return r;
}

double Gramas_Em_Quilos(const QString& digitos)
{
    if (digitos.isEmpty())
        return 0;
    return Arredonda(digitos.toDouble() / 1000.0, 3);
}

// "PESO L: 1,250kg" → 1.25: the digits after the first ":" up to the unit,
// read as grams after a leading "0" (three decimals on the scale's display).
double Peso_Urano(const QByteArray& quadro)
{
    const qsizetype doisPontos = quadro.indexOf(':');
    if (doisPontos < 0)
        return 0;
    QByteArray resto = quadro.mid(doisPontos + 1).toLower();
    const qsizetype unidade = resto.indexOf('g');
    if (unidade >= 0)
        resto.truncate(unidade);
    return Gramas_Em_Quilos(QStringLiteral("0") + Digitos(resto));
}

}  // namespace

FamiliaBalanca Familia_Da_Balanca(int modelo)
{
    switch (modelo) {
    case 5:   // Urano
    case 10:  // UranoPOP
        return FamiliaBalanca::Urano;
    case 16:  // Generica: a scale that keeps sending
        return FamiliaBalanca::Continua;
    default:
        // Filizola, the Toledo line and the others answer ENQ with STX + grams + ETX.
        return modelo >= 1 && modelo <= 32 ? FamiliaBalanca::Toledo : FamiliaBalanca::Nenhuma;
    }
}

QString Tipo_Resposta_Balanca(int modelo)
{
    switch (modelo) {
    case 1: return QStringLiteral("F");
    case 2: case 3: case 4: return QStringLiteral("T");
    case 5: case 6: return QStringLiteral("U");
    default: return QString();
    }
}

bool Resposta_Completa_Balanca(const QByteArray& recebido)
{
    return !Quadros_Completos(recebido).isEmpty();
}

double Peso_Resposta_Direta(const QString& tipo, const QByteArray& recebido)
{
    const QList<QByteArray> quadros = Quadros_Completos(recebido);
    if (quadros.isEmpty())
        return 0;
    if (tipo == QLatin1String("T"))
        return Gramas_Em_Quilos(Digitos(quadros.last()).left(5));
    if (tipo == QLatin1String("F"))
        return Gramas_Em_Quilos(Digitos(quadros.last()));
    if (tipo == QLatin1String("U"))
        return Peso_Urano(quadros.last());
    return 0;
}

double Peso_Resposta_Familia(FamiliaBalanca familia, const QByteArray& recebido)
{
    const QList<QByteArray> quadros = Quadros_Completos(recebido);
    if (quadros.isEmpty() || familia == FamiliaBalanca::Nenhuma)
        return -1;
    const QByteArray& quadro = quadros.last();
    if (familia == FamiliaBalanca::Urano)
        return quadro.contains(':') ? Peso_Urano(quadro) : -1;
    for (const char c : quadro)
        if (c == 'I' || c == 'N' || c == 'S' || c == 'i' || c == 'n' || c == 's')
            return -1;
    const QString digitos = Digitos(quadro);
    return digitos.isEmpty() ? -1 : Gramas_Em_Quilos(digitos);
}

bool Pede_Com_Enq(const QString& tipoDireto)
{
    return tipoDireto == QLatin1String("T") || tipoDireto == QLatin1String("U");
}

bool Pede_Com_Enq(FamiliaBalanca familia)
{
    return familia == FamiliaBalanca::Toledo || familia == FamiliaBalanca::Urano;
}
