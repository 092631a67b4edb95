#include "app/primeira_ativacao.h"

#include "app/tfrm_principal.h"
#include "base/dialogos.h"
#include "checkout/clube_cresce_vendas.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/modulos.h"
#include "tef/tfrm_tef_select.h"
#include "util/erros_de_sistema.h"
#include "util/tger_uteis.h"

#include <stdexcept>

namespace {

const char* const SEM_MERKAL = "Não foi possivel conexão com o banco de dados do MERKAL.";

bool Conecta_Loja(Tger_uteis& ger, TdtmMerkal& merkal)
{
    return merkal.dtmConectBanco(true, ger.Busca_Valor_Referencia(QStringLiteral("edt_path_BD_Merkal"),
                                                                  QStringLiteral("S")).toString());
}

}  // namespace

void Primeira_Ativacao_Bancos(Tger_uteis* ger, TdtmMerkal* merkal, TdtmPDV* pdv)
{
    // A card transaction a crash left unconfirmed is settled as soon as the
    // program starts (the till settles it again when it opens).
    if (pdv) {
        TfrmTEFSelect tef(*pdv);
        if (tef.tef())
            tef.tef()->Verifica_Transacao_Pendente();
        if (tef.sitef())
            tef.sitef()->Verifica_Transacao_Pendente(QStringLiteral("TODOS"));
    }
    if (!ger || !merkal)
        return;
    ger->Selecionar_opcoes_Liberadas_do_Sistema();
    ger->Tratar_forms_NFCE_interno_Desativado(QStringLiteral("Criar"));

    if (ger->Busca_Valor_Referencia(QStringLiteral("edtPermiteCons_Produto"), QStringLiteral("B")).toBool()) {
        if (Conecta_Loja(*ger, *merkal)) {
            Dialogos().Aguarde(QStringLiteral("CRIAR"), QStringLiteral("Montando consulta de produtos."));
            // The wait box closes even when the look-up cannot be built.
            struct FechaAguarde {
                ~FechaAguarde() { Dialogos().Aguarde(QStringLiteral("Fechar"), QString()); }
            } fecha;
            ger->Busca_dados_padrao(QStringLiteral("SO_MONTA_PRODUTO"));
        } else {
            Dialogos().Confirma(QString::fromUtf8(SEM_MERKAL), QString(), 3);
        }
    }

    if (!Conecta_Loja(*ger, *merkal)) {
        Dialogos().Confirma(QString::fromUtf8(SEM_MERKAL), QString(), 3);
        return;
    }
    if (merkal->Configuracao_Sim(QStringLiteral("chkCresceVendas"))) {
        if (ger->Busca_Valor_Referencia(QStringLiteral("edtPdvCresceVendas"), QStringLiteral("I")).toLongLong() > 0)
            // The settings are read again at every request to the club's manager.
            Instala_Clube_Cresce_Vendas(std::make_unique<ClubeCresceVendas>([merkal] {
                if (!dtmPDV)
                    throw std::runtime_error("banco de dados do PDV não conectado");
                return Configuracao_Clube(*dtmPDV, *merkal);
            }));
        else
            Dialogos().Confirma(QStringLiteral("Config do Numero do PDV - Clube de desconto Não informado."), QString(), 3);
    }
}

void Primeira_Ativacao(TfrmPrincipal& principal, Tger_uteis* ger, TdtmMerkal* merkal)
{
    // Runs before the event loop, where nothing else would catch an error: each
    // part is reported like any other error and the window still comes up.
    auto protegido = [&principal](const auto& parte) {
        try {
            parte();
        } catch (...) {
            erros_de_sistema(&principal, std::current_exception());
        }
    };
    protegido([&] { Primeira_Ativacao_Bancos(ger, merkal, dtmPDV); });
    protegido([&] { principal.AjustarImagensBotao(); });
    protegido([&] { principal.IniciaPapelDeParede(); });
    principal.setPrimeiraAtivacao(false);
}
