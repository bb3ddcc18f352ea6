// The picture box of the load-scheme preview: paints the preview's retained
// lines and labels, scaling their twips to the widget's size.
#pragma once

#include "loadpreview.h"

#include <QWidget>

namespace pellidor {

class LoadSchemeView : public QWidget {
    Q_OBJECT
public:
    explicit LoadSchemeView(const LoadPreview& preview, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LoadPreview& preview_;
};

} // namespace pellidor
