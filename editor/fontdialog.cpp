// The font dialog of the report editor: the installed faces, each with the
// styles it has (and the four a face can always be drawn in), a size box that
// takes half points, the effects and the colour list.
#include "fontdialog.h"

#include "editorsettings.h"
#include "messages.h"
#include "numtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pellidor {

namespace {

using editorsettings::kLargestFontSize;
using editorsettings::kSmallestFontSize;

// The sizes the list offers. Any other size from kSmallestFontSize to kLargestFontSize may be
// typed, half points included.
constexpr std::array kOfferedSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// One row of the style list; a face's styles are deduplicated and sorted on this pair.
struct FaceStyle {
    int weight;
    bool italic;
};

// Style names by weight, as a Russian font dialog gives them.
constexpr struct {
    int weight;
    const char* name;
} kWeightNames[] = {
    {100, "Тонкий"},          {200, "Сверхсветлый"}, {300, "Светлый"},
    {400, "Обычный"},         {500, "Средний"},      {600, "Умеренно жирный"},
    {700, "Полужирный"},      {800, "Жирный"},       {900, "Сверхжирный"},
};

// Gives the name of the listed weight nearest the given one. On a tie, min_element keeps the
// earlier, lighter entry, so 450 reads as Обычный. Regular italic has a single name of its own,
// and every other weight takes the italic suffix: 700 italic gives Полужирный курсив.
QString styleName(int weight, bool italic)
{
    const auto* nearest = std::min_element(std::begin(kWeightNames), std::end(kWeightNames),
                                           [weight](const auto& a, const auto& b) {
                                               return std::abs(a.weight - weight) < std::abs(b.weight - weight);
                                           });
    if (nearest->weight == QFont::Normal && italic)
        return QStringLiteral("Курсив");
    return QString::fromUtf8(nearest->name) + (italic ? QStringLiteral(" курсив") : QString());
}

// The weights and slants the face has (an oblique style counts as italic),
// and regular, italic, bold and bold italic where it has none of that weight
// and slant (they are then drawn synthetically).
std::vector<FaceStyle> stylesOf(const QString& family)
{
    std::vector<FaceStyle> styles;
    // Adds a weight and slant pair only once, so a face with both an italic and an oblique style
    // of one weight lists a single row.
    auto add = [&styles](int weight, bool italic) {
        const bool known = std::any_of(styles.begin(), styles.end(), [&](const FaceStyle& s) {
            return s.weight == weight && s.italic == italic;
        });
        if (!known)
            styles.push_back({weight, italic});
    };
    // The size passed to font() only serves to build a font whose style can be read.
    for (const QString& style : QFontDatabase::styles(family))
        add(QFontDatabase::weight(family, style),
            QFontDatabase::font(family, style, 10).style() != QFont::StyleNormal);
    // Added after the face's own styles, and add skips any the face already has. A face with no
    // styles at all still lists these four.
    add(QFont::Normal, false);
    add(QFont::Normal, true);
    add(QFont::Bold, false);
    add(QFont::Bold, true);
    // Ordered by weight, with the upright style before the italic one. A face with only Regular
    // and Bold lists 400, 400 italic, 700, 700 italic.
    std::sort(styles.begin(), styles.end(), [](const FaceStyle& a, const FaceStyle& b) {
        return std::pair(a.weight, a.italic) < std::pair(b.weight, b.italic);
    });
    return styles;
}

std::optional<double> sizeFromText(QString text)
{
    // A decimal comma is read as a point, so "10,5" becomes 10.5. Text that is no number, or that
    // lies outside the allowed range, gives nothing, and choice() passes that on.
    text = text.trimmed().replace(u',', u'.');
    double size = 0;
    if (!parseNumber(text.toStdString(), size) || size < kSmallestFontSize || size > kLargestFontSize)
        return std::nullopt;
    return size;
}

QString sizeText(double size)
{
    return QString::fromStdString(formatNumber(size));
}

// The sample of the chosen font. Its size is its own, whatever the font, so
// that a large size moves none of the dialog's other controls; a text too
// large for it is drawn smaller, whole and centred.
class FontSample final : public QLabel {
public:
    // area is the fixed size the layout gives the sample, whatever font is set on it.
    FontSample(const QString& text, const QSize& area) : QLabel(text), area_(area) {}

