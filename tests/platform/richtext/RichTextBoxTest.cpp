/*
 * Feeds RTF to a text box and checks what comes back as plain text, as character formats and
 * through its callbacks. Simulated keys and mouse clicks then show that a user can select but not
 * edit.
 */
#include "platform/richtext/RichTextBox.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTextBlock>
#include <QtTest/QTest>
#include <QWidget>

namespace {

class RichTextBoxTest : public ::testing::Test {
protected:
    // Declared before the box so that it is destroyed after it; the other way round the parent
    // would delete a child that is a member.
    QWidget window;
    forms::RichTextBox box{&window, 120, 120, 4000, 2000};
};

TEST_F(RichTextBoxTest, ANewTextIsOneChangeAndTheSameTextNone) {
    int changes = 0;
    box.onChange = [&] { ++changes; };
    const QString rtf = QStringLiteral("{\\rtf1 one\\par two\\par three}");
    box.setTextRTF(rtf);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.TextRTF(), rtf);
    EXPECT_EQ(box.Text(), QStringLiteral("one\ntwo\nthree"));
    box.setTextRTF(rtf);
    EXPECT_EQ(changes, 1);
    // Clearing a filled box counts as a change too.
    box.setTextRTF(QString());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.Text(), QString());
}

TEST_F(RichTextBoxTest, TheDesignedFontsShowInTheirStandIns) {
    box.setTextRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0 mono}"));
    const QTextCharFormat f = box.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Mono"));
}

TEST_F(RichTextBoxTest, TheUserSelectsButCannotChangeTheText) {
    box.setTextRTF(QStringLiteral("{\\rtf1 fixed}"));
    int pressed = 0, selections = 0;
    box.onMouseDown = [&](int button, int, int, int) { pressed += button; };
    box.onSelChange = [&] { ++selections; };
    window.show();
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.Text(), QStringLiteral("fixed"));
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    // The handler adds up button numbers and the left one is 1, so 1 means a single left press.
    EXPECT_EQ(pressed, 1);
    EXPECT_GE(selections, 1);
}

} // namespace
