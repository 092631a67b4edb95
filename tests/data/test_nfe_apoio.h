#pragma once
// What the invoice-module tests share: a program folder holding the small
// data files of tests/fixtures/dados_nfe, and a fresh first-form invoice database.
#include "base/dialogos.h"
#include "data/banco_nfe_inicial.h"
#include "data/dtm_nfe.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <memory>

// Points MERKAL_PDV_HOME at a folder of its own while it lives.
class PastaProgramaNfe {
public:
    // With `comDados` the folder gets copies of the data files.
    explicit PastaProgramaNfe(bool comDados) : antes_(qgetenv("MERKAL_PDV_HOME"))
    {
        QDir().mkpath(pasta_.caminho("programa"));
        if (comDados)
            copia(QStringLiteral(MERKAL_FIXTURES_DIR "/dados_nfe"), raiz());
        qputenv("MERKAL_PDV_HOME", QFile::encodeName(raiz()));
    }
    ~PastaProgramaNfe()
    {
        if (antes_.isNull())
            qunsetenv("MERKAL_PDV_HOME");
        else
            qputenv("MERKAL_PDV_HOME", antes_);
    }
    QString raiz() const { return pasta_.caminho("programa"); }
    QString arquivo(const QString& nome) const { return raiz() + QLatin1Char('/') + nome; }
    void escreve(const QString& nome, const QByteArray& conteudo) const
    {
        QDir().mkpath(QFileInfo(arquivo(nome)).path());
        QFile f(arquivo(nome));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
    }
    const PastaTeste& pasta() const { return pasta_; }

private:
    static void copia(const QString& de, const QString& para)
    {
        QDirIterator it(de, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString origem = it.next();
            const QString destino = para + origem.mid(de.size());
            QDir().mkpath(QFileInfo(destino).path());
            QFile::copy(origem, destino);
        }
    }
    PastaTeste pasta_;
    QByteArray antes_;
};

// A new invoice database in its first form, inside `pasta`.
inline QString Cria_Banco_NFE_Teste(const PastaTeste& pasta, const QString& nome = QStringLiteral("Danfe_PDV.kzt"))
{
    const QString caminho = pasta.caminho(nome);
    Cria_Banco_NFE(caminho);
    return caminho;
}

// Installs scripted dialogs for the life of the object.
class DialogosDoTeste : public DialogosRoteirizados {
public:
    DialogosDoTeste() { Instala_Dialogos(this); }
    ~DialogosDoTeste() override { Instala_Dialogos(nullptr); }
};
