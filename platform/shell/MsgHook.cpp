/*
 * Keeps a list of every living hook and passes a window's message to those attached to that window
 * that intercept it. Hooks enter the list when constructed and leave it when destroyed, so it
 * holds no dangling pointers.
 */
#include "platform/shell/MsgHook.h"

#include <algorithm>
#include <QPointer>
#include <vector>

namespace {
std::vector<forms::MsgHook*>& hooks() {
    static std::vector<forms::MsgHook*> list;
    return list;
}
} // namespace

namespace win {

bool deliverMessage(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    // A handler may show a box, unload its window and so delete hooks while this runs.
    std::vector<QPointer<forms::MsgHook>> targets;
    // An unattached hook has window 0, so a message to window 0 must match none.
    for (forms::MsgHook* h : hooks())
        if (h->HwndHook() == hwnd && hwnd != 0 && h->isIntercepted(message))
            targets.emplace_back(h);
    bool delivered = false;
    for (const QPointer<forms::MsgHook>& h : targets) {
        if (!h)
            continue;
        // Set before the signal, so an intercepting hook counts even when nothing is connected to
        // it.
        delivered = true;
        emit h->Message(message, wParam, lParam);
    }
    return delivered;
}

} // namespace win

namespace forms {

MsgHook::MsgHook(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
    hooks().push_back(this);
}

MsgHook::~MsgHook() {
    auto& list = hooks();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void MsgHook::setMessage(unsigned message, bool intercept) {
    if (intercept)
        m_messages.insert(message);
    else
        m_messages.remove(message);
}

} // namespace forms
