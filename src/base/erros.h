#pragma once
// Exception classes of the program. Each carries the class name that the
// application-wide error report shows ("Classe de erro: ").
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromUtf8(what()); }
    virtual const char* classe() const { return "Exception"; }
};

#define MERKAL_EXCECAO(Nome, Base)                                    \
    class Nome : public Base {                                        \
    public:                                                           \
        using Base::Base;                                             \
        const char* classe() const override { return #Nome; }        \
    }

MERKAL_EXCECAO(EAbort, Exception);
MERKAL_EXCECAO(EConvertError, Exception);
MERKAL_EXCECAO(EInOutError, Exception);
MERKAL_EXCECAO(ERangeError, Exception);
MERKAL_EXCECAO(EZeroDivide, Exception);
MERKAL_EXCECAO(EDatabaseError, Exception);
