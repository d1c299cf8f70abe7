/*
 * Checks the order in which focus handlers run, how TabIndex steers the Tab key, and how control
 * arrays pass an index to shared handlers. The focus tests append to one list from several
 * handlers, so the list shows how one control's loss and another's gain interleave. Another test
 * deletes a window while one of its controls has the focus.
 */
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <utility>

namespace {

using kvtest::FormFixture;

TEST_F(FormFixture, GotFocusAndLostFocusFollowTheFocusAndTabIndex) {
    forms::TextBox a(&form, 120, 120, 2000, 300);
    forms::TextBox b(&form, 120, 600, 2000, 300);
    forms::CommandButton c(&form, 120, 1200, 1290, 375, QStringLiteral("&Apply"));
    QStringList seen;
    a.onGotFocus = [&] { seen << "a+"; };
    a.onLostFocus = [&] { seen << "a-"; };
    b.onGotFocus = [&] { seen << "b+" + QString::number(b.SelStart()); };
    b.onLostFocus = [&] { seen << "b-"; };
    c.onGotFocus = [&] { seen << "c+"; };
    for (forms::TextBox* box : {&a, &b})
        box->show();
    c.show();
    EXPECT_EQ(a.TabIndex(), 0);
    EXPECT_EQ(c.TabIndex(), 2);

    c.setTabIndex(1); // a, c, b
    // Moving c to place 1 pushes b from 1 to 2, so Tab now goes from a to c to b.
    EXPECT_EQ(b.TabIndex(), 2);
    a.SetFocus();
    QTest::keyClick(a.editor(), Qt::Key_Tab);
    QTest::keyClick(&c, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b.editor());
    // The handler runs once the box has taken the focus (tabbing in selects the text), so
    // what it sets stands.
    b.setText(QStringLiteral("12"));
    b.onGotFocus = [&] {
        seen << "b+";
        b.setSelStart(0);
    };
    a.SetFocus();
    QTest::keyClick(a.editor(), Qt::Key_Tab);
    QTest::keyClick(&c, Qt::Key_Tab);
    // Tabbing in selects the text "12", and the handler's SelStart then clears that selection.
    // Were the handler to run first, the selection would survive it.
    EXPECT_EQ(b.SelStart(), 0);
    EXPECT_EQ(b.SelLength(), 0);
    // The button c has no LostFocus handler, so nothing stands between c+ and b+. The b- comes
    // from the second a.SetFocus.
    EXPECT_EQ(seen, QStringList({"a+", "a-", "c+", "b+0", "b-", "a+", "a-", "c+", "b+"}));

    b.setEnabled(false);
    EXPECT_THROW(b.SetFocus(), vb::RuntimeError);
}

// A window whose controls' handlers reach each other, as designed windows do.
struct frmPair : forms::Form {
    frmPair() : Form(QStringLiteral("frmPair"), QStringLiteral("KVWindowClass")) {
        // The members are built before this body runs, so their addresses are valid. The
        // init-captures copy the pointer, so the handlers do not depend on the loop's variables.
        for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            self->onGotFocus = [other = other] { other->setText(QStringLiteral("x")); };
            self->onLostFocus = [other = other] { other->setText(QString()); };
        }
    }
    forms::TextBox a{this, 0, 0, 1500, 300};
    forms::TextBox b{this, 0, 400, 1500, 300};
};

TEST_F(FormFixture, AWindowClosedWithAFocusedControlRunsNoHandlerOfItsRemains) {
    // Members are destroyed in reverse order, b before a. Focusing each in turn covers a focused
    // box that goes first and one that goes while its partner is already gone.
    for (bool focusSecond : {false, true}) {
        auto* frm = new frmPair;
        frm->show();
        QApplication::setActiveWindow(frm);
        (focusSecond ? frm->b : frm->a).SetFocus();
        delete frm; // the sanitizers see any handler that touches a control already gone
    }
}

TEST_F(FormFixture, ControlArrayHandlersGetTheIndex) {
    forms::ControlArray<forms::Label> lblNavigator;
    QList<int> clicked;
    lblNavigator.add(0, &form, 120, 120, 2055, 525, QStringLiteral("General"));
    // Binding also reaches elements added later: index 2 joins after this line and still reports
    // its clicks.
    lblNavigator.bind(&forms::Label::onClick, [&](int index) { clicked << index; });
    lblNavigator.add(2, &form, 120, 1320, 2055, 525, QStringLiteral("Summary"));
    lblNavigator.forEach([](int, forms::Label& l) { l.show(); });

    QTest::mouseClick(&lblNavigator[2], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&lblNavigator[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked, QList<int>({2, 0}));
    EXPECT_EQ(lblNavigator.Count(), 2);
    // UBound is the highest index, not the count. Index 1 is a gap, so reading it fails, as does
    // adding index 2 twice.
    EXPECT_EQ(lblNavigator.UBound(), 2);
    EXPECT_THROW(lblNavigator[1], vb::RuntimeError);
    EXPECT_THROW(lblNavigator.add(2, &form, 0, 0, 15, 15), vb::RuntimeError);

    // Handlers with arguments keep them by reference.
    forms::ControlArray<forms::TextBox> tbxShdFrom;
    tbxShdFrom.add(1, &form, 120, 2000, 1000, 300);
    tbxShdFrom.bind(&forms::TextBox::onKeyPress, [](int index, int& keyAscii) {
        if (index == 1)
            keyAscii = 0;
    });
    tbxShdFrom[1].show();
    QTest::keyClick(tbxShdFrom[1].editor(), Qt::Key_A);
    EXPECT_EQ(tbxShdFrom[1].Text(), QString());
}

} // namespace
