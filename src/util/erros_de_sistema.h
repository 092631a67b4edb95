#pragma once
// The application-wide error report: every exception that reaches the event
// loop is shown to the operator, with the routine that was running, and the
// program goes on with the next event.
#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// Description of an exception class by its exact name ("Classe de erro nao
// catalogada" for a class outside the table).
QString Descricao_Classe_Erro(const QString& classe);

// Message and exact class name of a caught exception: the program's exceptions
// give their classe(), std::bad_alloc "EOutOfMemory", any other std::exception
// "Exception"; anything else an empty message and class.
struct ErroCapturado {
    QString mensagem;
    QString classe;
};
ErroCapturado Descreve_Excecao(std::exception_ptr erro);

// The report: message, CRLF, CRLF, "Classe de erro: " class " = " description,
// CRLF, "Ultima funcao: " marker, CRLF, "Formulario: " form.
QString Texto_Erro_Sistema(const ErroCapturado& erro, const QString& rotina, const QString& formulario);

// The form the report names: the class of the active modal window, else of
// the active window (the screen the operator was working in: "Tmov_PDV");
// with no window active, the window `origem` belongs to, else the class of
// `origem` itself (the application's when null).
QString Formulario_Do_Erro(const QObject* origem);

// Shows the report of `erro` raised while `origem` handled an event (its form
// by Formulario_Do_Erro) with Confirma(text, "Erro de sistema", 3). An
// EAbort, the silent abort of an operation, shows nothing.
void erros_de_sistema(const QObject* origem, std::exception_ptr erro);

// Runs `entrega` (the delivery of one event to `receptor`); an exception that
// escapes it is reported by erros_de_sistema and the event counts as not
// handled. Nothing ever escapes this function.
bool Entrega_Sem_Excecao(const std::function<bool()>& entrega, QObject* receptor) noexcept;

// The program's application object: no exception crosses Qt's event loop,
// and the program ends only by its own ways (the main window's "Finalizar o
// sistema?", a failed start, the end of a script), never because the last
// visible window closed: while the till is open the main window is hidden,
// and closing a box over the till must not end the program. A modal window
// that hides gives the keyboard back to the window it was opened over
// (util/janela_dona.h).
class AplicacaoMerkal : public QApplication {
public:
    AplicacaoMerkal(int& argc, char** argv) : QApplication(argc, argv) { setQuitOnLastWindowClosed(false); }
    bool notify(QObject* receptor, QEvent* evento) override;
};
