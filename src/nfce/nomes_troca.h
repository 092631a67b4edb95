#pragma once
// Names of the files exchanged with the emitter: requests go to the subfolder
// "-fil" and responses come from "-resp" of the communication folder, each
// named by kind, series, number and company; a copy of each is kept in the
// local folder of the month.
#include <QDate>
#include <QString>

struct CaminhosTroca {
    QString remoto;       // in the communication folder
    QString alternativo;  // the same without the series (the emitter may answer so)
    QString local;        // the same name under the local folder
};

// pad(s,3) + pad(n,9): leading zeros, cut to the last digits.
QString Meio_Nome_Troca(qint64 numero, qint64 serie);

// The file name: name + middle + "#" + company digits + ".txt", lower-cased.
QString Nome_Arquivo_Troca(const QString& nome, const QString& meio, const QString& digitosEmpresa);

// The three paths. `pastaComunicacao` is a Windows or Linux folder (mapped by
// Caminho_Local, its case kept); `pastaLocal` a Linux folder. The subfolder and
// the file name are lower-cased; existing entries are matched without regard
// to case, so an emitter that writes "RESP-NOTA..." is still found.
CaminhosTroca Caminhos_Troca(const QString& pastaComunicacao, const QString& pastaLocal,
                             const QString& subpasta, const QString& nome, qint64 numero, qint64 serie,
                             const QString& digitosEmpresa);

// "NFE/<Mmm><yyyy>/" under the program folder (e.g. ".../NFE/Dez2024/"), with '/' at the end.
QString Pasta_Local_Troca(const QDate& dia);

// Creates the local folder and its "-Danfes", "-Fil" and "-Resp".
void Cria_Pasta_Local_Troca(const QString& pastaLocal);
