#pragma once
// The small window that asks the user to wait while a workspace window opens.
#include "organizer/core/WindowRef.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace kv {

class frmProgress : public forms::Form {
    Q_OBJECT
public:
    frmProgress();

    forms::Label lblWait{this, 60,  180,
                         3795, 255, QStringLiteral("Accessing your records. Please wait...")};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
};

extern WindowRef<frmProgress> ProgressForm;

} // namespace kv
