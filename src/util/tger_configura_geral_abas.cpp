// The tabs of miscellaneous settings, NFC-e issuer, labels and scale, and
// receipt messages, with their sections.
#include "util/tger_configura_geral.h"

#include "base/textos.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/numeracao_nfce.h"
#include "data/sql_texto.h"
#include "util/barras_botoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Modes are compared without regard to case, so "load" or "Post" also work; any text other than
// the two modes makes a section method do nothing. E_Gravacao follows the same rule for "POST".
bool E_Carga(const QString& modo) { return modo.compare(QLatin1String("LOAD"), Qt::CaseInsensitive) == 0; }
bool E_Gravacao(const QString& modo) { return modo.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0; }

// A page that scrolls, with a form of captioned rows.
QWidget* Pagina(QFormLayout*& form, QWidget*& corpo)
{
    // setWidgetResizable lets the body follow the area's size, so scroll bars appear only when the
    // rows need more room than the tab offers.
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    // The form and the body are output parameters: callers add rows to the form and parent their
    // controls to the body, while only the scroll area is returned for addTab, which takes
    // ownership of it.
    corpo = new QWidget;
    form = new QFormLayout(corpo);
    rolagem->setWidget(corpo);
    return rolagem;
}

// Icon and hint come from Configura_Imagem_Botao; when it leaves the button without an icon, the
// text "..." is set so the button still has something to show and click.
QToolButton* Botao_Imagem(QWidget* pai, const char* nome, const QString& imagem, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    Configura_Imagem_Botao(b, imagem, dica);
    if (b->icon().isNull())
        b->setText(QStringLiteral("..."));
    return b;
}

}  // namespace

