// The catalogue database manager: browses the records of a profile record
// file the user picks, writes the record on screen back in place, and runs
// the check pass that cleans every record name.
#pragma once

#include "engine.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellidor {

// Records from this number on are tubes, whose names begin with "Тр".
inline constexpr long long kFirstTubeRecord = 1575;

// The check pass's name of record `number`: only letters, digits and the
// punctuation the catalogue keeps, "Тр" in front of a short tube name that
// lacks it, blanks to 15 characters.
std::string checkPassName(const std::string& name, long long number);

class frmDataManager : public QDialog {
    Q_OBJECT
public:
    // Opens the window modally with no file loaded.
    static void showDataManager(QWidget* parent = nullptr);

    explicit frmDataManager(QWidget* parent = nullptr);

    // Window state.
    const std::vector<ProfileRecord>& profileRecords() const { return ProfileRecords; }
    int currentRecord() const { return CurrentRecord; }
    int totalRecords() const { return TotalRecords; }
    const QString& dbFileName() const { return DBFileName; }

private:
    // Controls, by their names: Text1..Text16 as textBoxes[0..15].
    std::vector<QLineEdit*> textBoxes;
    QLabel* lblCurr;
    QLabel* lblTotal;
    QPushButton* cmdLoadDB;
    QPushButton* cmdFirst;
    QPushButton* cmdPrew100;
    QPushButton* cmdPrew;
    QPushButton* cmdForv;
    QPushButton* cmdForv100;
    QPushButton* cmdLastpoz;
    QPushButton* cmdEditCurrent;
    QAction* mnuLoadDB;
    QAction* CheckueDB;
    QAction* Exit;

    void buildControls();
    QString GetDBFileName();
    bool chosenFileUsable(const QString& noNameMessage);
    std::optional<std::vector<ProfileRecord>> readChosenFile();
    void cmdLoadDB_Click();
    void cmdFirst_Click();
    void cmdPrew100_Click();
    void cmdPrew_Click();
    void cmdForv_Click();
    void cmdForv100_Click();
    void cmdLastpoz_Click();
    void cmdEditCurrent_Click();
    void CheckueDB_Click();
    void showRecord(int number);
    void clearRecordBoxes();
    ProfileRecord recordOnScreen() const;
    void showCounters();

    std::vector<ProfileRecord> ProfileRecords;
    int CurrentRecord = 0;
    int TotalRecords = 0;
    QString DBFileName;
    QString recordsFile_; // the file ProfileRecords came from
    QString shownFile_;   // the file of the record in the boxes; empty when none
    ProfileRecord shownRecord_;
};

} // namespace pellidor
