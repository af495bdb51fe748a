#pragma once
#include <QLayout>
#include <QList>

namespace platform {

// A row of controls that breaks into further rows when its parent is narrower than the row. It
// breaks between controls, never right after a caption, so a caption stays with the box it names;
// a spacing (addSpacing) is kept only inside a row, a stretch only marks a break. Each row is laid
// from the left at the items' preferred sizes, centred vertically.
class flow_layout : public QLayout {
public:
    explicit flow_layout(QWidget* parent = nullptr);
    ~flow_layout() override;

    void addSpacing(int size);
    void addStretch(int stretch = 0);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items into `rect` (only measures when `apply` is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
};

// The size `box` takes when it may be at most `max_width` wide: its preferred width, narrowed
// to the limit (never below its least width), and the height it needs at that width.
QSize fitted_size(const QWidget* box, int max_width);

} // namespace platform
