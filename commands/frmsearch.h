// The selection result window: the proposed profile of every member group,
// taken over by the caller when the user applies it.
#pragma once

#include "selection.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QPushButton;

namespace pellidor {

class Image;

// What the window shows, by display index (element i-1 is group i).
struct SelectionProposal {
    std::array<int, kGroupCount> layouts{};    // the section layouts (SectKind)
    std::array<QString, kGroupCount> names;    // the proposed profiles
    SelectionOutcomes outcomes{};
    bool verticalsShown = true;
};

class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget* parent = nullptr);

    void fill(const SelectionProposal& proposal);
    // True once "Применить" was pressed.
    bool applied() const { return applied_; }

private:
    // Control arrays: lblName(0..4) is lblName[i]; the others run 1..5 and
    // element i-1 is control i.
    std::vector<QLabel*> lblName;
    std::vector<Image*> imgProfileSec;
    std::vector<QLabel*> lblProfilName;
    std::vector<QLabel*> lblWorry;
    QPushButton* cmdApply;

    void cmdApply_Click();

    bool applied_ = false;
};

} // namespace pellidor
