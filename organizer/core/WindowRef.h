#pragma once
// A reference to one of the organizer's windows: the window exists once and is created the
// first time the reference is used. A window that has been deleted is created anew on the
// next use.
#include <QPointer>

namespace kv {

template <class W> class WindowRef {
public:
    W& operator()() {
        if (!m_window)
            m_window = new W();
        return *m_window;
    }
    // The window when it exists; nullptr otherwise (never creates it).
    W* loaded() const { return m_window.data(); }

private:
    QPointer<W> m_window;
};

} // namespace kv
