#pragma once
// The screens the main window reaches but this build may not have yet. The
// default of each method tells the operator the feature is missing (never a
// pretended success); the program installs an implementation with the screens
// it has.
#include <QString>

class QWidget;

class TelasPrincipal {
public:
    virtual ~TelasPrincipal() = default;

    // Child windows: the new window, or nullptr when there is none (the operator was told).
    virtual QWidget* CriaConfiguraGeral();            // `Tger_configura_geral`
    virtual QWidget* CriaCaixaAberturaFechamento();   // `Tcad_caixa_abertura_fechamento`
    virtual QWidget* CriaOpcoesFiscais();             // `Tmrg_opcoes_fiscais`

    // The checkout screen for checkout "01" or "02"; true when it closed
    // normally (the web update is then checked at the next idle tick).
    virtual bool EntraNoPdv(const QString& numero);

    // Idle duties. They run unattended, so their defaults show no box: the
    // import reports nothing done and the web update returns the line for the
    // main window's log.
    virtual bool AtualizarPrecos();
    virtual QString ProcuraAtualizacaoWeb(const QString& versao, const QString& cnpj);

protected:
    // "<recurso> não disponível nesta versão." through Dialogos().
    static void Avisa_Indisponivel(const QString& recurso);
};
