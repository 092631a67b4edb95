// The simulated Cresce Vendas club manager: stands in for the club's manager
// program beside a till, for the tests, the demo and a shop's training. It
// watches a folder for "file_req<N>.txt", logs each request it takes,
// acknowledges it with "file_7seg<N>.txt", removes it and answers with the INI
// file "file_resp<N>.txt", as the scenario says. Every file is written under a
// temporary name and renamed, so it is whole when it appears (unless the
// scenario asks for a half-written answer).
//
//   merkal-clube --pasta <exchange folder> [--cenario <file>] [--log <file>]
//                [--intervalo <ms>] [--pedidos <n>]
//
// Scenario: one answer per line, the operation ("consulta_cadastro",
// "envio_inicial", "envio_final", "cancela_comra"), then items separated by
// ";". Keys with an upper-case letter are lines of the answer's "RETORNO"
// section (RETORNO, MESSAGE, USER, POINT, BALANCE, ValeDesconto, totalItens);
// lower-case keys steer:
//   item=<code>:<unit_value>:<quantity>[:<discount_value>:<discount_item>]
//                               an "ITEM<n>" section (repeatable)
//   confirmacao=sim|nenhuma     nenhuma: the request is taken (and logged) but
//                               neither acknowledged nor answered
//   resposta=normal|nenhuma|incompleta|meia
//                               incompleta: the last announced item section is
//                               missing; meia: half the answer, the rest after atraso
//   atraso=<ms>                 before the answer
// Lines of one operation are used in turn; the last one repeats. "#" starts a
// comment; a line that cannot be read stops the program with its number.
#include "../comum/arquivos_simulador.h"
#include "base/cp1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t parar = 0;

void Para(int) { parar = 1; }

struct ItemResposta {
    QString code, unit_value, quantity, discount_value = QStringLiteral("0"), discount_item = QStringLiteral("0");
};

struct Resposta {
    QList<QPair<QString, QString>> retorno;  // the RETORNO section's own lines
    QList<ItemResposta> itens;
    bool confirma = true;
    QString entrega = QStringLiteral("normal");
    int atrasoMs = 0;
};

class Cenario {
public:
    static Cenario De_Texto(const QString& texto)
    {
        Cenario c;
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            const QString linha = linhas[n].section(QLatin1Char('#'), 0, 0).trimmed();
            if (linha.isEmpty())
                continue;
            auto erro = [&](const QString& o_que) {
                return std::runtime_error(QStringLiteral("linha %1: %2").arg(n + 1).arg(o_que).toStdString());
            };
            const QStringList partes = linha.split(QLatin1Char(';'));
            const QString operacao = partes[0].trimmed().toLower();
            static const QStringList OPERACOES{"consulta_cadastro", "envio_inicial", "envio_final", "cancela_comra"};
            if (!OPERACOES.contains(operacao))
                throw erro(QStringLiteral("operação desconhecida \"%1\"").arg(operacao));
            Resposta r;
            for (qsizetype i = 1; i < partes.size(); ++i) {
                const QString parte = partes[i].trimmed();
                if (parte.isEmpty())
                    continue;
                const qsizetype igual = parte.indexOf(QLatin1Char('='));
                if (igual <= 0)
                    throw erro(QStringLiteral("\"%1\" não é chave=valor").arg(parte));
                const QString chave = parte.left(igual).trimmed();
                const QString valor = parte.mid(igual + 1).trimmed();
                if (chave != chave.toLower()) {
                    r.retorno.append({chave, valor});
                } else if (chave == QLatin1String("item")) {
                    const QStringList v = valor.split(QLatin1Char(':'));
                    if (v.size() != 3 && v.size() != 5)
                        throw erro(QStringLiteral("item pede code:unit_value:quantity[:discount_value:discount_item]"));
                    ItemResposta it{v[0], v[1], v[2]};
                    if (v.size() == 5) {
                        it.discount_value = v[3];
                        it.discount_item = v[4];
                    }
                    r.itens << it;
                } else if (chave == QLatin1String("confirmacao") && (valor == "sim" || valor == "nenhuma")) {
                    r.confirma = valor == QLatin1String("sim");
                } else if (chave == QLatin1String("resposta") &&
                           QStringList{"normal", "nenhuma", "incompleta", "meia"}.contains(valor)) {
                    r.entrega = valor;
                } else if (chave == QLatin1String("atraso")) {
                    bool ok = false;
                    r.atrasoMs = valor.toInt(&ok);
                    if (!ok || r.atrasoMs < 0)
                        throw erro(QStringLiteral("atraso pede milissegundos"));
                } else {
                    throw erro(QStringLiteral("chave desconhecida \"%1\"").arg(chave));
                }
            }
            c.respostas_[operacao] << r;
        }
        return c;
    }

    Resposta proxima(const QString& operacao)
    {
        const QList<Resposta>& lista = respostas_.value(operacao);
        if (lista.isEmpty())
            return {};
        const int n = usadas_[operacao]++;
        return lista[std::min<qsizetype>(n, lista.size() - 1)];
    }

private:
    QMap<QString, QList<Resposta>> respostas_;
    QMap<QString, int> usadas_;
};

