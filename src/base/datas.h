#pragma once
// Dates and times by explicit keys, never through the locale.
#include <QDate>
#include <QDateTime>
#include <QString>

// `qual` upper-cased: "MES" the month, "ANO" the year, anything else the day.
int Parte_Data(const QString& qual, const QDate& data);

// The date/time by key (compared upper-cased): "HHMMSS", "HH:MM:SS", "HH:MM",
// "AAAAMMDD", "DDMMAAAA", "DDMM", "AAMM", "MMDD", "DDMMAA", "MMAAAA",
// "DD/MM/AAAA", "DD/MM/AA", "MM/DD/AAAA", "AAAA-MM-DD". Any other key gives "".
QString Formata_Data(const QString& chave, const QDateTime& quando);
// The same for a date at 00:00:00.
QString Formata_Data(const QString& chave, const QDate& data);

// A date text in the program's day/month/year order ("d/m/yyyy", one or two
// digits for day and month; a year of one or two digits falls within 50
// years of the current one; without a year, the current year) written as
// "MM/DD/AAAA". Throws EConvertError when the text is not such a date.
QString Data_Americana(const QString& data);

// The current time (relogio()) as hour*3600 + minute*60 + second.
int Segundos_Do_Dia();

// "Janeiro".."Dezembro" for 1..12; "" outside.
QString Nome_Mes(int mes);
// "Jan".."Dez" for 1..12; "" outside.
QString Mes_Abreviado(int mes);
// "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"; "" for an invalid date.
QString Dia_Semana(const QDate& data);

// 30 Dec 1899, the "zero date" (day 0 of Delphi's TDateTime) that stands for
// "no date" in the data.
QDate Data_Zero();
