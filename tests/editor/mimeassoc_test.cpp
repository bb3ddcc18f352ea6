// The desktop's per-user associations in a temporary home: the editor's
// desktop entry, the user's mimeapps.list edited without touching the user's
// other choices, and the window working on them.
#include "mimeassoc.h"

#include "messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace pellidor;

namespace {

const QString kFixtures = QStringLiteral(PELLIDOR_EDITOR_FIXTURES);
const QString kProgram = QStringLiteral("/opt/Pellidor 1.0/pellidor");

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// An environment variable set or removed for one test.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
    }
    ~ScopedEnv()
    {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }
    void set(const QString& value) { qputenv(name_, value.toUtf8()); }
    void unset() { qunsetenv(name_); }

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

TEST(DesktopEntry, ExecQuotesTheProgramPathByTheDesktopEntryRules)
{
    struct Case {
        QString program;
        QString exec; // as written in the file
    };
    const std::vector<Case> cases{
        {"/usr/bin/pellidor", R"("/usr/bin/pellidor" %f)"},
        {"/home/ann/My Programs/pellidor", R"("/home/ann/My Programs/pellidor" %f)"},
        {R"(/opt/say "hi"/pellidor)", R"("/opt/say \\"hi\\"/pellidor" %f)"},
        {"/opt/$HOME/`x`/pellidor", R"("/opt/\\$HOME/\\`x\\`/pellidor" %f)"},
        {R"(/opt/back\slash/pellidor)", R"("/opt/back\\\\slash/pellidor" %f)"},
        {"/opt/100% sure/pellidor", R"("/opt/100%% sure/pellidor" %f)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecValue(c.program), c.exec) << c.program.toStdString();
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
    FreedesktopAssociation desktop{kProgram};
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
    const QStringList lines = readFile(entry()).split('\n');
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Lumbrix plain text",
                             R"(Exec="/opt/Pellidor 1.0/pellidor" %f)",
                             "MimeType=text/plain;text/x-log;"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_TRUE(desktop.sendToShortcutExists());
}

TEST_F(UserDesktop, WhoseDefaultThePlainTextFilesAre)
{
    struct Case {
        std::optional<QString> mimeApps;
        bool editor, notepad;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, true},
        {"[Default Applications]\ntext/plain=lumbrix.desktop;vim.desktop;\n", true, false},
        {"[Default Applications]\ntext/plain = LUMBRIX.desktop\n", true, false},
        {"[Default Applications]\ntext/plain=vim.desktop;lumbrix.desktop;\n", false, false},
        {"[Default Applications]\ntext/plain=;\n", false, true},
        {"[Added Associations]\ntext/plain=lumbrix.desktop;\n", false, true},
        {"[Default Applications]\ntext/html=lumbrix.desktop;\n", false, true},
        {"[Default Applications]\n#text/plain=lumbrix.desktop;\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mimeApps.value_or("no file").toStdString());
        QFile::remove(mimeApps());
        if (c.mimeApps)
            writeFile(mimeApps(), *c.mimeApps);
        EXPECT_EQ(desktop.IsEditorAssociated(), c.editor);
        EXPECT_EQ(desktop.IsNotepadAssociated(), c.notepad);
    }
}

TEST_F(UserDesktop, AssociateThenRestoreLeavesTheUsersOtherChoicesUntouched)
{
    const QString original = readFile(kFixtures + "/mimeapps.list");
    writeFile(mimeApps(), original);

    desktop.AssociateEditor();
    EXPECT_EQ(readFile(mimeApps()), readFile(kFixtures + "/mimeapps-associated.list"));
    EXPECT_TRUE(desktop.IsEditorAssociated());

    desktop.RestoreNotepadAssociation();
    EXPECT_EQ(readFile(mimeApps()), original);
    EXPECT_FALSE(desktop.IsEditorAssociated());
    EXPECT_TRUE(desktop.sendToShortcutExists()); // the entry stays
}

TEST_F(UserDesktop, WithoutAListTheEditorsDefaultsAreAddedAndRemoved)
{
    desktop.AssociateEditor();
    EXPECT_EQ(readFile(mimeApps()),
              "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n");
    desktop.AssociateEditor(); // once only
    EXPECT_EQ(readFile(mimeApps()),
              "[Default Applications]\ntext/plain=lumbrix.desktop;\ntext/x-log=lumbrix.desktop;\n");

    desktop.RestoreNotepadAssociation();
    EXPECT_EQ(readFile(mimeApps()), "[Default Applications]\n");
    EXPECT_TRUE(desktop.IsNotepadAssociated());
}

TEST_F(UserDesktop, AListWithoutTheGroupGetsItAtTheEnd)
{
    writeFile(mimeApps(), "[Added Associations]\nimage/png=eog.desktop;");
    desktop.AssociateEditor();
    EXPECT_EQ(readFile(mimeApps()), "[Added Associations]\nimage/png=eog.desktop;\n\n"
                                    "[Default Applications]\ntext/plain=lumbrix.desktop;\n"
                                    "text/x-log=lumbrix.desktop;\n");
}

TEST_F(UserDesktop, SendToCreatesAndRemovesTheEntryButTheAssociationKeepsIt)
{
    desktop.CreateSendToShortcut();
    EXPECT_TRUE(QFileInfo(entry()).isFile());
    desktop.DeleteSendToShortcut();
    EXPECT_FALSE(desktop.sendToShortcutExists());

    desktop.AssociateEditor();
    desktop.DeleteSendToShortcut();
    EXPECT_TRUE(desktop.sendToShortcutExists());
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
    writeFile(target, "[Default Applications]\ntext/html=firefox.desktop;\n");
    QDir().mkpath(root.filePath("config"));
    ASSERT_TRUE(QFile::link(target, mimeApps()));
    desktop.AssociateEditor();
    EXPECT_TRUE(QFileInfo(mimeApps()).isSymLink());
    EXPECT_TRUE(readFile(target).contains("text/plain=lumbrix.desktop;"));
}

// ---- the window over the user's desktop ----

void openAssoc(AssociationBackend& backend, const std::function<void(frmAssoc&)>& act)
{
    ScriptedModalRunner runner;
    runner.script = [&](QDialog& dialog) {
        act(dynamic_cast<frmAssoc&>(dialog));
        return dialog.result();
    };
    frmAssoc::showAssociationOptions(nullptr, &backend);
}

TEST_F(UserDesktop, TheWindowAssociatesAndRestores)
{
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(window.Option2->isChecked());
        window.Option1->click();
        window.cmdApply->click();
    });
    EXPECT_TRUE(desktop.IsEditorAssociated());

    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_TRUE(window.Option1->isChecked());
        EXPECT_TRUE(window.ChSendto->isChecked());
        EXPECT_FALSE(window.cmdApply->isEnabled());
        window.Option2->click();
        window.ChSendto->click();
        window.cmdApply->click();
    });
    EXPECT_TRUE(desktop.IsNotepadAssociated());
    EXPECT_FALSE(QFileInfo::exists(entry()));
}

TEST_F(UserDesktop, WithAThirdProgramsDefaultApplyKeepsIt)
{
    const QString thirdProgram = "[Default Applications]\ntext/plain=vim.desktop;\n";
    writeFile(mimeApps(), thirdProgram);
    openAssoc(desktop, [](frmAssoc& window) {
        EXPECT_FALSE(window.Option1->isChecked());
        EXPECT_FALSE(window.Option2->isChecked());
        window.ChSendto->click();
        window.cmdApply->click();
    });
    EXPECT_EQ(readFile(mimeApps()), thirdProgram);
    EXPECT_TRUE(desktop.sendToShortcutExists());
}

} // namespace
