// The about box: title, version and description of the program, and a
// button that starts the system's information program.
#pragma once

#include "system.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace pellidor {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The system information programs looked for, in order.
    std::vector<ProgramCommand> systemInfoPrograms = knownSystemInfoPrograms();

    void Form_Load();
    void StartSysInfo();

private:
    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

} // namespace pellidor
