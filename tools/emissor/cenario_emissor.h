#pragma once
// The simulated emitter's answers: a scenario file says, per request kind and
// in order, what to answer (the response's KEY=VALUE fields) and how (delay,
// alternative file name, no answer, a half-written answer, garbage).
//
// One answer per line: the kind ("nfce", "cancel", "consulta", "email",
// "status", "restart"), then fields separated by ";". Upper-case keys are the
// response's own lines, written in the order given (MEMO lines use "^" for
// line breaks); lower-case keys steer the simulator:
//   atraso=<ms>                      wait before answering (default 0)
//   nome=alternativo                 answer under the name without the series
//   resposta=normal|nenhuma|meia|lixo
// Lines of one kind are used in turn; the last one repeats. "#" starts a
// comment. A kind without lines gets the default answer (authorised note,
// cancellation homologated, status answered, restart and e-mail unanswered).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct RespostaEmissor {
    QList<QPair<QString, QString>> campos;  // KEY=VALUE lines of the answer
    int atrasoMs = 0;
    bool nomeAlternativo = false;
    QString modo = QStringLiteral("normal");  // normal, nenhuma, meia, lixo
};

// A request file name as the program writes it: "<kind><series3><number9>#<cnpj>.txt"
// (or with the number only). Empty kind when the name is not a request.
struct PedidoEmissor {
    QString tipo;        // nfce, cancel, consulta, email, status, restart
    QString meio;        // the digits between the kind and "#"
    QString cnpj;
    qint64 numero = 0;
    int serie = 0;
};
PedidoEmissor Le_Nome_Pedido(const QString& nomeArquivo);

// The answer's file name in "-resp" ("" when the kind gets no answer file).
QString Nome_Resposta(const PedidoEmissor& pedido, bool alternativo);

class CenarioEmissor {
public:
    // Throws std::runtime_error naming the line when a line cannot be read.
    static CenarioEmissor De_Texto(const QString& texto);
    // The next answer for a request of that kind.
    RespostaEmissor proxima(const PedidoEmissor& pedido);

private:
    QMap<QString, QList<RespostaEmissor>> respostas_;
    QMap<QString, int> usadas_;
};

// The answer's text (CP1252, CRLF), with an access key and a protocol made up
// for an authorised note that the scenario did not give.
QByteArray Texto_Resposta(const RespostaEmissor& r, const PedidoEmissor& pedido);
