#pragma once
// The first activation of the main window, once per run, after the modules
// exist: the enabled options, the in-program emitter check, the store
// connection for the product look-up and for the discount club (whose club
// object it makes), and the start of the wallpaper slide show. The
// card-payment forms and their pending transactions answer "not available"
// until the card services exist.
class TfrmPrincipal;
class Tger_uteis;
class TdtmMerkal;
class TdtmPDV;

// The parts that need the databases; `ger` and `merkal` may be null (nothing
// to do then); `pdv` is the till's database (its card services settle their
// pending transactions when the till opens).
void Primeira_Ativacao_Bancos(Tger_uteis* ger, TdtmMerkal* merkal, TdtmPDV* pdv = nullptr);

// All of it, ending with the window's own layout and slide show.
void Primeira_Ativacao(TfrmPrincipal& principal, Tger_uteis* ger, TdtmMerkal* merkal);