// Each Pagina call reassigns f and c, so every row goes to the page opened most recently. Controls
// registered in diversas_ are loaded and saved as one group by carrega and grava in cfg_diversas,
// while the members kept here serve the special rules.
QWidget* Tger_configura_geral::criaAbaDiversas()
{
    auto* paginas = new QTabWidget;
    paginas->setObjectName(QStringLiteral("pgcDiversas"));
    QFormLayout* f;
    QWidget* c;
    // First sub-tab: database addresses, behaviour switches and the update buffer size.
    paginas->addTab(Pagina(f, c), QStringLiteral("Configurações diversas"));
    // A database address with its button for the file dialog.
    auto caminho = [&](const char* nome, const char* rotulo, const char* nomeBotao, const char* dica,
                       void (Tger_configura_geral::*acao)()) {
        // The row is parented to the page body c, which the lambda captures by reference, so it
        // must be called before the next Pagina call replaces c.
        auto* linha = new QWidget(c);
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        auto* e = new QLineEdit(linha);
        e->setObjectName(QLatin1String(nome));
        // Addresses are limited to 100 characters.
        e->setMaxLength(100);
        l->addWidget(e, 1);
        auto* b = Botao_Imagem(linha, nomeBotao, QStringLiteral("ico-search.bmp"), QString::fromUtf8(dica));
        l->addWidget(b);
        f->addRow(QString::fromUtf8(rotulo), linha);
        // Each address is registered as a string setting keyed by its object name, for example
        // "edt_path_BD_Merkal". The button runs the member function passed in acao.
        diversas_.push_back({QLatin1String(nome), QStringLiteral("S"), e});
        connect(b, &QToolButton::clicked, this, acao);
        return e;
    };
    // Each address gets its own handler, none of which takes an argument, so each handler must
    // pick its target field by itself.
    edt_path_BD_Merkal_ = caminho("edt_path_BD_Merkal", "Endereço banco de dados do merkal:", "btn_busca_bd",
                                  "Configura banco de dados do merkal", &Tger_configura_geral::btn_busca_bdClick);
    edt_path_BD_Receber_ = caminho("edt_path_BD_Receber", "Endereço banco de dados do receber:", "btn_busca_bd_R",
                                   "Configura banco de dados do receber", &Tger_configura_geral::btn_busca_bd_RClick);
    edt_path_BD_Danfe_ = caminho("edt_path_BD_Danfe", "Endereço banco de dados do danfe:", "btn_busca_bd_D",
                                 "Configura banco de dados do danfe", &Tger_configura_geral::btn_busca_bd_DClick);
    // Each box uses its object name as its setting key and is registered in diversas_. For
    // example, edtLogPDV is stored under "edtLogPDV".
    const struct { const char* chave; const char* rotulo; } caixas[] = {
        {"edtLogPDV", "Gravar log de PDV:"},
        {"edtPreco_zero", "Vender produtos com preço = 0:"},
        {"edtCaixaBalcao", "Habilitar controle de caixa balcão:"},
        {"edtSincServidor", "Sincronia automatica com servidor:"},
        {"edtAtualiza_ini", "Gravar dados da empresa em (...ECF001.ini)"},
        {"edtnaoFechaTelaVd", "Não fechar a tela de venda automaticamente:"},
        {"edtPermiteCons_Produto", "Permite consultar produto por nome:"},
        {"edtCtrlF2", "Chama PDV 2 com tecla ( Ctrl + F2 )"},
        {"chkAtualizaValorFecha", "Atualizar valor de fechamento ( Ex: tecla F4 )"},
    };
    for (const auto& cx : caixas) {
        QCheckBox* b = caixa(c, f, cx.chave, QString::fromUtf8(cx.rotulo), &diversas_, QLatin1String(cx.chave));
        // Only edtAtualiza_ini is kept in a member. It is found by comparing keys as the loop
        // builds the boxes.
        if (QLatin1String(cx.chave) == QLatin1String("edtAtualiza_ini"))
            edtAtualiza_ini_ = b;
    }
    // Read and written by cfg_diversas: shown 64000 when 0, saved clamped.
    edtBufferAtualizar_ = edit(c, f, "edtBufferAtualizar",
                               QStringLiteral("Tamanho do Buufer de atualização ( 6000 a 64000 ):"), nullptr, {},
                               QStringLiteral("I"));
    // Unlike the buffer size, this integer goes into diversas_, so carrega and grava handle it
    // with no conversion.
    edit(c, f, "edtPdvCresceVendas", QStringLiteral("Numero do PDV (Cresce Vendas):"), &diversas_,
         QStringLiteral("edtPdvCresceVendas"), QStringLiteral("I"));

    // From here on, f and c refer to the header page, so the rows below are placed there.
    paginas->addTab(Pagina(f, c), QStringLiteral("Dados para cabeçalho de cupom e tela do PDV"));
    const struct { const char* chave; const char* rotulo; } cabecalho[] = {
        {"edtCabRazao", "Razão social:"}, {"edtCabFantasia", "Fantasia:"}, {"edtCabEnd", "Endereço:"},
        {"edtCabBairro", "Bairro:"},      {"edtCabCidade", "Cidade:"},     {"edtCabUf", "Estado:"},
        {"edtCabcep", "Cep:"},            {"edtCabFone", "Telefone:"},     {"edtCabCnpj", "CNPJ:"},
        {"edtCabIe", "IE:"},
    };
    for (const auto& cb : cabecalho) {
        // All header fields are string settings keyed by their object names and registered in
        // diversas_. grava writes them back even when they are read-only, so saving stores the
        // text loaded into them.
        QLineEdit* e = edit(c, f, cb.chave, QString::fromUtf8(cb.rotulo), &diversas_, QLatin1String(cb.chave));
        // The shop data comes from the store; only the trade name is typed here.
        e->setReadOnly(QLatin1String(cb.chave) != QLatin1String("edtCabFantasia"));
    }
    // The box is registered like the others and is also kept in a member.
    edtFantxRazao_ = caixa(c, f, "edtFantxRazao", QStringLiteral("Gravar Fantasia no lugar de Razão Social"),
                           &diversas_, QStringLiteral("edtFantxRazao"));
    return paginas;
}

