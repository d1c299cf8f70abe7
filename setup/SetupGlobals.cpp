/*
 * Passes each EndSetup call to the installed handler, or to FinishSetup when there is none;
 * setting an empty handler restores that.
 */
#include "setup/SetupGlobals.h"

#include "setup/SetupExit.h"

namespace kvsetup {

namespace {
EndSetupHandler& handler() {
    static EndSetupHandler h;
    return h;
}
} // namespace

void EndSetup(forms::Form* frm, int& code) {
    if (handler())
        handler()(frm, code);
    else
        FinishSetup(frm, code);
}

void setEndSetupHandler(EndSetupHandler h) {
    handler() = std::move(h);
}

} // namespace kvsetup
