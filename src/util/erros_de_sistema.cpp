/*
 * Turns an exception that escaped event handling into an "Erro de sistema" box.
 * AplicacaoMerkal::notify wraps each Qt event delivery in Entrega_Sem_Excecao, which passes any
 * caught exception to erros_de_sistema. That function ignores EAbort; otherwise it joins the
 * message and class from Descreve_Excecao, the current routine from Rotina_Atual and the window
 * class from Formulario_Do_Erro. The text is shown through the dialog service, with Descricoes
 * supplying a sentence for each known class name.
 */
#include "util/erros_de_sistema.h"

#include "util/janela_dona.h"

#include "base/dialogos.h"
#include "base/erros.h"
#include "base/rotina_atual.h"

#include <QHash>
#include <QWidget>
#include <new>

namespace {

const QHash<QString, QString>& Descricoes()
{
    // Keys are class names as given by Exception::classe or set by Descreve_Excecao; any other
    // name gets the "nao catalogada" text.
    static const QHash<QString, QString> tabela{
        {"Exception", "Exceção genérica, usada apenas como ancestral de todas as outras exceções"},
        {"EAbort", "Exceção silenciosa, pode ser gerada pelo procedimento Abort e não mostra nenhuma mensagem"},
        {"EAccessViolation", "Acesso inválido à memória, geralmente ocorre com objetos não inicializados"},
        {"EConvertError", "Erro de conversão de tipos"},
        {"EDivByZero", "Divisão de inteiro por zero"},
        {"EInOutError", "Erro de Entrada ou Saída reportado pelo sistema operacional"},
        {"EIntOverflow", "Resultado de um cálculo inteiro excedeu o limite"},
        {"EInvalidCast", "TypeCast inválido com o operador as"},
        {"EInvalidOp", "Operação inválida com número de ponto flutuante"},
        {"EOutOfMemory", "Memória insuficiente"},
        {"EOverflow", "Resultado de um cálculo com número real excedeu o limite"},
        {"ERangeError", "Valor excede o limite do tipo inteiro ao qual foi atribuída"},
        {"EUnderflow", "Resultado de um cálculo com número real é menor que a faixa válida"},
        {"EVariantError", "Erro em operação com variant"},
        {"EZeroDivide", "Divisão de real por zero"},
        {"EDatabaseError", "Erro genérico de banco de dados, geralmente não é usado diretamente"},
    };
    return tabela;
}

bool E_Abort(std::exception_ptr erro)
{
    // Rethrowing is how the type held by an exception_ptr is tested.
    try {
        std::rethrow_exception(erro);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

QString Descricao_Classe_Erro(const QString& classe)
{
    return Descricoes().value(classe, QStringLiteral("Classe de erro nao catalogada"));
}

ErroCapturado Descreve_Excecao(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const Exception& e) {
        return {e.mensagem(), QString::fromLatin1(e.classe())};
    } catch (const std::bad_alloc& e) {
        return {QString::fromUtf8(e.what()), QStringLiteral("EOutOfMemory")};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), QStringLiteral("Exception")};
    } catch (...) {
        // A thrown value of any other type gives an empty message and class, and the class is then
        // reported as not catalogued.
        return {};
    }
}

QString Texto_Erro_Sistema(const ErroCapturado& erro, const QString& rotina, const QString& formulario)
{
    const QString crlf = QStringLiteral("\r\n");
    // Lines are joined with CR LF and a blank line follows the message. A bad_alloc in routine "X"
    // on form "Y" gives the message, then "Classe de erro: EOutOfMemory = Memória insuficiente",
    // "Ultima funcao: X" and "Formulario: Y".
    return erro.mensagem + crlf + crlf + QStringLiteral("Classe de erro: ") + erro.classe + QStringLiteral(" = ") +
           Descricao_Classe_Erro(erro.classe) + crlf + QStringLiteral("Ultima funcao: ") + rotina + crlf +
           QStringLiteral("Formulario: ") + formulario;
}

QString Formulario_Do_Erro(const QObject* origem)
{
    // A modal dialog takes precedence over the active window, so an error raised while a dialog is
    // open names the dialog.
    const QWidget* janela = QApplication::activeModalWidget();
    if (!janela)
        janela = QApplication::activeWindow();
    if (!janela) {
        // No window of the program is active: the window the object lives in.
        for (const QObject* o = origem; o && !janela; o = o->parent())
            if (o->isWidgetType())
                janela = static_cast<const QWidget*>(o)->window();
    }
    // Falls back to the object itself, then the application. The result is a class name, and it is
    // empty only when none of them exist.
    const QObject* nomeado = janela ? janela : origem ? origem : QCoreApplication::instance();
    return nomeado ? QString::fromLatin1(nomeado->metaObject()->className()) : QString();
}

void erros_de_sistema(const QObject* origem, std::exception_ptr erro)
{
    if (E_Abort(erro))
        return;
    // Button code 3 is passed to Confirma, and its answer is not used.
    Dialogos().Confirma(Texto_Erro_Sistema(Descreve_Excecao(erro), Rotina_Atual(), Formulario_Do_Erro(origem)),
                        QStringLiteral("Erro de sistema"), 3);
}

bool Entrega_Sem_Excecao(const std::function<bool()>& entrega, QObject* receptor) noexcept
{
    try {
        return entrega();
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        // Reporting can itself throw, and this function is noexcept, so an escaping exception
        // would terminate the program.
        try {
            erros_de_sistema(receptor, erro);
        } catch (...) {
            // The report itself failed (e.g. no memory left): the program still goes on.
        }
        // An event whose delivery threw counts as not handled.
        return false;
    }
}

bool AplicacaoMerkal::notify(QObject* receptor, QEvent* evento)
{
    const bool tratado = Entrega_Sem_Excecao([&] { return QApplication::notify(receptor, evento); }, receptor);
    // Checked after delivery, even when the handler threw.
    if (evento->type() == QEvent::Hide)
        Devolve_Teclado_Ao_Fechar(receptor);
    return tratado;
}
