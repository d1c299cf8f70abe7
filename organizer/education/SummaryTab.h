#pragma once
// One tab of the Summary window. The window's Edit and Remove buttons reach the tab in front
// through this interface; each tab owns its page's controls and handlers.
#include <QString>

namespace kv {

class frmSummary;

class SummaryTab {
public:
    explicit SummaryTab(frmSummary& window) : window(window) {}
    virtual ~SummaryTab() = default;
    SummaryTab(const SummaryTab&) = delete;
    SummaryTab& operator=(const SummaryTab&) = delete;

    // Edit entry on this tab.
    virtual void edit() {}
    // Remove on this tab: true when the entry went (the tab has reloaded itself).
    virtual bool remove() { return false; }

protected:
    // Edit and Remove follow a chosen line (on) or a refill (off).
    void enableEntryButtons(bool on);

    frmSummary& window;
};

namespace summary {

inline QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// Money in its display form ("   $1,234.00").
QString money(long dollars);

} // namespace summary

} // namespace kv
