// The user's work survives a crash (the recovery file), a second window on the same file (the
// lock) and the questions around them.

#include "AppTestSupport.h"
#include "EndedProcess.h"

#include "mainwindow/MainWin.h"
#include "mainwindow/RecoveryWriter.h"

#include "calc/StandardCalculation.h"
#include "database/CityDatabase.h"
#include "document/BuildingSnapshot.h"
#include "document/DocumentLock.h"
#include "document/RecoveryFile.h"
#include "model/Part.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

// The edit the killed program made: the south wall grows from 30 m² to 36.4 m².
void EditWall(TMainWin& window)
{
    // The area is written as an expression whose value is 36.4, and the edit runs inside
    // ChangeBuilding under a caption; the reference cast throws if part 0 is not a TGeneralPart.
    window.ChangeBuilding(QStringLiteral("外壁(南) の編集"), [&] {
        dynamic_cast<TGeneralPart&>(*window.Building().GetPart(0)).AreaText = "3.64*10";
    });
}

// Runs the standard calculation directly, outside any dialog, and prints five results with 21
// significant digits, so that comparing two strings compares the doubles exactly.
std::string Results(TMainWin& window, TBuilding& building)
{
    TCityDatabase cities;
    cities.SetPath(window.AppData().CityListDir());
    const TStandardCalcResult r = RunStandardCalculation(building, window.AllMaterialDB(), cities);
    std::ostringstream out;
    out.precision(21);
    out << r.AverageHeatTransferCoefficient << ' ' << r.AverageInsolationHeatCoefficientSummer << ' '
        << r.AverageInsolationHeatCoefficientWinter << ' ' << r.Area << ' ' << r.HeatLoss;
    return out.str();
}