    QSize sizeHint() const override { return area_; }
    QSize minimumSizeHint() const override { return area_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRectF extent = textExtent();
        // The room is the label less kMargin on each side.
        const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // The text is never enlarged, only shrunk to fit both ways. An extent 384 pixels wide in a
        // room 192 wide gives a scale of 0.5.
        const qreal scale = std::min({1.0, room.width() / extent.width(), room.height() / extent.height()});
        // Puts the extent's centre on the room's centre, so the scaled text is centred whatever
        // its size.
        painter.translate(room.center());
        painter.scale(scale, scale);
        painter.translate(-extent.center());
        // The base line starts at the origin, the point textExtent measures around.
        painter.drawText(QPointF(0, 0), text());
    }

private:
    static constexpr qreal kMargin = 4;

    // Where the text reaches around the start of its base line: its advance,
    // its line's ascent and descent (underline and strike-out lie within),
    // and the ink of letters that lean or hang beyond them.
    QRectF textExtent() const
    {
        const QFontMetricsF metrics(font());
        // The advance is at least one, so paintEvent never divides by a zero width.
        const QRectF line(0, -metrics.ascent(), std::max(metrics.horizontalAdvance(text()), 1.0),
                          metrics.ascent() + metrics.descent());
        // The union covers whichever of the three rectangles reaches furthest.
        return line | metrics.boundingRect(text()) | metrics.tightBoundingRect(text());
    }

