#pragma once
// The required entries of a form's save: each missing one is noted in order and the last one
// noted is the one reported ("Error while save"), with the focus moved to its control.
#include <QString>

class QWidget;

namespace kv {

class RequiredEntries {
public:
    void check(bool missing, const char* name, QWidget& control);
    // True when nothing was missing; otherwise the box is shown and the focus moved.
    bool complete() const;

private:
    QString m_name;
    QWidget* m_control = nullptr;
};

// Credits as the course forms take them: one digit.
bool IsOneDigit(const QString& credits);

} // namespace kv
