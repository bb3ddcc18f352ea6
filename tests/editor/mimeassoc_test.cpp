// The desktop's per-user associations in a temporary home: the editor's
// desktop entry, the user's mimeapps.list edited without touching the user's
// other choices, and the window working on them.
#include "mimeassoc.h"

#include "assoc_window.h"
#include "filebytes.h"
#include "files.h"
#include "fulldisk.h"
#include "messages.h"
#include "namedcontrol.h"
#include "ordinaryuser.h"
#include "scopedenv.h"
#include "unreadablenames.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace pellidor;
using test::openAssoc;
using test::readFileBytes;
using test::ScopedEnv;
using test::writeFileBytes;
using testsupport::control;

namespace {

const QString kFixtures = QStringLiteral(PELLIDOR_EDITOR_FIXTURES);
const QString kProgram = QStringLiteral("/opt/Pellidor 1.0/pellidor");

// The editor's types where the MIME database gives none of the other kinds
// a type of its own: plain text and logs alone.
const EditorTypes kPlainTextOnly = editorTypes([](const QString&) { return QStringList{}; });

// Debian 12's database: of the other kinds only .js, .vbs and .reg have a
// type of their own (by the patterns, which ignore the letter case).
QStringList debianTypesOf(const QString& extension)
{
    static const QHash<QString, QString> types{{"js", "application/javascript"},
                                               {"vbs", "text/vbscript"},
                                               {"reg", "text/x-ms-regedit"}};
    const QString type = types.value(extension.toLower());
    return type.isEmpty() ? QStringList{} : QStringList{type};
}

const EditorTypes kWithScripts = editorTypes(debianTypesOf);

TEST(EditorTypes, OnlyKindsWithATypeOfTheirOwnAreTaken)
{
    struct Case {
        const char* name;
        QHash<QString, QStringList> database; // extension: types
        QStringList opened, offered;
    };
    const QStringList plain{"text/plain", "text/x-log"};
    const std::vector<Case> cases{
        {"no kind has a type", {}, plain, {}},
        {"the scripts have, each once and in the kinds' order",
         {{"reg", {"text/x-ms-regedit"}}, {"JS", {"application/javascript"}},
          {"JSE", {"application/javascript"}}, {"VBS", {"text/vbscript"}}},
         plain, {"application/javascript", "text/vbscript", "text/x-ms-regedit"}},
        {"the settings have: the editor opens them",
         {{"ini", {"text/x-ini"}}, {"scp", {"text/x-scp"}}, {"inf", {"text/x-ini"}}},
         plain + QStringList{"text/x-ini", "text/x-scp"}, {}},
        {"a script typed as a type the editor opens is not offered besides",
         {{"inf", {"text/x-inf"}}, {"bat", {"text/x-inf"}}, {"WSF", {"text/plain"}}, {"VBE", {"text/x-vbe"}}},
         plain + QStringList{"text/x-inf"}, {"text/x-vbe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorTypes types = editorTypes([&](const QString& extension) { return c.database.value(extension); });
        EXPECT_EQ(types.opened, c.opened);
        EXPECT_EQ(types.offered, c.offered);
    }
    EXPECT_EQ(kWithScripts.offered, (QStringList{"application/javascript", "text/vbscript", "text/x-ms-regedit"}));
}

// The program asks the desktop's own database: a script kind it types is
// offered under that type, whatever the database names it.
TEST(EditorTypes, TheDesktopsDatabaseTypesTheKinds)
{
    const EditorTypes types = editorTypesOfThisDesktop();
    const QMimeDatabase database;
    int typed = 0;
    for (const char* name : {"x.JS", "x.VBS", "x.reg", "x.bat"}) {
        const QList<QMimeType> matches = database.mimeTypesForFileName(name);
        if (matches.isEmpty())
            continue;
        ++typed;
        EXPECT_TRUE(types.offered.contains(matches.first().name())) << name;
    }
    EXPECT_EQ(types.opened.mid(0, 2), (QStringList{"text/plain", "text/x-log"}));
    if (typed == 0)
        GTEST_SKIP() << "this desktop's MIME database gives no script kind a type of its own";
}

TEST(DesktopEntry, ExecQuotesTheProgramPathByTheDesktopEntryRules)
{
    struct Case {
        QString program;
        QString exec; // as written in the file
    };
    // The rules' own examples: a literal backslash in a quoted argument is
    // written as four backslashes, a literal dollar sign as "\\$", a literal
    // percent sign as "%%".
    const QString shell = R"(sh -c "exec \\"\\$0\\" \\"\\$@\\"" )";
    const std::vector<Case> cases{
        {"/usr/bin/pellidor", R"("/usr/bin/pellidor" %f)"},
        {"/home/ann/My Programs/pellidor", R"("/home/ann/My Programs/pellidor" %f)"},
        {R"(/opt/say "hi"/pellidor)", R"("/opt/say \\"hi\\"/pellidor" %f)"},
        {"/opt/$HOME/`x`/pellidor", R"("/opt/\\$HOME/\\`x\\`/pellidor" %f)"},
        {R"(/opt/back\slash/pellidor)", R"("/opt/back\\\\slash/pellidor" %f)"},
        {"/opt/100% sure/pellidor", shell + R"("/opt/100%% sure/pellidor" %f)"},
        {"/opt/a=b/pellidor", shell + R"("/opt/a=b/pellidor" %f)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecValue(c.program), c.exec) << c.program.toStdString();
}

// The command line a launcher runs for an Exec value and one file, read by
// the rules alone: the string escapes undone, the arguments split and
// unquoted, then the field codes expanded. Nothing when the value breaks a
// rule.
std::optional<QStringList> launchedCommand(const QString& exec, const QString& file)
{
    const QHash<QChar, QChar> escapes{{u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'},
                                      {u'\\', u'\\'}};
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] != u'\\') {
            value += exec[i];
            continue;
        }
        if (++i == exec.size() || !escapes.contains(exec[i]))
            return std::nullopt;
        value += escapes[exec[i]];
    }
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList words;
    std::optional<QString> word;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u' ') {
            if (word)
                words << *word;
            word.reset();
        } else if (c == u'"') {
            QString quoted;
            for (++i; i < value.size() && value[i] != u'"'; ++i) {
                if (value[i] == u'\\') {
                    if (++i == value.size() || !QStringLiteral("\"`$\\").contains(value[i]))
                        return std::nullopt;
                }
                quoted += value[i];
            }
            if (i == value.size())
                return std::nullopt; // no closing quote
            word = word.value_or(QString()) + quoted;
        } else if (reserved.contains(c)) {
            return std::nullopt; // a reserved character outside quotes
        } else {
            word = word.value_or(QString()) + c;
        }
    }
    if (word)
        words << *word;
    QStringList command;
    for (const QString& each : words) {
        if (each == QStringLiteral("%f")) {
            command << file;
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < each.size(); ++i) {
            if (each[i] == u'%' && (++i == each.size() || each[i] != u'%'))
                return std::nullopt; // a field code that is not the file's
            expanded += each[i];
        }
        command << expanded;
    }
    return command;
}

// What the command runs: the program and its arguments, through "sh -c" as
// the shell would.
QStringList programRun(QStringList command)
{
    if (command.size() > 3 && command[0] == "sh" && command[1] == "-c" &&
        command[2] == R"(exec "$0" "$@")")
        command = command.mid(3);
    return command;
}

TEST(DesktopEntry, EveryProgramPathComesBackThroughTheRulesUnchanged)
{
    const QStringList programs{
        "/usr/bin/pellidor",
        "/home/ann/My Programs/pellidor",
        R"(/opt/say "hi" 'there'/pellidor)",
        R"(/opt/back\slash\\twice\/pellidor)",
        "/opt/$HOME/$(id)/`x`/pellidor",
        "/opt/100% sure/50%%/%f/pellidor",
        "/opt/a=b/c;d&e|f<g>h~i*j?k#l(m)/pellidor",
        QString::fromUtf16(u"/home/анна/Программы/pellidor"),
        "/opt/tab\there/new\nline/pellidor",
    };
    for (const QString& program : programs) {
        const QString exec = desktopExecValue(program);
        const std::optional<QStringList> command = launchedCommand(exec, "/tmp/a b.txt");
        ASSERT_TRUE(command) << exec.toStdString();
        EXPECT_EQ(programRun(*command), (QStringList{program, "/tmp/a b.txt"})) << exec.toStdString();
        EXPECT_FALSE(exec.contains(u'\n')) << "one line in the file";
    }
}

// A stand-in for the program: it writes the arguments it was given.
QString recordingProgram(const QString& folder, const QString& record)
{
    const QString path = folder + "/pellidor";
    test::writeScript(path, "printf '%s\\n' \"$0\" \"$@\" > '" + record.toUtf8() + ".part' && mv '" +
                                record.toUtf8() + ".part' '" + record.toUtf8() + "'");
    return path;
}

// GLib, the launcher of most desktops, starts the program of the entry; the
// entry passes the desktop's own validator where it is installed.
TEST(DesktopEntry, TheDesktopStartsTheProgramWhateverItsPath)
{
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "no gio on this machine";
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QTemporaryDir dir;
    for (const QString& folder : {QString("plain"), QString("100% sure"), QString("it's $HOME \"x\"")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString record = dir.filePath("arguments");
        QFile::remove(record);
        const QString program = recordingProgram(dir.filePath(folder), record);
        const QString entry = dir.filePath("lumbrix.desktop");
        writeFileBytes(entry, desktopEntryText(program, kPlainTextOnly.opened).toUtf8());
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.start(validator, {entry});
            ASSERT_TRUE(validate.waitForFinished(10000));
            EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        }
        QProcess launch;
        launch.start(gio, {"launch", entry, dir.filePath("notes.txt")});
        ASSERT_TRUE(launch.waitForFinished(10000));
        ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
        QDeadlineTimer deadline(10000); // the launched program runs on its own
        while (!QFileInfo::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(readFileBytes(record), (program + "\n" + dir.filePath("notes.txt") + "\n").toUtf8());
    }
}

class UserDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        data.set(root.filePath("data"));
        config.set(root.filePath("config"));
    }

