/*
 * Runs the exchange with the emitter program through files and, when available, its database.
 * Troca_Nfce keeps one TfrmNFE_2G per data module. AjustaCnpj_do_Emitente picks the company and
 * communication folder. Nome_dos_arquivos computes the current paths, and its "COPIAR",
 * "COPIAR_RETORNO" and "DELETAR" commands act on them, so a naming call must come first. Requests
 * are written with LinhasRequisicao to the local "-fil" path and handed over by copy or as a
 * database row. ColetaRetorno takes responses from the database or the "-resp" files and records
 * them. numeroAtual_ and serieAtual_ carry the last named note into Enviar_por_BD.
 */
#include "nfce/frm_nfe_2g.h"

#include "base/caminhos.h"
#include "base/cp1252.h"
#include "base/datas.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"
#include "nfce/arquivos_troca.h"
#include "nfce/email_valido.h"
#include "nfce/linhas_requisicao.h"
#include "nfce/registro_danfe.h"
#include "nfce/tipo_documento.h"
#include "nfce/transporte_banco.h"

#include <QDir>
#include <algorithm>
#include <memory>
#include <QFile>

namespace {

// The single exchange object, and the data module it was built with, used to detect a change of
// module.
std::unique_ptr<TfrmNFE_2G> g_troca;
TdtmNFE* g_dtmTroca = nullptr;

}  // namespace

TfrmNFE_2G& Troca_Nfce(TdtmNFE& dtm)
{
    // A call with another data module rebuilds the object, so it never keeps a reference to a
    // module other than the one asked for.
    if (!g_troca || g_dtmTroca != &dtm) {
        g_troca = std::make_unique<TfrmNFE_2G>(dtm);
        g_dtmTroca = &dtm;
    }
    return *g_troca;
}

void Recria_Troca_Nfce()
{
    // After the reset, the next Troca_Nfce builds a fresh object: the local folder is recomputed,
    // the companies are re-read and the connection-failure count starts again at zero.
    g_troca.reset();
    g_dtmTroca = nullptr;
}

TfrmNFE_2G::TfrmNFE_2G(TdtmNFE& dtm) : dtm_(dtm)
{
    // The folder is created before Resolve_Sem_Caixa so that the case-insensitive lookup has an
    // existing folder to match.
    pastaLocal = Pasta_Local_Troca(relogio().hoje());
    Cria_Pasta_Local_Troca(pastaLocal);
    pastaLocal = Resolve_Sem_Caixa(pastaLocal);
}

void TfrmNFE_2G::defineEmitentes(const QList<EmitenteNFE>& emitentes)
{
    // The flag stops AjustaCnpj_do_Emitente from re-reading the companies from the data module,
    // and the selection goes back to the first company.
    emitentes_ = emitentes;
    emitentesDados_ = true;
    atual_ = 0;
}

const EmitenteNFE* TfrmNFE_2G::emitente() const
{
    // Gives null for an empty list or an index outside it. Callers must check before
    // dereferencing.
    return atual_ >= 0 && atual_ < emitentes_.size() ? &emitentes_[atual_] : nullptr;
}

void TfrmNFE_2G::AjustaCnpj_do_Emitente(const QString& cnpj, const QString& modelo)
{
    // Without given companies the list is re-read on every call, and the index is reset when the
    // list has shrunk below it.
    if (!emitentesDados_) {
        emitentes_ = Le_Emitentes_NFE(dtm_);
        if (atual_ >= emitentes_.size())
            atual_ = 0;
    }
    tipoDocumento = Tipo_Documento(modelo);
    const QString digitos = Apenas_Digitos(cnpj);
    // An empty or all-zero CNPJ skips the lookup and keeps the current company. Otherwise filial
    // drops to "0" first, so a CNPJ with no match leaves filial "0" while the folder and digits
    // stay as before.
    if (std::any_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c != QLatin1Char('0'); })) {
        filial = QStringLiteral("0");
        const int achado = Procura_Emitente(emitentes_, cnpj);
        if (achado < 0)
            return;  // the company selected before stays
        atual_ = achado;
    }
    const EmitenteNFE* e = emitente();
    if (!e)
        return;
    pastaComunicacao = Pasta_Comunicacao(*e, tipoDocumento);
    digitosEmpresa = Apenas_Digitos(e->cnpj);
    // The branch code comes from the company's own CNPJ digits, prefixed by "0".
    filial = QStringLiteral("0") + Filial_Do_Cnpj(digitosEmpresa);
}