// On load, carrega fills every registered control first, and then the buffer field, which is not
// in diversas_, is filled from its own key through Buffer_Atualizar_Mostrado. On save, the
// registered controls are written first, and then the buffer text, read as an integer, is stored
// through Buffer_Atualizar_Gravado.
void Tger_configura_geral::cfg_diversas(const QString& modo)
{
    const QString chave = QStringLiteral("edtBufferAtualizar");
    if (E_Carga(modo)) {
        carrega(diversas_);
        edtBufferAtualizar_->setText(QString::number(Buffer_Atualizar_Mostrado(inteiro(chave))));
    } else if (E_Gravacao(modo)) {
        grava(diversas_);
        // inteiroDe reads the field's text as an integer before the conversion for storage.
        Grava_Valor_Referencia(pdv_, chave, QStringLiteral("I"), Buffer_Atualizar_Gravado(inteiroDe(edtBufferAtualizar_)));
    }
}

// This uses the same two-page pattern as criaAbaDiversas: the issuer's data on the first page, all
// read-only, and the communication settings on the second.
QWidget* Tger_configura_geral::criaAbaNfce()
{
    auto* paginas = new QTabWidget;
    paginas->setObjectName(QStringLiteral("pgcNfce"));
    QFormLayout* f;
    QWidget* c;
    paginas->addTab(Pagina(f, c), QStringLiteral("Dados cadastrais"));
    // Here the object name and the key differ. The key usually adds "nfce_", so edtRazao is stored
    // as "nfce_edtRazao", but edtCnae_emi becomes "nfce_Cnae_emi" without "edt". The IBGE codes
    // are integers (I) and the PIS and COFINS rates are N.
    const struct { const char* nome; const char* chave; const char* tipo; const char* rotulo; } cadastro[] = {
        {"edtRazao", "nfce_edtRazao", "S", "Razão social:"},
        {"edtFant", "nfce_edtFant", "S", "Fantasia:"},
        {"edtEnd", "nfce_edtEnd", "S", "Endereço:"},
        {"edtNro", "nfce_edtNro", "S", "Número:"},
        {"edtCompl", "nfce_edtCompl", "S", "Complemento:"},
        {"edtBairro", "nfce_edtBairro", "S", "Bairro:"},
        {"edtCidade", "nfce_edtCidade", "S", "Cidade:"},
        {"edtcidade_cod", "nfce_edtcidade_cod", "I", "Código IBGE da cidade:"},
        {"edtUf", "nfce_edtUf", "S", "Estado:"},
        {"edtUf_cod", "nfce_edtUf_cod", "I", "Código IBGE do estado:"},
        {"edtCep", "nfce_edtCep", "S", "Cep:"},
        {"edtPais", "nfce_edtPais", "S", "País:"},
        {"edtPais_cod", "nfce_edtPais_cod", "I", "Código IBGE do país:"},
        {"edtFone", "nfce_edtFone", "S", "Telefone:"},
        {"edtCnpj", "nfce_edtCnpj", "S", "CNPJ:"},
        {"edtIe", "nfce_edtIe", "S", "IE:"},
        {"edtCnae_emi", "nfce_Cnae_emi", "S", "CNAE:"},
        {"edtRegime", "nfce_edtRegime", "S", "Regime de tributação:"},
        {"edtAliquotaPIS", "nfce_edtAliquotaPIS", "N", "Alíquota de PIS:"},
        {"edtAliquotaCofins", "nfce_edtAliquotaCofins", "N", "Alíquota de COFINS:"},
    };
    for (const auto& d : cadastro) {
        QLineEdit* e = edit(c, f, d.nome, QString::fromUtf8(d.rotulo), &nfce_, QLatin1String(d.chave),
                            QLatin1String(d.tipo));
        e->setReadOnly(true);  // the issuer's data comes with the data import
    }
    // Read as "nfce_edtIM" and written as "nfce_edtIm": one key for the store.
    edtIm_ = edit(c, f, "edtIm", QStringLiteral("IM:"));
    // edtIm_ has no list, so carrega and grava skip it. cfg_cadastro_nfce reads it and writes it
    // by hand.
    edtIm_->setReadOnly(true);

    paginas->addTab(Pagina(f, c), QStringLiteral("Dados hambiente de comunicação NFC-e"));
    // The key text decides which stored setting is read and written, so a change to it changes the
    // setting this box shows.
    caixa(c, f, "edtHomolagacao", QStringLiteral("Ambiente de homologação:"), &nfce_,
          QStringLiteral("nfce_edtHomolagacao"));
    edit(c, f, "edtPathNFCE", QStringLiteral("Endereço de comunicação NFC-e:"), &nfce_,
         QStringLiteral("nfce_edtPathNFCE"));
    // This key has no "nfce_" prefix. When the in-checkout emitter box is checked,
    // cfg_cadastro_nfce also writes this address into the PATHIB table.
    edtPathNFCE_BD_ = edit(c, f, "edtPathNFCE_BD", QStringLiteral("Endereço de comunicação NFC-e BD:"), &nfce_,
                           QStringLiteral("NFCE_PATH_BD_EMISSOR_NFE"));
    // The series and the last number are registered, and they are also kept in members because
    // saving passes both to Grava_Numeros_Nfce.
    edtSerieNfce_ = edit(c, f, "edtSerieNfce", QStringLiteral("Número de série NFC-e:"), &nfce_,
                         QStringLiteral("nfce_edtSerieNfce"), QStringLiteral("I"));
    edtUltimoNroNfce_ = edit(c, f, "edtUltimoNroNfce", QStringLiteral("Último número de NFC-e impresso:"), &nfce_,
                             QStringLiteral("nfce_edtUltimoNroNfce"), QStringLiteral("I"));
    edit(c, f, "edtLinhaEjectnfce", QStringLiteral("Linhas de eject NFC-e:"), &nfce_,
         QStringLiteral("nfce_edtLinhaEjectnfce"), QStringLiteral("I"));
    // The list is not registered. On load its lines come from Numeros_Repor_Nfce, and on save they
    // go to Grava_Numeros_Nfce, one number per line.
    memoRepor_ = memo(c, f, "memoRepor", QStringLiteral("Números de NFC-e pra repor:"));
    // The in-checkout emitter is not offered: both controls stay hidden.
    edtPathNFCE_TXT_ = edit(c, f, "edtPathNFCE_TXT", QStringLiteral("Path de comunicação NFC-e (TXT/Schemas):"));
    chkEmissorNoPDV_ = caixa(c, f, "chkEmissorNoPDV", QStringLiteral("Habilitar emissor NFCE dentro do PDV"));
    // setRowVisible hides the label and the field together. The controls still exist, and
    // cfg_cadastro_nfce still loads them and saves them.
    f->setRowVisible(edtPathNFCE_TXT_, false);
    f->setRowVisible(chkEmissorNoPDV_, false);
    return paginas;
}

