#pragma once
// One tab of the Current Session window. The window's four shared buttons, its tab change,
// its ClearTabFields and its unload reach the tab in front (or each changed tab) through
// this interface; each tab owns its page's controls and handlers.
#include "platform/forms/ControlArray.h"

#include <QString>

class QWidget;

namespace kv {

class frmCurrent;

class SessionTab {
public:
    SessionTab(frmCurrent& window, int index) : window(window), m_index(index) {}
    virtual ~SessionTab() = default;
    SessionTab(const SessionTab&) = delete;
    SessionTab& operator=(const SessionTab&) = delete;

    // The tab's index in SSTab1 and in TabDirty and TabLoaded.
    int index() const { return m_index; }

    // Whether New serves the tab (else New disables itself), and Remove's caption on it.
    virtual bool offersNew() const { return true; }
    virtual QString removeCaption() const { return QStringLiteral("&Remove"); }
    // The tab has come to the front.
    virtual void shown() {}
    // New: the tab's fields ready for a new entry. False when New stops before the buttons
    // follow the flags (a box has said why).
    virtual bool newEntry() { return true; }
    // Apply's work on this tab, also run for each changed tab when the window closes. False
    // when the tab's changes are not stored (a box has said why).
    virtual bool save() { return true; }
    // Remove's work once the lock and the confirmation have passed; false is a failure.
    virtual bool remove() { return true; }
    // ClearTabFields for this tab.
    virtual void clearFields() {}

protected:
    // An edit by the user: the tab holds a change; removeOff also turns Remove off.
    void markChanged(bool removeOff);
    // False while code fills the tab (the window's IsLoading).
    bool isUserChange() const;

    frmCurrent& window;

private:
    int m_index;
};

namespace tabs {

// A designed caption.
inline QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// A control array made of `make(array, i)` for i from first to last.
template <class T, class Make> forms::ControlArray<T> controls(int first, int last, Make make) {
    forms::ControlArray<T> array;
    for (int i = first; i <= last; ++i)
        make(array, i);
    return array;
}

inline const char* const DayNames[] = {"",         "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
inline const char* const DayPrefixes[] = {"", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

} // namespace tabs

} // namespace kv
