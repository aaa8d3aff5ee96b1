// The seam once the program ends with no one there to answer: the installed seam is not reached,
// what would have been shown or asked is said on the standard error, and every question gets the
// answer that does nothing.

#include "model/Platform.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace ostrel;

TEST(Platform, EndingUnattendedShowsNothingAndAnswersTheWayThatDoesNothing) {
    ScriptedPlatform installed;
    installed.answers = {Answer::Yes, Answer::Yes};
    installed.saveFiles = {QStringLiteral("chosen.txt")};
    installed.openFiles = {QStringLiteral("chosen.txt")};
    installed.folders = {QStringLiteral("frames")};
    installed.colors = {0x00FF00};
    ScopedPlatform scoped(installed);
    SetEndingUnattended(true);
    const auto attendedAgain = qScopeGuard([] { SetEndingUnattended(false); });

    testing::internal::CaptureStderr();
    Platform().MsgBox(QStringLiteral("The dip must be below 90°."));
    EXPECT_FALSE(Platform().YesNo(QStringLiteral("Save the interim results?")));
    EXPECT_EQ(Platform().YesNoCancel(QStringLiteral("Add them to the model?")), Answer::Cancel);
    EXPECT_EQ(Platform().GetSaveFile({}, QStringLiteral("Column Stats.txt")), QString());
    EXPECT_EQ(Platform().GetOpenFile({}), QString());
    EXPECT_EQ(Platform().SelectFolder(QStringLiteral("Choose the folder")), QString());
    std::uint32_t color = 0x123456;
    EXPECT_FALSE(Platform().SelectColor(color, QStringLiteral("Select a Color")));
    EXPECT_EQ(color, 0x123456u);
    EXPECT_FALSE(Platform().OpenDocument(QStringLiteral("manual.pdf")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The dip must be below 90\u00b0.\n"
              "Not asked (answered No): Save the interim results?\n"
              "Not asked (answered Cancel): Add them to the model?\n"
              "Not asked (no file chosen): where to save \"Column Stats.txt\"\n"
              "Not asked (no file chosen): which file to open\n"
              "Not asked (no folder chosen): Choose the folder\n"
              "Not asked (the colour kept): Select a Color\n"
              "Not opened: manual.pdf\n");
    EXPECT_TRUE(installed.messages.isEmpty());
    EXPECT_TRUE(installed.questions.isEmpty());
    EXPECT_TRUE(installed.colorPrompts.isEmpty());
    EXPECT_TRUE(installed.openedDocuments.isEmpty());
    EXPECT_EQ(installed.saveFiles.size(), 1u);
    EXPECT_EQ(installed.openFiles.size(), 1u);
    EXPECT_EQ(installed.folders.size(), 1u);

    // Attended again, as a window test starts each case: the installed seam is reached once more.
    SetEndingUnattended(false);
    Platform().MsgBox(QStringLiteral("Shown."));
    EXPECT_EQ(installed.messages, QStringList{QStringLiteral("Shown.")});
}