    QString mimeApps() const { return root.filePath("config/mimeapps.list"); }
    QString entry() const { return root.filePath("data/applications/lumbrix.desktop"); }

    QTemporaryDir root;
    ScopedEnv data{"XDG_DATA_HOME"};
    ScopedEnv config{"XDG_CONFIG_HOME"};
    FreedesktopAssociation desktop{kProgram, kPlainTextOnly};
    // The editor also offered for scripts, as on Debian.
    FreedesktopAssociation scripts{kProgram, kWithScripts};
};

TEST_F(UserDesktop, TheFoldersFollowXdgOrTheHomeFolder)
{
    EXPECT_EQ(desktop.mimeAppsPath(), mimeApps());
    EXPECT_EQ(desktop.desktopEntryPath(), entry());

    ScopedEnv home("HOME");
    home.set(root.path());
    data.unset();
    config.set("relative/config"); // not absolute: ignored
    EXPECT_EQ(desktop.mimeAppsPath(), root.filePath(".config/mimeapps.list"));
    EXPECT_EQ(desktop.desktopEntryPath(), root.filePath(".local/share/applications/lumbrix.desktop"));
}

TEST_F(UserDesktop, AssociatingWritesTheDesktopEntry)
{
    desktop.AssociateEditor();
    const QList<QByteArray> lines = readFileBytes(entry()).split('\n');
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Lumbrix plain text",
                             R"(Exec="/opt/Pellidor 1.0/pellidor" %f)",
                             "MimeType=text/plain;text/x-log;"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_TRUE(desktop.sendToShortcutExists());

    // The settings files a database types are the entry's types too.
    FreedesktopAssociation settings(kProgram, editorTypes([](const QString& extension) {
        return extension == "ini" ? QStringList{"text/x-ini"} : QStringList{};
    }));
    settings.AssociateEditor();
    EXPECT_TRUE(readFileBytes(entry()).split('\n').contains("MimeType=text/plain;text/x-log;text/x-ini;"));
}

TEST_F(UserDesktop, WhoseDefaultThePlainTextFilesAre)
{
    struct Case {
        std::optional<QByteArray> mimeApps;
        bool editor, notepad;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, true},
        {"[Default Applications]\ntext/plain=lumbrix.desktop;vim.desktop;\n", true, false},
        {"[Default Applications]\ntext/plain = lumbrix.desktop \n", true, false},
        // Another program's entry: desktop ids are told apart by their case.
        {"[Default Applications]\ntext/plain=LUMBRIX.desktop;lumbrix.desktop;\n", false, false},
        {"[Default Applications]\ntext/plain=vim.desktop;lumbrix.desktop;\n", false, false},
        {"[Default Applications]\ntext/plain=;\n", false, true},
        {"[Added Associations]\ntext/plain=lumbrix.desktop;\n", false, true},
        {"[Default Applications]\ntext/html=lumbrix.desktop;\n", false, true},
        {"[Default Applications]\n#text/plain=lumbrix.desktop;\n", false, true},
        // A key given twice is read from its last line; a group given twice
        // is one group.
        {"[Default Applications]\ntext/plain=vim.desktop;\ntext/plain=lumbrix.desktop;\n", true, false},
        {"[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/plain=vim.desktop;\n", false, false},
        {"[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/plain=\n", false, true},
        {"[Default Applications]\ntext/plain=vim.desktop;\n[Added Associations]\ntext/plain=vim.desktop;\n"
         "[Default Applications]\ntext/plain=lumbrix.desktop;\n",
         true, false},
        {"[Default Applications]\ntext/plain=lumbrix.desktop;\n[Default Applications]\ntext/plain=vim.desktop;\n",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mimeApps.value_or("no file").toStdString());
        QFile::remove(mimeApps());
        if (c.mimeApps)
            writeFileBytes(mimeApps(), *c.mimeApps);
        EXPECT_EQ(desktop.IsEditorAssociated(), c.editor);
        EXPECT_EQ(desktop.IsNotepadAssociated(), c.notepad);
    }
}

TEST_F(UserDesktop, AssociateThenRestoreLeavesTheUsersOtherChoicesUntouched)
{
    const QByteArray original = readFileBytes(kFixtures + "/mimeapps.list");
    writeFileBytes(mimeApps(), original);

    desktop.AssociateEditor();
    EXPECT_EQ(readFileBytes(mimeApps()), readFileBytes(kFixtures + "/mimeapps-associated.list"));
    EXPECT_TRUE(desktop.IsEditorAssociated());

    desktop.RestoreNotepadAssociation();
    EXPECT_EQ(readFileBytes(mimeApps()), original);
    EXPECT_FALSE(desktop.IsEditorAssociated());
    EXPECT_TRUE(desktop.sendToShortcutExists()); // the entry stays
}