// The killed program of RecoveryAfterKill: it opens the house, makes the edit and waits for the
// kill. It runs only when that test starts it.
TEST(RecoveryChild, EditsAndWaitsToBeKilled)
{
    // Only RecoveryAfterKill sets this variable, so an ordinary test run skips this test.
    const char* file = std::getenv("KALVORA_TEST_RECOVERY_FILE");
    if (!file)
        GTEST_SKIP() << "started by DocumentSafetyTest.RecoveryAfterKill";
    TScriptedPrompts prompts;
    TMainWin window;
    window.show();
    ASSERT_TRUE(window.OpenFile(QString::fromUtf8(file)));
    EditWall(window);
    QElapsedTimer waited;
    waited.start();
    // Waits up to 120 s with the event loop running; the parent kills the process well before
    // that.
    while (waited.elapsed() < 120'000)
        QTest::qWait(50);
}

class DocumentSafetyTest : public AppTest {
protected:
    DocumentSafetyTest()
    {
        // The file sits in a folder whose name has Japanese characters and a blank.
        house = home.path() / "設計 中" / "小さな家.kvrb";
        fs::create_directories(house.parent_path());
        WriteSmallHouse(house);
    }

    // A recovery file left by a program that has ended.
    fs::path WriteLeftRecovery(const fs::path& fileName, const std::string& title, TMainWin& source)
    {
        TRecoveryInfo info;
        // The id of an ended process on this host marks the file as left behind rather than as
        // belonging to a running program.
        info.Process = {EndedProcessId(), TProcessIdentity::Current().Host, 0};
        info.FileName = fileName;
        info.Title = title;
        info.SavedAt = "2026/12/13 10:20:30";
        // The path is derived from the same identity that is stored in the file.
        const fs::path path = RecoveryFileName(home.path(), info.Process);
        TBuildingFile file;
        file.Building = &source.Building();
        file.AllMaterialDB = &source.AllMaterialDB();
        file.IsChangeProperty = false;
        // The saved text is the source window's building as it is now, edits included.
        WriteRecoveryFile(path, info, file.SaveToText());
        return path;
    }

    fs::path house;
};

TEST_F(DocumentSafetyTest, RecoveryAfterKill)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Child and test share one home folder, so the recovery folder and the lock are the same for
    // both; the offscreen platform lets the child show its window without a display.
    environment.insert(QStringLiteral("KALVORA_HOME"), Q(home.path()));
    environment.insert(QStringLiteral("KALVORA_TEST_RECOVERY_FILE"), Q(house));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child is this same test program, filtered down to RecoveryChild.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryChild.EditsAndWaitsToBeKilled")});
    ASSERT_TRUE(child.waitForStarted());
    // The child's recovery file is looked for under its pid and this host, with start 0.
    const fs::path recovery = RecoveryFileName(home.path(), {child.processId(), TProcessIdentity::Current().Host, 0});
    QElapsedTimer waited;
    waited.start();
    // Polls until the file appears, 90 s pass, or the child stops running early.
    while (!fs::exists(recovery) && waited.elapsed() < 90'000 && child.state() == QProcess::Running)
        QTest::qWait(100);
    // On failure the child's output is printed to show why it wrote nothing.
    ASSERT_TRUE(fs::exists(recovery)) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(FindLockHolder(house)) << "the killed program had the file open";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    // Kept to prove below that restoring does not write the house file.
    const std::string fileBefore = FileBytes(house);

    // What the killed program should have had: the house with the same edit.
    std::string expectedSnapshot, expectedResults;
    {
        // The expected state is built in its own scope, so this window is destroyed before the
        // restoring window is created.
        TMainWin expected;
        ASSERT_TRUE(expected.OpenFile(Q(house)));
        EditWall(expected);
        expectedSnapshot = TakeBuildingSnapshot(expected.Building());
        expectedResults = Results(expected, expected.Building());
    }

    // One Yes answers the single restore question asked when the window is shown.
    prompts.Answers = {QMessageBox::Yes};
    TMainWin window;
    window.show();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].contains(QStringLiteral("建物: 小さな家"))) << prompts.Messages[0].toStdString();
    EXPECT_TRUE(prompts.Messages[0].contains(QStringLiteral("記録日時: ")));
    EXPECT_TRUE(prompts.Messages[0].contains(Q(house)));

    // An unsaved document under its own file name, with the killed program's lock taken over.
    EXPECT_EQ(window.FileName(), Q(house));
    EXPECT_TRUE(window.IsChange());
    EXPECT_FALSE(window.IsReadOnly());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[小さな家] *"));
    EXPECT_EQ(TakeBuildingSnapshot(window.Building()), expectedSnapshot);
    EXPECT_EQ(Results(window, window.Building()), expectedResults);
    EXPECT_EQ(FileBytes(house), fileBefore);
    // The left recovery file is consumed, and the window keeps its own file for the restored
    // changes.
    EXPECT_FALSE(fs::exists(recovery));
    EXPECT_TRUE(fs::exists(window.Recovery().FileName()));

    // Saving writes the original file; the recovery file goes with the unsaved changes.
    const std::string saved = TakeBuildingSnapshot(window.Building());
    window.SaveAction->trigger();
    EXPECT_FALSE(window.IsChange());
    EXPECT_FALSE(fs::exists(window.Recovery().FileName()));
    // A fresh window reopens the file to check what the save wrote.
    TMainWin reopened;
    ASSERT_TRUE(reopened.OpenFile(Q(house)));
    EXPECT_EQ(TakeBuildingSnapshot(reopened.Building()), saved);
}

TEST_F(DocumentSafetyTest, TheRecoveryQuestionRestoresDiscardsOrKeeps)
{
    // Pairs each answer to the restore question with whether the building comes back and whether
    // the left file stays: Yes restores and removes it, No removes it without restoring, Cancel
    // restores nothing and keeps it.
    struct TCase {
        QMessageBox::StandardButton answer;
        bool isRestored;
        bool isKept;
    };
    for (const TCase& c : {TCase{QMessageBox::Yes, true, false}, TCase{QMessageBox::No, false, false},
                           TCase{QMessageBox::Cancel, false, true}}) {
        SCOPED_TRACE(c.answer);
        fs::path left;
        {
            TMainWin source;
            source.show();
            ASSERT_TRUE(source.OpenFile(Q(house)));
            EditWall(source);
            // An empty file name makes the left file describe a building that was never saved.
            left = WriteLeftRecovery({}, "新しい家", source);
        }
        prompts.Answers = {c.answer};
        TMainWin window;
        window.show();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages.takeFirst().contains(QStringLiteral("(まだ保存されていない建物)")));
        EXPECT_EQ(fs::exists(left), c.isKept);
        // A building that never had a file comes back untitled and unsaved.
        EXPECT_EQ(window.FileName(), QString());
        EXPECT_EQ(window.IsChange(), c.isRestored);
        EXPECT_EQ(window.Building().PartCount() > 0, c.isRestored);
        // A restored document has unsaved changes, so closing asks to save; No discards them.
        if (c.isRestored)
            prompts.Answers = {QMessageBox::No};
        window.close();
        // Every scripted answer must be used up, so closing asked exactly when something was
        // restored.
        EXPECT_TRUE(prompts.Answers.empty());
        prompts.Messages.clear();
        // Clearing the recovery folder leaves the next case with only the file it writes itself.
        fs::remove_all(RecoveryDir(home.path()));
    }
}

