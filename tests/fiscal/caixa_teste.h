#pragma once
// Fixture of the counter-cash tests: an upgraded local database (made once
// per run and copied for each test), the counter cash switched on, a fixed
// clock and the device fixture's recording printer.
#include "base/relogio.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"
#include "dispositivo_teste.h"
#include "support/banco_teste.h"
#include "util/aplicacao_qt.h"

#include <QFile>
#include <memory>

class CaixaTeste : public DispositivoTeste {
protected:
    void SetUp() override
    {
        garanteAplicacao();  // the utility module loads pictures
        DispositivoTeste::SetUp();
        instalaRelogio(&relogio);
        instalaEsperador(&relogio);
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        Grava_Valor_Referencia(*pdv, "edtCaixaBalcao", "B", true);
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    void TearDown() override
    {
        pdv.reset();
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
        DispositivoTeste::TearDown();
    }

    void insere(const QString& tabela, const QStringList& pares) { pdv->INSERTFILE(tabela, pares); }
    QStringList coluna(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }

    RelogioFalso relogio{QDateTime(QDate(2024, 1, 15), QTime(8, 30, 0))};
    std::unique_ptr<TdtmPDV> pdv;

private:
};
