#pragma once
// The General Information Sheet on a machine with a fresh data file, no session in progress
// and no semester dates, on Wednesday 14 October 2026.
#include "organizer/education/frmSetup.h"
#include "tests/organizer/session/SessionFixture.h"

#include <algorithm>
#include <QAbstractItemView>

namespace kvtest {

class SetupTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        kv::SemesterDates = {};
        kv::CurrentSession.clear();
        kv::UserData = {};
        kv::SchoolData = {};
    }
    void TearDown() override {
        delete kv::SetupForm.loaded();
        SessionTest::TearDown();
    }

    kv::frmSetup& openSheet(int startPage) {
        kv::StartPage = static_cast<std::int16_t>(startPage);
        kv::frmSetup& w = kv::SetupForm();
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        return w;
    }
    static void chooseSheetTab(kv::frmSetup& w, int tab) { kvtest::chooseTab(w.SSTab1, tab); }
    static void type(QWidget& control, const QString& text) { kvtest::type(control, text); }
    static void pickWith(QWidget& control, const QDate& day) { pickDateWith(control, day); }
    static void cancelWith(QWidget& control) { cancelPickerWith(control); }
    // A key as the user types it into the box.
    static void key(QWidget& box, Qt::Key k) {
        box.setFocus();
        QTest::keyClick(&box, k);
    }
    // Picks the entry from the open drop-down list with the mouse, scrolled to it first.
    static void pickFromList(forms::ComboBox& combo, const QString& entry) {
        const int target = combo.findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        const QModelIndex item = view->model()->index(target, 0);
        view->scrollTo(item);
        // A narrow list's entries may reach past its right edge: click inside it.
        const QRect rect = view->visualRect(item);
        const QPoint at(std::min(rect.center().x(), view->viewport()->width() / 2),
                        rect.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(combo.currentIndex(), target);
    }
    // Clicks a check box where a user clicks it.
    static void tick(QWidget& check) {
        QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(6, check.height() / 2));
    }
};

} // namespace kvtest