TEST_F(DocumentSafetyTest, ADamagedRecoveryFileIsReportedAndKeptAside)
{
    fs::create_directories(RecoveryDir(home.path()));
    const fs::path damaged = RecoveryFileName(home.path(), {EndedProcessId(), TProcessIdentity::Current().Host, 0});
    // A few bytes that do not make a valid recovery file.
    std::ofstream(damaged) << "KVRBCONT broken";
    prompts.Answers = {QMessageBox::Ok};
    TMainWin window;
    window.show();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].contains(QStringLiteral("復元用のファイルが壊れている")));
    EXPECT_FALSE(fs::exists(damaged));
    // The damaged file is renamed aside with a suffix, not deleted.
    EXPECT_TRUE(fs::exists(damaged.string() + ".damaged"));
    EXPECT_FALSE(window.IsChange());
}

TEST_F(DocumentSafetyTest, AFileAnotherProgramHasOpenIsOpenedReadOnlyAndSavedOnlyUnderAnotherName)
{
    // The lock of another running program of this host (the one that runs the tests).
    std::ofstream(TDocumentLock::LockFileName(house)) << "Kalvora lock\npid=" << getppid()
                                                      << "\nhost=" << TProcessIdentity::Current().Host
                                                      << "\nstart=0\nuser=someone\nsince=2026/12/13 09:00:00\n";
    // The file must stay byte for byte as it is through every save below.
    const std::string original = FileBytes(house);
    TMainWin window;
    window.show();
    // No declines opening read-only, so nothing is opened.
    prompts.Answers = {QMessageBox::No};
    EXPECT_FALSE(window.OpenFile(Q(house)));
    EXPECT_EQ(window.FileName(), QString());
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString said = QStringLiteral("「小さな家.kvrb」は他のカルボラで開かれています。\n（") +
                         QString::fromStdString(TProcessIdentity::Current().Host) +
                         QStringLiteral(" の someone、2026/12/13 09:00:00 から）");
    // Only the start is compared, because the message goes on past it.
    EXPECT_EQ(prompts.Messages.takeFirst().left(said.size()), said);

    // Yes opens the file read-only.
    prompts.Answers = {QMessageBox::Yes};
    ASSERT_TRUE(window.OpenFile(Q(house)));
    prompts.Messages.clear();
    EXPECT_TRUE(window.IsReadOnly());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[小さな家](読み取り専用)"));
    EditWall(window);

    // Ctrl+S asks for another name; the file the other program has open is refused as that name.
    const fs::path copy = house.parent_path() / "小さな家 2.kvrb";
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    // The save dialog is first given the locked file, which is refused, and then the copy, which
    // the second save uses.
    prompts.FileNames = {Q(house), Q(copy)};
    window.SaveAction->trigger();
    // The first save shows two messages: overwriting is refused, then the locked name chosen in
    // the save dialog is refused.
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].contains(QStringLiteral("読み取り専用で開いているため、上書き保存できません")));
    EXPECT_TRUE(prompts.Messages[1].contains(QStringLiteral("他のカルボラで開かれているため、保存できません")));
    // The refused save leaves the document read-only and the house untouched.
    EXPECT_TRUE(window.IsReadOnly());
    EXPECT_EQ(FileBytes(house), original);
    window.SaveAction->trigger();
    EXPECT_EQ(window.FileName(), Q(copy));
    EXPECT_FALSE(window.IsReadOnly());
    EXPECT_FALSE(window.IsChange());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ[小さな家 2]"));
    EXPECT_EQ(FileBytes(house), original);
    // Saving under the copy's name leaves read-only mode and takes that file's lock.
    EXPECT_TRUE(FindLockHolder(copy));

    // The lock goes with the document: on a new document, on closing.
    prompts.Answers.clear();
    prompts.Messages.clear();
    // A new document releases the copy's lock; reopening takes it again and closing releases it.
    window.NewAction->trigger();
    EXPECT_FALSE(FindLockHolder(copy));
    ASSERT_TRUE(window.OpenFile(Q(copy)));
    EXPECT_TRUE(FindLockHolder(copy));
    window.close();
    EXPECT_FALSE(FindLockHolder(copy));
    // With no unsaved changes, neither the new document nor closing asked anything.
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

} // namespace
