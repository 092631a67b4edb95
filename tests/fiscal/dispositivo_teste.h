#pragma once
// Fixture of the device-layer tests: a temporary program folder, scripted
// dialogs and a recording component in place of the simulated printer.
#include "base/dialogos.h"
#include "ecf_gravador.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

class DispositivoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = qgetenv("MERKAL_PDV_HOME");
        qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
        Instala_Dialogos(&dialogos);
        auto g = std::make_unique<EcfGravador>();
        ecf = g.get();
        libAcbrEcf().defineComponente(std::move(g));
    }
    void TearDown() override
    {
        Instala_Dialogos(nullptr);
        qputenv("MERKAL_PDV_HOME", anterior_);
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    EcfGravador* ecf = nullptr;

private:
    QByteArray anterior_;
};
