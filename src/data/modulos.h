#pragma once
// The data modules of the running program: one instance each, created at
// start-up in a fixed order and reachable from every screen. Null until then.
class TdtmPDV;
class TdtmMerkal;
class TdtmReceber;
class TdtmNFE;

extern TdtmPDV* dtmPDV;
extern TdtmMerkal* dtmMerkal;
extern TdtmReceber* dtmReceber;
extern TdtmNFE* dtmNFE;