// Lists as users and other programs leave them: other encodings, CR LF,
// an empty default, odd spacing, no final line break. Associating changes
// the two keys only; restoring gives every byte back; restoring a list that
// never named the editor changes nothing.
TEST_F(UserDesktop, EveryByteThatIsNotTheEditorsStaysAsItWas)
{
    struct Case {
        const char* name;
        QByteArray before, associated;
    };
    const QByteArray crlf = readFileBytes(kFixtures + "/mimeapps-crlf-latin1.list");
    QByteArray crlfAssociated = crlf;
    crlfAssociated.replace("text/plain=\r\napplication/pdf=org.gnome.Evince.desktop;\t\r\n",
                           "text/plain=lumbrix.desktop\r\napplication/pdf=org.gnome.Evince.desktop;\t\r\n"
                           "text/x-log=lumbrix.desktop;\r\n");
    const std::vector<Case> cases{
        {"Latin-1, CR LF, an empty default, odd spacing", crlf, crlfAssociated},
        {"blanks around the ids",
         "[Default Applications]\ntext/plain =\tvim.desktop ; x.desktop \ntext/x-log=\n",
         "[Default Applications]\ntext/plain =\tlumbrix.desktop;vim.desktop ; x.desktop \n"
         "text/x-log=lumbrix.desktop\n"},
        {"no final line break", "[Default Applications]\r\ntext/html=b\xe9.desktop",
         "[Default Applications]\r\ntext/html=b\xe9.desktop\r\ntext/plain=lumbrix.desktop;\r\n"
         "text/x-log=lumbrix.desktop;"},
        {"no group", "[Added Associations]\r\ntext/plain=\xff\xfe.desktop;\r\n",
         "[Added Associations]\r\ntext/plain=\xff\xfe.desktop;\r\n\r\n# Added by Lumbrix plain text\r\n"
         "[Default Applications]\r\ntext/plain=lumbrix.desktop;\r\ntext/x-log=lumbrix.desktop;\r\n"},
        {"an empty file", "",
         "# Added by Lumbrix plain text\n[Default Applications]\ntext/plain=lumbrix.desktop;\n"
         "text/x-log=lumbrix.desktop;\n"},
        {"an empty group at the end", "[Default Applications]\n",
         "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n"},
        {"a trailing blank line", "[Added Associations]\nimage/png=eog.desktop;\n\n",
         "[Added Associations]\nimage/png=eog.desktop;\n\n\n# Added by Lumbrix plain text\n"
         "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n"},
        // The desktops read a key given twice from its last line, and a
        // group given twice as one: the last line is the one edited, and a
        // missing key goes into the group's first header.
        {"a key given twice", "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=vim.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=lumbrix.desktop;vim.desktop;\n"
         "text/x-log=lumbrix.desktop;\n"},
        {"a group given twice",
         "[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added Associations]\ntext/plain=gedit.desktop;\n"
         "\n[Default Applications]\ntext/plain=vim.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop;\ntext/x-log=lumbrix.desktop;\n\n"
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
         "[Default Applications]\ntext/plain=lumbrix.desktop;vim.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(mimeApps(), c.before);
        EXPECT_TRUE(desktop.RestoreNotepadAssociation());
        EXPECT_EQ(readFileBytes(mimeApps()), c.before) << "restore alone";

        EXPECT_TRUE(desktop.AssociateEditor());
        EXPECT_EQ(readFileBytes(mimeApps()), c.associated);
        EXPECT_TRUE(desktop.IsEditorAssociated());
        EXPECT_TRUE(desktop.RestoreNotepadAssociation());
        EXPECT_EQ(readFileBytes(mimeApps()), c.before) << "associate, then restore";
    }
}

TEST_F(UserDesktop, WithoutAListTheEditorsDefaultsAreAddedAndRemoved)
{
    const QByteArray associated = "# Added by Lumbrix plain text\n[Default Applications]\n"
                                  "text/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n";
    desktop.AssociateEditor();
    EXPECT_EQ(readFileBytes(mimeApps()), associated);
    desktop.AssociateEditor(); // once only
    EXPECT_EQ(readFileBytes(mimeApps()), associated);

    desktop.RestoreNotepadAssociation();
    EXPECT_EQ(readFileBytes(mimeApps()), ""); // the group it added goes too
    EXPECT_TRUE(desktop.IsNotepadAssociated());
}

// Restoring takes away what associating added and nothing else: a group
// that was there before stays, however empty, and so do the file's own
// blank lines and its last line break or the lack of one.
TEST_F(UserDesktop, AssociateThenRestoreGivesEveryStartingFileBackByteForByte)
{
    const std::vector<std::pair<const char*, QByteArray>> starts{
        {"no file content", ""},
        {"only a line break", "\n"},
        {"an empty group at the end", "[Default Applications]\n"},
        {"an empty group at the end, CR LF", "[Default Applications]\r\n"},
        {"an empty group without a line break", "[Default Applications]"},
        {"an empty group after a blank line", "[Added Associations]\nimage/png=eog.desktop;\n\n"
                                              "[Default Applications]\n"},
        {"an empty group with blank lines after it", "[Default Applications]\n\n\n"},
        {"an empty group before another", "[Default Applications]\n\n[Added Associations]\nx/y=z;\n"},
        {"a trailing blank line", "[Added Associations]\nimage/png=eog.desktop;\n\n"},
        {"two trailing blank lines", "[Added Associations]\nimage/png=eog.desktop;\n\n\n"},
        {"a trailing blank line, CR LF", "[Added Associations]\r\nimage/png=eog.desktop;\r\n\r\n"},
        {"a trailing blank line of blanks", "[Added Associations]\nimage/png=eog.desktop;\n  \t"},
        {"no group, no final line break", "[Added Associations]\nimage/png=eog.desktop;"},
        {"no group, CR LF", "# mine\r\n[Added Associations]\r\nimage/png=eog.desktop;\r\n"},
        {"the group with a key, no final line break", "[Default Applications]\ntext/html=firefox.desktop;"},
        {"the group with a key and a trailing blank line",
         "[Default Applications]\r\ntext/html=firefox.desktop;\r\n\r\n"},
        {"the group in the middle", "[Default Applications]\ntext/html=a.desktop;\n\n[Added Associations]\n"},
        {"the group with the keys empty", "[Default Applications]\ntext/plain=\ntext/x-log=\n\n"},
        {"the group with other defaults", "[Default Applications]\ntext/plain=vim.desktop\n"},
        {"a comment like the editor's mark", "# Added by Lumbrix plain text\n"},
        // Carriage returns without a line feed after them: the line break
        // added after such a last line must not read as CR LF.
        {"a single CR", "\r"},
        {"two CRs", "\r\r"},
        {"a line ending in a CR", "a=b\r"},
        {"the group with a key ending in a CR", "[Default Applications]\ntext/plain=gedit.desktop\r"},
        {"the group with a key ending in a CR, CR LF", "[Default Applications]\r\ntext/plain=gedit.desktop\r"},
        {"CR LF, then a CR", "[Added Associations]\r\nimage/png=eog.desktop;\r\n\r"},
        {"a CR in the middle, no line feed", "[Added Associations]\rimage/png=eog.desktop;"},
        {"a CR in the middle of a line", "[Added Associations]\nimage/png=eog\r.desktop;\n"},
        {"a CR before the last line break", "[Default Applications]\ntext/html=a.desktop;\r\r\n"},
        {"a key given twice", "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=vim.desktop;\n"},
        {"a key given twice, the last empty", "[Default Applications]\r\ntext/plain=gedit.desktop;\r\ntext/plain=\r\n"},
        {"a group given twice", "[Default Applications]\ntext/html=a.desktop;\n[Added Associations]\nx/y=z;\n"
                                "[Default Applications]\ntext/plain=vim.desktop;"},
        {"a group given twice, the key in the first", "[Default Applications]\ntext/plain=vim.desktop;\n\n"
                                                      "[Default Applications]\ntext/html=a.desktop;\n"},
        {"a group given twice, both empty", "[Default Applications]\n[Default Applications]\n"},
    };
    for (FreedesktopAssociation* backEnd : {&desktop, &scripts}) {
        SCOPED_TRACE(backEnd->types().offered.join(u' ').toStdString());
        std::vector<QByteArray> associatedFiles;
        for (const auto& [name, before] : starts) {
            SCOPED_TRACE(name);
            writeFileBytes(mimeApps(), before);
            ASSERT_TRUE(backEnd->AssociateEditor());
            EXPECT_TRUE(backEnd->IsEditorAssociated());
            associatedFiles.push_back(readFileBytes(mimeApps()));
            ASSERT_TRUE(backEnd->RestoreNotepadAssociation());
            EXPECT_EQ(readFileBytes(mimeApps()).toStdString(), before.toStdString());
            EXPECT_FALSE(backEnd->IsEditorAssociated());
        }
        // Every starting file gives an associated file of its own: restoring
        // can only give back what it can tell apart.
        std::sort(associatedFiles.begin(), associatedFiles.end());
        EXPECT_EQ(std::adjacent_find(associatedFiles.begin(), associatedFiles.end()), associatedFiles.end());
    }
}

// Lists that name the editor in ways associating never writes (by hand, by
// another program): restoring takes the editor's id out where the desktops
// read it, and changes no other byte.
TEST_F(UserDesktop, RestoringTakesOutTheEditorsIdAndNoOtherByte)
{
    struct Case {
        const char* name;
        QByteArray list, restored;
    };
    const std::vector<Case> cases{
        // The line break before a last line without one is the user's own
        // LF, not the file's CR LF: it stays.
        {"the editor's key last without a line break, after an LF in a CR LF file",
         "[Default Applications]\r\nimage/png=viewer.desktop;\ntext/plain=lumbrix.desktop;",
         "[Default Applications]\r\nimage/png=viewer.desktop;\n"},
        {"a key given twice, the editor's last",
         "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=lumbrix.desktop;vim.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=vim.desktop;\n"},
        // A line the desktops do not read now is read once the line after
        // it goes: the editor goes from every line of its keys.
        {"a key given twice, the editor's first",
         "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/plain=vim.desktop;\n",
         "[Default Applications]\ntext/plain=vim.desktop;\n"},
        {"a key given twice, the editor in both",
         "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/plain=lumbrix.desktop;\n",
         "[Default Applications]\n"},
        {"a key given twice, the editor in both among others",
         "[Default Applications]\ntext/plain=vim.desktop;lumbrix.desktop;\ntext/plain=lumbrix.desktop;gedit.desktop\n",
         "[Default Applications]\ntext/plain=vim.desktop;\ntext/plain=gedit.desktop\n"},
        {"a group given twice, the editor's key in both",
         "[Default Applications]\ntext/plain=lumbrix.desktop;\n[Added Associations]\nimage/png=eog.desktop;\n"
         "[Default Applications]\ntext/plain=lumbrix.desktop;\n",
         "[Default Applications]\n[Added Associations]\nimage/png=eog.desktop;\n[Default Applications]\n"},
        // A group of the user's put above the one the editor added: the
        // editor's own group still goes whole.
        {"the editor's group after a group of the user's",
         "[Default Applications]\ntext/html=a.desktop;\n\n# Added by Lumbrix plain text\n"
         "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n",
         "[Default Applications]\ntext/html=a.desktop;\n"},
        // A last line without a line break takes the file's break from the
        // line before it, which, going too, takes it from the line before
        // it only where it had the file's break itself.
        {"the editor's key twice at the end, the first with a break not the file's",
         "[Default Applications]\r\ntext/plain=lumbrix.desktop;\ntext/plain=lumbrix.desktop;",
         "[Default Applications]\r\n"},
        {"the editor's key twice at the end, both with the file's break",
         "[Default Applications]\r\ntext/html=a.desktop;\r\ntext/plain=lumbrix.desktop;\r\ntext/plain=lumbrix.desktop;",
         "[Default Applications]\r\ntext/html=a.desktop;"},
        // A mark that no header follows is a line of the group like any
        // other: the group stays.
        {"the editor's mark inside the editor's group",
         "# Added by Lumbrix plain text\n[Default Applications]\n# Added by Lumbrix plain text\n"
         "text/plain=lumbrix.desktop;\n",
         "# Added by Lumbrix plain text\n[Default Applications]\n# Added by Lumbrix plain text\n"},
        {"a group given twice, the editor's keys in the second",
         "[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added Associations]\ntext/plain=lumbrix.desktop;\n"
         "\n[Default Applications]\ntext/plain=lumbrix.desktop;gedit.desktop;\ntext/x-log=lumbrix.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added Associations]\ntext/plain=lumbrix.desktop;\n"
         "\n[Default Applications]\ntext/plain=gedit.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(mimeApps(), c.list);
        EXPECT_TRUE(desktop.RestoreNotepadAssociation());
        EXPECT_EQ(readFileBytes(mimeApps()).toStdString(), c.restored.toStdString());
        EXPECT_FALSE(desktop.IsEditorAssociated());
    }
}

// The two ways the window leaves the entry unticked, each then checked:
// unticked while associated, then restored; unticked while not associated.
void untickBothWays(FreedesktopAssociation& backEnd, const std::function<void()>& check)
{
    ASSERT_TRUE(backEnd.AssociateEditor());
    ASSERT_TRUE(backEnd.DeleteSendToShortcut());
    ASSERT_TRUE(QFileInfo(backEnd.desktopEntryPath()).isFile()) << "the association needs it";
    ASSERT_TRUE(backEnd.RestoreNotepadAssociation());
    check();
    ASSERT_TRUE(backEnd.CreateSendToShortcut());
    ASSERT_TRUE(backEnd.DeleteSendToShortcut());
    check();
}

// GLib's own reading of the user's choices (gio, as most desktops look
// them up), in the temporary home with the system's choices left out, and
// entries for other programs that GLib takes as installed.
class GioDesktop : public UserDesktop {
protected:
    void SetUp() override
    {
        UserDesktop::SetUp();
        gio = QStandardPaths::findExecutable("gio");
        program = QStandardPaths::findExecutable("true");
        if (gio.isEmpty() || program.isEmpty())
            GTEST_SKIP() << "no gio, or no program \"true\" for the entries to run, on this machine";
        for (const char* id : {"gedit.desktop", "vim.desktop", "LUMBRIX.desktop"})
            writeFileBytes(root.filePath("data/applications/") + id,
                           "[Desktop Entry]\nType=Application\nName=x\nExec=" + program.toUtf8() +
                               " %f\nMimeType=text/plain;text/x-log;text/markdown;\n");
    }

    // What gio prints for a type: its first line, "Default application for
    // “text/plain”: vim.desktop", then a tab before each registered entry.
    struct Found {
        QString defaultId;
        QStringList registered;
    };
    // The temporary home, and no system folders, for GLib.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", root.path());
        environment.insert("LC_ALL", "C");
        environment.insert("XDG_CONFIG_HOME", root.filePath("config"));
        environment.insert("XDG_DATA_HOME", root.filePath("data"));
        environment.insert("XDG_CONFIG_DIRS", root.filePath("none"));
        environment.insert("XDG_DATA_DIRS", root.filePath("none"));
        return environment;
    }

    Found find(const QString& type) const
    {
        QProcess query;
        query.setProcessEnvironment(environment());
        query.start(gio, {"mime", type});
        EXPECT_TRUE(query.waitForFinished(10000));
        const QStringList lines = QString::fromUtf8(query.readAllStandardOutput()).split(u'\n');
        Found found;
        found.defaultId = lines.first().contains(": ") ? lines.first().section(": ", -1) : lines.first();
        const qsizetype registered = lines.indexOf("Registered applications:");
        for (qsizetype i = registered + 1; registered >= 0 && i < lines.size() && lines[i].startsWith(u'\t'); ++i)
            found.registered << lines[i].trimmed();
        return found;
    }
    QString defaultFor(const QString& type) const { return find(type).defaultId; }

    QString gio, program;
};

// After associating GLib finds the editor as the default; after restoring
// the default it found before, however the list repeats its keys and groups.
TEST_F(GioDesktop, FindsTheDefaultTheEditorWrites)
{
    FreedesktopAssociation runnable(program, kPlainTextOnly); // GLib passes over an entry whose program is missing
    const std::vector<std::pair<const char*, QByteArray>> lists{
        {"a key given twice", "[Default Applications]\ntext/plain=gedit.desktop;\ntext/plain=vim.desktop;\n"},
        {"a group given twice", "[Default Applications]\ntext/plain=gedit.desktop;\n[Added Associations]\n"
                                "text/plain=gedit.desktop;\n[Default Applications]\ntext/plain=vim.desktop;\n"},
        {"a group given twice, the key in the first",
         "[Default Applications]\ntext/plain=vim.desktop;\n\n[Default Applications]\ntext/html=vim.desktop;\n"},
        {"another program's entry of the editor's id in capitals",
         "[Default Applications]\ntext/plain=LUMBRIX.desktop;vim.desktop;\n"},
    };
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        writeFileBytes(mimeApps(), list);
        const QString plainBefore = defaultFor("text/plain");
        const QString logBefore = defaultFor("text/x-log");
        ASSERT_TRUE(runnable.AssociateEditor());
        EXPECT_TRUE(runnable.IsEditorAssociated());
        EXPECT_EQ(defaultFor("text/plain"), "lumbrix.desktop");
        EXPECT_EQ(defaultFor("text/x-log"), "lumbrix.desktop");
        ASSERT_TRUE(runnable.RestoreNotepadAssociation());
        EXPECT_EQ(defaultFor("text/plain"), plainBefore);
        EXPECT_EQ(defaultFor("text/x-log"), logBefore);
        EXPECT_EQ(readFileBytes(mimeApps()), list);
    }
}

