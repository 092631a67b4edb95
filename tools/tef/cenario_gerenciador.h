#pragma once
// The simulated card-payment manager's answers: a scenario file says, per
// request kind and in order, how to answer (approve or refuse, receipt or not,
// status file or not, which identifier, delays, a crash) and which response
// fields to give instead of the made-up ones.
//
// One answer per line: the kind ("atv", "crt", "cartdigi", "adm", "cnf",
// "ncn"), then "key=value" items separated by ";". Keys that are a field code
// ("030" or "028-001") set that field of the response; the others steer:
//   resultado=aprovada|recusada      (refused: 009 = 5 and a 030 message)
//   comprovante=sim|nao              (receipt lines; default: only when approved)
//   vias=1|2                         (2: customer and establishment copies, 028-001 "N:...";
//                                     default: 2 when the request has a "565" field)
//   status=sim|nenhum                (nenhum: no INTPOS.STS for the request)
//   resposta=normal|nenhuma|id_errado|antiga
//   atraso=<ms>                      (before the response)
//   atraso_status=<ms>               (before the status file)
//   queda=pedido|status|resposta     (the program dies there, leaving its files)
//   sem=<code>,<code>...             (fields left out of the response)
// Lines of one kind are used in turn; the last one repeats. "#" starts a
// comment. A kind without lines gets the default answer.
#include "intpos_gerenciador.h"

#include <QList>
#include <QMap>
#include <QString>

namespace gerenciador_tef {

struct RespostaGerenciador {
    enum class Entrega {
        Normal,    // the response with the request's identifier
        Nenhuma,   // a status, never a response
        IdErrado,  // the response carries another identifier
        Antiga,    // a response with an older identifier first, then the real one
    };
    enum class Queda {
        Nenhuma,
        Pedido,    // dies before taking the request: it stays in REQ
        Status,    // dies after the status file, before the response
        Resposta,  // dies halfway through the response: half of it under the temporary name
    };
    bool aprovada = true;
    int comprovante = -1;  // -1 default, 0 no receipt lines, 1 receipt lines
    int vias = 0;          // 0 by the request's layout
    bool status = true;
    Entrega entrega = Entrega::Normal;
    Queda queda = Queda::Nenhuma;
    int atrasoMs = 0;
    int atrasoStatusMs = 0;
    QList<CampoIntpos> campos;  // replace the made-up fields of the same code and index
    QList<int> sem;             // codes left out
};

class CenarioGerenciador {
public:
    // Throws std::runtime_error naming the line ("linha N: ...") when a line
    // cannot be read.
    static CenarioGerenciador De_Texto(const QString& texto);
    // The next answer for a request of that kind ("crt", ...; any case).
    RespostaGerenciador proxima(const QString& tipo);

private:
    QMap<QString, QList<RespostaGerenciador>> respostas_;
    QMap<QString, int> usadas_;
};

// The request's kind in lower case ("crt", "atv", ...), from its "000-000".
QString Tipo_Pedido(const ArquivoIntpos& pedido);
// Whether a request of that kind gets a response file besides the status.
bool Tem_Resposta(const QString& tipo);

// The status file: the request's "000" and "001".
ArquivoIntpos Monta_Status(const ArquivoIntpos& pedido);

// The response to a sale or administrative request. `nsu` numbers the
// transaction (network NSU, authorisation and finalisation data derive from it).
ArquivoIntpos Monta_Resposta(const ArquivoIntpos& pedido, const RespostaGerenciador& r, int nsu);

// Another identifier of the same width: `passo` after (or before, negative)
// the given one when it is a number.
QString Outro_Id(const QString& id, int passo);

}  // namespace gerenciador_tef
