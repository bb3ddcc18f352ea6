// The file-association window opened for a test as the editor opens it, with
// the test working the window while it is shown.
#pragma once

#include "association.h"
#include "messages.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pellidor::test {

inline void openAssoc(AssociationBackend& backend, const std::function<void(frmAssoc&)>& act)
{
    ScriptedModalRunner runner;
    runner.script = [&](QDialog& dialog) {
        act(dynamic_cast<frmAssoc&>(dialog));
        return dialog.result();
    };
    QWidget editorWindow;
    frmAssoc::showAssociationOptions(&editorWindow, &backend);
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmAssoc"});
}

} // namespace pellidor::test
