// Message boxes drawn by the dialogs themselves: the text whole, over a row
// of buttons that fits under it, the first one the default.
#include <gtest/gtest.h>

#include "platform/plat_dialog.h"

namespace {

TEST(DialogBoxTest, TextOverButtonsSizedToFit) {
    plat::Dialog d =
        plat::MakeMessageBoxDialog("About passwords", "Given passwords don't match.\n", {{1, "OK"}});
    EXPECT_EQ(d.caption, "About passwords");
    EXPECT_EQ(d.resource, plat::DLG_MESSAGE_BOX);
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].kind, plat::DLG_LABEL);
    EXPECT_EQ(d.controls[0].text, "Given passwords don't match.\n");
    const plat::DlgControl& ok = d.controls[1];
    EXPECT_EQ(ok.kind, plat::DLG_DEFBUTTON);
    EXPECT_EQ(ok.id, 1);
    // The text's 28 characters (7 pixels each) fit across.
    EXPECT_GE(d.width * plat::DLG_UNIT_X, 28 * 7);
    EXPECT_GE(ok.y * plat::DLG_UNIT_Y, d.controls[0].y * plat::DLG_UNIT_Y + 2 * 13)
        << "buttons under both lines";
    EXPECT_LE(ok.y + ok.h, d.height);

    plat::Dialog three =
        plat::MakeMessageBoxDialog("Torvash", "Go on?", {{6, "Yes"}, {7, "No"}, {2, "Cancel"}});
    ASSERT_EQ(three.controls.size(), 4u);
    EXPECT_EQ(three.controls[1].kind, plat::DLG_DEFBUTTON);
    EXPECT_EQ(three.controls[2].kind, plat::DLG_BUTTON);
    EXPECT_EQ(three.controls[3].id, 2);
    EXPECT_GE(three.controls[1].x, 0);
    EXPECT_LE(three.controls[3].x + three.controls[3].w, three.width);
    for (size_t i = 2; i < 4; ++i)
        EXPECT_GT(three.controls[i].x, three.controls[i - 1].x + three.controls[i - 1].w) << "side by side";
}

} // namespace
