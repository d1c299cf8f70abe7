// Any bytes go into the .reg reader. What it accepts, written back as a hive, must read
// back to the same hive and the same text.
#include "platform/registry/RegText.h"

#include <cstdint>
#include <cstdlib>

namespace rt = win::regtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    rt::Document document;
    QString error;
    if (!rt::parse(bytes, &document, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    for (const QString& root :
         {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_LOCAL_MACHINE")}) {
        rt::Hive hive;
        rt::apply(document, root, &hive);
        const QByteArray text = rt::serialize(hive, root);
        rt::Hive back;
        if (!rt::parseHive(text, root, &back, &error) || !(back == hive) ||
            rt::serialize(back, root) != text)
            std::abort();
    }
    rt::Hive hive;
    rt::parseHive(bytes, QStringLiteral("HKEY_CURRENT_USER"), &hive, &error);
    return 0;
}