    QSize area_;
};

QPixmap swatch(const QColor& color)
{
    // A small filled rectangle, used as a colour entry's icon.
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

// Built once, on the first call. Its colours are stored as item data in the colour box, where
// selectColor and choice() find them.
const std::array<FontDialog::NamedColor, 16>& FontDialog::colorList()
{
    static const std::array<NamedColor, 16> colors{{
        {"Черный", qRgb(0, 0, 0)},           {"Бордовый", qRgb(128, 0, 0)},
        {"Зеленый", qRgb(0, 128, 0)},        {"Оливковый", qRgb(128, 128, 0)},
        {"Темно-синий", qRgb(0, 0, 128)},    {"Фиолетовый", qRgb(128, 0, 128)},
        {"Сине-зеленый", qRgb(0, 128, 128)}, {"Серый", qRgb(128, 128, 128)},
        {"Серебристый", qRgb(192, 192, 192)}, {"Красный", qRgb(255, 0, 0)},
        {"Ярко-зеленый", qRgb(0, 255, 0)},   {"Желтый", qRgb(255, 255, 0)},
        {"Синий", qRgb(0, 0, 255)},          {"Фуксия", qRgb(255, 0, 255)},
        {"Голубой", qRgb(0, 255, 255)},      {"Белый", qRgb(255, 255, 255)},
    }};
    return colors;
}

// The sample area is at least 200 pixels wide, or 26 average characters of the dialog font, and
// four lines high. The child widgets end up owned by the dialog through its layouts.
FontDialog::FontDialog(QWidget* parent)
    : QDialog(parent), faceEdit_(new QLineEdit), faceList_(new QListWidget), styleList_(new QListWidget),
      sizeBox_(new QComboBox), strikeOutBox_(new QCheckBox(QStringLiteral("&Зачеркнутый"))),
      underlineBox_(new QCheckBox(QStringLiteral("&Подчеркнутый"))), colorBox_(new QComboBox),
      sample_(new FontSample(QStringLiteral("AaBbБбЯя"),
                             QSize(std::max(200, 26 * fontMetrics().averageCharWidth()), 4 * fontMetrics().height())))
{
    setWindowTitle(QStringLiteral("Шрифт"));
    faceEdit_->setObjectName("txtFont");
    faceList_->setObjectName("lstFont");
    styleList_->setObjectName("lstFontStyle");
    sizeBox_->setObjectName("cboFontSize");
    strikeOutBox_->setObjectName("chkStrikeout");
    underlineBox_->setObjectName("chkUnderline");
    colorBox_->setObjectName("cboColor");
    sample_->setObjectName("lblSample");

    // Private system families are left out. The rest is sorted ignoring case, which is the row
    // order faceTyped's prefix search takes its first match from.
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort(Qt::CaseInsensitive);
    faceList_->addItems(families);

    sizeBox_->setEditable(true);
    // Typed sizes are not added to the list; choice() reads the edit text directly.
    sizeBox_->setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for the largest size with a half point; the listed sizes alone
    // would make the box show only the end of "11,5".
    sizeBox_->setMinimumContentsLength(int(sizeText(kLargestFontSize - 0.5).size()));
    for (const int size : kOfferedSizes)
        sizeBox_->addItem(QString::number(size));

    // Each entry carries its QColor as data, so the colour is found and read by value rather than
    // by name.
    for (const auto& named : colorList())
        colorBox_->addItem(swatch(QColor(named.rgb)), QString::fromUtf8(named.name), QColor(named.rgb));


    // Buddies let each label's mnemonic move focus to its control.
    auto* labelFace = new QLabel(QStringLiteral("&Шрифт:"));
    labelFace->setBuddy(faceEdit_);
    auto* labelStyle = new QLabel(QStringLiteral("&Начертание:"));
    labelStyle->setBuddy(styleList_);
    auto* labelSize = new QLabel(QStringLiteral("&Размер:"));
    labelSize->setBuddy(sizeBox_);
    auto* labelColor = new QLabel(QStringLiteral("&Цвет:"));
    labelColor->setBuddy(colorBox_);

    auto* effects = new QGroupBox(QStringLiteral("Видоизменение"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOutBox_);
    effectsLayout->addWidget(underlineBox_);
    effectsLayout->addWidget(labelColor);
    effectsLayout->addWidget(colorBox_);
    auto* sampleBox = new QGroupBox(QStringLiteral("Образец"));
    (new QVBoxLayout(sampleBox))->addWidget(sample_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FontDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFace, 0, 0);
    grid->addWidget(labelStyle, 0, 1);
    grid->addWidget(labelSize, 0, 2);
    grid->addWidget(faceEdit_, 1, 0);
    // The style list spans the rows of both the face edit and the face list.
    grid->addWidget(styleList_, 1, 1, 2, 1);
    grid->addWidget(sizeBox_, 1, 2);
    grid->addWidget(faceList_, 2, 0);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);

    // A current face with empty text, meaning no selection, is ignored. Otherwise the name is
    // copied into the edit only when it differs ignoring case, so a name typed in another case
    // stays as typed. The edit's signals are blocked during the copy, and then the styles are
    // rebuilt.
    connect(faceList_, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        if (family.isEmpty())
            return;
        if (faceEdit_->text().compare(family, Qt::CaseInsensitive) != 0) {
            const QSignalBlocker quiet(faceEdit_);
            faceEdit_->setText(family);
        }
        fillStyles(family);
    });
    // textEdited comes only from the user, so the setText calls in this class do not run
    // faceTyped.
    connect(faceEdit_, &QLineEdit::textEdited, this, &FontDialog::faceTyped);
    // Every control that changes the choice redraws the sample.
    connect(styleList_, &QListWidget::currentRowChanged, this, &FontDialog::updateSample);
    connect(sizeBox_, &QComboBox::currentTextChanged, this, &FontDialog::updateSample);
    connect(strikeOutBox_, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(underlineBox_, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(colorBox_, &QComboBox::currentIndexChanged, this, &FontDialog::updateSample);
}

void FontDialog::setChoice(const Choice& choice)
{
    // Kept so that accept lets this face through even when it is not installed.
    requestedFamily_ = choice.family;
    // MatchFixedString matches the whole name, ignoring case.
    const auto matches = faceList_->findItems(choice.family, Qt::MatchFixedString);
    {
        // Blocked so the face list's handler does not rebuild the styles here. They are rebuilt
        // once below, also for a face that is not installed.
        const QSignalBlocker quiet(faceList_);
        faceList_->setCurrentItem(matches.isEmpty() ? nullptr : matches.front());
    }
    faceEdit_->setText(choice.family);
    fillStyles(choice.family);
    // Must come after fillStyles, because it chooses among the rows just built.
    selectStyle(choice.weight, choice.italic);
    sizeBox_->setEditText(sizeText(choice.pointSize));
    strikeOutBox_->setChecked(choice.strikeOut);
    underlineBox_->setChecked(choice.underline);
    selectColor(choice.color);
    // The setters above only signal values that change, so the sample is redrawn once more with
    // every value in place.
    updateSample();
}

std::optional<FontDialog::Choice> FontDialog::choice() const
{
    const std::optional<double> size = sizeFromText(sizeBox_->currentText());
    // An invalid size makes the whole choice empty, which both updateSample and accept rely on.
    if (!size)
        return std::nullopt;
    Choice c;
    const QString typed = faceEdit_->text().trimmed();
    const auto matches = faceList_->findItems(typed, Qt::MatchFixedString);
    // An installed name is returned in the list's spelling, and any other name as typed.
    c.family = matches.isEmpty() ? typed : matches.front()->text();
    c.pointSize = *size;
    // With no current style, the defaults of Choice stay: weight 400, upright.
    if (const QListWidgetItem* style = styleList_->currentItem()) {
        c.weight = style->data(kWeightRole).toInt();
        c.italic = style->data(kItalicRole).toBool();
    }
    c.underline = underlineBox_->isChecked();
    c.strikeOut = strikeOutBox_->isChecked();
    c.color = colorBox_->currentData().value<QColor>();
    return c;
}

void FontDialog::accept()
{
    const QString typed = faceEdit_->text().trimmed();
    // Installed means a whole-name match ignoring case. The comparison with the face the dialog
    // opened with, however, is case-sensitive.
    const bool installed = !faceList_->findItems(typed, Qt::MatchFixedString).isEmpty();
    // The face the dialog was opened with stays acceptable though it is not installed.
    if (typed.isEmpty() || (!installed && typed != requestedFamily_)) {
        msgBox(QStringLiteral("Шрифта с таким именем нет.\r\nВыберите шрифт из списка."),
               MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        faceEdit_->setFocus();
        return;
    }
    // The face was checked above, so an empty choice here can only come from the size.
    if (!choice()) {
        msgBox(QStringLiteral("Размер должен быть числом от %1 до %2.")
                   .arg(sizeText(kSmallestFontSize), sizeText(kLargestFontSize)),
               MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        sizeBox_->setFocus();
        return;
    }
    QDialog::accept();
}

void FontDialog::fillStyles(const QString& family)
{
    // The current style is read before the list is cleared, so switching faces keeps the nearest
    // style. With no current item it starts from regular upright.
    const QListWidgetItem* current = styleList_->currentItem();
    const int weight = current ? current->data(kWeightRole).toInt() : int(QFont::Normal);
    const bool italic = current ? current->data(kItalicRole).toBool() : false;
    {
        // Blocked while rebuilding, so the sample is not redrawn for every cleared or added row.
        // The row change made by selectStyle then redraws it once.
        const QSignalBlocker quiet(styleList_);
        styleList_->clear();
        for (const FaceStyle& style : stylesOf(family)) {
            auto* item = new QListWidgetItem(styleName(style.weight, style.italic), styleList_);
            item->setData(kWeightRole, style.weight);
            item->setData(kItalicRole, style.italic);
        }
    }
    selectStyle(weight, italic);
}

// The style of that weight and slant, else the nearest weight of that slant.
void FontDialog::selectStyle(int weight, bool italic)
{
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int row = 0; row < styleList_->count(); ++row) {
        const QListWidgetItem* item = styleList_->item(row);
        // A different slant adds 10000, more than any weight difference on the 100–900 scale, so
        // the slant is matched first and the weight second. Asked for 600 italic among 400, 400
        // italic, 700 and 700 italic, the 700 italic row wins with a distance of 100.
        const int distance = std::abs(item->data(kWeightRole).toInt() - weight)
            + (item->data(kItalicRole).toBool() == italic ? 0 : 10000);
        // Strictly less keeps the first of equal distances, which is the lighter style, since rows
        // are sorted by weight.
        if (distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    // An empty list leaves best at -1, which clears the selection.
    styleList_->setCurrentRow(best);
}

void FontDialog::selectColor(const QColor& color)
{
    // A colour not in the list is appended as a new entry, and later calls with that colour find
    // it there.
    int index = colorBox_->findData(color);
    if (index < 0) {
        colorBox_->addItem(swatch(color), QStringLiteral("Другой"), color);
        index = colorBox_->count() - 1;
    }
    colorBox_->setCurrentIndex(index);
}

void FontDialog::faceTyped(const QString& text)
{
    // A prefix match ignoring case. Typing scrolls the list to the first face that begins with the
    // text, without changing the selection.
    const auto matches = faceList_->findItems(text.trimmed(), Qt::MatchStartsWith);
    if (matches.isEmpty())
        return;
    faceList_->scrollToItem(matches.front());
    // Only a whole-name match selects the face, and selecting it runs the face list's handler.
    const bool exact = matches.front()->text().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
    if (exact)
        faceList_->setCurrentItem(matches.front()); // fills the styles; the typed text stays
}

void FontDialog::updateSample()
{
    const std::optional<Choice> c = choice();
    // While the size is invalid, the sample keeps its last font.
    if (!c)
        return;
    QFont font(c->family);
    font.setPointSizeF(std::min(c->pointSize, 72.0)); // a sample, not a poster
    font.setWeight(QFont::Weight(c->weight));
    font.setItalic(c->italic);
    font.setUnderline(c->underline);
    font.setStrikeOut(c->strikeOut);
    sample_->setFont(font);
    // The colour goes into the sample's WindowText role, which FontSample paints its text with.
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, c->color);
    sample_->setPalette(palette);
}

} // namespace pellidor
