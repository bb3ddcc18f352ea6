// The file association window.
#include "association.h"

#include "controls.h"
#include "messages.h"
#include "mimeassoc.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellidor {

void frmAssoc::showAssociationOptions(QWidget* owner, AssociationBackend* backend)
{
    FreedesktopAssociation desktop(QCoreApplication::applicationFilePath());
    frmAssoc window(backend ? *backend : desktop, owner);
    ModalRunner::instance().run(window);
}

frmAssoc::frmAssoc(AssociationBackend& backend, QWidget* owner)
    : QDialog(owner), backend_(backend)
{
    setObjectName("frmAssoc");
    setWindowTitle(QStringLiteral("File Association"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Option1 = new QRadioButton(QStringLiteral("Associate Lumbrix with Plain Text files"), Frame1);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("Associate Notepad with Plain Text files"), Frame1);
    Option2->setObjectName("Option2");
    ChSC = new QCheckBox(QStringLiteral("Internet Explorer Source Code Viewer"), Frame1);
    ChSC->setObjectName("ChSC");
    ChSendto = new QCheckBox(QStringLiteral("Place Lumbrix on Send to menu"), Frame1);
    ChSendto->setObjectName("ChSendto");
    auto* settings = new QVBoxLayout(Frame1);
    for (QWidget* control : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                             static_cast<QWidget*>(ChSC), static_cast<QWidget*>(ChSendto)})
        settings->addWidget(control);

    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName("cmdApply");
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Holds the focus out of sight, so that no visible control shows a focus
    // mark when the window opens.
    PicFocus = new QWidget(this);
    PicFocus->setObjectName("PicFocus");
    PicFocus->setFocusPolicy(Qt::StrongFocus);
    PicFocus->setGeometry(0, 10000, 1, 1);

    for (QAbstractButton* setting : {static_cast<QAbstractButton*>(Option1),
                                     static_cast<QAbstractButton*>(Option2),
                                     static_cast<QAbstractButton*>(ChSC),
                                     static_cast<QAbstractButton*>(ChSendto)})
        controls::on(setting, [this] { CheckEnabled(); });
    controls::on(cmdApply, [this] { cmdApply_Click(); });
    controls::on(cmdCancel, [this] { cmdCancel_Click(); });

    Form_Load();
}

void frmAssoc::Form_Load()
{
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    controls::setChecked(Option1, backend_.IsEditorAssociated());
    controls::setChecked(Option2, backend_.IsNotepadAssociated());
    ChSC->setEnabled(backend_.viewSourceAvailable());
    controls::setChecked(ChSC, backend_.IsViewSourceEditor());
    controls::setChecked(ChSendto, backend_.sendToShortcutExists());
    // A handler run while the controls were filled may have judged a partly
    // filled window.
    CheckEnabled();
}

void frmAssoc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FirstPaint)
        Form_Paint();
}

void frmAssoc::Form_Paint()
{
    PicFocus->setFocus();
    CheckEnabled();
    FirstPaint = false;
}

void frmAssoc::CheckEnabled()
{
    cmdApply->setEnabled(false);
    const bool differs = Option1->isChecked() != backend_.IsEditorAssociated() ||
                         Option2->isChecked() != backend_.IsNotepadAssociated() ||
                         ChSC->isChecked() != backend_.IsViewSourceEditor() ||
                         ChSendto->isChecked() != backend_.sendToShortcutExists();
    if (differs)
        cmdApply->setEnabled(true);
}

// The chosen option is applied in full every time, also when it equals the
// current setting. A change that could not be made is told, and the window
// stays open with the settings as they now are. A change made but for a
// part it had to leave is told too, and the window closes.
void frmAssoc::cmdApply_Click()
{
    QStringList failures;
    QStringList leftBehind;
    const auto apply = [&](const SaveOutcome& outcome) {
        if (!outcome)
            failures << outcome.error;
    };
    if (Option1->isChecked())
        apply(backend_.AssociateEditor());
    if (Option2->isChecked()) {
        const RestoreOutcome restored = backend_.RestoreNotepadAssociation();
        apply(restored);
        if (restored && !restored.entryStays.isEmpty())
            leftBehind << QStringLiteral("The file associations were restored, but the desktop entry %1 stays: %2")
                                  .arg(restored.entryStays, restored.entryStaysReason);
    }
    apply(ChSC->isChecked() ? backend_.SetViewSourceEditor() : backend_.RemoveViewSourceEditor());
    if (ChSendto->isChecked())
        apply(backend_.CreateSendToShortcut());
    else if (backend_.sendToShortcutExists())
        apply(backend_.DeleteSendToShortcut());
    const QString lineBreak = QStringLiteral("\r\n");
    if (failures.isEmpty()) {
        if (!leftBehind.isEmpty())
            msgBox(this, leftBehind.join(lineBreak), MsgButtons::Ok, MsgIcon::Exclamation);
        return accept();
    }
    msgBox(this, QStringLiteral("The file associations could not be changed.") + lineBreak +
                     (failures + leftBehind).join(lineBreak),
           MsgButtons::Ok, MsgIcon::Critical);
    CheckEnabled();
}

void frmAssoc::cmdCancel_Click()
{
    reject();
}

} // namespace pellidor
