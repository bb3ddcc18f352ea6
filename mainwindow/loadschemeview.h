// The picture box of the load-scheme preview: paints the preview's retained
// lines and labels, scaling their twips to the box's size.
#pragma once

#include "loadpreview.h"

#include <QFrame>

namespace pellidor {

class LoadSchemeView : public QFrame {
    Q_OBJECT
public:
    explicit LoadSchemeView(const LoadPreview& preview, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LoadPreview& preview_;
};

} // namespace pellidor
