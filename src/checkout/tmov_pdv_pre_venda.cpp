// Pre-sales at the till: chosen from the list and sold or deleted, the sale's
// items saved as one when the screen closes, and a coupon of the other
// checkout issued again here.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "base/rotina_atual.h"
#include "checkout/pre_venda.h"
#include "checkout/restauracao_venda.h"
#include "checkout/tmov_pdv.h"
#include "checkout/tmov_pdv_load_pre_venda.h"
#include "data/config_geral.h"
#include "util/tger_coletar_dados.h"
#include "util/tger_uteis.h"

#include <QLabel>
#include <QLineEdit>

void Tmov_PDV::processa_pre_venda(const QString& acao)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.processa_pre_venda"));
    if (venda_.vendaEmAndamento()) {
        Dialogos().Mensagem(QStringLiteral("Venda sendo realizada."));
        return;
    }
    if (acao == QLatin1String("imprime") && !entradaLiberada_)
        return;
    Tmov_pdv_load_pre_venda dialogo(pdv_, this);
    dialogo.defineModo(QStringLiteral("prevenda"), acao);
    const bool escolhida = dialogo.exec() == QDialog::Accepted;
    const qint64 numero = dialogo.resultado().toLongLong();
    if (escolhida && numero > 0) {
        if (acao == QLatin1String("imprime")) {
            Coleta_itens_pre_venda(int(numero));
        } else if (acao == QLatin1String("elimina")
                   && Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"),
                                                QStringLiteral("Eliminar Pré-venda nr. ") + QString::number(numero), 2,
                                                4) == QLatin1String("SIM")) {
            (void)Elimina_Pre_Venda(pdv_, numero);
        }
    }
    Focodeproduto();
}

void Tmov_PDV::Coleta_itens_pre_venda(int numero)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Coleta_itens_pre_venda"));
    // A till whose item entry is locked (device not ready, counter cash
    // closed) sells nothing, however the items come.
    if (!registro_ || !entradaLiberada_)
        return;
    RestauracaoVenda restauracao(venda_, *busca_, *registro_, pdv_);
    restauracao.defineStatus([this](const QString& status) { say_status_frente(status); });
    restauracao.Coleta_itens_pre_venda(numero);
    // Nothing reached the device: the items typed next are a sale of their
    // own, mirrored as usual, and the pre-sale stays for later.
    if (!venda_.vendaEmAndamento())
        registro_->opcoes().preVenda = 0;
    addItem();
    mostraItens();
}

qint64 Tmov_PDV::Gravar_pre_venda()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Gravar_pre_venda"));
    return ::Gravar_pre_venda(pdv_, venda_, relogio().agora());
}

void Tmov_PDV::ReimpressodecupomdeoutroPDV1Click()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.ReimpressodecupomdeoutroPDV1Click"));
    if (!registro_ || !entradaLiberada_)
        return;
    if (venda_.vendaEmAndamento()) {
        Dialogos().Mensagem(QStringLiteral("Venda sendo realizada."));
        return;
    }
    if (!Reemissao_Permitida(numero_, Busca_Valor_Referencia(pdv_, QStringLiteral("ecfAtivo2"), QStringLiteral("B")).toBool())) {
        Dialogos().Mensagem(QStringLiteral("Não há um 2º PDV configurado."));
        return;
    }
    const int outro = Pdv_Outro(numero_);
    const QString nome =
        Busca_Valor_Referencia(pdv_, QStringLiteral("ecfNomePdv") + QString::number(outro), QStringLiteral("S")).toString();
    Tger_coletar_dados dialogo(ger_uteis ? ger_uteis->estilo() : EstiloUteis{}, this);
    dialogo.titulo = QStringLiteral("Reimpressão da venda do PDV: ") + nome;
    dialogo.modo = QStringLiteral("pnl_int_int");
    dialogo.lblint1->setText(QStringLiteral("Número do documento de venda do PDV: ") + nome);
    dialogo.lblint2->hide();
    dialogo.edtInt2->hide();
    if (dialogo.exec() != QDialog::Accepted)
        return;

    const CupomOutroPdv cupom = Le_Cupom_Outro_Pdv(pdv_, dialogo.inteiro1(), outro);
    if (cupom.situacao == SituacaoCupomOutroPdv::NaoLocalizado) {
        Dialogos().Mensagem(QStringLiteral("Número da venda não localizada."));
        return;
    }
    if (cupom.situacao == SituacaoCupomOutroPdv::JaReimpresso) {
        Dialogos().Mensagem(QStringLiteral("Esta venda já é um documento reimpresso."));
        return;
    }
    // Marked only now: a re-issue given up before its items must not leave
    // the next sale recorded without its stock.
    venda_.setReimpressaoOutroPdv(true);
    registro_->opcoes().preVenda = 0;
    RestauracaoVenda restauracao(venda_, *busca_, *registro_, pdv_);
    restauracao.defineStatus([this](const QString& status) { say_status_frente(status); });
    restauracao.Vende_Itens(cupom.itens);
    addItem();
    mostraItens();
    if (!venda_.vendaEmAndamento()) {
        venda_.setReimpressaoOutroPdv(false);
        return;
    }
    Aplica_Pagamento_Cupom(venda_.pagamento(), cupom);
    chama_Tela_Fechamento(QString(), 0);
}
