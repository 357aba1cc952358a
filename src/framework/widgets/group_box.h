#pragma once

#include <QGroupBox>

// A dialog's group box: a frame whose top line runs through the middle of
// its title, so the controls that a template places just below the title
// lie inside the frame. Qt's styles put the title above the frame's top
// line instead, and that line then cuts through those controls.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupBox(const QString& title, QWidget* parent = nullptr);

    // The frame's outer edges, in the box's own coordinates.
    QRect FrameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