bool TfrmNFE_2G::Nome_dos_arquivos(const QString& nome, const QString& subpasta, qint64 numero, qint64 serie)
{
    // The three commands use the paths of the last naming call and change nothing else, so they
    // must follow one.
    const QString comando = nome.toUpper();
    if (comando == QLatin1String("COPIAR"))
        return Entrega_Pedido(caminhos.local, caminhos.remoto);
    if (comando == QLatin1String("COPIAR_RETORNO"))
        return Copia_Retorno(caminhos.remoto, caminhos.local);
    if (comando == QLatin1String("DELETAR")) {
        Apaga_Arquivo_Troca(caminhos.remoto);
        return true;
    }
    // Kept so that Enviar_por_BD builds its key from the note named last.
    numeroAtual_ = numero;
    serieAtual_ = serie;
    caminhos = Caminhos_Troca(pastaComunicacao, pastaLocal, subpasta, nome, numero, serie, digitosEmpresa);
    // A stale request with the same name is removed before the new one is written.
    if (subpasta.toLower() == QLatin1String("-fil"))
        Apaga_Arquivo_Troca(caminhos.local);
    return true;
}

void TfrmNFE_2G::iniciaOperacao()
{
    dataEnvio = Formata_Data(QStringLiteral("MM/DD/AAAA"), relogio().hoje());
    // Both stamps come from the shared clock; timerEnvio is passed into the database row by
    // Grava_Pedido_Banco.
    timerEnvio = relogio().segundosDoDia();
}

QString TfrmNFE_2G::condicaoNota(qint64 numero, const QString& modelo, const QString& serie) const
{
    return Condicao_de_Teste(numero, modelo.toInt(), serie, filial);
}

bool TfrmNFE_2G::Enviar_por_BD(const QString& caminhoLocal, const QString& modelo)
{
    const EmitenteNFE* e = emitente();
    // After 3 consecutive failed connections the database is skipped for the object's lifetime. A
    // successful connection resets the count.
    if (!e || e->pathBdEmissor.isEmpty() || falhasConexao_ >= 3)
        return false;
    // An open connection is reused; the database name is only set before a new connect.
    if (!dtm_.dtbNfeEmissor.conectado()) {
        dtm_.dtbNfeEmissor.setNome(e->pathBdEmissor);
        if (!dtm_.dtmConectBancoEmissor(true)) {
            ++falhasConexao_;
            return false;
        }
        falhasConexao_ = 0;
    }
    QFile arquivo(caminhoLocal);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QString texto = De_Cp1252(arquivo.readAll());
    // The key holds the company digits, the number and series from the last Nome_dos_arquivos
    // call, and the model parsed as a number; non-numeric text gives 0.
    const ChaveNotaEmissor chave{digitosEmpresa, numeroAtual_, serieAtual_, modelo.toLongLong()};
    std::function<void()> tabelas;
    // Only a model-65 note with notaDireta set uses the direct mode. Its text becomes the fixed
    // marker, and the callback writes the note's rows into the emitter tables. Otherwise the
    // callback stays empty and the file text is stored.
    if (notaDireta && chave.modelo == 65) {
        texto = QString::fromLatin1(PROCESSAR_BANCO_DIRETAMENTE);
        tabelas = [&] { Gravar_todos_Matriz_no_BD_do_Emissor(dtm_, chave, *notaDireta); };
    }
    return Grava_Pedido_Banco(dtm_, chave, timerEnvio, texto, tabelas);
}

