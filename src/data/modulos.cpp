/*
 * Storage for the four module pointers, all starting null.
 */
#include "data/modulos.h"

TdtmPDV* dtmPDV = nullptr;
TdtmMerkal* dtmMerkal = nullptr;
TdtmReceber* dtmReceber = nullptr;
TdtmNFE* dtmNFE = nullptr;
