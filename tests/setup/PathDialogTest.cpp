/*
 * Works the destination dialog through its controls and reads the outcome from Result, Chosen and
 * Loaded. DestDir has to be set before Load or Show, which fill the text box and the folder list
 * from it. A refused or unconfirmed folder leaves the dialog loaded, so one dialog can be tried
 * with several paths in turn.
 */
#include "setup/PathDialog.h"
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"

#include <gtest/gtest.h>

using kvtest::q;
using namespace kvsetup;

namespace {

class PathDialog : public kvtest::SetupTest {};

TEST_F(PathDialog, AMissingDestinationStillShowsOverItsDriveRoot) {
    DestDir = q("C:\\Not Yet\\Kestrova\\");
    frmPath dialog(q("D"));
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), q("Change Directory"));
    EXPECT_EQ(dialog.txtPath.Text(), q("C:\\Not Yet\\Kestrova\\"));
    // The folder does not exist, so the list falls back to the root of its drive while the text
    // keeps the full path.
    EXPECT_EQ(dialog.dirDirs.Path(), q("C:\\"));
    EXPECT_EQ(dialog.drvDrives.Text(), q("c:"));
    // The drives of the machine: C: and Z: at least.
    QStringList drives;
    for (int i = 0; i < dialog.drvDrives.ListCount(); ++i)
        drives << dialog.drvDrives.List(i);
    EXPECT_TRUE(drives.contains(q("c:")) && drives.contains(q("z:")));
}

TEST_F(PathDialog, TheFolderListFollowsAChosenFolder) {
    QDir().mkpath(c + q("/Apps/Kestrova"));
    DestDir = q("C:\\APPS\\");
    frmPath dialog(q("D"));
    dialog.Load();
    // The list shows the name as spelled on the disk, Apps, although DestDir says APPS.
    EXPECT_EQ(dialog.dirDirs.Path(), q("C:\\Apps"));
    EXPECT_EQ(dialog.txtPath.Text(), q("C:\\APPS\\")); // as chosen before
    // c:\, Apps, then its folder Kestrova.
    ASSERT_EQ(dialog.dirDirs.ListCount(), 3);
    // Index 2 is Kestrova. Setting it acts like a choice by the user: the list moves there and the
    // text box follows.
    dialog.dirDirs.setListIndex(2);
    EXPECT_EQ(dialog.dirDirs.Path(), q("C:\\Apps\\Kestrova"));
    EXPECT_EQ(dialog.txtPath.Text(), q("C:\\Apps\\Kestrova"));
}

TEST_F(PathDialog, ANewFolderIsConfirmedAndTheSourceTreeRefused) {
    SourceDir = q("C:\\SETUP\\DISK1\\");
    DestDir = q("C:\\KV\\");
    frmPath dialog(q("D"));
    dialog.Show();
    dialog.txtPath.setText(q("C:\\New Place"));
    machine.answers = {vb::vbNo};
    dialog.cmdOK.click();
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_EQ(machine.boxes.back().prompt,
              q("The destination directory:\n\nC:\\New Place\\\n\ndoes not exist.  Do you want "
                "the directory to be created?"));
    // This folder is not inside DISK1 but beside it, under the same C:\SETUP, and is refused all
    // the same: even with Yes waiting as the answer the dialog stays open.
    dialog.txtPath.setText(q("C:\\SETUP\\APP"));
    machine.answers = {vb::vbYes};
    dialog.cmdOK.click();
    EXPECT_TRUE(dialog.Loaded());
    dialog.txtPath.setText(q("C:\\New Place"));
    machine.answers = {vb::vbYes};
    dialog.cmdOK.click();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(dialog.Result, 1);
    // Chosen ends in a backslash although the text typed did not.
    EXPECT_EQ(dialog.Chosen, q("C:\\New Place\\"));
}

TEST_F(PathDialog, TheSameDestinationAsksNothingAndCancelKeepsIt) {
    QDir().mkpath(c + q("/KV"));
    DestDir = q("C:\\KV\\");
    frmPath dialog(q("D"));
    dialog.Show();
    // The path equals DestDir and the folder exists, so there is nothing to confirm.
    dialog.cmdOK.click();
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_EQ(dialog.Result, 1);
    frmPath again(q("D"));
    again.Show();
    again.cmdCancel.click();
    EXPECT_EQ(again.Result, 2);
    EXPECT_TRUE(exits.empty());
}

} // namespace