int TfrmNFE_2G::ColetaRetorno(const QString& tipo, const QString& emailCliente, const QString& modelo,
                              const QString& serie, qint64 numero, const QString& emailTransp)
{
    // An unknown kind returns 0 before any path or the last response is touched.
    const QString t = tipo.toUpper();
    QString nome;
    if (t == QLatin1String("NOTA"))
        nome = QStringLiteral("resp-nota");
    else if (t == QLatin1String("CANCELAMENTO"))
        nome = QStringLiteral("resp-cancel");
    else if (t == QLatin1String("CONSULTA"))
        nome = QStringLiteral("resp-consulta");
    else
        return 0;
    // A model of "0" or non-numeric text falls back to "55".
    const QString mod = modelo.toInt() == 0 ? QStringLiteral("55") : modelo;

    // Names the "-resp" paths; this also overwrites numeroAtual_ and serieAtual_.
    Nome_dos_arquivos(nome, QStringLiteral("-resp"), numero, serie.toLongLong());
    // Cleared first so that AnalizaResultado never judges a previous response.
    retorno = RetornoEmissor();
    const QString condicao = condicaoNota(numero, mod, serie);
    const ContextoNota contexto{emailCliente, emailTransp, textoTributos};

    // For a note, an answer in the connected database wins over files. It is also saved to the
    // local path as a copy, and the call gives 2 whatever the result.
    if (t == QLatin1String("NOTA") && dtm_.dtbNfeEmissor.conectado()) {
        const std::optional<QString> texto =
            Le_Retorno_Banco(dtm_, {digitosEmpresa, numero, serie.toLongLong(), mod.toLongLong()});
        if (texto) {
            Grava_Arquivo_Troca(caminhos.local, Para_Cp1252(*texto));
            retorno = Le_Retorno_Emissor(*texto, t);
            Grava_Retorno_Nota(dtm_, condicao, retorno, contexto);
            return 2;
        }
    }

    // When both names exist, the one without the series is used.
    QString remoto = Arquivo_Existente(caminhos.remoto);
    const QString alternativo = Arquivo_Existente(caminhos.alternativo);
    if (!alternativo.isEmpty())
        remoto = alternativo;
    if (remoto.isEmpty() || !Arquivo_Completo(remoto))
        return 0;  // not there, or the emitter is still writing it
    // Pointing the remote path at the file actually found makes COPIAR_RETORNO copy that file to
    // the local folder.
    caminhos.remoto = remoto;
    Nome_dos_arquivos(QStringLiteral("COPIAR_RETORNO"), {}, 0, 0);

    QFile arquivo(remoto);
    if (!arquivo.open(QIODevice::ReadOnly))
        return 0;
    retorno = Le_Retorno_Emissor(De_Cp1252(arquivo.readAll()), t);
    arquivo.close();

    // A note response is always recorded and counted as 2. A consultation is recorded with its own
    // result. A cancellation is only judged.
    int resultado = AnalizaResultado() ? 2 : 1;
    if (t == QLatin1String("NOTA")) {
        Grava_Retorno_Nota(dtm_, condicao, retorno, contexto);
        resultado = 2;
    } else if (t == QLatin1String("CONSULTA")) {
        Grava_Consulta(dtm_, condicao, retorno);
    }
    // The response is deleted after reading so that the next poll does not read it again.
    Apaga_Arquivo_Troca(remoto);
    return resultado;
}

bool TfrmNFE_2G::gravaEEntrega(const QString& nome, qint64 numero, qint64 serie, const LinhasRequisicao& linhas)
{
    // Naming with "-fil" also deletes any older local file of that name. The result is false if
    // the write or the hand-over fails.
    Nome_dos_arquivos(nome, QStringLiteral("-fil"), numero, serie);
    if (!Grava_Arquivo_Troca(caminhos.local, linhas.bytes()))
        return false;
    return Nome_dos_arquivos(QStringLiteral("COPIAR"), {}, 0, 0);
}

bool TfrmNFE_2G::EnviarCancelamento(const QString& chave, const QString& protocolo, const QString& justificativa,
                                    qint64 numero, qint64 serie)
{
    iniciaOperacao();
    LinhasRequisicao linhas;
    linhas.valor(0, QStringLiteral("ChaveNFE"), chave);
    linhas.valor(0, QStringLiteral("nProtocolo"), protocolo);
    linhas.valor(0, QStringLiteral("Justificativa"), justificativa);
    return gravaEEntrega(QStringLiteral("cancel"), numero, serie, linhas);
}

