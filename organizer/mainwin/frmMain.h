#pragma once
// The organizer's main window. Its caption shows the current session; closing it ends the
// program.
#include "platform/forms/Form.h"

class QCloseEvent;
class QEvent;

namespace kv {

class frmMain : public forms::Form {
    Q_OBJECT
public:
    frmMain();

    // ShortTitle while the window is minimised, MainTitle otherwise.
    void UpdateMainCaption();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
};

} // namespace kv