// On load, carrega runs first, so edtSerieNfce_ already holds the stored series when it picks the
// numbers to reuse. After that come the hand-read fields and the list.
void Tger_configura_geral::cfg_cadastro_nfce(const QString& modo)
{
    if (E_Carga(modo)) {
        carrega(nfce_);
        edtIm_->setText(Busca_Valor_Referencia(pdv_, QStringLiteral("nfce_edtIM"), QStringLiteral("S")).toString());
        edtPathNFCE_TXT_->setText(
            Busca_Valor_Referencia(pdv_, QStringLiteral("NFCE_edtPathNFCE_TXT"), QStringLiteral("S")).toString());
        chkEmissorNoPDV_->setChecked(
            Busca_Valor_Referencia(pdv_, QStringLiteral("nfce_chkEmissorNoPDV"), QStringLiteral("B")).toBool());
        // Each number to reuse becomes one line. For example, 15 and 22 give "15\n22".
        QStringList linhas;
        for (qint64 n : Numeros_Repor_Nfce(pdv_, inteiroDe(edtSerieNfce_)))
            linhas << QString::number(n);
        memoRepor_->setPlainText(linhas.join(QLatin1Char('\n')));
        return;
    }
    // Any mode other than LOAD and POST leaves the section untouched.
    if (!E_Gravacao(modo))
        return;
    // The numbers are written before the other settings, from the text as typed. Splitting a blank
    // memo gives a list with one empty string, and Grava_Numeros_Nfce receives that list as it is.
    Grava_Numeros_Nfce(pdv_, inteiroDe(edtSerieNfce_), inteiroDe(edtUltimoNroNfce_),
                       memoRepor_->toPlainText().split(QLatin1Char('\n')));
    grava(nfce_);
    Grava_Valor_Referencia(pdv_, QStringLiteral("nfce_edtIm"), QStringLiteral("S"), edtIm_->text());
    // The folder is trimmed first, so text made only of blanks is saved as empty. A non-empty
    // folder passes through Barra_Final before it is stored.
    const QString pastaTxt = edtPathNFCE_TXT_->text().trimmed();
    Grava_Valor_Referencia(pdv_, QStringLiteral("NFCE_edtPathNFCE_TXT"), QStringLiteral("S"),
                           pastaTxt.isEmpty() ? pastaTxt : Barra_Final(pastaTxt));
    // Whatever the box shows, this setting is written as false. The box only decides whether the
    // PATHIB row below is rewritten.
    Grava_Valor_Referencia(pdv_, QStringLiteral("nfce_chkEmissorNoPDV"), QStringLiteral("B"), false);
    if (chkEmissorNoPDV_->isChecked()) {
        // The emitter's database address for the in-checkout emitter.
        const QString condicao = QStringLiteral("ALIAS_IB = 'IB_DANFE_NFE' and COD_EMP = 0");
        // Deleting with the same condition before inserting leaves one row for alias IB_DANFE_NFE
        // and company 0, instead of adding another row on every save.
        pdv_.DeleteRegistro(QStringLiteral("PATHIB"), condicao);
        // INSERTFILE takes a flat list of field names, each followed by its value: ALIAS_IB,
        // PATH_IB and COD_EMP.
        pdv_.INSERTFILE(QStringLiteral("PATHIB"), {QStringLiteral("ALIAS_IB"), QStringLiteral("IB_DANFE_NFE"),
                                                   QStringLiteral("PATH_IB"), edtPathNFCE_BD_->text(),
                                                   QStringLiteral("COD_EMP"), QStringLiteral("0")});
    }
}