bool TfrmNFE_2G::EnviarConsulta(const QString& chave, qint64 numero, qint64 serie, const QString& modelo)
{
    iniciaOperacao();
    LinhasRequisicao linhas;
    // A non-blank access key is enough; without one the note is identified by number, series and
    // model.
    if (!chave.trimmed().isEmpty()) {
        linhas.valor(0, QStringLiteral("ChaveNFE"), chave);
    } else {
        linhas.valor(0, QStringLiteral("nota_NFE"), QString::number(numero));
        linhas.valor(0, QStringLiteral("serie_NFE"), QString::number(serie));
        linhas.valor(0, QStringLiteral("modelo_NFE"), modelo);
    }
    return gravaEEntrega(QStringLiteral("consulta"), numero, serie, linhas);
}

bool TfrmNFE_2G::EnviarEmail(const QString& chave, qint64 numero, qint64 serie, const QString& modelo,
                             const QString& emailCliente, const QString& emailTransp, const QString& outros,
                             bool comDestinatarios)
{
    iniciaOperacao();
    const QString condicao = condicaoNota(numero, modelo, QString::number(serie));
    QString transpNota, clienteNota;
    // The addresses stored with the note serve as fallbacks. The query is closed below even when
    // the select failed.
    if (dtm_.SelectFile(QStringLiteral("1"), QStringLiteral("DANFENFE"), condicao) && !dtm_.qrySelect1.eof()) {
        transpNota = dtm_.qrySelect1.campo(QStringLiteral("EMAIL_TRANSP")).asString().trimmed();
        clienteNota = dtm_.qrySelect1.campo(QStringLiteral("EMAIL_ENVIO")).asString().trimmed();
    }
    dtm_.qrySelect1.fecha();

    const auto lista = [](const QString& texto) {
        QStringList r;
        for (const QString& e : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (Email_Valido(e.trimmed()))
                r << e.trimmed();
        return r;
    };
    const QString cliente = Email_Valido(emailCliente.trimmed()) ? emailCliente.trimmed() : QString();
    const QString transp = Email_Valido(emailTransp.trimmed()) ? emailTransp.trimmed() : QString();
    const QStringList demais = lista(outros);
    const EmitenteNFE* e = emitente();
    const QStringList contador = e ? lista(e->emailCtb) : QStringList();

    QStringList destinatarios;
    if (comDestinatarios) {
        // An address passed in wins over the one stored with the note.
        const QString t = !transp.isEmpty() ? transp : (Email_Valido(transpNota) ? transpNota : QString());
        const QString c = !cliente.isEmpty() ? cliente : (Email_Valido(clienteNota) ? clienteNota : QString());
        // Recipients are ordered transport, client, the other addresses, then the accountant's
        // list. With none, nothing is written or sent.
        if (!t.isEmpty())
            destinatarios << t;
        if (!c.isEmpty())
            destinatarios << c;
        destinatarios << demais << contador;
        if (destinatarios.isEmpty())
            return false;

        // The stored client address is the given client, or else the first other address. The
        // transport address is stored only when passed in. Both are cut to 60 characters.
        const QString guardaCliente = !cliente.isEmpty() ? cliente : demais.value(0);
        QStringList pares;
        if (!guardaCliente.isEmpty())
            pares << QStringLiteral("email_envio=") + Aspas(guardaCliente.left(60));
        if (!transp.isEmpty())
            pares << QStringLiteral("email_Transp=") + Aspas(transp.left(60));
        if (!pares.isEmpty()) {
            dtm_.UPDATEFILE(QStringLiteral("DANFENFE"), pares.join(QLatin1Char(',')), condicao);
            // If the commit fails, no request is sent.
            if (!dtm_.dtmNFECommit())
                return false;
        }
    }

    // This folder is also written as a destinatario line even when comDestinatarios is false, so
    // the request always carries at least that line.
    const QString pastaXml = Barra_Final(pastaComunicacao) + QStringLiteral("XmlTmp\\");
    QDir().mkpath(Caminho_Local(pastaXml));
    const QString prefixo = modelo.trimmed() == QLatin1String("65") ? QStringLiteral("NFC-E ") : QString();
    LinhasRequisicao linhas;
    linhas.valor(0, QStringLiteral("ChaveNFE"), chave);
    for (const QString& d : destinatarios)
        linhas.valor(0, QStringLiteral("destinatario"), d);
    linhas.valor(0, QStringLiteral("destinatario"), pastaXml);
    linhas.valor(0, QStringLiteral("assunto"),
                 prefixo + QString::number(numero) + QStringLiteral(" emitida por ") + (e ? e->nome : QString()));
    linhas.valor(0, QStringLiteral("anexoPdf"), QStringLiteral("sim"));
    linhas.valor(0, QStringLiteral("anexoProtocolo"), QStringLiteral("sim"));
    linhas.valor(0, QStringLiteral("anexoXml"), QStringLiteral("sim"));
    return gravaEEntrega(QStringLiteral("email"), numero, serie, linhas);
}

bool TfrmNFE_2G::aguardaStatusBanco(qint64 numero, qint64 serie)
{
    // Polls up to 150 times at 100 ms, about 15 seconds, for a response row with model 965.
    for (int vez = 0; vez < 150; ++vez) {
        if (Le_Retorno_Banco(dtm_, {digitosEmpresa, numero, serie, 965}))
            return true;
        esperador().espera(100);
    }
    return false;
}

bool TfrmNFE_2G::StatusNfce(qint64 numero, qint64 serie)
{
    iniciaOperacao();
    LinhasRequisicao linhas;
    linhas.valor(0, {}, QStringLiteral("Solicitar status do emissor"));
    Nome_dos_arquivos(QStringLiteral("Status"), QStringLiteral("-fil"), numero, serie);
    if (!Grava_Arquivo_Troca(caminhos.local, linhas.bytes()))
        return false;
    // A handed-over file gets 200 polls (about 20 s). After a database send with no database
    // answer, only 50 polls (about 5 s) are made for a file answer.
    int esperasArquivo = 200;
    if (Enviar_por_BD(caminhos.local, QStringLiteral("965"))) {
        if (aguardaStatusBanco(numero, serie))
            return true;
        esperasArquivo = 50;
    } else if (!Nome_dos_arquivos(QStringLiteral("COPIAR"), {}, 0, 0)) {
        return false;  // not handed over: no answer can come
    }
    // Renaming to the response paths lets either file name count as an answer; the file found is
    // deleted.
    Nome_dos_arquivos(QStringLiteral("resp-status"), QStringLiteral("-resp"), numero, serie);
    for (int vez = 0; vez < esperasArquivo; ++vez) {
        for (const QString& c : {caminhos.remoto, caminhos.alternativo}) {
            const QString achado = Arquivo_Existente(c);
            if (!achado.isEmpty()) {
                Apaga_Arquivo_Troca(achado);
                return true;
            }
        }
        esperador().espera(100);
    }
    return false;
}

bool TfrmNFE_2G::Enviar_restart_txt()
{
    iniciaOperacao();
    LinhasRequisicao linhas;
    linhas.valor(0, {}, QStringLiteral("Solicitar restart do emissor"));
    // Number and series 0 give a file name with zeros in the middle.
    return gravaEEntrega(QStringLiteral("Restart"), 0, 0, linhas);
}

QString TfrmNFE_2G::Numero_do_Status(const QString& cnpj, const QString& coluna, const QString& modelo,
                                     qint64 numero, const QString& serie)
{
    AjustaCnpj_do_Emitente(cnpj, modelo);
    // The part before "^" is the column to read, and the part after it is the label searched for
    // in that column's lines.
    const QString campo = Exige_Identificador(Antes_De(coluna, QLatin1Char('^')).trimmed());
    const QString rotulo = Depois_De(coluna, QLatin1Char('^')).trimmed();
    QString valor = QStringLiteral("0");
    if (dtm_.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("DANFENFE"), campo, {},
                                  condicaoNota(numero, modelo, serie)) &&
        !dtm_.qrySelect1.eof()) {
        // Only the first column of the first matching row is read.
        valor = dtm_.qrySelect1.campo(0).asString();
        if (coluna.contains(QLatin1Char('^'))) {
            QString achado;
            for (QString linha : valor.split(QLatin1Char('\n'))) {
                linha.remove(QLatin1Char('\r'));
                if (Antes_De(linha, QLatin1Char(':')).trimmed().compare(rotulo, Qt::CaseInsensitive) == 0) {
                    achado = Depois_De(linha, QLatin1Char(':'));
                    break;
                }
            }
            // A label found on no line gives "", not "0". The text after ":" keeps its spaces.
            valor = achado;
        }
    }
    dtm_.qrySelect1.fecha();
    return valor;
}
