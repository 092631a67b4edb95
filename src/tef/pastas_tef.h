#pragma once
// The folders through which each card service is reached. Paths are the
// Windows ones the managers and settings name; Caminho_Local maps them.
#include <QString>

struct PastasTef {
    QString servico;     // "TEF_DIAL", "SITEF", "TEF_MP", "TEF_POS"
    QString trabalho;    // work folder; also holds the manager program
    QString requisicao;  // requests: "INTPOS.001"
    QString resposta;    // status "INTPOS.STS" and response "INTPOS.001"
    QString backup;      // copy of the current response
    QString local;       // local copy "INTPOS.TXT" of the response
    QString programa;    // the manager program in the work folder
    // The SITEF family keeps the responses of a multi-card sale apart
    // (empty for the file-exchange service).
    QString multi;       // in the backup folder
    QString localMulti;  // in the local-copy folder
};

// The set of a service (upper-cased before the look-up); an unknown name
// gives the file-exchange set "TEF_DIAL".
PastasTef Pastas_Tef(const QString& servico);

// Creates every folder of the set (and "c:\pelvacor\tmp"). False when one
// could not be made.
bool Cria_Pastas_Tef(const PastasTef& pastas);

// A file of a folder of the set, as a local path.
QString Arquivo_Tef(const QString& pasta, const QString& nome);
