#pragma once
// What the general configuration window computes without a screen: the
// clamps and shown defaults of some settings, the choice lists and how their
// stored values map to positions, the receipt header of the simulated fiscal
// printer's file, and the services the window reaches in higher layers.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "edtBufferAtualizar": 0 is shown as 64000; saved within 6000 ... 64000.
qint64 Buffer_Atualizar_Mostrado(qint64 gravado);
qint64 Buffer_Atualizar_Gravado(qint64 digitado);
// "cmbTimeout" shows 2000 and "cmbIntervalo" 1000 while the setting is 0.
qint64 Timeout_Balanca_Mostrado(qint64 gravado);
qint64 Intervalo_Balanca_Mostrado(qint64 gravado);
// "ecf_edtSerieCNF" is shown as 5 while 0.
qint64 Serie_Cnf_Mostrada(qint64 gravado);

// The checkout chosen in the selector: the number made of the digits of the
// first two characters ("02 = PDV - Pedido" gives 2).
int Numero_Pdv_Selecionado(const QString& escolha);

// The choices of the combo boxes, in list order.
const QStringList& Modelos_Balanca();
const QStringList& Modelos_Nfce();          // "NFC-e-Daruma" ... "NFC-e-Spooler"
const QStringList& Servicos_Tef();          // "não Há" ... "Gerenciador MP + PIX" (ecfTefCb 0..8)
const QStringList& Velocidades_Porta_Ecf(); // "<padrao da porta>", 75 ... 128000
const QStringList& Campos_Mensagem();       // "p.codigo" ... "X.OperadorCx"
// The printer ports: the serial ports found (up to 64), then the fixed entries.
QStringList Portas_Ecf(const QStringList& portasSeriais);

// Message kinds: stored value <-> position in the combo box. With the
// additional receipt the choices are "Não emitir cupom adicional", "Padrão",
// "Configurada"; without it "Padrão", "Configurada".
int Posicao_Tipo_Mensagem(const QString& valor, bool cupomAdicional);
QString Valor_Tipo_Mensagem(int posicao, bool cupomAdicional);
// "cmbModelo_Ler": "KZT" is the second layout, anything else the first.
int Posicao_Layout_Balanca(const QString& valor);
QString Valor_Layout_Balanca(int posicao);

// The shop data of the receipt header.
struct CabecalhoCupom {
    QString razao, fantasia, endereco, bairro, cidade, uf, cep, cnpj, ie;
    bool fantasiaNoLugarDaRazao = false;  // "edtFantxRazao"
};
// LIN000 ... LIN004 of the header.
QStringList Linhas_Cabecalho_Cupom(const CabecalhoCupom& c);
// Writes "Variaveis"/"Aviso_Legal" = "NAO" and, with `atualiza`, the header
// lines into "Cabecalho"; without it the "Cabecalho" section is left with its
// header line and no keys. Every other line stays. False when the file could
// not be written.
bool Grava_Cabecalho_AcbrEcf(const QString& arquivo, bool atualiza, const CabecalhoCupom& c);

// What "Testar leitura da balança" hands to the checkout scale.
struct ParametrosBalanca {
    int modelo = 0, handShaking = 0, stopBits = 0, paridade = 0;
    QString layout;  // "ACBR" or "KZT"
    QString porta, baudRate, dataBits;
    int timeout = 2000;
};

// Services of higher layers the window uses; empty members mean "not there".
struct ServicosConfiguraGeral {
    QStringList modelosEcf;     // the device layer's 18 model names
    QStringList portasSeriais;  // the serial ports the device layer found
    QString arquivoAcbrEcf;     // the header file; empty: "AcbrECF001.ini" in the program folder
    // Reads one weight; nullopt when the scale did not answer.
    std::function<std::optional<QString>(const ParametrosBalanca&)> lePesoBalanca;
};

// The message when the checkout scale is not part of this build.
extern const char* const MENSAGEM_BALANCA_INDISPONIVEL;
