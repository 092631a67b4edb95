/*
 * Derives the day's numeric password from a date, hashes passwords with libsodium's
 * crypto_pwhash_str, and checks a typed password against a stored value that may be a hash, plain
 * text or empty. Operator passwords are read and written as "S" settings, and an empty stored
 * value means no password is asked.
 */
#include "data/senhas.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/textos.h"
#include "data/config_geral.h"

#include <QByteArray>
#include <sodium.h>

namespace {

void Inicia_Sodium()
{
    // sodium_init runs once per process; if it failed, every later call throws.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw Exception(QStringLiteral("Biblioteca de criptografia não pôde ser iniciada"));
}

// Day, month and year of "DD/MM/AA", read as decimal numbers.
int Parte_Decimal(const QString& texto, int inicio)
{
    // Positions 0, 3 and 6 of "DD/MM/AA" hold day, month and year.
    return texto.mid(inicio, 2).toInt(nullptr, 10);
}

}  // namespace

QString Calcula_senha_do_dia(const QDate& data)
{
    if (!data.isValid())
        return {};
    const QString texto = Formata_Data(QStringLiteral("DD/MM/AA"), data);
    const int dia = Parte_Decimal(texto, 0);
    const int mes = Parte_Decimal(texto, 3);
    const int ano = Parte_Decimal(texto, 6);
    // For day 7, month 3, year 24: c1 is 10, c2 is 34, and the result is "1024073403". % 100 keeps
    // two digits, so 31+12+99 = 142 gives 42.
    const int c1 = (dia + mes) % 100;
    const int c2 = (dia + mes + ano) % 100;
    return Zeros_A_Esquerda(c1, 2) + Zeros_A_Esquerda(ano, 2) + Zeros_A_Esquerda(dia, 2) +
           Zeros_A_Esquerda(c2, 2) + Zeros_A_Esquerda(mes, 2);
}

QString Hash_Senha(const QString& senha)
{
    Inicia_Sodium();
    const QByteArray texto = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("Memória insuficiente para gravar a senha"));
    // The hash string is ASCII, so reading it as Latin-1 leaves it unchanged.
    return QString::fromLatin1(hash);
}

bool E_Hash_Senha(const QString& gravada) { return gravada.startsWith(QLatin1String("$argon2")); }

bool Confere_Senha(const QString& digitada, const QString& gravada)
{
    // An empty stored value accepts any typed text.
    if (gravada.isEmpty())
        return true;
    // A stored value not starting with "$argon2" is compared as plain text.
    if (!E_Hash_Senha(gravada))
        return digitada == gravada;
    Inicia_Sodium();
    const QByteArray hash = gravada.toLatin1();
    const QByteArray texto = digitada.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), texto.constData(), quint64(texto.size())) == 0;
}

bool Pede_Senha_Operador(TdtmPDV& pdv, const QString& chave, const QString& rotulo)
{
    const QString gravada = Busca_Valor_Referencia(pdv, chave, QStringLiteral("S")).toString();
    if (gravada.isEmpty())
        return true;
    // The lambda copies gravada, so each attempt is checked against the value read here.
    return pede_senha(rotulo, [gravada](const QString& digitada) { return Confere_Senha(digitada, gravada); });
}

void Grava_Senha_Operador(TdtmPDV& pdv, const QString& chave, const QString& senha)
{
    // An empty password stores an empty value, which Confere_Senha and Pede_Senha_Operador treat
    // as no password.
    Grava_Valor_Referencia(pdv, chave, QStringLiteral("S"), senha.isEmpty() ? QString() : Hash_Senha(senha));
}
