// The main window: start-up, design input on three tabs, the parameter file.
#pragma once

#include <QMainWindow>

namespace pellidor {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
};

} // namespace pellidor
