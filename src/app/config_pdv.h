#pragma once
// Config_PDV.ini beside the program: its one key "CONFIG"/"PATH_BD", the
// connection string of the local checkout database ("server:path").
#include <QString>

// Config_PDV.ini in the program folder, as the program names it.
QString Arquivo_Config_PDV();
bool Existe_Config_PDV();

// "CONFIG"/"PATH_BD", empty when the file or the key is missing.
QString Le_Path_BD();
// Writes "CONFIG"/"PATH_BD", creating the file; false when it cannot be written.
bool Grava_Path_BD(const QString& pathBD);

struct PathBD {
    QString servidor;
    QString caminho;
};

// Splits at the FIRST colon: the path after it keeps its own drive colon
// ("localHost:C:\X.KZT" gives "localHost" and "C:\X.KZT"). Without a colon the
// whole text is the server and the path is empty.
PathBD Divide_Path_BD(const QString& pathBD);

// True for the server "localhost" in any case.
bool Eh_Servidor_Local(const QString& servidor);

// The connection string of the dialog: "localHost:" + path to be saved,
// "localhost:" + path to be tested, server + ":" + path for a remote database.
QString Monta_Path_BD(bool local, const QString& servidor, const QString& caminho, bool paraTeste);

// The database offered when none is configured: BD\Merkal_PDV.KZT in the
// program folder, as a native path ("<program folder>/BD/Merkal_PDV.KZT").
QString Caminho_Padrao_BD();