// Whether GLib would show each desktop entry in a menu or a launcher
// (GAppInfo's should_show), through its Python binding; nothing where that
// binding is missing.
std::optional<QList<bool>> glibShows(const QStringList& entries)
{
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty())
        return std::nullopt;
    QProcess query;
    query.start(python, QStringList{"-c", "import sys, gi\n"
                                          "gi.require_version('Gio', '2.0')\n"
                                          "from gi.repository import Gio\n"
                                          "for path in sys.argv[1:]:\n"
                                          "    print(Gio.DesktopAppInfo.new_from_filename(path).should_show())\n"} +
                                entries);
    if (!query.waitForFinished(20000) || query.exitCode() != 0)
        return std::nullopt;
    QList<bool> shown;
    for (const QByteArray& answer : query.readAllStandardOutput().trimmed().split('\n')) {
        EXPECT_TRUE(answer == "True" || answer == "False") << answer.toStdString();
        shown << (answer == "True");
    }
    EXPECT_EQ(shown.size(), entries.size());
    return shown;
}

std::optional<bool> glibShowsEntry(const QString& entry)
{
    const std::optional<QList<bool>> shown = glibShows({entry});
    return shown && shown->size() == 1 ? std::optional<bool>(shown->first()) : std::nullopt;
}

// The entry hidden while the association needs it: GLib opens text with it
// still, but no desktop offers it in a menu or an "open with" list; the
// desktop's validator takes it.
TEST_F(GioDesktop, AHiddenEntryStillOpensTextButIsOfferedNowhere)
{
    FreedesktopAssociation runnable(program, kPlainTextOnly);
    ASSERT_TRUE(runnable.AssociateEditor());
    const std::optional<bool> shownBefore = glibShowsEntry(entry());
    ASSERT_TRUE(runnable.DeleteSendToShortcut());
    EXPECT_EQ(defaultFor("text/plain"), "lumbrix.desktop");
    EXPECT_EQ(defaultFor("text/x-log"), "lumbrix.desktop");
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entry()});
        ASSERT_TRUE(validate.waitForFinished(10000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    if (!shownBefore)
        GTEST_SKIP() << "no python3 with GLib's binding (python3-gi): whether GLib shows the entry was not asked";
    EXPECT_TRUE(*shownBefore);
    EXPECT_EQ(glibShowsEntry(entry()), std::optional<bool>(false));
}

// A type the user gave the entry (a default or an added association of
// their own) keeps opening with it, whatever the window does: unticked and
// restored, or unticked while not associated. The entry stays, hidden.
TEST_F(GioDesktop, ATypeTheUserGaveTheEntryKeepsOpeningWithIt)
{
    FreedesktopAssociation runnable(program, kPlainTextOnly);
    struct Case {
        const char* name;
        QByteArray list;
        bool asDefault; // else offered among the type's programs
    };
    const std::vector<Case> cases{
        {"a default", "[Default Applications]\ntext/markdown=lumbrix.desktop;\n", true},
        {"an added association", "[Added Associations]\ntext/markdown=vim.desktop;lumbrix.desktop;\n", false},
    };
    const auto expectMarkdownOpensWithTheHiddenEntry = [&](const Case& c) {
        const Found found = find("text/markdown");
        if (c.asDefault)
            EXPECT_EQ(found.defaultId, "lumbrix.desktop");
        else
            EXPECT_TRUE(found.registered.contains("lumbrix.desktop")) << found.registered.join(u' ').toStdString();
        EXPECT_FALSE(runnable.sendToShortcutExists());
        EXPECT_EQ(glibShowsEntry(entry()).value_or(false), false);
        EXPECT_EQ(readFileBytes(mimeApps()), c.list);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(entry());
        writeFileBytes(mimeApps(), c.list);
        untickBothWays(runnable, [&] { expectMarkdownOpensWithTheHiddenEntry(c); });
    }
}

// Restoring is done when no line is left for GLib to find the editor in,
// the earlier lines of a key given twice among them.
TEST_F(GioDesktop, AfterRestoringNoLineNamesTheEditor)
{
    FreedesktopAssociation runnable(program, kPlainTextOnly);
    const std::vector<std::pair<const char*, QByteArray>> lists{
        {"twice in one group", "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/plain=lumbrix.desktop;\n"},
        {"in two groups", "[Default Applications]\ntext/plain=lumbrix.desktop;\n[Added Associations]\n"
                          "image/png=eog.desktop;\n[Default Applications]\ntext/plain=lumbrix.desktop;\n"},
        {"first, before another's", "[Default Applications]\ntext/plain=lumbrix.desktop;vim.desktop;\n"
                                    "text/plain=gedit.desktop;lumbrix.desktop\n"},
    };
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        writeFileBytes(mimeApps(), list);
        ASSERT_TRUE(runnable.RestoreNotepadAssociation());
        EXPECT_FALSE(runnable.IsEditorAssociated());
        EXPECT_NE(defaultFor("text/plain"), "lumbrix.desktop");
        EXPECT_FALSE(readFileBytes(mimeApps()).contains("lumbrix"));
    }
}

// The scripts this desktop types: the editor is offered for them and their
// default stays the user's; restoring takes the offer back.
TEST_F(GioDesktop, TheEditorIsOfferedForScriptsAndTheirDefaultStays)
{
    FreedesktopAssociation runnable(program);
    const QStringList scripts = runnable.types().offered;
    if (scripts.isEmpty())
        GTEST_SKIP() << "this desktop's MIME database gives no script kind a type of its own";
    QByteArray list = "[Default Applications]\ntext/plain=vim.desktop;\n";
    for (const QString& type : scripts)
        list += type.toUtf8() + "=vim.desktop;\n";
    writeFileBytes(mimeApps(), list);

    // Each script's default is still the user's; the editor is listed or not.
    const auto expectScriptsOffered = [&](bool offered) {
        for (const QString& type : scripts) {
            SCOPED_TRACE(type.toStdString());
            const Found found = find(type);
            EXPECT_EQ(found.defaultId, "vim.desktop");
            EXPECT_EQ(found.registered.contains("lumbrix.desktop"), offered)
                << found.registered.join(u' ').toStdString();
        }
    };
    ASSERT_TRUE(runnable.AssociateEditor());
    EXPECT_EQ(defaultFor("text/plain"), "lumbrix.desktop");
    expectScriptsOffered(true);

    ASSERT_TRUE(runnable.RestoreNotepadAssociation());
    EXPECT_EQ(defaultFor("text/plain"), "vim.desktop");
    expectScriptsOffered(false);
    EXPECT_EQ(readFileBytes(mimeApps()), list);
}