// The request's "QUAL_OPERACAO" in lower case.
QString Operacao(const QString& pedido)
{
    static const QRegularExpression re(QStringLiteral("^QUAL_OPERACAO=(.*)$"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return re.match(QString(pedido).remove(QLatin1Char('\r'))).captured(1).trimmed().toLower();
}

QByteArray Texto_Resposta(const QString& operacao, const Resposta& r)
{
    QList<QPair<QString, QString>> retorno{{"RETORNO", "200"}, {"MESSAGE", "OK"}};
    if (operacao == QLatin1String("consulta_cadastro"))
        retorno << QPair<QString, QString>{"USER", "CLIENTE TESTE"} << QPair<QString, QString>{"POINT", "10"}
                << QPair<QString, QString>{"BALANCE", "5.00"} << QPair<QString, QString>{"ValeDesconto", "0"};
    retorno << QPair<QString, QString>{"totalItens", QString::number(r.itens.size())};
    for (const auto& [chave, valor] : r.retorno) {
        bool trocou = false;
        for (auto& linha : retorno)
            if (linha.first.compare(chave, Qt::CaseInsensitive) == 0) {
                linha.second = valor;
                trocou = true;
            }
        if (!trocou)
            retorno.append({chave, valor});
    }
    QString texto = QStringLiteral("[RETORNO]\r\n");
    for (const auto& [chave, valor] : retorno)
        texto += chave + QLatin1Char('=') + valor + QStringLiteral("\r\n");
    const qsizetype itens = r.entrega == QLatin1String("incompleta") ? r.itens.size() - 1 : r.itens.size();
    for (qsizetype n = 0; n < itens; ++n) {
        const ItemResposta& i = r.itens[n];
        texto += QStringLiteral("[ITEM%1]\r\ncode=%2\r\nunit_value=%3\r\nquantity=%4\r\ndiscount_value=%5\r\n"
                                "discount_item=%6\r\n")
                     .arg(n + 1)
                     .arg(i.code, i.unit_value, i.quantity, i.discount_value, i.discount_item);
    }
    return Para_Cp1252(texto);
}

struct Gerenciador {
    QString pasta, log;
    Cenario cenario;

    // True when the request was read.
    bool atende(const QString& numero, const QString& caminho)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QString pedido = De_Cp1252(f.readAll());
        f.close();
        const QString operacao = Operacao(pedido);
        const Resposta r = cenario.proxima(operacao);
        Registra(log, QStringLiteral("pedido file_req%1.txt\n").arg(numero) + QString(pedido).remove(QLatin1Char('\r')).trimmed());
        if (!r.confirma) {
            QFile::remove(caminho);
            Registra(log, QStringLiteral("sem confirmação"));
            return true;
        }
        // Acknowledged once read; the request goes after.
        Publica(pasta + QStringLiteral("file_7seg%1.txt").arg(numero), QByteArray("OK\r\n"));
        QFile::remove(caminho);
        if (r.entrega == QLatin1String("nenhuma")) {
            Registra(log, QStringLiteral("sem resposta"));
            return true;
        }
        Dorme(r.atrasoMs);
        const QString resposta = pasta + QStringLiteral("file_resp%1.txt").arg(numero);
        const QByteArray texto = Texto_Resposta(operacao, r);
        if (r.entrega == QLatin1String("meia")) {
            Grava(resposta, texto.left(texto.size() / 2));
            Registra(log, QStringLiteral("meia resposta file_resp%1.txt").arg(numero));
            Dorme(r.atrasoMs);
            Grava(resposta, texto);
        } else {
            Publica(resposta, texto);
        }
        Registra(log, QStringLiteral("resposta file_resp%1.txt").arg(numero));
        return true;
    }
};

int Executa(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString cenarioArquivo;
    Gerenciador g;
    int intervalo = 100;
    int limite = 0;
    for (int i = 1; i < argc; ++i) {
        auto valor = [&]() -> QString {
            if (i + 1 >= argc)
                throw std::runtime_error(std::string("missing value after ") + argv[i]);
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (std::strcmp(argv[i], "--pasta") == 0)
            g.pasta = valor();
        else if (std::strcmp(argv[i], "--cenario") == 0)
            cenarioArquivo = valor();
        else if (std::strcmp(argv[i], "--log") == 0)
            g.log = valor();
        else if (std::strcmp(argv[i], "--intervalo") == 0)
            intervalo = std::max(10, valor().toInt());
        else if (std::strcmp(argv[i], "--pedidos") == 0)
            limite = valor().toInt();
        else
            throw std::runtime_error(std::string("unknown option ") + argv[i]);
    }
    if (g.pasta.isEmpty())
        throw std::runtime_error("usage: merkal-clube --pasta <exchange folder> [--cenario <file>] [--log <file>] "
                                 "[--intervalo <ms>] [--pedidos <n>]");
    if (!g.pasta.endsWith(QLatin1Char('/')))
        g.pasta += QLatin1Char('/');
    if (!cenarioArquivo.isEmpty()) {
        QFile f(cenarioArquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the scenario " + cenarioArquivo.toStdString());
        try {
            g.cenario = Cenario::De_Texto(QString::fromUtf8(f.readAll()));
        } catch (const std::exception& e) {
            throw std::runtime_error(cenarioArquivo.toStdString() + ": " + e.what());
        }
    }
    QDir().mkpath(g.pasta);
    if (g.log.isEmpty())
        g.log = g.pasta + QStringLiteral("clube.log");
    std::signal(SIGTERM, Para);
    std::signal(SIGINT, Para);
    std::printf("merkal-clube: watching %s\n", qPrintable(g.pasta));
    std::fflush(stdout);

    static const QRegularExpression nome(QStringLiteral("^file_req(\\d+)\\.txt$"));
    int atendidos = 0;
    while (!parar && (limite <= 0 || atendidos < limite)) {
        bool atendeu = false;
        for (const QString& arquivo : QDir(g.pasta).entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch m = nome.match(arquivo);
            if (m.hasMatch() && g.atende(m.captured(1), g.pasta + arquivo)) {
                ++atendidos;
                atendeu = true;
                break;
            }
        }
        if (!atendeu)
            Dorme(intervalo);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merkal-clube: %s\n", e.what());
        return 1;
    }
}
