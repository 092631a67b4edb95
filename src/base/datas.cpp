/*
 * Formats and parses dates with fixed keys and literal month and day names, so output never
 * depends on the system locale. Formata_Data builds each zero-padded part once and picks the
 * layout by the upper-cased key. Data_Americana validates a day/month[/year] text and takes the
 * current year from relogio(). It then hands the date back to Formata_Data in month/day/year
 * order.
 */
#include "base/datas.h"

#include "base/erros.h"
#include "base/relogio.h"
#include "base/textos.h"

#include <QStringList>

// Any key other than MES or ANO, including an empty one, falls through to the day.
int Parte_Data(const QString& qual, const QDate& data)
{
    const QString q = qual.toUpper();
    if (q == QLatin1String("MES"))
        return data.month();
    if (q == QLatin1String("ANO"))
        return data.year();
    return data.day();
}

QString Formata_Data(const QString& chave, const QDateTime& quando)
{
    const QDate d = quando.date();
    const QTime t = quando.time();
    const QString dia = Zeros_A_Esquerda(d.day(), 2);
    const QString mes = Zeros_A_Esquerda(d.month(), 2);
    const QString ano = Zeros_A_Esquerda(d.year(), 4);
    // Last two digits of the four-digit year: 1987 gives "87".
    const QString ano2 = ano.mid(2, 2);
    const QString hora = Zeros_A_Esquerda(t.hour(), 2);
    const QString minuto = Zeros_A_Esquerda(t.minute(), 2);
    const QString segundo = Zeros_A_Esquerda(t.second(), 2);
    const QString c = chave.toUpper();
    if (c == QLatin1String("HHMMSS"))
        return hora + minuto + segundo;
    if (c == QLatin1String("HH:MM:SS"))
        return hora + ':' + minuto + ':' + segundo;
    if (c == QLatin1String("HH:MM"))
        return hora + ':' + minuto;
    if (c == QLatin1String("AAAAMMDD"))
        return ano + mes + dia;
    if (c == QLatin1String("DDMMAAAA"))
        return dia + mes + ano;
    if (c == QLatin1String("DDMM"))
        return dia + mes;
    if (c == QLatin1String("AAMM"))
        return Zeros_A_Esquerda(d.year(), 2) + mes;
    if (c == QLatin1String("MMDD"))
        return mes + dia;
    if (c == QLatin1String("DDMMAA"))
        return dia + mes + ano2;
    if (c == QLatin1String("MMAAAA"))
        return mes + ano;
    if (c == QLatin1String("DD/MM/AAAA"))
        return dia + '/' + mes + '/' + ano;
    if (c == QLatin1String("DD/MM/AA"))
        return dia + '/' + mes + '/' + ano2;
    if (c == QLatin1String("MM/DD/AAAA"))
        return mes + '/' + dia + '/' + ano;
    if (c == QLatin1String("AAAA-MM-DD"))
        return ano + '-' + mes + '-' + dia;
    return QString();
}

QString Formata_Data(const QString& chave, const QDate& data)
{
    return Formata_Data(chave, QDateTime(data, QTime(0, 0)));
}

namespace {

bool so_digitos(const QString& s, int minimo, int maximo)
{
    if (s.size() < minimo || s.size() > maximo)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QString Data_Americana(const QString& data)
{
    const auto falha = [&] {
        return EConvertError(QStringLiteral("'%1' não é uma data válida").arg(data));
    };
    // Splits on '/' after trimming; two parts means day/month without a year. Each part must be
    // digits only, so "1a/02" or "-1/2" fail here instead of being half-read by toInt.
    const QStringList partes = data.trimmed().split(QLatin1Char('/'));
    if (partes.size() < 2 || partes.size() > 3 || !so_digitos(partes[0], 1, 2) || !so_digitos(partes[1], 1, 2))
        throw falha();
    const int anoAtual = relogio().hoje().year();
    int ano = anoAtual;
    if (partes.size() == 3) {
        if (!so_digitos(partes[2], 1, 4))
            throw falha();
        ano = partes[2].toInt();
        // A one- or two-digit year is placed in the window that starts 50 years back. With
        // anoAtual 2030, base is 1980 and base / 100 * 100 is 1900. "85" gives 1985, while "20"
        // gives 1920, below 1980, and becomes 2020. A three- or four-digit year is taken as
        // written.
        if (partes[2].size() <= 2) {
            const int base = anoAtual - 50;
            ano += base / 100 * 100;
            if (ano < base)
                ano += 100;
        }
    }
    // QDate takes year, month, day, hence the swapped indices; it rejects out-of-range days and
    // months such as 31/02 or 13/01, so isValid covers them.
    const QDate d(ano, partes[1].toInt(), partes[0].toInt());
    if (!d.isValid() || ano < 1)
        throw falha();
    return Formata_Data(QStringLiteral("MM/DD/AAAA"), d);
}

int Segundos_Do_Dia() { return relogio().segundosDoDia(); }

QString Nome_Mes(int mes)
{
    static const char* const nomes[12] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                          "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The full names are UTF-8 literals because "Março" has a non-ASCII letter; the abbreviations
    // below are plain ASCII, so fromLatin1 suffices there.
    return (mes >= 1 && mes <= 12) ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString Mes_Abreviado(int mes)
{
    static const char* const nomes[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                          "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    return (mes >= 1 && mes <= 12) ? QString::fromLatin1(nomes[mes - 1]) : QString();
}

QString Dia_Semana(const QDate& data)
{
    static const char* const dias[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    if (!data.isValid())
        return QString();
    // dayOfWeek() % 7 turns Sunday's 7 into index 0 and leaves Monday..Saturday at 1..6, matching
    // the array that starts with "Dom".
    return QString::fromLatin1(dias[data.dayOfWeek() % 7]);  // Qt: 1 Monday .. 7 Sunday
}

QDate Data_Zero() { return QDate(1899, 12, 30); }