// What associating writes for the scripts: the editor after the programs
// the user added, the list's own way of ending kept; the defaults alone.
// Restoring gives the list back, but for an offer of the editor's that was
// there before, which goes.
TEST_F(UserDesktop, TheEditorGoesLastInTheScriptsAddedAssociations)
{
    struct Case {
        const char* name;
        QByteArray before, associated, restored;
    };
    const QByteArray defaults = "text/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n";
    const QByteArray scriptKeys = "application/javascript=lumbrix.desktop;\ntext/vbscript=lumbrix.desktop;\n"
                                  "text/x-ms-regedit=lumbrix.desktop;\n";
    const std::vector<Case> cases{
        {"an empty file", "",
         "# Added by Lumbrix plain text\n[Default Applications]\n" + defaults +
             "\n# Added by Lumbrix plain text\n[Added Associations]\n" + scriptKeys},
        {"the user's own default and added programs",
         "[Default Applications]\napplication/javascript=gedit.desktop;\n[Added Associations]\n"
         "application/javascript=gedit.desktop;vim.desktop;\ntext/vbscript=vim.desktop\ntext/x-ms-regedit=\n",
         "[Default Applications]\napplication/javascript=gedit.desktop;\n" + defaults +
             "[Added Associations]\napplication/javascript=gedit.desktop;vim.desktop;lumbrix.desktop;\n"
             "text/vbscript=vim.desktop;lumbrix.desktop\ntext/x-ms-regedit=lumbrix.desktop\n"},
        {"already offered", "[Added Associations]\ntext/vbscript=lumbrix.desktop;vim.desktop;\n",
         "[Added Associations]\ntext/vbscript=lumbrix.desktop;vim.desktop;\n"
         "application/javascript=lumbrix.desktop;\ntext/x-ms-regedit=lumbrix.desktop;\n\n"
         "# Added by Lumbrix plain text\n[Default Applications]\n" + defaults,
         "[Added Associations]\ntext/vbscript=vim.desktop;\n"},
        {"another program's entry offered", "[Added Associations]\ntext/vbscript=LUMBRIX.desktop;vim.desktop;\n",
         "[Added Associations]\ntext/vbscript=LUMBRIX.desktop;vim.desktop;lumbrix.desktop;\n"
         "application/javascript=lumbrix.desktop;\ntext/x-ms-regedit=lumbrix.desktop;\n\n"
         "# Added by Lumbrix plain text\n[Default Applications]\n" + defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(mimeApps(), c.before);
        ASSERT_TRUE(scripts.AssociateEditor());
        EXPECT_EQ(readFileBytes(mimeApps()).toStdString(), c.associated.toStdString());
        ASSERT_TRUE(scripts.RestoreNotepadAssociation());
        const QByteArray restored = c.restored.isNull() ? c.before : c.restored;
        EXPECT_EQ(readFileBytes(mimeApps()).toStdString(), restored.toStdString());
    }
}

// Every file of up to five pieces, line ends of every kind among them,
// comes back byte for byte; a file that never named the editor is left as
// it is by restoring alone.
TEST(MimeAppsList, EveryMixOfLineEndsComesBackByteForByte)
{
    const QList<QByteArray> pieces{"\r", "\n", "\r\n", " ", "[Default Applications]", "text/plain=a.desktop"};
    std::set<QByteArray> starts{""};
    std::set<QByteArray> shorter = starts;
    for (int length = 1; length <= 5; ++length) {
        std::set<QByteArray> longer;
        for (const QByteArray& start : shorter)
            for (const QByteArray& piece : pieces)
                longer.insert(start + piece);
        starts.insert(longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    ASSERT_GT(starts.size(), 5000u);
    const FreedesktopAssociation backEnd(kProgram, kWithScripts);
    for (const QByteArray& before : starts) {
        SCOPED_TRACE(testing::PrintToString(before.toStdString()));
        ASSERT_EQ(backEnd.restoredList(before).toStdString(), before.toStdString());
        const QByteArray associated = backEnd.associatedList(before);
        const MimeAppsList list = MimeAppsList::fromBytes(associated);
        ASSERT_EQ(list.ids("Default Applications", "text/x-log"), QStringList{"lumbrix.desktop"});
        const QStringList offered = list.ids("Added Associations", "text/x-ms-regedit");
        ASSERT_FALSE(offered.isEmpty());
        ASSERT_EQ(offered.last(), "lumbrix.desktop");
        ASSERT_EQ(backEnd.restoredList(associated).toStdString(), before.toStdString());
    }
}

TEST_F(UserDesktop, AListWithoutTheGroupGetsItAtTheEnd)
{
    writeFileBytes(mimeApps(), "[Added Associations]\nimage/png=eog.desktop;");
    desktop.AssociateEditor();
    // The file still ends without a line break, so that restoring gives it back.
    EXPECT_EQ(readFileBytes(mimeApps()), "[Added Associations]\nimage/png=eog.desktop;\n\n"
                                         "# Added by Lumbrix plain text\n"
                                         "[Default Applications]\ntext/plain=lumbrix.desktop;\n"
                                         "text/x-log=lumbrix.desktop;");
    desktop.RestoreNotepadAssociation();
    EXPECT_EQ(readFileBytes(mimeApps()), "[Added Associations]\nimage/png=eog.desktop;");
}

bool entryHidden(const QString& path)
{
    return readFileBytes(path).split('\n').contains("NoDisplay=true");
}

// Unticking the entry while the association needs it hides it: the
// desktops still open text with it, but offer it nowhere. Associating
// keeps it hidden; ticking shows it again.
TEST_F(UserDesktop, SendToCreatesAndRemovesTheEntryAndHidesWhatTheAssociationNeeds)
{
    ASSERT_TRUE(desktop.CreateSendToShortcut());
    EXPECT_TRUE(QFileInfo(entry()).isFile());
    ASSERT_TRUE(desktop.DeleteSendToShortcut());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_FALSE(desktop.sendToShortcutExists());

    ASSERT_TRUE(desktop.AssociateEditor());
    EXPECT_TRUE(desktop.sendToShortcutExists());
    ASSERT_TRUE(desktop.DeleteSendToShortcut());
    EXPECT_TRUE(QFileInfo(entry()).isFile());
    EXPECT_TRUE(entryHidden(entry()));
    EXPECT_FALSE(desktop.sendToShortcutExists());
    EXPECT_TRUE(desktop.IsEditorAssociated());

    ASSERT_TRUE(desktop.AssociateEditor());
    EXPECT_FALSE(desktop.sendToShortcutExists()) << "associating again keeps the entry hidden";
    ASSERT_TRUE(desktop.CreateSendToShortcut());
    EXPECT_TRUE(desktop.sendToShortcutExists());
    EXPECT_FALSE(entryHidden(entry()));

    // An offer for a script needs the entry as much as a default does;
    // another program's id of another case does not.
    writeFileBytes(mimeApps(), "[Added Associations]\ntext/vbscript=lumbrix.desktop;\n");
    ASSERT_TRUE(scripts.DeleteSendToShortcut());
    EXPECT_TRUE(entryHidden(entry()));
    writeFileBytes(mimeApps(), "[Default Applications]\ntext/plain=LUMBRIX.desktop;\n");
    ASSERT_TRUE(desktop.CreateSendToShortcut());
    ASSERT_TRUE(desktop.DeleteSendToShortcut());
    EXPECT_FALSE(QFileInfo::exists(entry()));
}

// The entry goes, when unticked while not associated or when restoring
// takes the association it was hidden for, only where no line of the
// user's defaults or added associations names it, for whatever type, on
// whatever line; elsewhere it stays, hidden. Another program's id, a
// comment, a removed association or a group the desktops do not read does
// not keep it.
TEST_F(UserDesktop, TheEntryGoesOnlyWhereNoLineNamesIt)
{
    struct Case {
        const char* name;
        QByteArray list;
        bool needed;
    };
    const std::vector<Case> cases{
        {"nothing", "", false},
        {"a default of the user's", "[Default Applications]\ntext/markdown=lumbrix.desktop;\n", true},
        {"an added association of the user's", "[Added Associations]\ntext/markdown=vim.desktop; lumbrix.desktop\n",
         true},
        {"the earlier line of a key given twice",
         "[Default Applications]\ntext/markdown=lumbrix.desktop;\ntext/markdown=vim.desktop;\n", true},
        {"the second header of a group given twice, CR LF",
         "[Default Applications]\r\ntext/html=a.desktop;\r\n[Added Associations]\r\n"
         "[Default Applications]\r\ntext/markdown=lumbrix.desktop\r\n",
         true},
        {"another program's id", "[Default Applications]\ntext/markdown=LUMBRIX.desktop;\n", false},
        {"a comment", "[Default Applications]\n#text/markdown=lumbrix.desktop;\n", false},
        {"a removed association", "[Removed Associations]\ntext/markdown=lumbrix.desktop;\n", false},
        {"a group the desktops do not read", "[Default Applications]\n[Other]\ntext/markdown=lumbrix.desktop;\n",
         false},
    };
    const auto expectEntry = [&](const Case& c) {
        EXPECT_EQ(QFileInfo(entry()).isFile(), c.needed);
        EXPECT_FALSE(desktop.sendToShortcutExists());
        if (c.needed) {
            EXPECT_TRUE(entryHidden(entry()));
        }
        EXPECT_EQ(readFileBytes(mimeApps()), c.list);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(mimeApps(), c.list);
        untickBothWays(desktop, [&] { expectEntry(c); });
    }
}

// NoDisplay is read as GLib reads a boolean: "true" or "1", the blanks
// around it passed over; anything else shows the entry. The table is
// GLib's own reading, asked where its Python binding is installed.
TEST_F(UserDesktop, NoDisplayIsReadAsGLibReadsIt)
{
    struct Case {
        QByteArray lines;
        bool shown;
    };
    const std::vector<Case> cases{
        {"NoDisplay=true", false},
        {"NoDisplay=1", false},
        {"NoDisplay=true  ", false},
        {"NoDisplay=1\t", false},
        {"NoDisplay=1\r", false},
        {"NoDisplay = \ftrue\f", false},
        {"NoDisplay=false", true},
        {"NoDisplay=0", true},
        {"NoDisplay=", true},
        {"NoDisplay=True", true},
        {"NoDisplay=yes", true},
        {"NoDisplay=10", true},
        {"NoDisplay=true;", true},
        {"NoDisplay=1\v", true},
        {"NoDisplay[de]=true", true},
        {"nodisplay=true", true},
        {"NoDisplay=true\nNoDisplay=false", true},
        {"NoDisplay=false\nNoDisplay=1", false},
        {"[Desktop Action new]\nNoDisplay=true", true},
    };
    const QString program = QStandardPaths::findExecutable("true"); // GLib passes over an entry it cannot run
    QStringList entries;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].lines.toStdString());
        const QByteArray text = desktopEntryText(program, kPlainTextOnly.opened).toUtf8() + cases[i].lines + "\n";
        writeFileBytes(entry(), text);
        EXPECT_EQ(desktop.sendToShortcutExists(), cases[i].shown);
        entries << root.filePath(QStringLiteral("entries/%1.desktop").arg(i));
        writeFileBytes(entries.last(), text);
    }
    const std::optional<QList<bool>> glib = program.isEmpty() ? std::nullopt : glibShows(entries);
    if (!glib)
        GTEST_SKIP() << "no python3 with GLib's binding (python3-gi), or no program \"true\": the table was not "
                        "checked against GLib";
    ASSERT_EQ(glib->size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(glib->at(qsizetype(i)), cases[i].shown) << cases[i].lines.toStdString();
}

// The window reads the hidden entry back as unticked: the change it
// reported is the one made.
TEST_F(UserDesktop, UntickingSendToWhileAssociatedIsWhatTheWindowShowsNext)
{
    ASSERT_TRUE(desktop.AssociateEditor());
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(control<QCheckBox>(window, "ChSendto")->isChecked());
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(control<QRadioButton>(window, "Option1")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(window, "ChSendto")->isChecked());
        EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());
    });
    EXPECT_TRUE(desktop.IsEditorAssociated());

    // Restoring then takes the entry the association alone kept.
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option2")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_TRUE(desktop.IsNotepadAssociated());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(UserDesktop, AListThatCannotBeReadIsNeverReplaced)
{
    QDir().mkpath(mimeApps()); // a folder where the file belongs
    desktop.AssociateEditor();
    desktop.RestoreNotepadAssociation();
    EXPECT_TRUE(QFileInfo(mimeApps()).isDir());
    EXPECT_FALSE(desktop.IsEditorAssociated());
    EXPECT_FALSE(desktop.IsNotepadAssociated());
}