// This tab is a single page. The registered controls are in balanca_, and the timeout, the
// interval and the read layout are kept apart for the conversions in cfg_Etiqueta_Balanca.
QWidget* Tger_configura_geral::criaAbaBalanca()
{
    QFormLayout* f;
    QWidget* c;
    QWidget* pagina = Pagina(f, c);
    edit(c, f, "edtTamanho_codigo_Eti_Bal", QStringLiteral("Tamanho do código na etiqueta:"), &balanca_,
         QStringLiteral("edtTamanho_codigo_Eti_Bal"), QStringLiteral("I"));
    caixa(c, f, "edtBal_Checkout_atv", QStringLiteral("Ativar leitura da balança de checkout:"), &balanca_,
          QStringLiteral("edtBal_Checkout_atv"));
    // The offered ports are fixed at COM1 through COM8.
    QStringList portas;
    for (int i = 1; i <= 8; ++i)
        portas << QStringLiteral("COM%1").arg(i);
    combo(c, f, "cmbBalanca", QStringLiteral("Modelo da balança:"), Modelos_Balanca(), &balanca_,
          QStringLiteral("cmbBalanca"));
    combo(c, f, "cmbPortaSerial", QStringLiteral("Porta serial:"), portas, &balanca_, QStringLiteral("cmbPortaSerial"));
    combo(c, f, "cmbBaudRate", QStringLiteral("Baud rate:"),
          {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
           "115200"},
          &balanca_, QStringLiteral("cmbBaudRate"));
    combo(c, f, "cmbDataBits", QStringLiteral("Data bits:"), {"5", "6", "7", "8"}, &balanca_,
          QStringLiteral("cmbDataBits"));
    combo(c, f, "cmbParity", QStringLiteral("Parity:"), {"none", "odd", "even", "mark", "space"}, &balanca_,
          QStringLiteral("cmbParity"));
    combo(c, f, "cmbStopBits", QStringLiteral("Stop bits:"), {"s1", "s1,5", "s2"}, &balanca_,
          QStringLiteral("cmbStopBits"));
    combo(c, f, "cmbHandShaking", QStringLiteral("Handshaking:"), {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"},
          &balanca_, QStringLiteral("cmbHandShaking"));
    // The timeout and the interval are not registered. On load they pass through the *_Mostrado
    // conversions, but on save the typed integers are stored as they are.
    cmbTimeout_ = edit(c, f, "cmbTimeout", QStringLiteral("Timeout:"), nullptr, {}, QStringLiteral("I"));
    cmbIntervalo_ = edit(c, f, "cmbIntervalo", QStringLiteral("Intervalo de leitura em ms:"), nullptr, {},
                         QStringLiteral("I"));
    // There is no list or key here. Its position is turned into a stored string under
    // "cmbModelo_Ler" and back again by cfg_Etiqueta_Balanca.
    edtBal_layout_ = combo(c, f, "edtBal_layout", QStringLiteral("Layout de leitura"),
                           {QStringLiteral("Layout ACBR"), QStringLiteral("Layout KZT")});
    auto* btnTestar = Botao_Imagem(c, "btnTestarBalanca", QStringLiteral("ico-check.bmp"),
                                   QStringLiteral("Testar leitura da balança"));
    f->addRow(QString(), btnTestar);
    // The test button is always enabled by this code, whatever the tool bar state.
    connect(btnTestar, &QToolButton::clicked, this, &Tger_configura_geral::btnTestarBalancaClick);
    return pagina;
}

// Saving stores the timeout and the interval without the conversions applied on load. For example,
// a value that Timeout_Balanca_Mostrado changed for display is saved as shown.
void Tger_configura_geral::cfg_Etiqueta_Balanca(const QString& modo)
{
    const QString timeout = QStringLiteral("cmbTimeout");
    const QString intervalo = QStringLiteral("cmbIntervalo");
    // The layout's key differs from the combo's object name, edtBal_layout.
    const QString layout = QStringLiteral("cmbModelo_Ler");
    if (E_Carga(modo)) {
        carrega(balanca_);
        cmbTimeout_->setText(QString::number(Timeout_Balanca_Mostrado(inteiro(timeout))));
        cmbIntervalo_->setText(QString::number(Intervalo_Balanca_Mostrado(inteiro(intervalo))));
        // The stored string goes to Posicao_Layout_Balanca, which picks the position among "Layout
        // ACBR" and "Layout KZT".
        edtBal_layout_->setCurrentIndex(Posicao_Layout_Balanca(
            Busca_Valor_Referencia(pdv_, layout, QStringLiteral("S")).toString()));
    } else if (E_Gravacao(modo)) {
        grava(balanca_);
        Grava_Valor_Referencia(pdv_, timeout, QStringLiteral("I"), inteiroDe(cmbTimeout_));
        Grava_Valor_Referencia(pdv_, intervalo, QStringLiteral("I"), inteiroDe(cmbIntervalo_));
        Grava_Valor_Referencia(pdv_, layout, QStringLiteral("S"), Valor_Layout_Balanca(edtBal_layout_->currentIndex()));
    }
}

// The three messages share one pattern: a type combo, a field list with its button, and the memo
// that receives the fields. Only the memos and the copy box are registered in mensagens_.
QWidget* Tger_configura_geral::criaAbaMensagens()
{
    QFormLayout* f;
    QWidget* c;
    QWidget* pagina = Pagina(f, c);
    // These two options serve the two receipt messages. The additional receipt has an extra option
    // in front, so its positions are shifted, and cfg_mensagens handles that through its adicional
    // flag.
    const QStringList tipos = {QStringLiteral("Padrão"), QStringLiteral("Configurada")};
    // A field list and its button append "^field^" to the message below it.
    auto campos = [&](const char* nomeCampos, const char* nomeBotao, void (Tger_configura_geral::*acao)()) {
        // The list and the button are first created on the page body and then reparented to the
        // row, so they end up inside the row.
        auto* lista = new QComboBox(c);
        lista->setObjectName(QLatin1String(nomeCampos));
        lista->addItems(Campos_Mensagem());
        auto* botao = Botao_Imagem(c, nomeBotao, QStringLiteral("ico-reload.bmp"), QString());
        auto* linha = new QWidget(c);
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        lista->setParent(linha);
        botao->setParent(linha);
        l->addWidget(lista, 1);
        l->addWidget(botao);
        f->addRow(QStringLiteral("Campos:"), linha);
        // Each button has its own handler, which has to know its list and memo, because
        // insereCampo is given both of them.
        connect(botao, &QToolButton::clicked, this, acao);
        return lista;
    };
    // The type combos are not registered. cfg_mensagens turns their positions into strings and
    // back again.
    chkTipoMensCF_ = combo(c, f, "chkTipoMensCF", QStringLiteral("Mensagem de cupom fiscal parcelado"), tipos);
    edtCampos_ = campos("edtCampos", "btnLoadCampos", &Tger_configura_geral::btnLoadCamposClick);
    MemoCF_ = memo(c, f, "MemoCF", QStringLiteral("Mensagem do cupom fiscal parcelado:"), &mensagens_,
                   QStringLiteral("MemoCF"));
    chkTipoMensCFVista_ = combo(c, f, "chkTipoMensCFVista", QStringLiteral("Mensagem de cupom fiscal a vista"), tipos);
    edtCampos2_ = campos("edtCampos2", "btnLoadCampos2", &Tger_configura_geral::btnLoadCampos2Click);
    MemoCFVista_ = memo(c, f, "MemoCFVista", QStringLiteral("Mensagem do cupom fiscal a vista:"), &mensagens_,
                        QStringLiteral("MemoCFVista"));
    chkTipoMensCAdc_ = combo(c, f, "chkTipoMensCAdc", QStringLiteral("Mensagem de cupom adicional"),
                             {QStringLiteral("Não emitir cupom adicional"), QStringLiteral("Padrão"),
                              QStringLiteral("Configurada")});
    edtCampos4_ = campos("edtCampos4", "btnLoadCampos4", &Tger_configura_geral::btnLoadCampos4Click);
    memoCupomADC_ = memo(c, f, "memoCupomADC", QStringLiteral("Mensagem do cupom adicional:"), &mensagens_,
                         QStringLiteral("memoCupomADC"));
    caixa(c, f, "chkPrintCopiaCupom", QStringLiteral("Imprimir cópia de itens no cupom adicional: "), &mensagens_,
          QStringLiteral("chkPrintCopiaCupom"));
    // The footer message is registered but not kept in a member, so no other code here touches it.
    memo(c, f, "memoRodape", QStringLiteral("Mensagem de rodapé:"), &mensagens_, QStringLiteral("memoRodape"));
    return pagina;
}

// This table pairs each type combo with its key and tells whether it is the additional receipt.
// Both modes run after the registered controls, and the combos use the same key as their object
// names.
void Tger_configura_geral::cfg_mensagens(const QString& modo)
{
    const struct { const char* chave; QComboBox* controle; bool adicional; } tipos[] = {
        {"chkTipoMensCF", chkTipoMensCF_, false},
        {"chkTipoMensCFVista", chkTipoMensCFVista_, false},
        {"chkTipoMensCAdc", chkTipoMensCAdc_, true},
    };
    if (E_Carga(modo)) {
        carrega(mensagens_);
        for (const auto& t : tipos)
            t.controle->setCurrentIndex(Posicao_Tipo_Mensagem(
                Busca_Valor_Referencia(pdv_, QLatin1String(t.chave), QStringLiteral("S")).toString(), t.adicional));
    } else if (E_Gravacao(modo)) {
        grava(mensagens_);
        for (const auto& t : tipos)
            Grava_Valor_Referencia(pdv_, QLatin1String(t.chave), QStringLiteral("S"),
                                   Valor_Tipo_Mensagem(t.controle->currentIndex(), t.adicional));
    }
}
