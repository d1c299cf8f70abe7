#pragma once
// What every benchmark program sets up before its application is made.
#include <QByteArray>
#include <QtGlobal>

namespace kvbench {

// The offscreen desktop, unless a platform is chosen.
inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace kvbench
