// The list of what a test program skipped, and why (skiplist.h), as a test
// program writes it: the probe (skiplist_probe.cpp), a program of one case
// that skips, runs with a folder of the test's for its list.
#include "filebytes.h"
#include "skiplist_probe.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace pellidor;

namespace {

// The probe, by its path in the build (tests/CMakeLists.txt names it).
QString probePath()
{
    return qEnvironmentVariable("PELLIDOR_SKIP_LIST_PROBE");
}

struct ProbeRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output; // what it printed, its errors too
};

// Runs the probe to its end, its list of skips going into `listFolder`.
ProbeRun runProbe(const QString& listFolder)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELLIDOR_SKIP_LIST_DIR"), listFolder);
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(probePath(), {});
    ProbeRun run;
    run.finished = probe.waitForFinished(-1) && probe.exitStatus() == QProcess::NormalExit;
    run.exitCode = probe.exitCode();
    run.output = probe.readAll();
    return run;
}

// The probe's list: the program, the case and why, on one line.
QByteArray probeList()
{
    return QByteArray("skiplist_probe  ") + test::kProbeSuite + '.' + test::kProbeCase + "  skipped: " +
           test::kProbeSkipReason + '\n';
}

class SkipList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(probePath().isEmpty()) << "PELLIDOR_SKIP_LIST_PROBE names no probe";
        ASSERT_TRUE(lists_.isValid());
    }

    QTemporaryDir lists_;
};

} // namespace

// A skipped case is named in the program's list with the reason it gave.
TEST_F(SkipList, NamesEachSkippedCaseWithItsReason)
{
    const ProbeRun run = runProbe(lists_.path());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(test::readFileBytes(lists_.filePath(QStringLiteral("skiplist_probe.txt"))), probeList());
    EXPECT_TRUE(run.output.contains(QByteArray(test::kProbeSkipReason))) << run.output.toStdString();
}

// A list that cannot be written is said to be missing: here a full disk
// refuses its bytes, which go out only when the list is closed.
TEST_F(SkipList, SaysWhenTheListCannotBeWritten)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), lists_.filePath(QStringLiteral("skiplist_probe.txt"))));
    const ProbeRun run = runProbe(lists_.path());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QByteArray said = "Cannot write the list of skipped cases into " + QFile::encodeName(lists_.path());
    EXPECT_TRUE(run.output.contains(said)) << run.output.toStdString();
}
