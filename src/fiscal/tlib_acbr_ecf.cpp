/*
 * Sets up the fiscal-printer holder. It starts with the simulated component, builds the port list
 * from the serial devices found plus fixed names, and reads two options from the program folder.
 * atualizaEstado and setAguardando fill the three status panels and the answer memo that callers
 * read back. There is one shared instance, reached through libAcbrEcf.
 */
#include "fiscal/tlib_acbr_ecf.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"
#include "fiscal/ecf_simulado.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList Portas_Seriais()
{
    QStringList r;
    const QDir dev("/dev");
    for (const QString& filtro : {QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}) {
        // QDir::System is needed because serial device nodes are not regular files. Each pattern
        // is sorted by name, in the order ttyS, ttyUSB, ttyACM.
        QStringList nomes = dev.entryList({filtro}, QDir::System | QDir::Files, QDir::Name);
        for (const QString& n : nomes)
            r << "/dev/" + n;
    }
    return r;
}

} // namespace

TlibAcbrEcf::TlibAcbrEcf()
    : componente_(std::make_unique<EcfSimulado>())
    , modelos_(Nomes_Modelos_Ecf())
{
    portas_ << "Procurar" << Portas_Seriais();
    portas_ << "USB" << "LPT1" << "LPT2" << "LPT3" << "/dev/ttyS0" << "/dev/ttyS1"
            << "/dev/ttyUSB0" << "/dev/ttyUSB1" << "c:\\temp\\ecf.txt" << "/tmp/ecf.txt";
    // The first occurrence is kept, so a fixed name that was also found stays where the scan put
    // it.
    portas_.removeDuplicates();
    componente_->setModelo(ModeloEcf::ecfNenhum);
    // Read from the program folder, never from wherever the program was started.
    const QString arquivoMemo = Caminho_Local(Pasta_Programa() + QStringLiteral("ACBrECFMemoParams.ini"));
    if (QFileInfo::exists(arquivoMemo)) {
        ArquivoIni memo(arquivoMemo);
        // One section with HTML=1 is enough to turn the option on.
        for (const QString& secao : memo.secoes())
            if (memo.le(secao, "HTML") == "1")
                memoHtml_ = true;
    }
    gerarRfd_ = QFileInfo(Caminho_Local(Pasta_Programa() + QStringLiteral("RFD"))).isDir();
}

TlibAcbrEcf::~TlibAcbrEcf() = default;

void TlibAcbrEcf::defineComponente(std::unique_ptr<ComponenteEcf> componente)
{
    componente_ = std::move(componente);
}

QString TlibAcbrEcf::atualizaEstado()
{
    const QString atual = Texto_Estado_Ecf(componente_->Estado());
    // On the first call there is no previous state yet, so the current one is shown as both.
    paineis_[1] = QString("Anterior: %1 - Atual: %2").arg(anterior_.isEmpty() ? atual : anterior_, atual);
    anterior_ = atual;
    // The warnings are appended on every reading and build up in respostas_.
    if (componente_->SemPapel())
        respostas_ << "ATENÇÃO... SEM PAPEL";
    else if (componente_->PoucoPapel())
        respostas_ << "ATENÇÃO... POUCO PAPEL";
    return atual;
}

void TlibAcbrEcf::setAguardando(bool aguardando, const QString& mensagem)
{
    paineis_[0] = aguardando ? QStringLiteral("Processando...") : QString();
    QString m = mensagem;
    // "\r\n" is replaced first so that a Windows line break becomes one space, not two.
    m.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    paineis_[2] = m;
}

TlibAcbrEcf& libAcbrEcf()
{
    static TlibAcbrEcf instancia;
    return instancia;
}
