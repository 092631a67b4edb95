#pragma once
// The issuing companies of the invoice database (CONFIGNFE) as the exchange
// with the emitter sees them, and the choice of company and folder.
#include <QList>
#include <QString>

class TdtmNFE;

struct EmitenteNFE {
    QString cnpj;              // CNPJ_EMI as stored (formatting allowed)
    QString pathComunicacao;   // PATH_COMUNICACAO: kind "NFE" and fallback
    QString pathNfce;          // PATH_COMUNICACAO_NFC_E
    QString pathNfse;          // PATH_COMUNICACAO_NFS_E
    QString pathBdEmissor;     // PATH_BD_EMISSOR_NFE: empty = files only
    QString emailCtb;          // EMAIL_CTB, addresses separated by ";"
    QString nome;              // NOM_EMI
    int contingencia = 0;      // CONTINGENCIA
};

// Every CONFIGNFE row in the order the data module opens the table (by
// NOM_EMI). Columns an older database lacks read as empty.
QList<EmitenteNFE> Le_Emitentes_NFE(TdtmNFE& dtm);

// The index of the first company whose CNPJ digits equal `cnpj`'s digits as
// numbers, or -1.
int Procura_Emitente(const QList<EmitenteNFE>& emitentes, const QString& cnpj);

// The communication folder for a kind ("NFE", "NFCE", "NFSE") with a trailing
// backslash. A kind's folder of two characters or fewer (a bare "C:") falls
// back to PATH_COMUNICACAO.
QString Pasta_Comunicacao(const EmitenteNFE& emitente, const QString& tipo);

// Branch number and check digits: the 6 characters from the 9th of the digits.
QString Filial_Do_Cnpj(const QString& digitos);