TEST_F(UserDesktop, ALinkedListStaysLinked)
{
    const QString target = root.filePath("dotfiles/mimeapps.list");
    writeFileBytes(target, "[Default Applications]\ntext/html=firefox.desktop;\n");
    QDir().mkpath(root.filePath("config"));
    ASSERT_TRUE(QFile::link(target, mimeApps()));
    desktop.AssociateEditor();
    EXPECT_TRUE(QFileInfo(mimeApps()).isSymLink());
    EXPECT_TRUE(readFileBytes(target).contains("text/plain=lumbrix.desktop;"));
}

// A file too large to hold in a test, by what a write or a save in its
// place would change: its size, its inode and the time of its last change.
QByteArray largeFileStamp(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return "<gone>";
    return "size " + QByteArray::number(qint64(status.st_size)) + ", inode " +
           QByteArray::number(quint64(status.st_ino)) + ", changed " +
           QByteArray::number(qint64(status.st_mtim.tv_sec)) + "." +
           QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

// Every name under the user's folders, with what is there: the target of a
// link, the bytes of a file (the stamp of one larger than a settings file).
std::map<QString, QByteArray> everythingUnder(const QString& folder)
{
    std::map<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        found[info.filePath()] = info.isSymLink()                            ? info.symLinkTarget().toUtf8()
                                 : info.isFile() && info.size() > kMaxSettingsFileBytes ? largeFileStamp(info.filePath())
                                 : info.isFile()                             ? readFileBytes(info.filePath())
                                                                             : QByteArray("folder");
    }
    return found;
}

// The user's list and the editor's entry, each a link to a name the system
// does not let the program read: a file in a folder no one may enter, a link
// loop, a name under a file, a name too long, a named pipe without a writer
// (which must not hold the program up), a device that never ends and a read
// that fails part way. Every change that needs the file stops with the
// system's reason and writes nothing; the queries say neither option.
TEST_F(UserDesktop, AFileThatCannotBeReadStopsTheChangeWithTheReason)
{
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ExeGroup | QFile::ExeOther);
    ASSERT_TRUE(QDir().mkpath(root.filePath("names")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("config")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("data/applications")));
    const test::UnreadableNames names(root.filePath("names"), "list");
    struct Change {
        const char* name;
        QString file; // the one that cannot be read
        std::function<SaveOutcome(FreedesktopAssociation&)> make;
    };
    const std::vector<Change> changes{
        {"associate, the list", mimeApps(), &FreedesktopAssociation::AssociateEditor},
        {"restore, the list", mimeApps(), &FreedesktopAssociation::RestoreNotepadAssociation},
        {"associate, the entry", entry(), &FreedesktopAssociation::AssociateEditor},
        {"send to, the entry", entry(), &FreedesktopAssociation::CreateSendToShortcut},
        {"associate, the user's folders", desktop.userDirsPath(), &FreedesktopAssociation::AssociateEditor},
    };
    for (const test::UnreadableName& name : names.all()) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(name.what) + "; " + change.name);
            for (const QString& file : {mimeApps(), entry(), desktop.userDirsPath()})
                QFile::remove(file);
            ASSERT_TRUE(QFile::link(name.path, change.file));
            const auto before = everythingUnder(root.path());
            SaveOutcome outcome;
            bool editor = true, notepad = true, entryThere = false;
            const bool ran = test::asItsReader(name, [&] {
                outcome = change.make(desktop);
                editor = desktop.IsEditorAssociated();
                notepad = desktop.IsNotepadAssociated();
                entryThere = desktop.sendToShortcutExists();
            });
            if (!ran)
                GTEST_SKIP() << test::kNoOrdinaryUser;
            EXPECT_FALSE(outcome);
            EXPECT_EQ(outcome.error, change.file + ": " + name.reason);
            EXPECT_EQ(everythingUnder(root.path()), before) << "nothing written";
            if (change.file == mimeApps()) {
                EXPECT_FALSE(editor);
                EXPECT_FALSE(notepad);
            }
            // An entry that is a file counts as there, though it cannot be
            // read; whatever is no file does not.
            if (change.file == entry()) {
                EXPECT_EQ(entryThere, name.failsOnRead);
            }
        }
    }
}

// The window over such a list shows neither option; Apply of either says
// why in the window's message and changes nothing.
TEST_F(UserDesktop, TheWindowReportsAListThatCannotBeRead)
{
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ExeGroup | QFile::ExeOther);
    ASSERT_TRUE(QDir().mkpath(root.filePath("names")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("config")));
    const test::UnreadableNames names(root.filePath("names"), "list");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        QFile::remove(mimeApps());
        ASSERT_TRUE(QFile::link(name.path, mimeApps()));
        const auto before = everythingUnder(root.path());
        RecordingMessages messages;
        const bool ran = test::asItsReader(name, [&] {
            openAssoc(desktop, [](frmAssoc& window) {
                EXPECT_FALSE(control<QRadioButton>(window, "Option1")->isChecked());
                EXPECT_FALSE(control<QRadioButton>(window, "Option2")->isChecked());
                for (const char* option : {"Option1", "Option2"}) {
                    control<QRadioButton>(window, option)->click();
                    control<QPushButton>(window, "cmdApply")->click();
                    EXPECT_NE(window.result(), QDialog::Accepted);
                }
            });
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        const QString failure = "The file associations could not be changed.\r\n" + mimeApps() + ": " + name.reason;
        EXPECT_EQ(messages.texts(), (QStringList{failure, failure}));
        EXPECT_EQ(everythingUnder(root.path()), before) << "nothing written";
    }
}

// The window over a list too large says which file, and why.
TEST_F(UserDesktop, TheWindowReportsAListTooLarge)
{
    writeFileBytes(mimeApps(), "[Default Applications]\ntext/plain=vim.desktop;\n");
    ASSERT_TRUE(QFile::resize(mimeApps(), qint64(64) << 20));
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option1")->click();
        control<QPushButton>(window, "cmdApply")->click();
        EXPECT_NE(window.result(), QDialog::Accepted);
    });
    EXPECT_EQ(messages.texts(), QStringList{"The file associations could not be changed.\r\n" + mimeApps() + ": " +
                                            qt_error_string(EFBIG)});
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_EQ(QFileInfo(mimeApps()).size(), qint64(64) << 20);
}

