// The report editor's font dialog: face, style, a size that may have a half
// point, underline and strike-out, and the text colour from a list.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace pellidor {

class FontDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString family;
        double pointSize = 9;
        int weight = 400; // 400 regular, 700 bold, others as the face's style has it
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        QColor color = Qt::black;
    };

    // Item data of the style list.
    static constexpr int kWeightRole = Qt::UserRole;
    static constexpr int kItalicRole = Qt::UserRole + 1;

    explicit FontDialog(QWidget* parent = nullptr);

    void setChoice(const Choice& choice);
    // What the controls hold; nothing when the size box holds no valid size.
    std::optional<Choice> choice() const;

    // The sixteen colours of the colour list, with their names.
    struct NamedColor {
        const char* name;
        QRgb rgb;
    };
    static const std::array<NamedColor, 16>& colorList();

public slots:
    // Refuses a face that is not installed and a size that is no number of
    // points, with a message, and stays open.
    void accept() override;

private:
    void fillStyles(const QString& family);
    void selectStyle(int weight, bool italic);
    void selectColor(const QColor& color);
    void faceTyped(const QString& text);
    void updateSample();

    QLineEdit* faceEdit_;
    QListWidget* faceList_;
    QListWidget* styleList_;
    QComboBox* sizeBox_;
    QCheckBox* strikeOutBox_;
    QCheckBox* underlineBox_;
    QComboBox* colorBox_;
    QLabel* sample_;
    QString requestedFamily_;
};

} // namespace pellidor
