#include "platform/setupkit/SetupKit.h"

#include "platform/machine/Machine.h"

namespace kvstkit {

long GetWinPlatform() { return win::machine::platformKind().nt ? 1 : 2; }

long fNTWithShell() {
    const auto kind = win::machine::platformKind();
    return kind.nt && kind.newShell ? 1 : 0;
}

} // namespace kvstkit