// A name that names no file yet reads as an empty list, which associating
// creates: where no folder is yet, and at the end of a link to a file not
// yet made, as the program's save does. Restoring leaves it empty.
TEST_F(UserDesktop, AListNotYetMadeIsCreated)
{
    struct Case {
        const char* name;
        QString configFolder;
        QString linkTarget; // mimeapps.list a link to it, when given
    };
    const std::vector<Case> cases{
        {"no such file", root.filePath("config"), {}},
        {"no such folder", root.filePath("no/such/config"), {}},
        {"a link to a file not yet made", root.filePath("linked"), root.filePath("dotfiles/mimeapps.list")},
        {"a link to a link to a file not yet made", root.filePath("chained"), root.filePath("dotfiles/next.list")},
    };
    QDir().mkpath(root.filePath("dotfiles"));
    ASSERT_TRUE(QFile::link(root.filePath("dotfiles/chained.list"), root.filePath("dotfiles/next.list")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.set(c.configFolder);
        if (!c.linkTarget.isEmpty()) {
            QDir().mkpath(c.configFolder);
            ASSERT_TRUE(QFile::link(c.linkTarget, desktop.mimeAppsPath()));
        }
        EXPECT_TRUE(desktop.IsNotepadAssociated());
        const SaveOutcome associated = desktop.AssociateEditor();
        EXPECT_TRUE(associated) << associated.error.toStdString();
        EXPECT_TRUE(desktop.IsEditorAssociated());
        EXPECT_EQ(QFileInfo(desktop.mimeAppsPath()).isSymLink(), !c.linkTarget.isEmpty());
        EXPECT_TRUE(readFileBytes(desktop.mimeAppsPath()).contains("text/plain=lumbrix.desktop;"));
        EXPECT_TRUE(desktop.RestoreNotepadAssociation());
        EXPECT_EQ(readFileBytes(desktop.mimeAppsPath()), "");
    }
    EXPECT_TRUE(QFileInfo(root.filePath("dotfiles/mimeapps.list")).isFile());
    EXPECT_TRUE(QFileInfo(root.filePath("dotfiles/chained.list")).isFile());
}

// ---- the new-document template ----

TEST(TemplatesFolder, IsReadAsXdgUserDirsWritesIt)
{
    struct Case {
        const char* name;
        QByteArray userDirs;
        QString folder;
    };
    const QString home = "/home/ann";
    const std::vector<Case> cases{
        {"an empty file", "", ""},
        {"under the home folder", "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n", "/home/ann/Templates"},
        {"among the others, Cyrillic, a final slash",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_TEMPLATES_DIR=\"$HOME/\xd0\xa8\xd0\xb0\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xbd\xd1\x8b/\"\n",
         QString::fromUtf16(u"/home/ann/Шаблоны")},
        {"absolute", "XDG_TEMPLATES_DIR=\"/srv/templates\"", "/srv/templates"},
        {"switched off: the home folder", "XDG_TEMPLATES_DIR=\"$HOME/\"\n", "/home/ann"},
        {"the last line counts", "XDG_TEMPLATES_DIR=\"$HOME/a\"\nXDG_TEMPLATES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
        {"blanks, CR LF and shell escapes", "  XDG_TEMPLATES_DIR = \"$HOME/My \\\"T\\\" \\$x\"\r\n",
         "/home/ann/My \"T\" $x"},
        {"relative: passed over", "XDG_TEMPLATES_DIR=\"Templates\"\n", ""},
        {"another variable", "XDG_TEMPLATES_DIRS=\"$HOME/T\"\nXDG_TEMPLATES=\"$HOME/T\"\n", ""},
        {"$HOME not alone", "XDG_TEMPLATES_DIR=\"$HOMEX/T\"\n", ""},
        {"a comment", "#XDG_TEMPLATES_DIR=\"$HOME/T\"\n", ""},
        {"no quotes", "XDG_TEMPLATES_DIR=$HOME/T\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(templatesFolderOf(c.userDirs, home), c.folder) << c.name;
}

// The user's templates folder, in the temporary home, as xdg-user-dirs
// sets it.
class TemplatesDesktop : public UserDesktop {
protected:
    void SetUp() override
    {
        UserDesktop::SetUp();
        home.set(root.path());
        setTemplatesDir("$HOME/Templates");
        ASSERT_TRUE(QDir().mkpath(templates()));
    }
    void setTemplatesDir(const QByteArray& value) const
    {
        writeFileBytes(root.filePath("config/user-dirs.dirs"),
                       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_TEMPLATES_DIR=\"" + value + "\"\n");
    }
    QString templates() const { return root.filePath("Templates"); }
    QString newDocument() const { return templates() + "/Lumbrix plain text.txt"; }
    // Every name of that file anywhere under the home folder.
    QStringList newDocumentsAnywhere() const
    {
        QStringList found;
        QDirIterator it(root.path(), {"Lumbrix plain text.txt"},
                        QDir::AllEntries | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    ScopedEnv home{"HOME"};
};

TEST_F(TemplatesDesktop, AssociatingPutsAnEmptyNewDocumentThereAndRestoringLeavesIt)
{
    ASSERT_TRUE(desktop.AssociateEditor());
    EXPECT_TRUE(QFileInfo(newDocument()).isFile());
    EXPECT_EQ(readFileBytes(newDocument()), "");
    EXPECT_EQ(QDir(templates()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Lumbrix plain text.txt"}) << "no temporary file left";
    ASSERT_TRUE(desktop.RestoreNotepadAssociation());
    EXPECT_TRUE(QFileInfo(newDocument()).isFile());
}

// What has the name already is the user's: a file keeps its bytes, a link
// (also one to nothing) stays a link and names what it named.
TEST_F(TemplatesDesktop, WhatHasTheNameAlreadyStaysAsItIs)
{
    writeFileBytes(newDocument(), "Dear Sir,\r\n");
    ASSERT_TRUE(desktop.AssociateEditor());
    EXPECT_EQ(readFileBytes(newDocument()), "Dear Sir,\r\n");

    QFile::remove(newDocument());
    ASSERT_TRUE(QFile::link(root.filePath("nowhere.txt"), newDocument()));
    ASSERT_TRUE(desktop.AssociateEditor());
    EXPECT_TRUE(QFileInfo(newDocument()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("nowhere.txt")));
}

// A folder xdg-user-dirs switched off (it then names the home folder), one
// not set, one that does not exist or is the home folder by a link: nothing
// is made, and associating goes on.
TEST_F(TemplatesDesktop, NoFolderNoTemplate)
{
    ASSERT_TRUE(QFile::link(root.path(), root.filePath("home-again")));
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> cases{
        {"switched off", "$HOME/"},
        {"switched off, no slash", "$HOME"},
        {"no such folder", "$HOME/Vorlagen"},
        {"the home folder by a link", "$HOME/home-again"},
        {"not set", std::nullopt},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        if (value)
            setTemplatesDir(*value);
        else
            writeFileBytes(root.filePath("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
        ASSERT_TRUE(desktop.AssociateEditor());
        EXPECT_TRUE(desktop.IsEditorAssociated());
        EXPECT_EQ(newDocumentsAnywhere(), QStringList{});
        EXPECT_FALSE(QFileInfo::exists(root.filePath("Vorlagen")));
        ASSERT_TRUE(desktop.RestoreNotepadAssociation());
    }
    QFile::remove(root.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(desktop.AssociateEditor()) << "no user-dirs.dirs at all";
    EXPECT_EQ(newDocumentsAnywhere(), QStringList{});
}

// A templates folder that takes no new file stops associating with its
// reason, as a list that cannot be written does: the list stays as it was,
// and no entry is written, so that the window shows Send to as it was.
TEST_F(TemplatesDesktop, AFolderThatCannotBeWrittenIsReportedAndTheListStays)
{
    const QByteArray list = "[Default Applications]\ntext/plain=vim.desktop;\n";
    writeFileBytes(mimeApps(), list);
    FullDisk disk; // a file system of its own, mounted read-only, where the machine lets the test
    const bool readOnlyMount = disk.real() && ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                                                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    ASSERT_TRUE(QDir(templates()).removeRecursively());
    ASSERT_TRUE(QFile::link(disk.path(), templates()));
    if (!readOnlyMount) {
        if (test::AsOrdinaryUser::administrator())
            GTEST_SKIP() << "no file system of its own to make read-only, and the administrator writes any folder";
        QFile::setPermissions(disk.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    const SaveOutcome associated = desktop.AssociateEditor();
    QFile::setPermissions(disk.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(associated);
    EXPECT_TRUE(associated.error.startsWith(newDocument() + ": ")) << associated.error.toStdString();
    EXPECT_EQ(readFileBytes(mimeApps()), list);
    EXPECT_FALSE(desktop.IsEditorAssociated());
    EXPECT_FALSE(QFileInfo::exists(entry())) << "the entry is written after the template";
    EXPECT_FALSE(desktop.sendToShortcutExists());
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// An entry that cannot be read stops associating before anything is
// written: no template either.
TEST_F(TemplatesDesktop, AnEntryThatCannotBeReadLeavesNoTemplate)
{
    ASSERT_TRUE(QDir().mkpath(entry())); // a folder where the entry belongs
    const SaveOutcome associated = desktop.AssociateEditor();
    EXPECT_FALSE(associated);
    EXPECT_EQ(associated.error, entry() + ": " + notARegularFile(S_IFDIR));
    EXPECT_EQ(newDocumentsAnywhere(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(mimeApps()));
}

// The desktop's settings files are read up to kMaxSettingsFileBytes: the
// list, the user's folders and the entry, each just over it and at 64 MiB
// (sparse files, which take no disk space). Every change that reads the
// file stops at once with its reason, naming it, and writes nothing: no
// template, no entry, the list as it was. The window's questions answer at
// once: a list too large says neither option, as one that cannot be read;
// an entry too large is there, ticked, as one that cannot be read; and
// unticking it takes it away where no line of the list names it.
TEST_F(TemplatesDesktop, ASettingsFileTooLargeIsRefusedAndNothingIsWritten)
{
    const QByteArray list = "[Default Applications]\ntext/plain=lumbrix.desktop;\n";
    using Change = std::function<SaveOutcome(FreedesktopAssociation&)>;
    const Change associate = &FreedesktopAssociation::AssociateEditor;
    const Change restore = &FreedesktopAssociation::RestoreNotepadAssociation;
    const Change tick = &FreedesktopAssociation::CreateSendToShortcut;
    const Change untick = &FreedesktopAssociation::DeleteSendToShortcut;
    struct Case {
        const char* name;
        QString file; // the one too large
        Change change;
        bool refused; // else made: the change does not read that file, or needs not
    };
    const QString userDirs = desktop.userDirsPath();
    const std::vector<Case> cases{
        {"the list, associate", mimeApps(), associate, true},
        {"the list, restore", mimeApps(), restore, true},
        {"the list, untick", mimeApps(), untick, true},
        {"the list, tick", mimeApps(), tick, false},
        {"the user's folders, associate", userDirs, associate, true},
        {"the user's folders, restore", userDirs, restore, false},
        {"the entry, associate", entry(), associate, true},
        {"the entry, tick", entry(), tick, true},
        {"the entry, untick while the list names it: hiding it reads it", entry(), untick, true},
        {"the entry, restore: it stays as it is", entry(), restore, false},
    };
    for (const qint64 size : {kMaxSettingsFileBytes + 1, qint64(64) << 20}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            writeFileBytes(mimeApps(), list);
            setTemplatesDir("$HOME/Templates");
            writeFileBytes(entry(), desktopEntryText(kProgram, kPlainTextOnly.opened).toUtf8());
            ASSERT_TRUE(QFile::resize(c.file, size));
            EXPECT_EQ(desktop.IsEditorAssociated(), c.file != mimeApps());
            EXPECT_FALSE(desktop.IsNotepadAssociated());
            EXPECT_TRUE(desktop.sendToShortcutExists());
            const auto before = everythingUnder(root.path());
            const SaveOutcome outcome = c.change(desktop);
            if (c.refused) {
                EXPECT_FALSE(outcome);
                EXPECT_EQ(outcome.error, c.file + ": " + qt_error_string(EFBIG));
                EXPECT_EQ(everythingUnder(root.path()), before) << "nothing written";
                EXPECT_EQ(newDocumentsAnywhere(), QStringList{});
            } else {
                EXPECT_TRUE(outcome) << outcome.error.toStdString();
                EXPECT_EQ(largeFileStamp(c.file), before.at(c.file)) << "the file too large stays as it was";
            }
            QFile::remove(c.file);
        }
    }
    // Unticking an entry too large where nothing names it takes it away.
    writeFileBytes(mimeApps(), "");
    writeFileBytes(entry(), desktopEntryText(kProgram, kPlainTextOnly.opened).toUtf8());
    ASSERT_TRUE(QFile::resize(entry(), qint64(64) << 20));
    ASSERT_TRUE(desktop.DeleteSendToShortcut());
    EXPECT_FALSE(QFileInfo::exists(entry()));
}

// ---- the window over the user's desktop ----

TEST_F(UserDesktop, TheWindowAssociatesAndRestores)
{
    RecordingMessages messages; // a failure is told, never waited on
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(control<QRadioButton>(window, "Option2")->isChecked());
        control<QRadioButton>(window, "Option1")->click();
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_TRUE(desktop.IsEditorAssociated());

    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(control<QRadioButton>(window, "Option1")->isChecked());
        EXPECT_TRUE(control<QCheckBox>(window, "ChSendto")->isChecked());
        EXPECT_FALSE(control<QPushButton>(window, "cmdApply")->isEnabled());
        control<QRadioButton>(window, "Option2")->click();
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_TRUE(desktop.IsNotepadAssociated());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(UserDesktop, WithAThirdProgramsDefaultApplyKeepsIt)
{
    const QByteArray thirdProgram = "[Default Applications]\ntext/plain=vim.desktop;\n";
    writeFileBytes(mimeApps(), thirdProgram);
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_FALSE(control<QRadioButton>(window, "Option1")->isChecked());
        EXPECT_FALSE(control<QRadioButton>(window, "Option2")->isChecked());
        control<QCheckBox>(window, "ChSendto")->click();
        control<QPushButton>(window, "cmdApply")->click();
    });
    EXPECT_EQ(readFileBytes(mimeApps()), thirdProgram);
    EXPECT_TRUE(desktop.sendToShortcutExists());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
}

// Restoring that cannot take away the entry hidden for the association
// (its folder takes no change) has restored the association all the same:
// the window says so, and names the entry that stays and why.
TEST(RestoringWhereTheEntryCannotGo, TheWindowSaysTheAssociationIsRestoredAndTheEntryStays)
{
    QTemporaryDir configFolder;
    FullDisk disk; // the entry's file system, mounted read-only where the machine lets the test
    ScopedEnv data{"XDG_DATA_HOME"};
    ScopedEnv config{"XDG_CONFIG_HOME"};
    data.set(disk.file("data"));
    config.set(configFolder.path());
    FreedesktopAssociation desktop{kProgram, kPlainTextOnly};
    ASSERT_TRUE(desktop.AssociateEditor());
    ASSERT_TRUE(desktop.DeleteSendToShortcut()); // hidden, for the association alone
    const QString applications = disk.file("data/applications");
    const bool readOnlyMount = disk.real() && ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                                                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!readOnlyMount) {
        if (test::AsOrdinaryUser::administrator())
            GTEST_SKIP() << "no file system of its own to make read-only, and the administrator changes any folder";
        QFile::setPermissions(applications, QFile::ReadOwner | QFile::ExeOwner);
    }
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option2")->click();
        control<QPushButton>(window, "cmdApply")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    QFile::setPermissions(applications, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(desktop.IsNotepadAssociated());
    EXPECT_TRUE(QFileInfo(desktop.desktopEntryPath()).isFile());
    EXPECT_EQ(messages.texts(), QStringList{"The file associations were restored, but the desktop entry " +
                                            desktop.desktopEntryPath() + " stays: " +
                                            qt_error_string(readOnlyMount ? EROFS : EACCES)});
}

// ---- a disk that takes nothing ----

struct DiskCase {
    const char* name;
    bool readOnly;     // else full
    bool entryCurrent; // only the list needs writing
    bool entryHidden = false; // the entry kept for the association alone, which restoring takes
};

// The user's folders on a small file system of their own, holding the
// user's list (naming the editor second) and a desktop entry.
class UserDesktopOnASmallDisk : public testing::TestWithParam<DiskCase> {
protected:
    void SetUp() override
    {
        data.set(disk.file("data"));
        config.set(disk.file("config"));
        if (GetParam().entryCurrent)
            oldEntry = desktopEntryText(kProgram, kPlainTextOnly.opened).toUtf8();
        if (GetParam().entryHidden)
            oldEntry += "NoDisplay=true\n";
        writeFileBytes(mimeApps(), list);
        writeFileBytes(entry(), oldEntry);
        if (GetParam().readOnly && !makeReadOnly())
            GTEST_SKIP() << "no file system of its own to make read-only";
        if (!GetParam().readOnly)
            disk.fill();
    }

    QString mimeApps() const { return disk.file("config/mimeapps.list"); }
    QString entry() const { return disk.file("data/applications/lumbrix.desktop"); }

    bool makeReadOnly()
    {
        return disk.real() && ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                                      MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    void expectAllAsItWas() const
    {
        EXPECT_EQ(readFileBytes(mimeApps()), list);
        EXPECT_EQ(readFileBytes(entry()), oldEntry);
        // No temporary file left behind.
        EXPECT_EQ(QDir(disk.file("config")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"mimeapps.list"});
        EXPECT_EQ(QDir(disk.file("data/applications")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"lumbrix.desktop"});
    }

    const QByteArray list = "# caf\xe9\r\n[Default Applications]\r\ntext/plain=vim.desktop;lumbrix.desktop;\r\n";
    QByteArray oldEntry = "[Desktop Entry]\nType=Application\nName=Lumbrix plain text\nExec=/old/pellidor %f\n";
    FullDisk disk;
    ScopedEnv data{"XDG_DATA_HOME"};
    ScopedEnv config{"XDG_CONFIG_HOME"};
    FreedesktopAssociation desktop{kProgram, kPlainTextOnly};
};

TEST_P(UserDesktopOnASmallDisk, AChangeThatCannotBeWrittenSaysWhyAndChangesNothing)
{
    const SaveOutcome associated = desktop.AssociateEditor();
    EXPECT_FALSE(associated);
    const QString failedFile = GetParam().entryCurrent ? mimeApps() : entry();
    EXPECT_TRUE(associated.error.startsWith(failedFile + ": ")) << associated.error.toStdString();

    const SaveOutcome restored = desktop.RestoreNotepadAssociation();
    EXPECT_FALSE(restored);
    EXPECT_TRUE(restored.error.startsWith(mimeApps() + ": ")) << restored.error.toStdString();
    expectAllAsItWas();
}

TEST_P(UserDesktopOnASmallDisk, TheWindowReportsTheFailureAndStaysOpen)
{
    RecordingMessages messages;
    openAssoc(desktop, [](frmAssoc& window) {
        control<QRadioButton>(window, "Option1")->click();
        control<QPushButton>(window, "cmdApply")->click();
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(control<QPushButton>(window, "cmdApply")->isEnabled()) << "nothing was applied";
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(messages.last().text.startsWith("The file associations could not be changed.\r\n"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(GetParam().entryCurrent ? mimeApps() : entry()));
    EXPECT_EQ(messages.last().parent, "frmAssoc");
    expectAllAsItWas();
}

INSTANTIATE_TEST_SUITE_P(FullOrReadOnly, UserDesktopOnASmallDisk,
                         testing::Values(DiskCase{"Full", false, false},
                                         DiskCase{"FullEntryCurrent", false, true},
                                         DiskCase{"ReadOnly", true, false},
                                         DiskCase{"ReadOnlyEntryCurrent", true, true},
                                         DiskCase{"FullEntryHidden", false, false, true}),
                         [](const testing::TestParamInfo<DiskCase>& info) { return info.param.name; });

} // namespace
